#pragma once
// A purchase of one line typed into the purchase window as a user types it:
// supplier 1, invoice 120, category 4, then 2 × 3 of item 101, which has 10
// in stock.

#include <gtest/gtest.h>
#include <QLabel>

#include <cstdint>

#include "common/screenid.h"
#include "invoices/invoicefixture_support.h"
#include "invoices/windows/invoicewindow.h"
#include "support/guikeys.h"

namespace zandrel::testing {

class TypedPurchase {
public:
    // Writes the item, its category and the supplier, shows the window and
    // types the purchase into it.
    void showTyped() {
        const auto category = static_cast<std::int16_t>(files.addCategory(4, "البان"));
        files.addItem(101, "حليب", 4, category, {{kStock, 10}});
        files.addParty(DataFile::Suppliers, "مورد 1", {0, 0, 0});
        window.show();
        ASSERT_NO_FATAL_FAILURE(activate(window));
        typeAndEnter(window, "1");
        typeAndEnter(window, "120");
        for (int i = 0; i < 3; ++i) enter(window);
        typeAndEnter(window, "4");
        typeAndEnter(window, "101");
        typeAndEnter(window, "2");
        typeAndEnter(window, "3");
        ASSERT_EQ(findControl<QLabel>(window, "nx4_0")->text(), "6");
    }

    InvoiceFiles files;
    InvoiceWindow window{*files.store,
                         files.context,
                         InvoiceKind::Purchase,
                         ScreenRequest{ScreenId::PurchaseInvoice, "الفرع الثاني", "سالم", 0, {}},
                         {},
                         nullptr};
};

}  // namespace zandrel::testing
