#pragma once
// Form12, "المبيعات": the sales invoice screen.

#include "invoices/salesinvoice.h"
#include "invoices/windows/invoicewindow.h"

namespace zandrel {

class SalesInvoiceWindow : public InvoiceWindow {
    Q_OBJECT
public:
    SalesInvoiceWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request,
                       ScreenOpener opener, QWidget* parent);
};

}  // namespace zandrel
