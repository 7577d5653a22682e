#pragma once
// A data directory for the invoice tests: a fresh store with a logged-in
// accountant in branch 2, helpers that add categories, items, parties and
// accountants, and readers of the raw bytes the files hold.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "store/datafiles.h"
#include "store/workcontext.h"
#include "support/offsets.h"
#include "support/storefixture.h"

namespace zandrel::testing {

class InvoiceFiles : public StoreFixture {
public:
    static constexpr int kBranch = 2;

    InvoiceFiles() {
        context.accountantNumber = 1;
        context.branchNumber = kBranch;
        context.dateText = workingDateText("1445/03/07");
        addAccountant("سالم", {0, 0, 0});
    }

    // An item in category `categoryCode` (record `categoryRecord`), named
    // after its category's code, with no figures.
    static ItemRecord item(std::int32_t code, const std::string& name, std::int32_t categoryCode,
                           std::int16_t categoryRecord) {
        ItemRecord item;
        item.itemCode = code;
        item.categoryCode = categoryCode;
        item.categoryRecord = categoryRecord;
        item.categoryName.set("فئة " + std::to_string(categoryCode));
        item.names[0].set(name);
        return item;
    }
    using StoreFixture::addItem;
    // That item with the given figures of the test branch, pointed at by the
    // index.
    std::int32_t addItem(std::int32_t code, const std::string& name, std::int32_t categoryCode,
                         std::int16_t categoryRecord, const std::map<int, double>& figures = {}) {
        ItemRecord added = item(code, name, categoryCode, categoryRecord);
        for (const auto& [row, value] : figures) added.figure(row, kBranch) = value;
        return addItem(added);
    }

    // A party whose last invoice was on 1445/02/09.
    std::int32_t addParty(DataFile file, const std::string& name, std::array<double, 3> balances) {
        return StoreFixture::addParty(file, name, balances, {9, 2, 1445});
    }

    // Appends `count` invoices of the given file, each holding only its number.
    void addInvoices(DataFile file, int count) {
        for (int i = 0; i < count; ++i) {
            InvoiceRecord invoice;
            invoice.recordNumber = store->recordCount(file) + 1;
            write(file, invoice.recordNumber, invoice);
        }
    }

    WorkContext context;
};

}  // namespace zandrel::testing
