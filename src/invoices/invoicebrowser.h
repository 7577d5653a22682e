#pragma once
// The invoice browsers (Form9 over the purchase invoices, Form14 over the
// sales invoices): one stored invoice at a time, every control overwritten
// from the stored record exactly as it is, nothing recomputed. The user steps
// with the scroll bar `v` and reads; nothing is typed and nothing is written.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/printeddocument.h"
#include "common/screenhost.h"
#include "invoices/invoicegrid.h"
#include "store/datafiles.h"

namespace zandrel {

inline constexpr int kBrowserRows = 20;

// Follows the number of the first line that fails its check.
inline constexpr const char* kUnconfirmedLineMessage = "يوجد خطاء بالبند رقم ";

class InvoiceBrowserScreen {
public:
    InvoiceBrowserScreen(InvoiceKind kind, RecordStore& store, ScreenHost& host);

    InvoiceKind kind() const { return kind_; }
    DataFile invoiceFile() const { return invoiceFileOf(kind_); }

    // The screen loads: the count of its file becomes the maximum of `v`.
    void open();
    // A change of the value of `v`.
    void scrollTo(int value);
    // Shows invoice `n`; a number outside 1 to the count changes nothing.
    void showInvoice(int n);
    // A click on the payment option `o1(option)`: it changes only the screen.
    void choosePayment(int option);
    // "حفظ": the checks of a corrected invoice; it never writes.
    void save();
    // The shown invoice as it prints; empty, after a message, while none is shown.
    std::optional<PrintedDocument> document();

    int vMaximum = 0;
    int vValue = 0;

    std::string lf;                 // the record number shown
    std::string mh;                 // the accountant's name
    std::string mr;                 // the party's number
    std::string mr1;                // the party's name
    int o1 = 0;                     // the selected payment option; -1 when the stored type names none
    std::array<std::string, 3> o2;  // the accountant's balances as the entry screen showed them
    std::array<std::string, 3> rm;  // the party's balances as the entry screen showed them
    // Element 0: the invoice date; element 1: the party's previous invoice date.
    std::array<std::string, 2> td, tm, ty;
    std::string rf;         // the invoice number
    std::string gf;         // the net value
    std::string asn = "0";  // the line count
    std::string gm;         // the gross total
    std::string mkm = "0";  // the discount

    // Row r shows line r of the invoice.
    std::array<std::string, kBrowserRows> no, nx, nx1, nx2, nx3, km, sr, nx4;

private:
    InvoiceKind kind_;
    RecordStore& store_;
    ScreenHost& host_;
    std::int32_t shown_ = 0;  // the record number of the invoice shown, 0 for none
};

}  // namespace zandrel
