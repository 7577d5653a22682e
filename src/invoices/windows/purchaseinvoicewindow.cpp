/*
 * Opens the shared invoice window with the kind Purchase and adds nothing of its own; layout and
 * events come from InvoiceWindow.
 */
#include "invoices/windows/purchaseinvoicewindow.h"

namespace zandrel {

PurchaseInvoiceWindow::PurchaseInvoiceWindow(RecordStore& store, WorkContext& context,
                                             const ScreenRequest& request, ScreenOpener opener,
                                             QWidget* parent)
    : InvoiceWindow(InvoiceKind::Purchase, store, context, request, std::move(opener), parent) {}

}  // namespace zandrel
