#include "invoices/invoicescreen.h"

namespace zandrel {

InvoiceScreen::InvoiceScreen(InvoiceKind kind, RecordStore& store, WorkContext& context, ScreenHost& host)
    : grid(kind, store, context, host, [this] { header.grossChanged(); }), header(kind, store, context, host, grid),
      kind_(kind), store_(store), context_(context), host_(host) {}

bool InvoiceScreen::open() {
    if (header.open()) return true;
    host_.closeScreen();
    return false;
}

std::optional<InvoicePosting> InvoiceScreen::postDraft() {
    auto posting = takeScreenValues(kind_, header, grid, host_);
    if (!posting) return std::nullopt;
    // The unit reads the party, the items, the accountant and the count the
    // invoice is appended at inside the folder's lock, and posts onto a copy
    // of the draft: when the unit fails, the screen keeps its draft as it was
    // and a second save posts it once.
    InvoiceRecord invoice;
    const Status status = store_.runUnit([&]() -> Status {
        invoice = grid.draftInvoice;
        return postInvoice(store_, context_, invoice, grid.lineItemRecord, *posting);
    });
    if (host_.reportFailure(status)) return std::nullopt;
    grid.draftInvoice = invoice;
    return posting;
}

}  // namespace zandrel
