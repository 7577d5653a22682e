#pragma once
// The purchase invoice screen (Form8): the grid and header with the supplier
// as party, and `postPurchase`, after which the screen stays open, cleared,
// with the next invoice number proposed.

#include "invoices/invoicescreen.h"

namespace zandrel {

class PurchaseInvoiceScreen : public InvoiceScreen {
public:
    PurchaseInvoiceScreen(RecordStore& store, WorkContext& context, ScreenHost& host);

    void postPurchase();
    void save() override { postPurchase(); }
};

}  // namespace zandrel
