#include "invoices/invoicescreen.h"

namespace zandrel {

InvoiceScreen::InvoiceScreen(InvoiceKind kind, RecordStore& store, WorkContext& context,
                             ScreenHost& host)
    : grid(kind, store, context, host, [this] { header.grossChanged(); }),
      header(kind, store, context, host, grid),
      kind_(kind),
      store_(store),
      context_(context),
      host_(host) {}

bool InvoiceScreen::open() {
    if (header.open()) return true;
    host_.closeScreen();
    return false;
}

std::optional<InvoicePosting> InvoiceScreen::postDraft() {
    auto posting = takeScreenValues(kind_, header, grid, host_);
    if (!posting) return std::nullopt;
    const PostingResult result =
        postInvoice(store_, context_, grid.draftInvoice, grid.lineItemRecord, *posting);
    if (!result.posted) {
        host_.showMessage(result.message);
        return std::nullopt;
    }
    return posting;
}

}  // namespace zandrel
