#include "invoices/invoicebrowser.h"

#include "common/messages.h"
#include "invoices/invoiceprint.h"
#include "store/number.h"

namespace zandrel {
namespace {

std::string integer(std::int64_t value) { return std::to_string(value); }

}  // namespace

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
    const std::int32_t count = store_.recordCount(invoiceFile());
    if (n < 1 || n > count) return;
    InvoiceRecord invoice;
    if (host_.reportFailure(store_.readRecord(invoiceFile(), n, invoice))) return;

    shown_ = n;
    lf = integer(invoice.recordNumber);
    mh = invoice.accountantName.shown();
    mr = integer(invoice.partyNumber);
    mr1 = invoice.partyName.shown();
    o1 = invoice.paymentType >= 0 && invoice.paymentType <= 2 ? invoice.paymentType : -1;
    for (int k = 0; k < 3; ++k) {
        o2[k] = plainForm(invoice.accountantBalances[k]);
        rm[k] = plainForm(invoice.partyBalances[k]);
    }
    for (int k = 0; k < 2; ++k) {
        td[k] = integer(invoice.day[k]);
        tm[k] = integer(invoice.month[k]);
        ty[k] = integer(invoice.year[k]);
    }
    rf = integer(invoice.invoiceNumber);
    gf = plainForm(invoice.invoiceValue);
    asn = integer(invoice.lineCount);
    gm = plainForm(invoice.total);
    mkm = plainForm(invoice.discount);

    for (int r = 0; r < kBrowserRows; ++r) {
        const auto& figures = invoice.lineFigures[r];
        no[r] = integer(invoice.lineItemCode[r]);
        nx[r] = invoice.lineItemName[r].shown();
        nx1[r] = plainForm(figures[kLineStock]);
        nx2[r] = plainForm(figures[kLineLastPrice]);
        nx3[r] = plainForm(figures[kLineAveragePrice]);
        km[r] = plainForm(figures[kLineQuantity]);
        sr[r] = plainForm(figures[kLinePrice]);
        nx4[r] = plainForm(figures[kLineTotal]);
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
