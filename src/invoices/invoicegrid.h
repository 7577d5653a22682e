#pragma once
// The grid of invoice lines shared by the purchase and the sales invoice
// screens: the entry row (row 19) where a line is typed, looked up, changed or
// deleted, and the nineteen display rows (0 to 18) that page through the
// stored lines of `draftInvoice`. Typing lines reads the item index, item and
// category records and never writes a file.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "common/linegrid.h"
#include "common/screenhost.h"
#include "store/datafiles.h"
#include "store/workcontext.h"

namespace zandrel {

enum class InvoiceKind { Purchase, Sales };

// The file an invoice of the kind is appended to, and the file of its party.
constexpr DataFile invoiceFileOf(InvoiceKind kind) {
    return kind == InvoiceKind::Purchase ? DataFile::PurchaseInvoices : DataFile::SalesInvoices;
}
constexpr DataFile partyFileOf(InvoiceKind kind) {
    return kind == InvoiceKind::Purchase ? DataFile::Suppliers : DataFile::Customers;
}

// The message for an item whose category code does not fit a line's 16 bits.
inline constexpr const char* kCategoryCodeTooLargeMessage = "رقم فئة الصنف اكبر من المسموح";
// A sale's quantity above the item's stock, at its step and at the save.
inline constexpr const char* kShortStockMessage = "الكميه لاتكفي";

class InvoiceGrid {
public:
    // `grossChanged` runs after every change of `gm` (the header recalculates
    // the net value or the discount).
    InvoiceGrid(InvoiceKind kind, RecordStore& store, const WorkContext& context, ScreenHost& host,
                std::function<void()> grossChanged);

    // The controls of the twenty rows, indexed by row; row 19 is the entry row.
    std::array<std::string, kGridRows> nl;   // the line number (slot + 1) a row shows
    std::array<std::string, kGridRows> fa;   // the category code typed (sales)
    std::array<std::string, kGridRows> fa1;  // the category's name (sales)
    std::array<std::string, kGridRows> no;   // the item code
    std::array<std::string, kGridRows> nx;   // the item's name
    std::array<std::string, kGridRows> nx1;  // the stock in the current branch
    std::array<std::string, kGridRows> nx2;  // the last cost (purchase) or last sale price (sales)
    std::array<std::string, kGridRows> nx3;  // the average cost (purchase) or average sale price (sales)
    std::array<std::string, kGridRows> km;   // the quantity
    std::array<std::string, kGridRows> sr;   // the price
    std::array<std::string, kGridRows> nx4;  // the line total
    bool km19Enabled = false;                // the entry row's quantity box takes input
    bool sr19Enabled = false;                // the entry row's price box takes input
    std::string asn = "0";                   // the item count
    std::string gm;                          // the gross total
    int scrollPosition = 0;                  // the value of `V`, the slot shown in display row 0

    InvoiceRecord draftInvoice;                                // the lines as entered, which the save posts
    std::int16_t linesEntered = 0;                             // the count of committed lines
    std::array<std::int32_t, kInvoiceLines> lineItemRecord{};  // each slot's item record

    // Only the entry row takes typed text; the display rows show stored lines.
    static bool isTypedRow(int row) { return row == kEntryRow; }

    // The slot shown in the entry row: `nl(19)` minus 1.
    int currentLine() const;

    // The state the screen opens in and the purchase save returns to.
    void clear();

    void lookUpCategory();       // Enter in fa(19)
    void lookUpItem();           // Enter in no(19)
    void quantityStep(int row);  // Enter in km(row)
    void commitLine();           // Enter in sr(19)
    void loadLine(int row);      // a click on nl(row), row 0 to 18
    void deleteLine();           // a click on nl(19)
    void scrollTo(int value);    // a change of `V`
    void showLines();

    // The control that takes the focus after committing slot 49 or later.
    const char* focusAfterLastLines() const { return kind_ == InvoiceKind::Purchase ? "Command1" : "gf"; }

private:
    void recomputeGross();
    // Whether slot `line` may hold the line total `total`: it and the gross
    // total with it are finite; otherwise says so.
    bool totalFits(int line, double total) const;
    // A new line that the entry row leaves uncommitted is no line: its slot,
    // which may hold what its lookup and quantity step stored, is emptied, so
    // that it neither shows in a display row nor blocks its item's code.
    void emptyAbandonedLine();
    void emptyEntryRowAfterCode();
    // The line figures each column of the grid shows.
    std::array<FigureColumn, 6> figureColumns();

    InvoiceKind kind_;
    RecordStore& store_;
    const WorkContext& context_;
    ScreenHost& host_;
    std::function<void()> grossChanged_;
};

}  // namespace zandrel
