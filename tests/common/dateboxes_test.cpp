// The date boxes: each box must fit the 16-bit number a record keeps, and the
// first box that does not is the one named.
#include "common/dateboxes.h"

#include <gtest/gtest.h>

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
        {"9", "4", "1445", std::nullopt},
        {"32767", "-32768", " 1445.4", std::nullopt},
        {"1e999", "4", "1445", DateBox::Day},
        {"9", "-1e999", "1445", DateBox::Month},
        {"9", "4", "32768", DateBox::Year},
        {"9", "4", "-32769", DateBox::Year},
        {"32768", "1e999", "1e999", DateBox::Day},
        {"9", "40000", "1e999", DateBox::Month},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.day) + " " + c.month + " " + c.year);
        // Starts on a box the case does not expect, so that a refusal must name it.
        DateBox refused = c.refused == DateBox::Year ? DateBox::Day : DateBox::Year;
        const std::optional<BoxedDate> date = readDateBoxes(c.day, c.month, c.year, &refused);
        ASSERT_EQ(date.has_value(), !c.refused);
        if (c.refused) {
            EXPECT_EQ(refused, *c.refused);
        }
    }
    const std::optional<BoxedDate> date = readDateBoxes("32767", "-32768", " 1445.4");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->day, 32767);
    EXPECT_EQ(date->month, -32768);
    EXPECT_EQ(date->year, 1445);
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
