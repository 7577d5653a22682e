#include "invoices/salesinvoice.h"

#include "common/messages.h"

namespace zandrel {

SalesInvoiceScreen::SalesInvoiceScreen(RecordStore& store, WorkContext& context, ScreenHost& host)
    : InvoiceScreen(InvoiceKind::Sales, store, context, host) {}

void SalesInvoiceScreen::postSale() {
    const auto posting = postDraft();
    if (!posting) return;
    // The invoice is stored: the screen holds nothing unsaved as it closes.
    grid.clear();
    host_.showMessage(kSavedMessage);
    host_.closeScreen();
}

}  // namespace zandrel
