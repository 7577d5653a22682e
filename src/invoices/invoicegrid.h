#pragma once
// The grid of invoice lines shared by the purchase and the sales invoice
// screens: the entry row (row 19) where a line is typed, looked up, changed or
// deleted, and the nineteen display rows (0 to 18) that page through the
// stored lines of `draftInvoice`. Typing lines reads the item index, item and
// category records and never writes a file.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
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

class InvoiceGrid final : public LineGrid {
public:
    // `grossChanged` runs after every change of `gm` (the header recalculates
    // the net value or the discount).
    InvoiceGrid(InvoiceKind kind, RecordStore& store, const WorkContext& context, ScreenHost& host,
                std::function<void()> grossChanged);

    // The invoice's own columns of the twenty rows, beside the grid's.
    std::array<std::string, kGridRows> fa;   // the category code typed (sales)
    std::array<std::string, kGridRows> fa1;  // the category's name (sales)
    std::array<std::string, kGridRows> sr;   // the price
    bool sr19Enabled = false;                // the entry row's price box takes input
    std::string gm;                          // the gross total

    InvoiceRecord draftInvoice;  // the lines as entered, which the save posts

    // The state the screen opens in and the purchase save returns to.
    void clear();

    void lookUpCategory();       // Enter in fa(19)
    void lookUpItem();           // Enter in no(19)
    void quantityStep(int row);  // Enter in km(row)
    void commitLine();           // Enter in sr(19)
    void loadLine(int row);      // a click on nl(row), row 0 to 18
    void deleteLine();           // a click on nl(19)

    // The control that takes the focus after committing slot 49 or later.
    const char* focusAfterLastLines() const { return kind_ == InvoiceKind::Purchase ? "Command1" : "gf"; }

private:
    InvoiceRecord& lineRecord() override { return draftInvoice; }
    std::span<const FigureColumn> figureColumns() const override { return figures_; }
    void recomputeGross();
    // Whether slot `line` may hold the line total `total`: it and the gross
    // total with it are finite; otherwise says so.
    bool totalFits(int line, double total) const;
    // A new line that the entry row leaves uncommitted is no line: its slot,
    // which may hold what its lookup and quantity step stored, is emptied, so
    // that it neither shows in a display row nor blocks its item's code.
    void emptyAbandonedLine();
    void emptyEntryRowAfterCode();

    // The line figure each column shows: nx1 the stock in the current
    // branch, nx2 the last cost (purchase) or last sale price (sales), nx3 the
    // average cost (purchase) or average sale price (sales), nx4 the line
    // total.
    const std::array<FigureColumn, 6> figures_{{{nx1, kLineStock},
                                                {nx2, kLineLastPrice},
                                                {nx3, kLineAveragePrice},
                                                {nx4, kLineTotal},
                                                {sr, kLinePrice},
                                                {km, kLineQuantity}}};
    InvoiceKind kind_;
    RecordStore& store_;
    const WorkContext& context_;
    ScreenHost& host_;
    std::function<void()> grossChanged_;
};

}  // namespace zandrel
