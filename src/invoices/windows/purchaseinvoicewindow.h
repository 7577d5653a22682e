#pragma once
// Form8, "المشتريات": the purchase invoice screen.

#include "invoices/purchaseinvoice.h"
#include "invoices/windows/invoicewindow.h"

namespace zandrel {

class PurchaseInvoiceWindow : public InvoiceWindow {
    Q_OBJECT
public:
    PurchaseInvoiceWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request,
                          ScreenOpener opener, QWidget* parent);
};

}  // namespace zandrel
