#pragma once
// The sales invoice screen (Form12): the grid and header with the customer as
// party, and `postSale`, after which the screen closes.

#include "invoices/invoicescreen.h"

namespace zandrel {

class SalesInvoiceScreen : public InvoiceScreen {
public:
    SalesInvoiceScreen(RecordStore& store, WorkContext& context, ScreenHost& host);

    void postSale();
    void save() override { postSale(); }
};

}  // namespace zandrel
