/*
 * Splits table rows into pages and finds room for the totals.
 */
#include "common/printeddocument.h"

#include <algorithm>

namespace zandrel {

std::string pageCaption(int page, int pages) { return "صفحة " + std::to_string(page) + " من " + std::to_string(pages); }

std::vector<PageRows> paginate(int rowCount, int rowsPerPage, int totalsLines) {
    rowsPerPage = std::max(1, rowsPerPage);
    rowCount = std::max(0, rowCount);
    std::vector<PageRows> pages;
    for (int first = 0; first < rowCount; first += rowsPerPage)
        pages.push_back({first, std::min(rowsPerPage, rowCount - first), false});
    // With 10 rows per page, 25 rows leave 5 on page three: 3 totals lines fit there, 6 get a
    // fourth page.
    if (pages.empty() || pages.back().count + totalsLines > rowsPerPage)
        pages.push_back({rowCount, 0, true});
    else
        pages.back().totals = true;
    return pages;
}

}  // namespace zandrel
