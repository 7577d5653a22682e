#include "invoices/salesinvoice.h"

#include "invoices/posting.h"

namespace zandrel {

SalesInvoiceScreen::SalesInvoiceScreen(RecordStore& store, WorkContext& context, ScreenHost& host)
    : InvoiceScreen(InvoiceKind::Sales, store, context, host) {}

void SalesInvoiceScreen::postSale() {
    const auto posting = takeScreenValues(kind_, header, grid, host_);
    if (!posting) return;
    const PostingResult result =
        postInvoice(store_, context_, grid.draftInvoice, grid.lineItemRecord, *posting);
    if (!result.posted) {
        host_.showMessage(result.message);
        return;
    }
    host_.showMessage("تم الحفظ");
    host_.closeScreen();
}

}  // namespace zandrel
