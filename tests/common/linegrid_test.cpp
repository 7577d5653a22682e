// The line grid's shared rules: the slot a line number names, and where the
// scroll bar stands after a line is committed or removed.

#include <gtest/gtest.h>

#include "common/linegrid.h"

namespace zandrel {
namespace {

TEST(LineGrid, TheEntryRowsNumberNamesItsSlotOrNone) {
    const struct {
        const char* nl19;
        int slot;
    } cases[] = {{"1", 0},      {"51", 50},     {"52", 51},         {"", -1},   {"0", -1},
                 {"1e999", -1}, {"-1e999", -1}, {"2147483648", -1}, {"nan", -1}};
    for (const auto& c : cases) EXPECT_EQ(entryLineSlot(c.nl19), c.slot) << c.nl19;
}

TEST(LineGrid, ACommittedLineStaysInViewBelowTheNineteenthSlot) {
    const struct {
        int slot, position, after;
    } cases[] = {{0, 5, 5}, {18, 5, 5}, {19, 0, 2}, {40, 0, 23}, {48, 0, 30}, {49, 7, 7}, {50, 7, 7}};
    for (const auto& c : cases) EXPECT_EQ(scrollToShowLine(c.slot, c.position), c.after) << c.slot;
}

}  // namespace
}  // namespace zandrel
