// What the invoice screens refuse before anything is stored: a quantity or a
// price that is not finite, a line total or gross that overflows, a discount
// or net value that is not finite, a posting whose sums would overflow the
// stored totals, an item code past the index, and a movement count that
// names no slot. The entry row keeps a quantity with the item it was accepted
// for, and a new line it leaves uncommitted is no line. A refusal leaves
// every file byte-identical.

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>
#include <string>

#include "invoicescreen_support.h"
#include "store/number.h"

namespace zandrel {
namespace {

using testing::InvoiceFiles;

constexpr double kHuge = std::numeric_limits<double>::max();
const InvoiceKind kBothKinds[] = {InvoiceKind::Purchase, InvoiceKind::Sales};

class CheckedEntryTest : public testing::InvoiceScreenTest {
protected:
    void SetUp() override {
        category = files.addCategory(4, "البان");
        files.addParty(DataFile::Suppliers, "مورد 1", {0, 0, 0});
        files.addParty(DataFile::Customers, "عميل 1", {0, 0, 0});
        a = item(101, {{kStock, 100}, {kAverageCost, 2}, {kLastCost, 2}});
        b = item(102, {{kStock, 1}, {kAverageCost, 3}, {kLastCost, 3}});
    }

    std::int32_t item(std::int32_t code, const std::map<int, double>& figures) {
        return files.addItem(code, "صنف " + std::to_string(code), 4, static_cast<std::int16_t>(category), figures);
    }
    void party() { InvoiceScreenTest::party("1"); }
    // Saves and expects one refusal with `message` and every file as it was.
    void expectRefusedSave(const std::string& message) {
        const auto before = files.allFiles();
        host.forget();
        screen->save();
        EXPECT_EQ(host.messages, std::vector<std::string>{message});
        EXPECT_TRUE(files.allFiles() == before) << "a file changed";
        EXPECT_EQ(host.closeCount, 0);
    }
    double stockOf(std::int32_t record) {
        return files.read<ItemRecord>(DataFile::Items, record).figure(kStock, InvoiceFiles::kBranch);
    }

    std::int32_t category = 0;
    std::int32_t a = 0;
    std::int32_t b = 0;
};

// ---- The entry row: a quantity belongs to the item it was accepted for -----

TEST_F(CheckedEntryTest, LookingUpAnotherItemClosesThePriceBoxAndDropsTheQuantity) {
    for (InvoiceKind kind : kBothKinds) {
        SCOPED_TRACE(kind == InvoiceKind::Purchase ? "purchase" : "sales");
        open(kind);
        party();
        lookUp("101");
        quantity("50");
        ASSERT_TRUE(grid().sr19Enabled);
        lookUp("102");
        EXPECT_TRUE(host.messages.empty());
        EXPECT_TRUE(grid().km19Enabled);
        EXPECT_FALSE(grid().sr19Enabled);
        EXPECT_EQ(host.focus(), "km(19)");
        EXPECT_EQ(grid().draftInvoice.lineFigures[0][kLineQuantity], 0);
        EXPECT_EQ(grid().nx4[19], "");

        // Enter in the closed price box commits nothing.
        host.forget();
        price("5");
        EXPECT_EQ(grid().asn, "0");
        EXPECT_TRUE(host.messages.empty());
        expectRefusedSave("لايوجد اصناف");

        // The quantity is checked again, for B.
        host.forget();
        quantity("50");
        if (kind == InvoiceKind::Sales) {
            EXPECT_EQ(host.messages, std::vector<std::string>{"الكميه لاتكفي"});
            EXPECT_FALSE(grid().sr19Enabled);
            quantity("1");
        }
        price("5");
        EXPECT_EQ(grid().asn, "1");
        const double q = kind == InvoiceKind::Sales ? 1 : 50;
        EXPECT_EQ(grid().draftInvoice.lineFigures[0][kLineQuantity], q);
        EXPECT_EQ(grid().draftInvoice.lineItemCode[0], 102);
        host.forget();
        screen->save();
        EXPECT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});
        EXPECT_EQ(stockOf(b), kind == InvoiceKind::Sales ? 0 : 51);
        EXPECT_EQ(stockOf(a), 100);
        if (kind == InvoiceKind::Purchase) {
            ItemRecord bought = files.read<ItemRecord>(DataFile::Items, b);
            bought.figure(kStock, InvoiceFiles::kBranch) = 1;
            files.write(DataFile::Items, b, bought);
        }
    }
}

// A stored line loaded into the entry row whose item is replaced has no
// quantity for the new item until its quantity step: the save refuses it as
// the quantity step would, and the new item's stock is unchanged.
TEST_F(CheckedEntryTest, ALoadedLineWhoseItemIsReplacedHoldsNoQuantityUntilItsStep) {
    struct Case {
        InvoiceKind kind;
        const char* refusal;
    };
    const Case cases[] = {{InvoiceKind::Purchase, "0"}, {InvoiceKind::Sales, "الكميه لاتكفي"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        open(c.kind);
        party();
        line("101", "50", "2");
        ASSERT_EQ(grid().gm, "100");
        grid().loadLine(0);
        EXPECT_TRUE(grid().sr19Enabled);
        lookUp("102");
        EXPECT_FALSE(grid().sr19Enabled);
        EXPECT_EQ(grid().draftInvoice.lineItemCode[0], 102);
        EXPECT_EQ(grid().draftInvoice.lineFigures[0][kLineQuantity], 0);
        EXPECT_EQ(grid().gm, "0");
        host.forget();
        price("2");
        EXPECT_EQ(grid().draftInvoice.lineFigures[0][kLinePrice], 0);
        expectRefusedSave(c.refusal);
        EXPECT_EQ(stockOf(b), 1);
    }
}

// A new line looked up but never committed is emptied when the entry row
// leaves it: it shows in no display row, and its item can be typed again.
TEST_F(CheckedEntryTest, AnAbandonedNewLineLeavesNoTrace) {
    item(103, {{kStock, 10}});
    struct Case {
        const char* name;
        bool deleteLoaded;  // after the load: delete the loaded line, or commit it
    };
    for (const Case& c : {Case{"commit", false}, Case{"delete", true}}) {
        SCOPED_TRACE(c.name);
        open(InvoiceKind::Sales);
        line("101", "1", "2");
        lookUp("103");
        quantity("4");
        grid().loadLine(0);
        EXPECT_EQ(grid().draftInvoice.lineItemCode[1], 0);
        EXPECT_EQ(grid().lineItemRecord[1], 0);
        if (c.deleteLoaded) {
            host.yesNoScript = {true};
            grid().deleteLine();
            EXPECT_EQ(grid().asn, "0");
            EXPECT_EQ(grid().no[0], "");
        } else {
            quantity("3");
            price("2");
            EXPECT_EQ(grid().asn, "1");
            EXPECT_EQ(grid().no[0], "101");
            EXPECT_EQ(grid().no[1], "");
            EXPECT_EQ(grid().nx[1], "");
        }
        host.forget();
        lookUp("103");
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(host.focus(), "km(19)");
    }
}

// While the quantity box is closed (after a commit, a code found twice or a
// code not found) its Enter steps nothing, so no line can be committed
// without an item found for it.
TEST_F(CheckedEntryTest, AClosedQuantityBoxStepsNothing) {
    struct Case {
        const char* code;
        const char* message;
    };
    for (const InvoiceKind kind : kBothKinds) {
        for (const Case& c : {Case{"101", "رقم الصنف مدخل"}, Case{"999", " رقم الصنف  غير موجود"}}) {
            SCOPED_TRACE(c.code);
            open(kind);
            party();
            line("101", "1", "2");
            host.forget();
            lookUp(c.code);
            EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
            ASSERT_FALSE(grid().km19Enabled);
            quantity("5");
            price("6");
            EXPECT_FALSE(grid().sr19Enabled);
            EXPECT_EQ(grid().asn, "1");
            EXPECT_EQ(grid().draftInvoice.lineFigures[1][kLineQuantity], 0);
        }
    }
}

// ---- Values past the bound of a typed figure, and sums that overflow -------

// A quantity or price of magnitude 1e15 or more (or not finite) could not be
// taken off a stored figure again exactly: refused with its message, no line
// stored, nothing written. Just below the bound it is accepted.
TEST_F(CheckedEntryTest, QuantitiesPastTheBoundAreRefused) {
    struct Case {
        InvoiceKind kind;
        const char* typed;
        const char* message;  // empty: accepted
    };
    const Case cases[] = {
        {InvoiceKind::Purchase, "1e999", kBadValueMessage},
        {InvoiceKind::Purchase, "-1e999", kBadValueMessage},
        {InvoiceKind::Purchase, "nan", "0"},
        {InvoiceKind::Purchase, "1e15", kBadValueMessage},
        {InvoiceKind::Purchase, "-1e15", kBadValueMessage},
        {InvoiceKind::Purchase, "1000000000000000.5", kBadValueMessage},
        {InvoiceKind::Purchase, "499999999999999", ""},
        {InvoiceKind::Sales, "1e999", kBadValueMessage},
        {InvoiceKind::Sales, "-1e999", kBadValueMessage},
        {InvoiceKind::Sales, "nan", "الكميه لاتكفي"},
        {InvoiceKind::Sales, "1e15", kBadValueMessage},
        {InvoiceKind::Sales, "-1e15", kBadValueMessage},
        {InvoiceKind::Sales, "499999999999999", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A refusal even against a stock that is itself infinite (a damaged
        // record); the quantity accepted against a stock that holds it.
        ItemRecord stored = files.read<ItemRecord>(DataFile::Items, a);
        stored.figure(kStock, InvoiceFiles::kBranch) = *c.message ? std::numeric_limits<double>::infinity() : 6e14;
        files.write(DataFile::Items, a, stored);
        const auto before = files.allFiles();
        open(c.kind);
        lookUp("101");
        host.forget();
        quantity(c.typed);
        if (*c.message == 0) {
            EXPECT_EQ(host.messages, std::vector<std::string>{});
            EXPECT_TRUE(grid().sr19Enabled);
            EXPECT_EQ(grid().draftInvoice.lineFigures[0][kLineQuantity], 499999999999999.0);
            continue;
        }
        EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
        EXPECT_FALSE(grid().sr19Enabled);
        EXPECT_EQ(grid().draftInvoice.lineFigures[0][kLineQuantity], 0);
        price("1");
        EXPECT_EQ(grid().asn, "0");
        party();
        expectRefusedSave("لايوجد اصناف");
        EXPECT_TRUE(files.allFiles() == before) << "a file changed";
    }
}

TEST_F(CheckedEntryTest, PricesPastTheBoundAreRefused) {
    struct Case {
        const char* typed;
        const char* message;  // empty: accepted
    };
    const Case cases[] = {{"1e999", kBadValueMessage},
                          {"-1e999", kBadValueMessage},
                          {"nan", "0"},
                          {"1e400", kBadValueMessage},
                          {"1e15", kBadValueMessage},
                          {"-1e15", kBadValueMessage},
                          {"1234567890123456", kBadValueMessage},
                          {"999999999999999", ""}};
    const auto before = files.allFiles();
    for (InvoiceKind kind : kBothKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            open(kind);
            lookUp("101");
            quantity("1");
            host.forget();
            price(c.typed);
            if (*c.message == 0) {
                EXPECT_TRUE(host.messages.empty());
                EXPECT_EQ(grid().asn, "1");
                EXPECT_EQ(grid().draftInvoice.lineFigures[0][kLinePrice], 999999999999999.0);
                continue;
            }
            EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
            EXPECT_EQ(grid().asn, "0");
            EXPECT_EQ(grid().draftInvoice.lineFigures[0][kLinePrice], 0);
            party();
            expectRefusedSave("لايوجد اصناف");
        }
    }
    EXPECT_TRUE(files.allFiles() == before) << "a file changed";
}

// A line total or a gross at the bound, of a quantity and a price each below
// it, is refused as well: the gross is added to the party's and the
// accountant's balances.
TEST_F(CheckedEntryTest, LineTotalsAndGrossThatOverflowAreRefused) {
    item(103, {{kStock, 1e8}});
    item(104, {{kStock, 1e8}});
    for (InvoiceKind kind : kBothKinds) {
        SCOPED_TRACE(kind == InvoiceKind::Purchase ? "purchase" : "sales");
        // 4e7 × 3e7 at the price step.
        open(kind);
        lookUp("103");
        quantity("4e7");
        EXPECT_TRUE(host.messages.empty());
        host.forget();
        price("3e7");
        EXPECT_EQ(host.messages, std::vector<std::string>{kBadValueMessage});
        EXPECT_EQ(grid().asn, "0");
        EXPECT_EQ(grid().gm, "0");

        // The same product at the quantity step of a loaded line.
        line("103", "1", "3e7");
        grid().loadLine(0);
        host.forget();
        quantity("4e7");
        EXPECT_EQ(host.messages, std::vector<std::string>{kBadValueMessage});
        EXPECT_EQ(grid().draftInvoice.lineFigures[0][kLineQuantity], 1);
        EXPECT_EQ(grid().gm, "30000000");

        // Two totals below the bound whose sum is not.
        open(kind);
        line("103", "1e7", "6e7");
        host.forget();
        line("104", "1e7", "6e7");
        EXPECT_EQ(host.messages, std::vector<std::string>{kBadValueMessage});
        EXPECT_EQ(grid().asn, "1");
        EXPECT_EQ(grid().gm, "600000000000000");
    }
}

TEST_F(CheckedEntryTest, DiscountAndNetThatAreNotFiniteAreRefusedAtTheSave) {
    struct Case {
        InvoiceKind kind;
        const char* typed;
    };
    const Case cases[] = {
        {InvoiceKind::Purchase, "1e999"}, {InvoiceKind::Purchase, "-1e999"}, {InvoiceKind::Purchase, "-1.7e308"},
        {InvoiceKind::Sales, "1e999"},    {InvoiceKind::Sales, "-1e999"},    {InvoiceKind::Sales, "-1.7e308"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        open(c.kind);
        party();
        line("101", "1", "1e14");
        if (c.kind == InvoiceKind::Purchase) {
            screen->header.ksm = c.typed;
            screen->header.discountChanged();
        } else {
            screen->header.gf = c.typed;
            screen->header.netChanged();
        }
        expectRefusedSave(kBadValueMessage);
    }
}

// Stored totals that a posting adds to: the sum must stay finite, or the save
// is refused before its first write.
TEST_F(CheckedEntryTest, PostingsWhoseSumsOverflowTheStoredTotalsWriteNothing) {
    struct Case {
        const char* name;
        InvoiceKind kind;
        std::function<void(InvoiceFiles&, std::int32_t)> damage;
    };
    const auto figure = [](int row, double value) {
        return [row, value](InvoiceFiles& f, std::int32_t record) {
            ItemRecord stored = f.read<ItemRecord>(DataFile::Items, record);
            stored.figure(row, InvoiceFiles::kBranch) = value;
            f.write(DataFile::Items, record, stored);
        };
    };
    const auto partyBalance = [](DataFile file, double value) {
        return [file, value](InvoiceFiles& f, std::int32_t) {
            PartyRecord stored = f.read<PartyRecord>(file, 1);
            stored.balances[0] = value;
            f.write(file, 1, stored);
        };
    };
    const auto accountantBalance = [](int column, double value) {
        return [column, value](InvoiceFiles& f, std::int32_t) {
            AccountantRecord stored = f.read<AccountantRecord>(DataFile::Accountants, 1);
            stored.balances[column] = value;
            f.write(DataFile::Accountants, 1, stored);
        };
    };
    const Case cases[] = {
        {"purchase stock", InvoiceKind::Purchase, figure(kStock, kHuge)},
        {"purchase average", InvoiceKind::Purchase, figure(kAverageCost, kHuge)},
        {"purchase supplier", InvoiceKind::Purchase, partyBalance(DataFile::Suppliers, kHuge)},
        {"purchase accountant", InvoiceKind::Purchase, accountantBalance(0, -kHuge)},
        {"sales sold so far", InvoiceKind::Sales, figure(kSoldSoFar, kHuge)},
        {"sales stock", InvoiceKind::Sales, figure(kStock, -kHuge)},
        {"sales average", InvoiceKind::Sales, figure(kAverageSalePrice, std::numeric_limits<double>::infinity())},
        {"sales customer", InvoiceKind::Sales, partyBalance(DataFile::Customers, kHuge)},
        {"sales accountant", InvoiceKind::Sales, accountantBalance(0, kHuge)},
    };
    std::int32_t code = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t record = item(++code, {{kStock, 1e7}});
        open(c.kind);
        party();
        line(std::to_string(code), "1e6", "1e8");
        ASSERT_EQ(grid().asn, "1");
        if (c.kind == InvoiceKind::Sales) {
            screen->header.gf = grid().gm;
            screen->header.netChanged();
        }
        c.damage(files, record);
        expectRefusedSave(kBadValueMessage);
        // Undo the damage so the next case starts sound.
        figure(kStock, 1e7)(files, record);
        figure(kAverageCost, 0)(files, record);
        figure(kSoldSoFar, 0)(files, record);
        figure(kAverageSalePrice, 0)(files, record);
        partyBalance(DataFile::Suppliers, 0)(files, record);
        partyBalance(DataFile::Customers, 0)(files, record);
        accountantBalance(0, 0)(files, record);
    }
    // Undamaged, the same invoice posts.
    for (InvoiceKind kind : kBothKinds) {
        item(++code, {{kStock, 1e7}});
        open(kind);
        party();
        line(std::to_string(code), "1e6", "1e8");
        host.forget();
        screen->save();
        EXPECT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});
    }
}

// A stored figure that a posting adds a quantity or an amount to, below the
// bound, whose sum would reach it or lose the figure's fraction (taking the
// quantity off again would not give the figure back): refused before the
// first write.
TEST_F(CheckedEntryTest, PostingsWhoseSumsCannotBeTakenBackExactlyWriteNothing) {
    struct Case {
        const char* name;
        InvoiceKind kind;
        double stock;
        double sold;
        double partyBalance;
        const char* quantity;
    };
    const Case cases[] = {
        {"purchase stock reaching the bound", InvoiceKind::Purchase, 999999999500000, 0, 0, "1e6"},
        {"purchase stock losing its fraction", InvoiceKind::Purchase, 0.1, 0, 0, "9e14"},
        {"purchase supplier reaching the bound", InvoiceKind::Purchase, 0, 0, 999999999500000, "1e6"},
        {"sales sold so far reaching the bound", InvoiceKind::Sales, 1e7, 999999999500000, 0, "1e6"},
        {"sales sold so far losing its fraction", InvoiceKind::Sales, 9.5e14, 0.1, 0, "9e14"},
        {"sales customer reaching the bound", InvoiceKind::Sales, 1e7, 0, 999999999500000, "1e6"},
    };
    std::int32_t code = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        item(++code, {{kStock, c.stock}, {kSoldSoFar, c.sold}});
        const DataFile partyFile = c.kind == InvoiceKind::Purchase ? DataFile::Suppliers : DataFile::Customers;
        PartyRecord stored = files.read<PartyRecord>(partyFile, 1);
        stored.balances[0] = c.partyBalance;
        files.write(partyFile, 1, stored);
        open(c.kind);
        party();
        line(std::to_string(code), c.quantity, "1");
        ASSERT_EQ(grid().asn, "1");
        if (c.kind == InvoiceKind::Sales) {
            screen->header.gf = grid().gm;
            screen->header.netChanged();
        }
        expectRefusedSave(kBadValueMessage);
        stored.balances[0] = 0;
        files.write(partyFile, 1, stored);
    }
}

// ---- Item codes past the index, movement counts past the list ---------------

TEST_F(CheckedEntryTest, ItemCodesPastTheIndexFindNoItemAndGrowNothing) {
    for (InvoiceKind kind : kBothKinds) {
        for (const char* typed : {"2e9", "100000000", "1e999", "99999999.5", "3e10"}) {
            SCOPED_TRACE(typed);
            open(kind);
            const auto before = files.allFiles();
            lookUp(typed);
            EXPECT_EQ(host.messages, std::vector<std::string>{" رقم الصنف  غير موجود"});
            EXPECT_FALSE(grid().km19Enabled);
            EXPECT_EQ(grid().lineItemRecord[0], 0);
            EXPECT_TRUE(files.allFiles() == before) << "a file changed";
        }
    }
}

// A stored count at the top of its range would overflow the free-slot check
// and post into movements[2147483647]; it is refused like a negative one,
// before the party is charged.
TEST_F(CheckedEntryTest, MovementCountsThatNameNoSlotStopTheSaveBeforeAnyWrite) {
    const std::int32_t counts[] = {INT32_MAX, INT32_MAX - 1, INT32_MAX - 50, 101, 102, -1, INT32_MIN};
    for (InvoiceKind kind : kBothKinds) {
        const int movementKind = kind == InvoiceKind::Purchase ? kMovementPurchase : kMovementSale;
        for (const std::int32_t count : counts) {
            SCOPED_TRACE(count);
            ItemRecord stored = files.read<ItemRecord>(DataFile::Items, a);
            stored.movementCount[movementKind] = count;
            files.write(DataFile::Items, a, stored);
            open(kind);
            party();
            line("101", "1", "1");
            expectRefusedSave("يوجد خطاء");
        }
        ItemRecord stored = files.read<ItemRecord>(DataFile::Items, a);
        stored.movementCount[movementKind] = 100;
        files.write(DataFile::Items, a, stored);
        open(kind);
        party();
        line("101", "1", "1");
        host.forget();
        screen->save();
        EXPECT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});
        EXPECT_EQ(files.read<ItemRecord>(DataFile::Items, a).movementCount[movementKind], 101);
    }
}

// ---- Figures shown in plain form --------------------------------------------

TEST_F(CheckedEntryTest, DisplayRowsAndTotalsShowFiguresWithoutExponent) {
    item(105, {{kStock, 250000}, {kLastCost, 1e6}, {kAverageCost, 0.0001}});
    open(InvoiceKind::Purchase);
    line("105", "100000", "0.5");
    EXPECT_EQ(grid().nx1[0], "250000");
    EXPECT_EQ(grid().nx2[0], "1000000");
    EXPECT_EQ(grid().nx3[0], "0.0001");
    EXPECT_EQ(grid().km[0], "100000");
    EXPECT_EQ(grid().nx4[0], "50000");
    line("101", "1234567", "1");
    EXPECT_EQ(grid().gm, "1284567");
    screen->header.ksm = "1284567";
    screen->header.discountChanged();
    EXPECT_EQ(screen->header.gf, "0");
}

}  // namespace
}  // namespace zandrel
