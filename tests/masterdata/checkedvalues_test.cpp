// Values the master-data screens refuse before they write: item codes the
// index cannot hold, figures that are not finite, numbers past their fields,
// each with its own box's message, and category codes compared as the whole
// numbers they are stored as. A refusal leaves every file as it was.

#include "masterdata/categories.h"
#include "masterdata/itemcard.h"
#include "masterdata/suppliers.h"

#include <functional>

#include "host_support.h"
#include "support/offsets.h"

namespace zandrel::testing {
namespace {

using namespace offsets;

constexpr const char* kBadItemCode = "ادخل رقم صنف صحيح";
constexpr const char* kBadSupplierNumber = "ادخل رقم مورد صحيح";
constexpr const char* kBadDate = "التاريخ غير صحيح";
constexpr const char* kNumberExists = "الرقم موجود";

// Starts each test with one category and with item 7 as record 1. Saving through the card adds a
// record at the end of the items file, even for an item that exists already, which is why the
// tests read the last record or a fixed later one.
class ItemCardValuesTest : public MasterDataTest {
protected:
    void SetUp() override {
        addCategory(40, "ألبان");
        ItemRecord milk;
        milk.itemCode = 7;
        milk.names[0].set("حليب");
        addItem(milk);
        // Loaded last, so that the card opens on a store that already holds the category and the
        // item.
        card.load();
    }
    // A card that would save item 7 in category 1 as it is.
    void fillSoundCard() {
        // Sets the boxes afresh for every case, so a bad value from the case before cannot cause
        // the next refusal. Clearing gn first empties the figures that are not named here.
        card.no = "7";
        card.coIndex = 1;
        card.nx[0] = "حليب";
        card.gn = {};
        card.gn[kStock] = "5";
        card.ms1 = {"0", "0", "0", "0"};
        card.td = "1";
        card.tm = "1";
        card.ty = "1446";
    }
    // Item 8 "أرز" in category 1, stored as record 2 with `figures` and
    // brought up on the card.
    void bringUpRice(const std::function<void(ItemRecord&)>& figures) {
        ItemRecord rice;
        rice.recordNumber = 2;
        rice.itemCode = 8;
        rice.categoryRecord = 1;
        rice.names[0].set("أرز");
        figures(rice);
        put(DataFile::Items, 2, rice);
        // The card finds an item by its code through the index, so the record alone would not be
        // enough for enterNo() to bring it up.
        ASSERT_TRUE(store->writeIndexEntry(8, 2).isOk());
        card.no = "8";
        card.enterNo();
    }
    ItemCardScreen card{*store, context, host};
};

TEST_F(ItemCardValuesTest, CodesOutsideWhatEightDigitsTypeAreRefusedAndTheIndexKeepsItsSize) {
    // The largest code allowed is 99999999. The value 99999999.5 is refused because it rounds to
    // 100000000, which has nine digits.
    const char* codes[] = {"1e999", "-1e999", "nan", "2e9", "100000000", "99999999.5", "1e8", "3e10"};
    for (const char* typed : codes) {
        SCOPED_TRACE(typed);
        fillSoundCard();
        card.no = typed;
        host.forget();
        const auto before = allFiles();
        card.enterNo();
        card.save();
        // One message comes from enterNo() and one from save(): each checks the code itself, so a
        // save is refused even if the first warning is passed over.
        EXPECT_EQ(host.messages, (std::vector<std::string>{kBadItemCode, kBadItemCode}));
        EXPECT_EQ(allFiles(), before);
    }
}

TEST_F(ItemCardValuesTest, TheLargestEightDigitCodeIsANewItem) {
    // 99999999.4 rounds down to 99999999 and is accepted, the counterpart of the .5 refused above.
    for (const char* typed : {"99999999", "99999999.4"}) {
        SCOPED_TRACE(typed);
        host.forget();
        card.no = typed;
        card.enterNo();
        EXPECT_TRUE(host.messages.empty());
        EXPECT_EQ(host.focus(), "nx(0)");
    }
}

// Every case puts one bad value on an otherwise sound card, so the single message expected can
// only come from the box under test.
TEST_F(ItemCardValuesTest, EachBoxRefusesItsHostileValuesWithItsOwnMessage) {
    struct Case {
        // Used only to name the case in a failure; the box that is really filled is the one that
        // type writes to.
        const char* box;
        std::function<void(ItemCardScreen&, const std::string&)> type;
        std::vector<const char*> values;
        const char* message;
    };
    // The row is captured by value, because the returned setter outlives the call that made it.
    const auto figure = [](int row) { return [row](ItemCardScreen& c, const std::string& v) { c.gn[row] = v; }; };
    const auto supplier = [](int i) { return [i](ItemCardScreen& c, const std::string& v) { c.ms1[i] = v; }; };
    // All of these lie beyond the range of a double, which ends near 1.8e308, so -2e308 is already
    // too large.
    const std::vector<const char*> figures{"1e999", "-1e999", "1e400", "-2e308"};
    // Besides the overflowing values, 3000000000 is above 2147483647 and -2147483649 is one below
    // the smallest 32-bit integer.
    const std::vector<const char*> numbers{"1e999", "-1e999", "3000000000", "-2147483649"};
    // 32768 is one past the largest 16-bit signed integer, and -40000 is below the smallest.
    const std::vector<const char*> dates{"99999", "1e999", "-1e999", "32768", "-40000"};
    // These are finite, so only the bound on typed figures can refuse them. 1e15 itself is in the
    // list: the bound is exclusive, and it holds for negative figures too.
    const std::vector<const char*> typedPastTheBound{"12345678901234567", "1e15", "-1e15", "1e20", "+1e300"};
    const Case cases[] = {
        {"gn(0)", figure(kStock), figures, kBadValueMessage},
        {"gn(1)", figure(kReorderLevel), figures, kBadValueMessage},
        {"gn(10)", figure(kLastCost), figures, kBadValueMessage},
        {"gn(12)", figure(kSalePrice), figures, kBadValueMessage},
        {"gn(13)", figure(kSecondSalePrice), figures, kBadValueMessage},
        {"gn(11)", figure(kAverageCost), figures, kBadValueMessage},
        {"ms1(0)", supplier(0), numbers, kBadSupplierNumber},
        {"ms1(2)", supplier(2), numbers, kBadSupplierNumber},
        {"ms1(3)", supplier(3), numbers, kBadSupplierNumber},
        {"td(0)", [](ItemCardScreen& c, const std::string& v) { c.td = v; }, dates, kBadDate},
        {"tm(0)", [](ItemCardScreen& c, const std::string& v) { c.tm = v; }, dates, kBadDate},
        {"ty(0)", [](ItemCardScreen& c, const std::string& v) { c.ty = v; }, dates, kBadDate},
        // An expiry date is real or none: with 1/1/1446 in the other boxes.
        {"td(0)", [](ItemCardScreen& c, const std::string& v) { c.td = v; }, {"31", "0", "", "1.5"}, kBadDate},
        {"tm(0)", [](ItemCardScreen& c, const std::string& v) { c.tm = v; }, {"13", "0", ""}, kBadDate},
        {"ty(0)", [](ItemCardScreen& c, const std::string& v) { c.ty = v; }, {"0", ""}, kBadDate},
        // A typed figure from 1e15 up no longer holds a cent, and would show
        // after the save as another figure ("1.23456789012346e+16").
        {"gn(0)", figure(kStock), typedPastTheBound, kBadValueMessage},
        {"gn(1)", figure(kReorderLevel), typedPastTheBound, kBadValueMessage},
        {"gn(10)", figure(kLastCost), typedPastTheBound, kBadValueMessage},
        {"gn(12)", figure(kSalePrice), typedPastTheBound, kBadValueMessage},
        {"gn(13)", figure(kSecondSalePrice), typedPastTheBound, kBadValueMessage},
    };
    for (const Case& c : cases) {
        for (const char* value : c.values) {
            SCOPED_TRACE(std::string(c.box) + " " + value);
            fillSoundCard();
            c.type(card, value);
            host.forget();
            // Taken after the box is filled and before the save, so any byte that a refused save
            // writes makes the comparison fail.
            const auto before = allFiles();
            card.save();
            EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
            // The std::string makes this a comparison of the text, not of two pointers. Whichever
            // of the three date boxes is wrong, the focus goes to the day box.
            if (c.message == std::string(kBadDate)) {
                EXPECT_EQ(host.focus(), "td(0)");
            }
            EXPECT_EQ(allFiles(), before);
        }
    }
}

// Empty expiry boxes, or 0 in all three, are an item without an expiry date.
TEST_F(ItemCardValuesTest, AnEmptyExpiryDateIsNoExpiry) {
    for (const char* none : {"", "0"}) {
        SCOPED_TRACE(none);
        fillSoundCard();
        // All three boxes get the same text. A single 0 or blank beside a real month and year is
        // refused, as the table of cases above shows.
        card.td = card.tm = card.ty = none;
        host.forget();
        card.save();
        EXPECT_TRUE(host.messages.empty());
        // The save adds a record, so the record count is also the number of the one just written.
        const ItemRecord saved = read<ItemRecord>(DataFile::Items, store->recordCount(DataFile::Items));
        EXPECT_EQ(saved.expiryDay[0], 0);
        EXPECT_EQ(saved.expiryMonth[0], 0);
        EXPECT_EQ(saved.expiryYear[0], 0);
    }
}

// A box holding "nan" reads 0, as any text without a number does: the figure
// stored is 0, never a NaN.
TEST_F(ItemCardValuesTest, NanTextReadsZeroAndTheFilesHoldOnlyFiniteFigures) {
    fillSoundCard();
    card.gn[kStock] = "nan";
    // "inf" is treated like "nan" and gives 0, while 1.5e3 is a proper number and is stored as
    // 1500.
    card.gn[kLastCost] = "inf";
    card.gn[kSalePrice] = "1.5e3";
    card.save();
    EXPECT_TRUE(host.messages.empty());
    const auto items = fileBytes(DataFile::Items);
    // Two slots: item 7 from SetUp and the record this save added. The figures are read from the
    // second, which starts at kSize.
    ASSERT_EQ(items.size(), 2u * ItemRecord::kSize);
    const std::size_t second = ItemRecord::kSize;
    const auto at = [&](int row) { return f64At(items, second + itemAt::figure(row, context.branchNumber)); };
    EXPECT_EQ(at(kStock), 0);
    EXPECT_EQ(at(kLastCost), 0);
    EXPECT_EQ(at(kSalePrice), 1500);
}

// Figures the card shows in plain form read back as the figures stored, so a
// save of an item brought up and left unchanged writes its figures unchanged.
TEST_F(ItemCardValuesTest, FiguresShowWithoutExponentAndSaveBackUnchanged) {
    // Chosen where a short number format could turn to an exponent or lose digits: 1e6 must show
    // as 1000000 and 0.0001 as itself. Negative zero must show as a plain 0.
    const double figures[] = {100000, 1e6, 0.0001, 1234567.5, -0.0};
    const int rows[] = {kStock, kLastCost, kAverageCost, kSalePrice, kLastSalePrice};
    bringUpRice([&](ItemRecord& rice) {
        for (int k = 0; k < 5; ++k) rice.figure(rows[k], context.branchNumber) = figures[k];
        // Another branch's stock, which the card shows in gn1. That list counts from 0, so branch
        // 3 is gn1[2].
        rice.figure(kStock, 3) = 250000;
    });
    EXPECT_EQ(card.gn[kStock], "100000");
    EXPECT_EQ(card.gn[kLastCost], "1000000");
    EXPECT_EQ(card.gn[kAverageCost], "0.0001");
    EXPECT_EQ(card.gn[kSalePrice], "1234567.5");
    EXPECT_EQ(card.gn[kLastSalePrice], "0");
    EXPECT_EQ(card.gn1[2], "250000");
    card.save();
    ItemRecord saved;
    // Milk is record 1 and the rice brought up is record 2, so the save lands in record 3.
    ASSERT_TRUE(store->readRecord(DataFile::Items, 3, saved).isOk());
    for (int k = 0; k < 5; ++k) EXPECT_EQ(saved.figure(rows[k], context.branchNumber), figures[k]) << k;
}

// The bound is on what the user types: a figure past it that the file holds
// already (an older program's) keeps the item's other boxes savable.
TEST_F(ItemCardValuesTest, AStoredFigurePastTheBoundStaysWhileItsBoxIsLeftAlone) {
    bringUpRice([&](ItemRecord& rice) { rice.figure(kStock, context.branchNumber) = 1e20; });
    // A figure this large is shown with an exponent. The same text typed by hand would be refused,
    // so the save has to tell an untouched box from a typed one.
    ASSERT_EQ(card.gn[kStock], "1e+20");
    // Changing only the name shows that another box can be edited while the stock keeps its 1e20.
    card.nx[0] = "أرز بسمتي";
    host.forget();
    card.save();
    EXPECT_TRUE(host.messages.empty());
    ItemRecord saved;
    ASSERT_TRUE(store->readRecord(DataFile::Items, 3, saved).isOk());
    EXPECT_EQ(saved.names[0].shown(), "أرز بسمتي");
    EXPECT_EQ(saved.figure(kStock, context.branchNumber), 1e20);
}

class SupplierValuesTest : public MasterDataTest {
protected:
    SuppliersScreen screen{*store, context, host};
};

// The first three values overflow a double and the other three are finite but at or past 1e15 in
// size; both kinds get the same message and send the focus to the credit box.
TEST_F(SupplierValuesTest, CreditThatIsNotFiniteOrPastTheBoundOfATypedFigureIsRefusedAndNothingWritten) {
    screen.load();
    for (const char* typed : {"1e999", "-1e999", "1e400", "12345678901234567", "1e15", "-2e15"}) {
        SCOPED_TRACE(typed);
        host.forget();
        screen.nx = "النور";
        screen.rm = typed;
        const auto before = allFiles();
        screen.save();
        EXPECT_EQ(host.messages, std::vector<std::string>{kBadValueMessage});
        EXPECT_EQ(host.focus(), "rm");
        EXPECT_EQ(allFiles(), before);
    }
    // Only the credit is typed anew; the name is the one set in the last refused round.
    host.forget();
    screen.rm = "100000";
    screen.save();
    EXPECT_TRUE(host.messages.empty());
    // The credit is the second balance of a supplier, hence balance(1), read here from the first
    // record of the file.
    EXPECT_EQ(f64At(fileBytes(DataFile::Suppliers), partyAt::balance(1)), 100000);
    EXPECT_EQ(screen.list.rows[0].cells[4], "100000");
}

TEST_F(SupplierValuesTest, AStoredCreditPastTheBoundStaysWhileItsBoxIsLeftAlone) {
    // The middle balance is the credit, stored directly so that it gets past the bound on typed
    // figures.
    addParty(DataFile::Suppliers, "النور", {0, 1e20, 0});
    screen.load();
    screen.doubleClickName(0);
    ASSERT_EQ(screen.rm, "1e+20");
    screen.nx = "النور الجديد";
    host.forget();
    screen.save();
    EXPECT_TRUE(host.messages.empty());
    const auto bytes = fileBytes(DataFile::Suppliers);
    // One slot only: a supplier brought up is rewritten in place, unlike an item, whose save adds
    // a record.
    ASSERT_EQ(bytes.size(), kSupplierSlot);
    EXPECT_EQ(decodedTextAt(bytes, partyAt::name, 40), padded("النور الجديد", 40));
    EXPECT_EQ(f64At(bytes, partyAt::balance(1)), 1e20);
}

class CategoryValuesTest : public MasterDataTest {
protected:
    void SetUp() override {
        addCategory(5, "ألبان");
        screen.load();
    }
    CategoriesScreen screen{*store, context, host};
};

TEST_F(CategoryValuesTest, TypedCodeIsComparedAsTheWholeNumberItIsStoredAs) {
    struct Case {
        const char* typed;
        const char* message;  // empty: the code is free
    };
    const Case cases[] = {
        {"5", kNumberExists},
        {"5.4", kNumberExists},
        {"4.6", kNumberExists},
        {"4.5", ""},
        {"5.5", ""},
        {"  5.0abc", kNumberExists},
        {"1e999", kBadValueMessage},
        {"-1e999", kBadValueMessage},
        {"3e9", kBadValueMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        host.forget();
        screen.fa = c.typed;
        screen.enterFa();
        // An empty message marks a free code. Those are only checked with enterFa() and not saved,
        // so 5 stays the one stored code for all the cases.
        if (*c.message) {
            EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
            EXPECT_TRUE(host.focusMoves.empty());
            // Drops the message from enterFa(), so the next comparison shows that save() refuses
            // the code by itself.
            host.forget();
            screen.nx = "مكرر";
            const auto before = allFiles();
            screen.save();
            EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
            EXPECT_EQ(host.focus(), "fa");
            EXPECT_EQ(allFiles(), before);
        } else {
            EXPECT_TRUE(host.messages.empty());
            EXPECT_EQ(host.focus(), "nx");
        }
    }
}

}  // namespace
}  // namespace zandrel::testing
