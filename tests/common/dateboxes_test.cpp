// The date boxes: each box must fit the 16-bit number a record keeps, and the
// first box that does not is the one named.
#include "common/dateboxes.h"

#include <gtest/gtest.h>

#include <utility>

namespace zandrel::testing {
namespace {

TEST(DateBoxesTest, EachBoxMustFitSixteenBits) {
    struct Case {
        const char* day;
        const char* month;
        const char* year;
        std::optional<DateBox> refused;
    };
    const Case cases[] = {
        {"9", "4", "1445", std::nullopt},          {"32767", "-32768", " 1445.4", std::nullopt},
        {"1e999", "4", "1445", DateBox::Day},      {"9", "-1e999", "1445", DateBox::Month},
        {"9", "4", "32768", DateBox::Year},        {"9", "4", "-32769", DateBox::Year},
        {"32768", "1e999", "1e999", DateBox::Day}, {"9", "40000", "1e999", DateBox::Month},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.day) + " " + c.month + " " + c.year);
        // Starts on a box the case does not expect, so that a refusal must name it.
        DateBox refused = c.refused == DateBox::Year ? DateBox::Day : DateBox::Year;
        const std::optional<BoxedDate> date = readDateBoxes(c.day, c.month, c.year, DateRule::Fits, &refused);
        ASSERT_EQ(date.has_value(), !c.refused);
        if (c.refused) {
            EXPECT_EQ(refused, *c.refused);
        }
    }
    const std::optional<BoxedDate> date = readDateBoxes("32767", "-32768", " 1445.4", DateRule::Fits);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->day, 32767);
    EXPECT_EQ(date->month, -32768);
    EXPECT_EQ(date->year, 1445);
}

// Every date a save stores is a real date of the Hijri calendar; a refused
// one names the day box. An expiry date may also be none (all three 0).
TEST(DateBoxesTest, ASavedDateIsARealHijriDateOrForAnExpiryNone) {
    struct Case {
        const char* day;
        const char* month;
        const char* year;
        bool real;
        bool realOrNone;
    };
    const Case cases[] = {
        {"16", "12", "1448", true, true}, {"16", "13", "1448", false, false}, {"30", "2", "1448", false, false},
        {"29", "2", "1448", true, true},  {"30", "12", "1447", true, true},   {"30", "12", "1448", false, false},
        {"0", "7", "1448", false, false}, {"15", "7", "0", false, false},     {"", "", "", false, true},
        {"0", "0", "0", false, true},     {"", "7", "1448", false, false},    {"15.5", "7", "1448", false, false},
        {"١٥", "٧", "١٤٤٨", true, true},  {"nan", "7", "1448", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.day) + "/" + c.month + "/" + c.year);
        for (const auto& [rule, expected] :
             {std::pair{DateRule::Real, c.real}, std::pair{DateRule::RealOrNone, c.realOrNone}}) {
            DateBox refused = DateBox::Year;
            const std::optional<BoxedDate> date = readDateBoxes(c.day, c.month, c.year, rule, &refused);
            ASSERT_EQ(date.has_value(), expected);
            if (!expected) {
                EXPECT_EQ(refused, DateBox::Day);
            }
        }
    }
}

TEST(DateBoxesTest, TheWorkingDateGoesIntoTheBoxesOnlyWhenItIsADate) {
    WorkContext context;
    context.dateText = "1445/04/09    ";
    std::string day, month, year;
    showWorkingDate(context, day, month, year);
    EXPECT_EQ(day + "|" + month + "|" + year, "9|4|1445");

    context.dateText = "1445/13/09    ";
    day = "1";
    month = "2";
    year = "3";
    showWorkingDate(context, day, month, year);
    EXPECT_EQ(day + "|" + month + "|" + year, "1|2|3");
}

}  // namespace
}  // namespace zandrel::testing
