#include "invoices/salesinvoice.h"

#include "common/messages.h"

namespace zandrel {

SalesInvoiceScreen::SalesInvoiceScreen(RecordStore& store, WorkContext& context, ScreenHost& host)
    : InvoiceScreen(InvoiceKind::Sales, store, context, host) {}

void SalesInvoiceScreen::postSale() {
    const auto posting = postDraft();
    if (!posting) return;
    host_.showMessage(kSavedMessage);
    host_.closeScreen();
}

}  // namespace zandrel
