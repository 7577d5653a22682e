#pragma once
// The invoice browsers (Form9 over the purchase invoices, Form14 over the
// sales invoices): one stored invoice at a time, every control overwritten
// from the stored record exactly as it is, nothing recomputed. The user steps
// with the scroll bar `v` and reads; nothing is typed and nothing is written.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "common/printeddocument.h"
#include "common/screenhost.h"
#include "common/showntext.h"
#include "invoices/invoicegrid.h"
#include "store/datafiles.h"
#include "store/number.h"
#include "store/records.h"
#include "store/text.h"

namespace zandrel {

inline constexpr int kBrowserRows = 20;
// The bytes of each name an invoice holds.
inline constexpr std::size_t kInvoiceNameBytes = std::tuple_size_v<decltype(InvoiceRecord::partyName.bytes)>;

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

    // Every control's text is kept in room of its own: a figure's plain
    // form, a whole number's digits, a name of the invoice's 40 bytes.
    using Figure = ShownText<kPlainFormMaxChars>;
    using WholeNumber = ShownText<kWholeNumberMaxChars>;
    using Name = ShownText<kInvoiceNameBytes * kUtf8BytesPerByte>;

    WholeNumber lf;            // the record number shown
    Name mh;                   // the accountant's name
    WholeNumber mr;            // the party's number
    Name mr1;                  // the party's name
    int o1 = 0;                // the selected payment option; -1 when the stored type names none
    std::array<Figure, 3> o2;  // the accountant's balances as the entry screen showed them
    std::array<Figure, 3> rm;  // the party's balances as the entry screen showed them
    // Element 0: the invoice date; element 1: the party's previous invoice date.
    std::array<WholeNumber, 2> td, tm, ty;
    WholeNumber rf;        // the invoice number
    Figure gf;             // the net value
    WholeNumber asn{"0"};  // the line count
    Figure gm;             // the gross total
    Figure mkm{"0"};       // the discount

    // Row r shows line r of the invoice.
    std::array<WholeNumber, kBrowserRows> no;
    std::array<Name, kBrowserRows> nx;
    std::array<Figure, kBrowserRows> nx1, nx2, nx3, km, sr, nx4;

private:
    InvoiceKind kind_;
    RecordStore& store_;
    ScreenHost& host_;
    std::int32_t shown_ = 0;  // the record number of the invoice shown, 0 for none
};

}  // namespace zandrel
