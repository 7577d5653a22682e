/*
 * Fills a store with a small set of linked records for tests. The whole shop is written in one
 * unit, whose function stops at the first write that fails and hands back its status. Record
 * numbers follow positions in the given lists, counted from 1, and items refer to the category by
 * its fixed record 1.
 */
#include "support/shop.h"

#include <gtest/gtest.h>

namespace zandrel::testing {

namespace {

// A text left empty stays as a record never written holds it, all zeros,
// rather than the blanks of a text set empty.
template <std::size_t N>
void setUnlessEmpty(FixedText<N>& text, const std::string& value) {
    if (!value.empty()) text.set(value);
}

}  // namespace

// Counts from 1, so the code is first + n - 1: a count of 3 from code 10 with the name "Tea" gives
// 10 "Tea 1", 11 "Tea 2" and 12 "Tea 3". A count of zero or less gives an empty list.
std::vector<ShopItem> numberedItems(int count, std::int32_t first, const std::string& name,
                                    const std::vector<ShopFigure>& figures) {
    std::vector<ShopItem> items;
    for (int n = 1; n <= count; ++n)
        items.push_back({first + n - 1, name.empty() ? std::string() : name + " " + std::to_string(n), figures});
    return items;
}

void writeShop(RecordStore& store, const Shop& shop) {
    const Status written = store.runUnit([&]() -> Status {
        if (shop.categoryCode != 0) {
            CategoryRecord category;
            category.recordNumber = 1;
            category.categoryCode = shop.categoryCode;
            setUnlessEmpty(category.name, shop.categoryName);
            if (Status s = store.writeRecord(DataFile::Categories, 1, category); !s) return s;
        }
        for (std::size_t i = 0; i < shop.items.size(); ++i) {
            const ShopItem& from = shop.items[i];
            ItemRecord item;
            item.recordNumber = static_cast<std::int32_t>(i + 1);
            item.itemCode = from.code;
            // The code and the record number are set together, and only when the category was
            // written above; otherwise both keep their defaults.
            if (shop.categoryCode != 0) {
                item.categoryCode = shop.categoryCode;
                item.categoryRecord = 1;
            }
            setUnlessEmpty(item.names[0], from.name);
            // Figures are assigned, not added: of two for the same row and branch, the later one
            // stays.
            for (const ShopFigure& figure : from.figures) item.figure(figure.row, figure.branch) = figure.value;
            if (Status s = store.writeRecord(DataFile::Items, item.recordNumber, item); !s) return s;
            if (Status s = store.writeIndexEntry(item.itemCode, item.recordNumber); !s) return s;
        }
        // The pairs hold pointers, so the name lists are not copied. Each file numbers its own
        // records from 1.
        for (const auto& [file, names] :
             {std::pair{DataFile::Suppliers, &shop.suppliers}, std::pair{DataFile::Customers, &shop.customers}}) {
            for (std::size_t i = 0; i < names->size(); ++i) {
                PartyRecord party;
                party.recordNumber = static_cast<std::int32_t>(i + 1);
                setUnlessEmpty(party.name, (*names)[i]);
                party.balances = shop.partyBalances;
                if (Status s = store.writeRecord(file, party.recordNumber, party); !s) return s;
            }
        }
        // Written for an empty shop too, unlike the category, which depends on its code.
        AccountantRecord accountant;
        accountant.recordNumber = 1;
        setUnlessEmpty(accountant.name, shop.accountantName);
        accountant.balances = shop.accountantBalances;
        if (Status s = store.writeRecord(DataFile::Accountants, 1, accountant); !s) return s;
        // The flag stands in the loop's condition: when it is false, not even the first branch is
        // written.
        for (std::int32_t n = 1; shop.branches && n <= 50; ++n)
            if (Status s = store.writeRecord(DataFile::Branches, n, BranchRecord{}); !s) return s;
        for (const DataFile file : {DataFile::PurchaseInvoices, DataFile::SalesInvoices})
            for (std::int32_t n = 1; n <= shop.invoices; ++n)
                if (Status s = store.writeRecord(file, n, InvoiceRecord{}); !s) return s;
        return Status::ok();
    });
    // A failed ASSERT_TRUE returns from this function only; the calling test runs on unless it
    // checks for the failure.
    ASSERT_TRUE(written.isOk()) << written.message();
}

}  // namespace zandrel::testing
