#include "store/hijri.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace zandrel {
namespace {

// Julian day number of day count 0 (30 December 1899) and of 1 Muharram 1 AH.
constexpr long kDayZeroJdn = 2415019;
constexpr long kHijriEpochJdn = 1948439;
constexpr long kDaysPer30Years = 30 * 354 + 11;

// Day counts beyond these lie far outside every Hijri year 1 to 9999; they are
// refused before any arithmetic so that no conversion overflows.
constexpr double kDayCountLimit = 1e8;

long floorDiv(long a, long b) {
    const long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

long floorMod(long a, long b) { return a - floorDiv(a, b) * b; }

// Days from 1 Muharram 1 AH to 1 Muharram of the year.
long yearStart(long year) { return (year - 1) * 354 + floorDiv(3 + 11 * year, 30); }

// Days from 1 Muharram to the first day of the month.
long monthStart(int month) { return 30 * (month - 1) - (month - 1) / 2; }

// "yyyy<sep>mm<sep>dd" for a year of 0 to 9999 and a month and a day of 0 to
// 99, each with leading zeros: what "%04d<sep>%02d<sep>%02d" writes for them.
char* writeDate(int year, int month, int day, char separator, char* out) {
    const auto digit = [](int value) { return static_cast<char>('0' + value % 10); };
    *out++ = digit(year / 1000);
    *out++ = digit(year / 100);
    *out++ = digit(year / 10);
    *out++ = digit(year);
    *out++ = separator;
    *out++ = digit(month / 10);
    *out++ = digit(month);
    *out++ = separator;
    *out++ = digit(day / 10);
    *out++ = digit(day);
    return out;
}

}  // namespace

bool isHijriLeapYear(int year) { return floorMod(14 + 11L * year, 30) < 11; }

int hijriMonthLength(int year, int month) {
    if (month < 1 || month > 12) return 0;
    if (month == 12) return isHijriLeapYear(year) ? 30 : 29;
    return month % 2 == 1 ? 30 : 29;
}

bool isValidHijri(int year, int month, int day) {
    return year >= 1 && year <= 9999 && day >= 1 && day <= hijriMonthLength(year, month);
}

std::optional<HijriDate> typedHijriDate(double day, double month, double year) {
    const auto whole = [](double v) { return v >= 1 && v <= 9999 && v == std::floor(v); };
    if (!whole(day) || !whole(month) || !whole(year)) return std::nullopt;
    const HijriDate date{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
    if (!isValidHijri(date.year, date.month, date.day)) return std::nullopt;
    return date;
}

std::optional<double> dayCountFromHijri(int year, int month, int day) {
    if (!isValidHijri(year, month, day)) return std::nullopt;
    const long days = yearStart(year) + monthStart(month) + day - 1;
    return static_cast<double>(kHijriEpochJdn + days - kDayZeroJdn);
}

// A count that is not a number or lies far beyond any Hijri year gives the
// empty date {0, 0, 0}.
HijriDate hijriFromDayCount(double dayCount) {
    if (!(std::fabs(dayCount) < kDayCountLimit)) return {};
    const long days = static_cast<long>(std::floor(dayCount)) + kDayZeroJdn - kHijriEpochJdn;
    const long cycle = floorDiv(days, kDaysPer30Years);
    const long inCycle = days - cycle * kDaysPer30Years;
    long year = 1;
    while (year < 30 && yearStart(year + 1) <= inCycle) ++year;
    const long inYear = inCycle - yearStart(year);
    int month = 1;
    while (month < 12 && monthStart(month + 1) <= inYear) ++month;
    return {static_cast<int>(cycle * 30 + year), month, static_cast<int>(inYear - monthStart(month) + 1)};
}

std::string hijriText(const HijriDate& date) {
    char buffer[kDateTextMaxChars];
    return std::string(buffer, writeHijriText(date, buffer));
}

// A year of four digits at the most and a month and a day of two are written
// digit by digit; any other numbers (a damaged count's) as printf writes them.
char* writeHijriText(const HijriDate& date, char* out) {
    if (date.year < 0 || date.year > 9999 || date.month < 0 || date.month > 99 || date.day < 0 || date.day > 99)
        return out + std::snprintf(out, kDateTextMaxChars, "%04d/%02d/%02d", date.year, date.month, date.day);
    return writeDate(date.year, date.month, date.day, '/', out);
}

std::string dateText(double dayCount) { return hijriText(hijriFromDayCount(dayCount)); }

std::optional<HijriDate> parseHijriText(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int parts[3] = {0, 0, 0};
    const std::size_t maxDigits[3] = {4, 2, 2};
    std::size_t i = 0;
    for (int p = 0; p < 3; ++p) {
        if (p > 0) {
            if (i >= text.size() || text[i] != '/') return std::nullopt;
            ++i;
        }
        std::size_t digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < maxDigits[p]) {
            parts[p] = parts[p] * 10 + (text[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0) return std::nullopt;
    }
    if (i != text.size() || !isValidHijri(parts[0], parts[1], parts[2])) return std::nullopt;
    return HijriDate{parts[0], parts[1], parts[2]};
}

std::optional<double> dayCountFromText(std::string_view text) {
    const auto date = parseHijriText(text);
    if (!date) return std::nullopt;
    return dayCountFromHijri(date->year, date->month, date->day);
}

double todayDayCount() {
    const std::time_t now = std::time(nullptr);
    const std::tm local = *std::localtime(&now);
    const std::chrono::year_month_day date{std::chrono::year{local.tm_year + 1900},
                                           std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                           std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    // 1 January 1970 is day 25569.
    return static_cast<double>(std::chrono::sys_days{date}.time_since_epoch().count() + 25569);
}

std::string gregorianText(double dayCount) {
    char buffer[kDateTextMaxChars];
    return std::string(buffer, writeGregorianText(dayCount, buffer));
}

char* writeGregorianText(double dayCount, char* out) {
    // 1 January 1 and 31 December 9999 as day counts.
    if (!(dayCount >= -693593.0 && dayCount < 2958466.0)) return out;
    const std::chrono::sys_days day{std::chrono::days{static_cast<long>(std::floor(dayCount)) - 25569}};
    const std::chrono::year_month_day date{day};
    return writeDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                     static_cast<int>(static_cast<unsigned>(date.day())), '-', out);
}

std::string hijriWithGregorian(std::string_view hijri) {
    const auto date = parseHijriText(hijri);
    if (!date) return std::string(hijri);
    return hijriText(*date) + " — " + gregorianText(*dayCountFromHijri(date->year, date->month, date->day));
}

std::string gregorianOfHijri(double year, double month, double day) {
    const auto whole = [](double v) { return std::fabs(v) < 1e5 && v == std::floor(v); };
    if (!whole(year) || !whole(month) || !whole(day)) return {};
    const auto count = dayCountFromHijri(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    return count ? gregorianText(*count) : std::string();
}

}  // namespace zandrel
