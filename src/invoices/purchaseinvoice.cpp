/*
 * Posts a purchase through postDraft and, when that yields a posting, resets the same screen for
 * the next invoice; without one it returns before any reset.
 */
#include "invoices/purchaseinvoice.h"

#include "common/dateboxes.h"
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
    // The number is widened to 64 bits before 1 is added, so 2147483647 proposes 2147483648
    // instead of overflowing.
    header.rf = std::to_string(static_cast<std::int64_t>(posting->invoiceNumber) + 1);
    header.gf.clear();
    header.td[1].clear();
    header.tm[1].clear();
    header.ty[1].clear();
    // The next invoice is dated as the first one was when the screen opened.
    showWorkingDate(context_, header.td[0], header.tm[0], header.ty[0]);
    host_.showMessage(kSavedMessage);
}

}  // namespace zandrel
