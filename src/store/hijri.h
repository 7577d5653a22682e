#pragma once
// Dates. A date is a double counting days since 30 December 1899 (day 0).
// Every date text is Hijri, in the tabular calendar that Windows uses
// (leap years 2, 5, 7, 10, 13, 16, 18, 21, 24, 26, 29 of each 30-year cycle,
// 1 Muharram 1 AH = Julian day 1948439).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zandrel {

struct HijriDate {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to 29 or 30
    bool operator==(const HijriDate&) const = default;
};

bool isHijriLeapYear(int year);
int hijriMonthLength(int year, int month);  // 29 or 30; 0 for a month out of range
// True when day, month and year name a real Hijri date (year 1 to 9999).
bool isValidHijri(int year, int month, int day);

// The date typed in three boxes (their values): whole
// numbers naming a real Hijri date; empty otherwise (month 13, day 31 of a
// 30-day month, day 0, year 0, a fraction, empty boxes that read 0).
std::optional<HijriDate> typedHijriDate(double day, double month, double year);

// The day count of a valid Hijri date; empty for an invalid one.
std::optional<double> dayCountFromHijri(int year, int month, int day);
// The Hijri date of a day count (its fraction, the time of day, is dropped).
HijriDate hijriFromDayCount(double dayCount);

// "yyyy/mm/dd", month and day with two digits.
std::string hijriText(const HijriDate& date);
// hijriText written at `out`, which has room for kDateTextMaxChars
// characters; returns where it ends. For the files that write many dates
// without a string each.
inline constexpr std::size_t kDateTextMaxChars = 40;
char* writeHijriText(const HijriDate& date, char* out);
std::string dateText(double dayCount);
// Reads "yyyy/mm/dd" (one or two digits for month and day; blanks around it
// allowed); empty when it is not a real Hijri date.
std::optional<HijriDate> parseHijriText(std::string_view text);
std::optional<double> dayCountFromText(std::string_view text);

// Today's date as a day count, from the system clock in local time.
double todayDayCount();

// The Gregorian date of a day count, "yyyy-mm-dd" (the fraction, the time of
// day, is dropped); empty for a count that is not a number or lies outside
// the years 1 to 9999.
std::string gregorianText(double dayCount);
// gregorianText written at `out` (room for kDateTextMaxChars characters);
// returns where it ends, at `out` for a count it leaves empty.
char* writeGregorianText(double dayCount, char* out);
// A Hijri date text with its Gregorian date beside it, as the screens show a
// date: "1448/07/15 — 2026-12-24". The Hijri date as given when it is not a
// real date (empty stays empty).
std::string hijriWithGregorian(std::string_view hijri);
// The Gregorian date of a Hijri date typed as three numbers; empty when they
// are not whole numbers naming a real Hijri date.
std::string gregorianOfHijri(double year, double month, double day);

}  // namespace zandrel
