#include "invoices/invoicebrowser.h"

#include "common/messages.h"
#include "invoices/invoiceprint.h"
#include "store/bytes.h"
#include "store/layouts.h"
#include "store/number.h"
#include "store/text.h"

namespace zandrel {

InvoiceBrowserScreen::InvoiceBrowserScreen(InvoiceKind kind, RecordStore& store, ScreenHost& host)
    : kind_(kind), store_(store), host_(host) {}

void InvoiceBrowserScreen::open() {
    vMaximum = store_.recordCount(invoiceFile());
    vValue = 0;
}

void InvoiceBrowserScreen::scrollTo(int value) {
    vValue = value;
    showInvoice(value);
}

void InvoiceBrowserScreen::showInvoice(int n) {
    // The fields shown, read straight from the slot and written into the
    // room of the texts the window reads: stepping from invoice to invoice
    // builds no string and decodes no field that is not shown.
    std::array<std::uint8_t, InvoiceRecord::kSize> slot;
    bool counted = false;
    const Status read = store_.readCountedRecordBytes<InvoiceRecord>(invoiceFile(), n, slot, counted);
    if (!counted || host_.reportFailure(read)) return;
    using namespace invoiceLayout;
    const std::uint8_t* p = slot.data();
    const auto i16 = [p](std::size_t at, int k = 0) { return bytes::getI16(p + at + k * kWidth<std::int16_t>); };
    const auto i32 = [p](std::size_t at, int k = 0) { return bytes::getI32(p + at + k * kWidth<std::int32_t>); };
    const auto f64 = [p](std::size_t at, int k = 0) { return bytes::getF64(p + at + k * kWidth<double>); };
    const auto whole = [](WholeNumber& out, std::int64_t value) { out.end(writeWholeNumber(value, out.room())); };
    const auto figure = [](Figure& out, double value) { out.end(writePlainForm(value, out.room())); };
    const auto text = [p](Name& out, std::size_t at, int k = 0) {
        out.end(writeUtf8(shownBytes(fieldBytes(p + at + k * kInvoiceNameBytes, kInvoiceNameBytes)), out.room()));
    };

    shown_ = n;
    whole(lf, i32(kRecordNumber));
    text(mh, kAccountantName);
    whole(mr, i32(kPartyNumber));
    text(mr1, kPartyName);
    const std::int16_t paymentType = i16(kPaymentType);
    o1 = paymentType >= 0 && paymentType <= 2 ? paymentType : -1;
    for (int k = 0; k < 3; ++k) {
        figure(o2[k], f64(kAccountantBalances, k));
        figure(rm[k], f64(kPartyBalances, k));
    }
    for (int k = 0; k < 2; ++k) {
        whole(td[k], i16(kDay, k));
        whole(tm[k], i16(kMonth, k));
        whole(ty[k], i16(kYear, k));
    }
    whole(rf, i32(kInvoiceNumber));
    figure(gf, f64(kInvoiceValue));
    whole(asn, i16(kLineCount));
    figure(gm, f64(invoiceLayout::kTotal));
    figure(mkm, f64(kDiscount));

    for (int r = 0; r < kBrowserRows; ++r) {
        whole(no[r], i32(kLineItemCode, r));
        text(nx[r], kLineItemName, r);
        figure(nx1[r], f64(lineFigure(r, kLineStock)));
        figure(nx2[r], f64(lineFigure(r, kLineLastPrice)));
        figure(nx3[r], f64(lineFigure(r, kLineAveragePrice)));
        figure(km[r], f64(lineFigure(r, kLineQuantity)));
        figure(sr[r], f64(lineFigure(r, kLinePrice)));
        figure(nx4[r], f64(lineFigure(r, kLineTotal)));
    }
}

std::optional<PrintedDocument> InvoiceBrowserScreen::document() { return printedInvoice(store_, kind_, shown_, host_); }

void InvoiceBrowserScreen::choosePayment(int option) {
    if (option >= 0 && option <= 2) o1 = option;
}

void InvoiceBrowserScreen::save() {
    if (boxValue(asn) < 1) {
        host_.showMessage(kNoLinesMessage);
        return;
    }
    // A line passes only once an item lookup has confirmed its item, and the
    // browser looks up nothing: the first line of every shown invoice fails,
    // so the save always stops there, before the party check and before any
    // write. A stored invoice is never rewritten.
    host_.showMessage("1" + std::string(kUnconfirmedLineMessage));
}

}  // namespace zandrel
