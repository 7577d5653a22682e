/*
 * Checks the conversions between day counts, Hijri dates, their texts and Gregorian dates, where
 * day 0 is 30 December 1899. Fixed examples come first: known dates, padding, rounding, leap years
 * and input that must be refused. The refusals show as an empty optional or an empty text,
 * depending on the function. The last part takes ICU's tabular Islamic calendar as an independent
 * reference and compares both directions over long runs of days. Its fixture keeps one calendar
 * object, which its helpers set anew on each call.
 */
#include "store/hijri.h"

#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace zandrel {
namespace {

// Days from 30 December 1899 to 1 January 1970, where ICU's time starts.
constexpr double kUnixEpochDayCount = 25569;
// ICU's UDate counts milliseconds, and a day has 24 * 60 * 60 * 1000 of them.
constexpr double kMillisecondsPerDay = 86400000.0;

TEST(Hijri, AKnownDate) {
    // 24 April 2005 (Gregorian) is 16 Rabi' al-awwal 1426.
    EXPECT_EQ(hijriFromDayCount(38466), (HijriDate{1426, 3, 16}));
    EXPECT_EQ(dayCountFromHijri(1426, 3, 16), 38466.0);
    EXPECT_EQ(dateText(38466), "1426/03/16");
}

// Four digits of year and two of month and day, leading zeros kept; numbers
// wider than that (a damaged count's date) keep all their digits and sign.
TEST(Hijri, DateTextsPadTheirNumbers) {
    // Formatting does not validate, so 0/0/0 and month 123 still give a text. A minus sign takes
    // up one of the padded places: year -5 becomes "-005" and day -1 stays "-1".
    const struct {
        HijriDate date;
        const char* text;
    } cases[] = {
        {{1426, 3, 16}, "1426/03/16"},   {{5, 1, 9}, "0005/01/09"},      {{0, 0, 0}, "0000/00/00"},
        {{9999, 12, 30}, "9999/12/30"},  {{10000, 1, 1}, "10000/01/01"}, {{-5, 1, 2}, "-005/01/02"},
        {{1445, 123, 7}, "1445/123/07"}, {{1445, 9, -1}, "1445/09/-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(hijriText(c.date), c.text) << c.text;
}

TEST(Hijri, TextToDayCountAndBack) {
    const auto count = dayCountFromText("1426/03/15");
    ASSERT_TRUE(count.has_value());
    // One day before the known date above, 38466 for 1426/03/16.
    EXPECT_EQ(*count, 38465.0);
    EXPECT_EQ(dateText(*count), "1426/03/15");
}

// Day 60 is 28 February 1900 and day 61 is 1 March, because 1900 was not a Gregorian leap year.
// Years 1 to 9999 are covered: one day beyond either end gives an empty text, as do NaN and the
// infinities. The fraction in 46380.75 is dropped.
TEST(Gregorian, DayCountsAsGregorianDates) {
    const struct {
        double dayCount;
        const char* gregorian;
    } cases[] = {
        {0, "1899-12-30"},        {1, "1899-12-31"},     {60, "1900-02-28"},
        {61, "1900-03-01"},       {25569, "1970-01-01"}, {38466, "2005-04-24"},
        {46380.75, "2026-12-24"}, {-1, "1899-12-29"},    {-693593, "0001-01-01"},
        {2958465, "9999-12-31"},  {2958466, ""},         {-693594, ""},
        {std::nan(""), ""},       {HUGE_VAL, ""},        {-HUGE_VAL, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(gregorianText(c.dayCount), c.gregorian) << c.dayCount;
}

TEST(Gregorian, HijriTextWithItsGregorianDateBeside) {
    // Trailing blanks are removed and, in the next check, a month of one digit is padded, so the
    // output is the normal form and not the text as typed.
    EXPECT_EQ(hijriWithGregorian("1448/07/15    "), "1448/07/15 — 2026-12-24");
    EXPECT_EQ(hijriWithGregorian("1426/3/16"), "1426/03/16 — 2005-04-24");
    // Not a date: shown as given, with nothing beside it.
    EXPECT_EQ(hijriWithGregorian("1426/02/30"), "1426/02/30");
    EXPECT_EQ(hijriWithGregorian(""), "");
}

TEST(Gregorian, OfAHijriDateTypedAsThreeNumbers) {
    EXPECT_EQ(gregorianOfHijri(1448, 7, 15), "2026-12-24");
    EXPECT_EQ(gregorianOfHijri(1426, 3, 16), "2005-04-24");
    // The three numbers arrive as doubles. Converting NaN, an infinity or 1e300 to int is
    // undefined in C++, so such values must be refused before any conversion. Fractions are
    // refused too, not cut off as they are in a day count.
    const double notDates[][3] = {{1426, 2, 30},        {0, 0, 0},        {1426, 13, 1},     {1426.5, 3, 16},
                                  {1426, 3, 16.25},     {HUGE_VAL, 1, 1}, {-HUGE_VAL, 1, 1}, {1e300, 1, 1},
                                  {std::nan(""), 1, 1}, {10000, 1, 1}};
    for (const auto& d : notDates)
        EXPECT_EQ(gregorianOfHijri(d[0], d[1], d[2]), "") << d[0] << "/" << d[1] << "/" << d[2];
}

TEST(Hijri, FractionOfADayIsDropped) {
    EXPECT_EQ(hijriFromDayCount(38466.99), (HijriDate{1426, 3, 16}));
    // The fraction is dropped downwards, not towards zero: -0.5 belongs to day -1, not to day 0.
    // NaN, checked next, gives a default HijriDate.
    EXPECT_EQ(hijriFromDayCount(-0.5), hijriFromDayCount(-1));
    EXPECT_EQ(hijriFromDayCount(std::nan("")), HijriDate{});
}

TEST(Hijri, LastDayOfTheYearExistsOnlyInLeapYears) {
    // Leap years fall on 2, 5, 7, 10, 13, 16, 18, 21, 24, 26 and 29 of each
    // 30-year cycle.
    const std::pair<int, bool> cases[] = {
        {1, false},    {2, true},     {5, true},     {6, false},   {29, true},    {30, false},
        {1420, true},  {1421, false}, {1423, true},  {1426, true}, {1427, false}, {1428, true},
        {1429, false}, {1431, true},  {1434, true},  {1436, true}, {1437, false}, {1439, true},
        {1440, false}, {1441, false}, {1444, false}, {1445, true}, {9999, false},
    };
    for (const auto& [year, leap] : cases) {
        SCOPED_TRACE(year);
        // The remainder after dividing by 30 is the place in the cycle. 1426 leaves 16, a leap
        // year; 1427 leaves 17 and 9999 leaves 9, which are not. Only the twelfth month depends on
        // this, with 30 days or 29.
        EXPECT_EQ(isHijriLeapYear(year), leap);
        EXPECT_EQ(isValidHijri(year, 12, 30), leap);
        EXPECT_EQ(hijriMonthLength(year, 12), leap ? 30 : 29);
        EXPECT_TRUE(isValidHijri(year, 12, 29));
    }
}

TEST(Hijri, ValidDates) {
    struct Case {
        int year, month, day;
        bool valid;
    };
    // Month 1 has 30 days and month 2 has 29. Years run from 1 to 9999, and because 9999 is not a
    // leap year its last day is 12/29.
    const Case cases[] = {
        {1426, 1, 30, true},  {1426, 2, 29, true},  {1426, 2, 30, false}, {1426, 11, 30, true}, {1426, 13, 1, false},
        {1426, 0, 1, false},  {1426, 1, 31, false}, {1426, 1, 0, false},  {0, 1, 1, false},     {1, 1, 1, true},
        {9999, 12, 29, true}, {10000, 1, 1, false}, {-5, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(hijriText({c.year, c.month, c.day}));
        EXPECT_EQ(isValidHijri(c.year, c.month, c.day), c.valid);
        // The conversion must give a value for exactly the dates that the validity check accepts.
        EXPECT_EQ(dayCountFromHijri(c.year, c.month, c.day).has_value(), c.valid);
    }
}

// Three typed boxes, as their values: a real date, or none.
TEST(Hijri, ADateTypedInThreeBoxesIsARealDateOrNone) {
    // Day comes first here, the order of the arguments of typedHijriDate, while HijriDate itself
    // starts with the year.
    struct Case {
        double day, month, year;
        bool real;
    };
    const Case cases[] = {
        {15, 7, 1448, true},
        {16, 13, 1448, false},
        {30, 2, 1426, false},
        {30, 1, 1426, true},
        {0, 7, 1448, false},
        {15, 0, 1448, false},
        {15, 7, 0, false},
        {0, 0, 0, false},
        {15.5, 7, 1448, false},
        {15, 7, std::numeric_limits<double>::infinity(), false},
        {15, 7, -1448, false},
        {15, 7, 40000, false},
        {15, 7, std::nan(""), false},
        {30, 12, 1447, true},
        {30, 12, 1448, false},
        {29, 12, 1448, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + "/" + std::to_string(c.month) + "/" + std::to_string(c.year));
        const std::optional<HijriDate> date = typedHijriDate(c.day, c.month, c.year);
        // ASSERT, because the optional is dereferenced below when a date is expected. The casts to
        // int are also made only for real dates, so NaN and infinity do not reach them.
        ASSERT_EQ(date.has_value(), c.real);
        if (c.real) {
            const HijriDate expected{static_cast<int>(c.year), static_cast<int>(c.month), static_cast<int>(c.day)};
            EXPECT_EQ(*date, expected);
        }
    }
}

TEST(Hijri, ParsesDateTexts) {
    struct Case {
        const char* text;
        std::optional<HijriDate> expected;
    };
    // Blanks around the text are allowed, but not inside it, and neither is a sign or another
    // separator. Month and day take one or two digits, so "003" fails. 1426/12/30 passes and
    // 1427/12/30 does not, since only 1426 is a leap year.
    const Case cases[] = {
        {"1426/3/5", HijriDate{1426, 3, 5}},
        {"1426/03/05", HijriDate{1426, 3, 5}},
        {"  1426/03/15    ", HijriDate{1426, 3, 15}},
        {"0001/01/01", HijriDate{1, 1, 1}},
        {"1426/12/30", HijriDate{1426, 12, 30}},
        {"1427/12/30", std::nullopt},
        {"1426/13/01", std::nullopt},
        {"1426/02/30", std::nullopt},
        {"1426/003/05", std::nullopt},
        {"1426-03-05", std::nullopt},
        {"1426/03", std::nullopt},
        {"1426/03/05x", std::nullopt},
        {"1426/ 3/05", std::nullopt},
        {"+1426/03/05", std::nullopt},
        {"", std::nullopt},
        {"0/01/01", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(parseHijriText(c.text), c.expected);
    }
    EXPECT_EQ(dayCountFromText("1426/02/30"), std::nullopt);
}

TEST(Hijri, TodayIsTheLocalDate) {
    const double today = todayDayCount();
    EXPECT_EQ(today, std::floor(today));
    const std::time_t now = std::time(nullptr);
    // Copied at once, since localtime returns a pointer to storage that later calls may overwrite.
    const std::tm local = *std::localtime(&now);
    // Local midnight of today, as seconds since 1970 in UTC terms.
    const long long days = static_cast<long long>(today - kUnixEpochDayCount);
    std::tm back{};
    const std::time_t midnight = static_cast<std::time_t>(days * 86400);
    // Uses UTC and not local time: the day count already stands for the local date, and applying
    // the time zone again could move it to a neighbouring day.
    gmtime_r(&midnight, &back);
    EXPECT_EQ(back.tm_year, local.tm_year);
    EXPECT_EQ(back.tm_mon, local.tm_mon);
    EXPECT_EQ(back.tm_mday, local.tm_mday);
}

class IcuTabularHijri : public ::testing::Test {
protected:
    void SetUp() override {
        UErrorCode status = U_ZERO_ERROR;
        // The calendar takes ownership of the time zone object. GMT puts midnight on whole
        // multiples of a day, so whole day counts convert without an offset.
        calendar.reset(icu::Calendar::createInstance(icu::TimeZone::createTimeZone("GMT"),
                                                     icu::Locale("@calendar=islamic-tbla"), status));
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        // Makes sure that the locale keyword really selected this calendar, since comparing with
        // any other would prove nothing.
        ASSERT_STREQ(calendar->getType(), "islamic-tbla");
    }

    HijriDate icuDate(double dayCount) {
        UErrorCode status = U_ZERO_ERROR;
        calendar->setTime((dayCount - kUnixEpochDayCount) * kMillisecondsPerDay, status);
        // ICU numbers months from 0, hence the + 1. The one status is passed through all the calls
        // and checked once at the end, as ICU calls do nothing after an earlier failure.
        HijriDate date{calendar->get(UCAL_YEAR, status), calendar->get(UCAL_MONTH, status) + 1,
                       calendar->get(UCAL_DATE, status)};
        EXPECT_TRUE(U_SUCCESS(status));
        return date;
    }

    double icuDayCount(const HijriDate& date) {
        UErrorCode status = U_ZERO_ERROR;
        // Clears the time of day left by an earlier setTime. Without it the result might not be a
        // whole day count.
        calendar->clear();
        calendar->set(date.year, date.month - 1, date.day);
        const UDate time = calendar->getTime(status);
        EXPECT_TRUE(U_SUCCESS(status));
        return time / kMillisecondsPerDay + kUnixEpochDayCount;
    }

    // Compares both directions over the day counts first, first + step, ...
    // up to last, and reports the number of mismatches and the first one.
    void compare(double first, double last, double step) {
        long mismatches = 0;
        std::string firstMismatch;
        for (double day = first; day <= last; day += step) {
            const HijriDate ours = hijriFromDayCount(day);
            const HijriDate theirs = icuDate(day);
            // The directions are crossed: ICU's date goes back through our conversion and our date
            // goes back through ICU. An error that cancels itself out within one implementation
            // still shows.
            const auto back = dayCountFromHijri(theirs.year, theirs.month, theirs.day);
            const double theirsBack = icuDayCount(ours);
            // An empty optional never equals a day, so a date of ICU's that our conversion refuses
            // counts as a mismatch.
            if (ours == theirs && back == day && theirsBack == day) continue;
            if (mismatches++ == 0) {
                std::ostringstream out;
                // By default a stream prints six significant digits, which would round the day
                // counts of seven digits near the year 9999.
                out << std::fixed << std::setprecision(0);
                out << "day " << day << ": ours " << hijriText(ours) << ", ICU " << hijriText(theirs)
                    << ", ICU's date back " << back.value_or(-1e9) << ", our date through ICU " << theirsBack;
                firstMismatch = out.str();
            }
        }
        EXPECT_EQ(mismatches, 0) << "first mismatch: " << firstMismatch;
    }

    std::unique_ptr<icu::Calendar> calendar;
};

// 250001 days, one by one, about 705 Hijri years.
TEST_F(IcuTabularHijri, AgreesOnEveryDayOfSevenCenturies) { compare(-100000, 150000, 1); }

TEST_F(IcuTabularHijri, AgreesAcrossTheWholeRangeOfYears) {
    const double firstDay = *dayCountFromHijri(1, 1, 1);
    const double lastDay = *dayCountFromHijri(9999, 12, 29);
    // Steps of 97 days may jump over the last day. The two runs after this one therefore take the
    // 401 days at each end singly, more than a full year of at most 355 days.
    compare(firstDay, lastDay, 97);
    compare(lastDay - 400, lastDay, 1);
    compare(firstDay, firstDay + 400, 1);
}

}  // namespace
}  // namespace zandrel
