#pragma once
// What the purchase and the sales invoice screens share: the grid of lines and
// the header around it, and the opening of the screen.

#include "invoices/invoicegrid.h"
#include "invoices/invoiceheader.h"
#include "invoices/posting.h"

#include <optional>

namespace zandrel {

class InvoiceScreen {
public:
    InvoiceScreen(InvoiceKind kind, RecordStore& store, WorkContext& context, ScreenHost& host);
    virtual ~InvoiceScreen() = default;
    InvoiceScreen(const InvoiceScreen&) = delete;
    InvoiceScreen& operator=(const InvoiceScreen&) = delete;

    InvoiceKind kind() const { return kind_; }

    // The screen loads (the grid starts cleared). False when it may not open:
    // the one message has been shown and the screen closed.
    bool open();

    // The save button "حفظ".
    virtual void save() = 0;

    InvoiceGrid grid;
    InvoiceHeader header;

protected:
    // Takes the screen's values, checks them and posts the draft; on a refusal
    // the message has been shown and nothing is returned.
    std::optional<InvoicePosting> postDraft();

    InvoiceKind kind_;
    RecordStore& store_;
    WorkContext& context_;
    ScreenHost& host_;
};

}  // namespace zandrel
