#pragma once
// An invoice screen of either kind over the invoice test files, with a
// recording host and helpers that type a party and lines as a user does.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "invoicefixture_support.h"
#include "invoices/purchaseinvoice.h"
#include "invoices/salesinvoice.h"
#include "support/recordinghost.h"

namespace zandrel::testing {

// Types a line in the entry row as a user does: the item code, its Enter, the
// quantity, its Enter, the price, its Enter.
inline void typeLine(InvoiceGrid& grid, const std::string& code, const std::string& quantity,
                     const std::string& price) {
    grid.no[kEntryRow] = code;
    grid.lookUpItem();
    grid.km[kEntryRow] = quantity;
    grid.quantityStep(kEntryRow);
    grid.sr[kEntryRow] = price;
    grid.commitLine();
}

class InvoiceScreenTest : public ::testing::Test {
protected:
    // Opens a fresh screen of `kind`; the host forgets what the opening did.
    void open(InvoiceKind kind) {
        if (kind == InvoiceKind::Purchase)
            screen = std::make_unique<PurchaseInvoiceScreen>(*files.store, files.context, host);
        else
            screen = std::make_unique<SalesInvoiceScreen>(*files.store, files.context, host);
        ASSERT_TRUE(screen->open());
        host.forget();
    }
    InvoiceGrid& grid() { return screen->grid; }
    void party(const std::string& number) {
        screen->header.mr = number;
        screen->header.lookUpParty();
    }
    void lookUp(const std::string& code) {
        grid().no[kEntryRow] = code;
        grid().lookUpItem();
    }
    void quantity(const std::string& value) {
        grid().km[kEntryRow] = value;
        grid().quantityStep(kEntryRow);
    }
    void price(const std::string& value) {
        grid().sr[kEntryRow] = value;
        grid().commitLine();
    }
    void line(const std::string& code, const std::string& q, const std::string& p) { typeLine(grid(), code, q, p); }

    InvoiceFiles files;
    RecordingHost host;
    std::unique_ptr<InvoiceScreen> screen;
};

}  // namespace zandrel::testing
