// Pages of a printed document: rows are never split, the totals go where they
// fit, and every page is counted in its footer.

#include "common/printeddocument.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

TEST(PrintedDocument, PageCaption) {
    EXPECT_EQ(pageCaption(1, 2), "صفحة 1 من 2");
    EXPECT_EQ(pageCaption(12, 12), "صفحة 12 من 12");
}

TEST(PrintedDocument, RowsRunOverPagesAndTheTotalsFollowTheLastRow) {
    const struct {
        int rows, perPage, totals;
        std::vector<PageRows> pages;
    } cases[] = {
        {51, 40, 3, {{0, 40, false}, {40, 11, true}}},
        {0, 40, 3, {{0, 0, true}}},
        {40, 40, 3, {{0, 40, false}, {40, 0, true}}},
        {37, 40, 3, {{0, 37, true}}},
        {38, 40, 3, {{0, 38, false}, {38, 0, true}}},
        {80, 40, 0, {{0, 40, false}, {40, 40, true}}},
        {3, 0, 0, {{0, 1, false}, {1, 1, false}, {2, 1, true}}},
        {-5, 10, 2, {{0, 0, true}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paginate(c.rows, c.perPage, c.totals), c.pages) << c.rows << " rows, " << c.perPage << " a page";
}

}  // namespace
}  // namespace zandrel
