#pragma once
// A document to print or to write as PDF: a title and header fields repeated
// on every page, a table of rows that runs over as many pages as it needs
// without splitting a row, and totals after the last row. The screens build
// it; the printing windows lay it on pages.

#include <string>
#include <utility>
#include <vector>

namespace zandrel {

struct PrintedColumn {
    std::string caption;
    int width = 1;        // the column's share of the page's width
    bool figure = false;  // figures line up at the column's left edge
};

struct PrintedDocument {
    std::string title;
    std::string fileName;  // the name a PDF of it is proposed under, without ".pdf"; the title when empty
    std::vector<std::pair<std::string, std::string>> header;  // caption, value
    std::vector<PrintedColumn> columns;
    std::vector<std::vector<std::string>> rows;               // one cell per column
    std::vector<std::pair<std::string, std::string>> totals;  // caption, value
};

// The footer of page `page` of `pages`: "صفحة 1 من 2".
std::string pageCaption(int page, int pages);

// The rows of one page, and whether the totals close it.
struct PageRows {
    int first = 0;
    int count = 0;
    bool totals = false;
    bool operator==(const PageRows&) const = default;
};

// Splits `rowCount` rows into pages of at most `rowsPerPage` (1 or more), and
// puts the totals, `totalsLines` rows high, on the last page when they fit
// below its rows, otherwise on a page of their own. There is always a page.
std::vector<PageRows> paginate(int rowCount, int rowsPerPage, int totalsLines);

}  // namespace zandrel
