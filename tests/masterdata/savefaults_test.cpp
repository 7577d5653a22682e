// The item card (a new item and a changed one), a supplier (new and changed),
// a customer and a category, each saved under every write failure, half
// write, dead disk and stop of the process: the files are as before the save
// or as after it, and a second save after a failure writes once.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "masterdata/categories.h"
#include "masterdata/customers.h"
#include "masterdata/itemcard.h"
#include "masterdata/suppliers.h"
#include "store/workcontext.h"
#include "support/faultfs.h"
#include "support/presssave.h"
#include "support/serverfaults.h"

namespace zandrel {
namespace {

// Two categories, item 7 (record 1), two suppliers, one customer.
void prepare(RecordStore& store) {
    for (std::int32_t n = 1; n <= 2; ++n) {
        CategoryRecord category;
        category.recordNumber = n;
        category.categoryCode = 40 + n;
        category.name.set("فئة " + std::to_string(n));
        ASSERT_TRUE(store.writeRecord(DataFile::Categories, n, category).isOk());
    }
    ItemRecord item;
    item.recordNumber = 1;
    item.itemCode = 7;
    item.categoryRecord = 1;
    item.names[0].set("أرز");
    item.figure(kStock, 2) = 30;
    item.movementCount[0] = 1;
    item.movements[0][0] = 4;
    ASSERT_TRUE(store.writeRecord(DataFile::Items, 1, item).isOk());
    ASSERT_TRUE(store.writeIndexEntry(7, 1).isOk());
    for (std::int32_t n = 1; n <= 2; ++n) {
        PartyRecord party;
        party.recordNumber = n;
        party.partyCode = 10 + n;
        party.name.set("مورد " + std::to_string(n));
        party.balances = {3, 4, 0};
        ASSERT_TRUE(store.writeRecord(DataFile::Suppliers, n, party).isOk());
    }
    PartyRecord customer;
    customer.recordNumber = 1;
    customer.name.set("عميل");
    ASSERT_TRUE(store.writeRecord(DataFile::Customers, 1, customer).isOk());
}

// A master-data screen's saves say nothing when they succeed.
template <class Screen>
using Held = testing::HeldScreen<Screen>;

std::function<Status()> newItem(RecordStore& store) {
    auto held = std::make_shared<Held<ItemCardScreen>>(store);
    ItemCardScreen& card = *held->screen;
    card.no = "25";
    card.nx = {"حليب", "لبن", ""};
    card.coIndex = 2;
    card.gn[kStock] = "12";
    card.ms1[0] = "2";
    return testing::pressSave(held, {});
}

std::function<Status()> changedItem(RecordStore& store) {
    auto held = std::make_shared<Held<ItemCardScreen>>(store);
    ItemCardScreen& card = *held->screen;
    card.no = "7";
    card.enterNo();
    card.nx[0] = "أرز بسمتي";
    card.gn[kSalePrice] = "9.5";
    return testing::pressSave(held, {});
}

std::function<Status()> changedSupplier(RecordStore& store) {
    auto held = std::make_shared<Held<SuppliersScreen>>(store);
    SuppliersScreen& screen = *held->screen;
    screen.lf = "2";
    screen.rg = "12";
    screen.nx = "مورد ثان";
    screen.rm = "50";
    return testing::pressSave(held, {});
}

std::function<Status()> newSupplier(RecordStore& store) {
    auto held = std::make_shared<Held<SuppliersScreen>>(store);
    SuppliersScreen& screen = *held->screen;
    screen.rg = "13";
    screen.nx = "مورد جديد";
    screen.rx[0] = "شارع";
    return testing::pressSave(held, {});
}

std::function<Status()> newCustomer(RecordStore& store) {
    auto held = std::make_shared<Held<CustomersScreen>>(store);
    held->screen->nx = "سالم";
    held->screen->rx = "جدة";
    return testing::pressSave(held, {});
}

std::function<Status()> newCategory(RecordStore& store) {
    auto held = std::make_shared<Held<CategoriesScreen>>(store);
    held->screen->fa = "45";
    held->screen->nx = "خضار";
    return testing::pressSave(held, {});
}

// Each save above through `sweep`, with the records of prepare.
void sweepEachSave(void (*sweep)(const testing::UnitKind&)) {
    const struct {
        const char* name;
        std::function<std::function<Status()>(RecordStore&)> screen;
    } cases[] = {
        {"new item", newItem},         {"changed item", changedItem}, {"changed supplier", changedSupplier},
        {"new supplier", newSupplier}, {"new customer", newCustomer}, {"new category", newCategory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sweep({prepare, c.screen});
    }
}

TEST(MasterDataSaveFaults, EachSaveIsWrittenWholeOrNotAtAll) { sweepEachSave(testing::sweepFaults); }

TEST(MasterDataSaveFaults, OnAServerEachSaveIsWrittenWholeOrNotAtAllWhereverTheConnectionBreaks) {
    sweepEachSave(testing::sweepConnectionFaults);
}

}  // namespace
}  // namespace zandrel
