#include "invoices/purchaseinvoice.h"

#include "common/messages.h"

namespace zandrel {

PurchaseInvoiceScreen::PurchaseInvoiceScreen(RecordStore& store, WorkContext& context, ScreenHost& host)
    : InvoiceScreen(InvoiceKind::Purchase, store, context, host) {}

void PurchaseInvoiceScreen::postPurchase() {
    const auto posting = postDraft();
    if (!posting) return;
    grid.clear();
    header.showAccountantBalances();
    header.mr.clear();
    header.mr1.clear();
    header.shownParty = 0;
    header.rf = std::to_string(static_cast<std::int64_t>(posting->invoiceNumber) + 1);
    header.gf.clear();
    for (int k = 0; k < 2; ++k) {
        header.td[k].clear();
        header.tm[k].clear();
        header.ty[k].clear();
    }
    host_.showMessage(kSavedMessage);
}

}  // namespace zandrel
