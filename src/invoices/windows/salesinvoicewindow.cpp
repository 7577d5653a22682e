/*
 * Opens the shared invoice window with the kind Sales; everything else the screen does comes from
 * InvoiceWindow.
 */
#include "invoices/windows/salesinvoicewindow.h"

namespace zandrel {

SalesInvoiceWindow::SalesInvoiceWindow(RecordStore& store, WorkContext& context,
                                       const ScreenRequest& request, ScreenOpener opener,
                                       QWidget* parent)
    : InvoiceWindow(InvoiceKind::Sales, store, context, request, std::move(opener), parent) {}

}  // namespace zandrel
