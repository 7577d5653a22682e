#pragma once
// The item movement inquiry (Form21): for one item, the purchase or the sales
// invoice lines that moved it, as the item's own movement list names them,
// one row per movement with the invoice's number, line, party, branch,
// accountant, stock shown, quantity, price, line total and date. The rows are
// twenty a page; the scroll bar `V` steps through the pages. Nothing is
// written.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/screenhost.h"
#include "common/showntext.h"
#include "store/datafiles.h"
#include "store/text.h"

namespace zandrel {

inline constexpr int kMovementRows = 20;
// A cell of the table holds a 40-byte text as UTF-8, three bytes a byte at
// the most.
inline constexpr std::size_t kMovementCellRoom = sizeof(decltype(InvoiceRecord::partyName)::bytes) * kUtf8BytesPerByte;

class MovementInquiryScreen {
public:
    MovementInquiryScreen(RecordStore& store, ScreenHost& host);

    // The item card sets `sn`: the table follows at once.
    void setItemNumber(const std::string& number);
    // A click on `o1(option)`: 0 purchases, 1 sales.
    void chooseKind(int option);
    // A change of the value of `V`: the page shown.
    void scrollTo(int page);
    // Reads the item of `sn` and shows the first page of its movements of the
    // chosen kind; a value of `sn` below 1 changes nothing.
    void refreshMovements();

    std::string sn;             // the item number
    std::string nx;             // the item's name
    int o1 = -1;                // the selected option; -1 before the user selects one
    std::string af;             // the number of movements of the chosen kind
    std::string ll = "العميل";  // the caption above the party column

    // Row r of page p shows movement 20p + r + 1; each cell is written
    // straight into room of its own.
    using Cell = ShownText<kMovementCellRoom>;
    std::array<Cell, kMovementRows> l, l1, l2, l3, l4, l5, l6, l7, l8, l9, l10;

    int vMaximum = 0;  // the last page
    int vValue = 0;    // the page shown

private:
    void showPage();
    void emptyRow(int r);

    RecordStore& store_;
    ScreenHost& host_;
    DataFile invoiceFile_ = DataFile::SalesInvoices;
    // The movements listed: invoice record number and line index, slot order.
    std::vector<std::pair<std::int32_t, std::int32_t>> listed_;
};

}  // namespace zandrel
