/*
 * Drives the item card over a store in a fixture directory and compares file bytes, boxes,
 * messages and focus moves. Items are reached through an index file in which the entry for a code
 * holds a record number, and zero marks a code not in use. A test usually puts records and index
 * entries in place, calls load, brings an item up with enterNo, edits boxes and saves. Saving a
 * known code appends a new record and turns the index entry to it, so the earlier record stays as
 * it was. The branch in the shared context decides which column of figures the boxes show and
 * change.
 */
#include "masterdata/itemcard.h"
#include "common/screenid.h"

#include <unistd.h>
#include "host_support.h"

#include "store/hijri.h"
#include "support/offsets.h"

namespace zandrel::testing {
namespace {

using namespace offsets;

constexpr std::size_t kItem = kItemSlot;

class ItemCardTest : public MasterDataTest {
protected:
    // The card is built before this runs, but it reads the categories only at load. The prompt
    // takes position 0 of the list, so coIndex equals the category's record number: 2 selects
    // record 2, code 41.
    void SetUp() override {
        addCategory(40, "ألبان");
        addCategory(41, "فواكه");
    }
    // Only builds the record; the test adds what it needs and writes it with put, and the index
    // entry is a separate step.
    ItemRecord item(std::int32_t number, std::int32_t code, const std::string& name) {
        ItemRecord record;
        record.recordNumber = number;
        record.itemCode = code;
        record.names[0].set(name);
        return record;
    }
    // Writes the entry without asking whether the record exists or carries that code, which lets
    // tests set up broken entries. It returns void because ASSERT_TRUE needs a function that does.
    void index(std::int32_t code, std::int32_t number) { ASSERT_TRUE(store->writeIndexEntry(code, number).isOk()); }
    ItemCardScreen card{*store, context, host};
};

TEST_F(ItemCardTest, OpeningListsTheCategoriesAsStored) {
    card.load();
    // Category names keep the blanks that fill their 40 characters; only the prompt is unpadded.
    EXPECT_EQ(card.co, (std::vector<std::string>{"حدد الفئه", padded("ألبان", 40), padded("فواكه", 40)}));
    EXPECT_EQ(card.coIndex, 0);
}

TEST_F(ItemCardTest, WithoutCategoriesOnlyThePromptAndNothingSelected) {
    // Empties the file that SetUp filled, leaving it in place with no records.
    ASSERT_EQ(::truncate((dir.path() / dataFileInfo(DataFile::Categories).name).c_str(), 0), 0);
    card.load();
    EXPECT_EQ(card.co, std::vector<std::string>{"حدد الفئه"});
    // With no category to choose, not even the prompt is selected, and the save is refused before
    // anything is written.
    EXPECT_EQ(card.coIndex, -1);
    card.no = "5";
    card.save();
    EXPECT_EQ(host.messages, std::vector<std::string>{"اختر الفئه"});
    EXPECT_EQ(fileBytes(DataFile::Items).size(), 0u);
}

TEST_F(ItemCardTest, NewCodeInEmptyFileGrowsTheIndexToItsCode) {
    card.load();
    card.no = "25";
    card.enterNo();
    // A code without an index entry is free: no message, and the focus goes on to the first name.
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.focus(), "nx(0)");

    card.nx = {"حليب ", "لبن", ""};
    card.coIndex = 2;
    card.gn[kStock] = "12";
    card.gn[kSalePrice] = "3.5";
    card.ms1[3] = "7";
    card.dem = " طازج ";
    card.save();
    EXPECT_TRUE(host.messages.empty());

    const auto index = fileBytes(DataFile::ItemIndex);
    // 25 entries of 4 bytes: the file grows just far enough for code 25, and the 24 entries before
    // it are zero, that is, not in use.
    ASSERT_EQ(index.size(), 100u);
    for (int code = 1; code <= 24; ++code) EXPECT_EQ(i32At(index, (code - 1) * kIndexSlot), 0) << code;
    EXPECT_EQ(i32At(index, (25 - 1) * kIndexSlot), 1);

    const auto items = fileBytes(DataFile::Items);
    ASSERT_EQ(items.size(), kItem);
    EXPECT_EQ(i32At(items, itemAt::recordNumber), 1);
    EXPECT_EQ(i32At(items, itemAt::itemCode), 25);
    // Code, record number and name of the category all come from the one choice, coIndex 2.
    EXPECT_EQ(i32At(items, itemAt::categoryCode), 41);
    EXPECT_EQ(i16At(items, itemAt::categoryRecord), 2);
    EXPECT_EQ(decodedTextAt(items, itemAt::categoryName, 40), padded("فواكه", 40));
    EXPECT_EQ(decodedTextAt(items, itemAt::name(0), 40), padded("حليب", 40));
    EXPECT_EQ(decodedTextAt(items, itemAt::name(1), 40), padded("لبن", 40));
    // Column 1 because the fixture's context is in branch 1.
    EXPECT_EQ(f64At(items, itemAt::figure(kStock, 1)), 12);
    EXPECT_EQ(f64At(items, itemAt::figure(kSalePrice, 1)), 3.5);
    EXPECT_EQ(i32At(items, itemAt::supplierNumber(3)), 7);
    EXPECT_EQ(decodedTextAt(items, itemAt::notes, 60), padded("طازج", 60));
    EXPECT_EQ(i32At(items, itemAt::savedBy), 3);
    EXPECT_EQ(i32At(items, itemAt::savedInBranch), 1);
    EXPECT_EQ(f64At(items, itemAt::savedOn), *dayCountFromHijri(1426, 3, 7));

    // The number of the record just written, unlike the customers' screen, which shows the next
    // free one.
    EXPECT_EQ(card.lf, "1");
    EXPECT_EQ(card.no, "");
    EXPECT_EQ(card.gn[kStock], "");
    EXPECT_EQ(card.nx[0], "");
    // The chosen category outlives the save while the other boxes checked here are emptied.
    EXPECT_EQ(card.coIndex, 2);
    EXPECT_EQ(host.focus(), "no");
}

TEST_F(ItemCardTest, SavingTwiceAppendsAndLeavesTheFirstRecordAsItWas) {
    card.load();
    card.no = "7";
    card.nx[0] = "أرز";
    card.coIndex = 1;
    card.save();
    const auto first = fileBytes(DataFile::Items);

    // The save emptied the code box, so the code has to be typed again before the lookup.
    card.no = "7";
    card.enterNo();
    // The message carries the name without its padding; the box below shows it with the blanks it
    // is stored with.
    EXPECT_EQ(host.messages, std::vector<std::string>{" رقم الصنف موجود أرز"});
    EXPECT_EQ(card.nx[0], padded("أرز", 40));
    card.nx[0] = "أرز بسمتي";
    card.save();

    const auto items = fileBytes(DataFile::Items);
    ASSERT_EQ(items.size(), 2 * kItem);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), items.begin()));
    EXPECT_EQ(i32At(items, kItem + itemAt::recordNumber), 2);
    EXPECT_EQ(i32At(items, kItem + itemAt::itemCode), 7);
    EXPECT_EQ(decodedTextAt(items, kItem + itemAt::name(0), 40), padded("أرز بسمتي", 40));
    // The index now leads to record 2, so record 1 remains in the file but code 7 no longer finds
    // it.
    EXPECT_EQ(i32At(fileBytes(DataFile::ItemIndex), (7 - 1) * kIndexSlot), 2);
    EXPECT_EQ(card.lf, "2");
}

TEST_F(ItemCardTest, SaveInBranchTwoCarriesBranchOneAndTheSalesRows) {
    ItemRecord stored = item(1, 7, "سكر");
    stored.categoryRecord = 1;
    // Each value tells its row and column: 217.25 can only be row 17 of branch 2, and 103 only row
    // 3 of branch 1. A figure carried to the wrong place would show at once.
    for (int row = 0; row < kFigureRows; ++row) {
        stored.figure(row, 1) = 100 + row;
        stored.figure(row, 2) = 200 + row + 0.25;
    }
    stored.figure(kStock, 5) = 55;
    stored.movements[0][kMovementPurchase] = 9;
    stored.movements[0][5 + kMovementPurchase] = 2;
    stored.movementCount[kMovementPurchase] = 1;
    // Lies beyond the four supplier boxes checked in these tests, so the save has to take it from
    // the old record.
    stored.supplierNames[5].set("لا يظهر");
    put(DataFile::Items, 1, stored);
    index(7, 1);

    // Set after the card was built but before load; the card works with the branch the context
    // holds by then.
    context.branchNumber = 2;
    card.load();
    card.no = "7";
    card.enterNo();
    EXPECT_EQ(card.gn[kLastSalePrice], "217.25");
    EXPECT_EQ(card.gn[kAverageSalePrice], "218.25");
    // gn1 shows the stock row across the branches: 100 for branch 1, 200.25 for branch 2, 55 for
    // branch 5.
    EXPECT_EQ(card.gn1[0], "100");
    EXPECT_EQ(card.gn1[1], "200.25");
    EXPECT_EQ(card.gn1[4], "55");
    EXPECT_EQ(card.coIndex, 1);
    card.gn[kStock] = "9";
    card.save();

    const auto items = fileBytes(DataFile::Items);
    ASSERT_EQ(items.size(), 2 * kItem);
    for (int row = 0; row < kFigureRows; ++row) {
        EXPECT_EQ(f64At(items, kItem + itemAt::figure(row, 1)), 100 + row) << row;
        // Only the stock of branch 2 was typed over; the other rows of that column come through
        // from the old record.
        EXPECT_EQ(f64At(items, kItem + itemAt::figure(row, 2)), row == kStock ? 9 : 200 + row + 0.25) << row;
    }
    EXPECT_EQ(f64At(items, kItem + itemAt::figure(kStock, 5)), 55);
    EXPECT_EQ(i32At(items, kItem + itemAt::movementInvoice(0, 0)), 9);
    EXPECT_EQ(i32At(items, kItem + itemAt::movementLine(0, 0)), 2);
    EXPECT_EQ(i32At(items, kItem + itemAt::movementCount(0)), 1);
    EXPECT_EQ(decodedTextAt(items, kItem + itemAt::supplierName(5), 30), padded("لا يظهر", 30));
    EXPECT_EQ(i32At(items, kItem + itemAt::savedInBranch), 2);
}

TEST_F(ItemCardTest, LookupFillsEveryBoxAsStoredAndTheSaveWritesThemBackTrimmed) {
    ItemRecord stored = item(1, 7, "خبز");
    stored.names[1].set("صامولي");
    stored.names[2].set("عيش");
    // Only the category's record number is set here; the save fills in code 41 and the name from
    // the category it selects.
    stored.categoryRecord = 2;
    stored.notes.set("يومي");
    for (int i = 0; i < 4; ++i) {
        stored.supplierNames[i].set("مورد " + std::to_string(i));
        stored.supplierNumbers[i] = 30 + i;
    }
    stored.expiryDay[0] = 9;
    stored.expiryMonth[0] = 11;
    stored.expiryYear[0] = 1427;
    put(DataFile::Items, 1, stored);
    index(7, 1);
    card.load();
    card.no = "7";
    card.enterNo();
    EXPECT_EQ(card.nx, (std::array<std::string, 3>{padded("خبز", 40), padded("صامولي", 40), padded("عيش", 40)}));
    EXPECT_EQ(card.dem, padded("يومي", 60));
    EXPECT_EQ(card.coIndex, 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(card.ms[i], padded("مورد " + std::to_string(i), 30)) << i;
        EXPECT_EQ(card.ms1[i], std::to_string(30 + i)) << i;
    }
    EXPECT_EQ(card.td + "/" + card.tm + "/" + card.ty, "9/11/1427");
    EXPECT_EQ(card.sn, "7");

    card.save();
    // The one message is the lookup's report that the code exists; the save adds none.
    EXPECT_EQ(host.messages.size(), 1u);
    const auto items = fileBytes(DataFile::Items);
    ASSERT_EQ(items.size(), 2 * kItem);
    const std::size_t at = kItem;
    EXPECT_EQ(i32At(items, at + itemAt::recordNumber), 2);
    EXPECT_EQ(i32At(items, at + itemAt::categoryCode), 41);
    EXPECT_EQ(i16At(items, at + itemAt::categoryRecord), 2);
    EXPECT_EQ(decodedTextAt(items, at + itemAt::categoryName, 40), padded("فواكه", 40));
    EXPECT_EQ(i16At(items, at + itemAt::expiryDay), 9);
    EXPECT_EQ(i16At(items, at + itemAt::expiryMonth), 11);
    EXPECT_EQ(i16At(items, at + itemAt::expiryYear), 1427);
    EXPECT_EQ(decodedTextAt(items, at + itemAt::name(1), 40), padded("صامولي", 40));
    EXPECT_EQ(decodedTextAt(items, at + itemAt::name(2), 40), padded("عيش", 40));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(decodedTextAt(items, at + itemAt::supplierName(i), 30), padded("مورد " + std::to_string(i), 30)) << i;
        EXPECT_EQ(i32At(items, at + itemAt::supplierNumber(i)), 30 + i) << i;
    }
    EXPECT_EQ(decodedTextAt(items, at + itemAt::notes, 60), padded("يومي", 60));
    EXPECT_EQ(card.ms[0], "");
    EXPECT_EQ(card.td, "");
}

TEST_F(ItemCardTest, CategoryRecordOutsideTheListSelectsNothingAndTheSaveAsksForOne) {
    ItemRecord stored = item(1, 7, "خبز");
    // Only categories 1 and 2 exist, so record 9 has no place in the list and the selection
    // becomes -1 instead of some other category.
    stored.categoryRecord = 9;
    put(DataFile::Items, 1, stored);
    index(7, 1);
    card.load();
    card.no = "7";
    card.enterNo();
    EXPECT_EQ(card.coIndex, -1);
    // Drops the lookup's message so that the comparison below sees only what the save says.
    host.forget();
    card.save();
    EXPECT_EQ(host.messages, std::vector<std::string>{"اختر الفئه"});
    EXPECT_EQ(fileBytes(DataFile::Items).size(), kItem);
}

TEST_F(ItemCardTest, TypedFractionFindsTheItemOfItsRoundedCode) {
    put(DataFile::Items, 1, item(1, 9, "تمر"));
    index(9, 1);
    card.load();
    card.no = "9.4";
    card.enterNo();
    EXPECT_EQ(host.messages, std::vector<std::string>{" رقم الصنف موجود تمر"});
    // The code box takes the item's own code, while sn keeps the text as typed: 9.4 rounds to 9
    // for the lookup only.
    EXPECT_EQ(card.no, "9");
    EXPECT_EQ(card.sn, "9.4");
}

TEST_F(ItemCardTest, BrokenIndexEntryShowsTheRecordButTheSaveWritesNothing) {
    // Records 1 to 3 fill the places before record 4, to which the entry for code 9 leads although
    // that record carries code 12. This mismatch is what makes the entry broken.
    for (int k = 1; k <= 3; ++k) put(DataFile::Items, k, item(k, k, "صنف"));
    put(DataFile::Items, 4, item(4, 12, "زيت"));
    index(9, 4);
    card.load();
    card.no = "9";
    card.enterNo();
    EXPECT_EQ(host.messages, std::vector<std::string>{" رقم الصنف موجوديوجد خطاء زيت"});
    EXPECT_EQ(card.no, "12");
    EXPECT_EQ(trimBlanks(card.nx[0]), "زيت");

    host.forget();
    const auto itemsBefore = fileBytes(DataFile::Items);
    const auto indexBefore = fileBytes(DataFile::ItemIndex);
    // The lookup replaced the typed 9 with the record's own 12, so 9 is typed again. A category is
    // chosen as well, so that a missing one cannot be what stops the save.
    card.no = "9";
    card.coIndex = 1;
    card.save();
    EXPECT_EQ(host.messages, std::vector<std::string>{" رقم الصنف موجوديوجد خطاء زيت"});
    EXPECT_EQ(fileBytes(DataFile::Items), itemsBefore);
    EXPECT_EQ(fileBytes(DataFile::ItemIndex), indexBefore);
}

TEST_F(ItemCardTest, IndexEntryPastTheEndIsBroken) {
    put(DataFile::Items, 1, item(1, 3, "شاي"));
    // The entry names record 5 of a file that holds one. No record can be read, so the message
    // ends without a name.
    index(3, 5);
    card.load();
    card.no = "3";
    card.enterNo();
    EXPECT_EQ(host.messages, std::vector<std::string>{" رقم الصنف موجوديوجد خطاء "});
}

TEST_F(ItemCardTest, CodesTheFieldCannotHoldAreRefused) {
    card.load();
    // 0.4 rounds to 0, and 2147483648 is one more than a signed 32-bit field can hold. Each text
    // is refused twice, once by enterNo and once by save, hence the two messages.
    for (const char* typed : {"", "0", "0.4", "-3", "abc", "2147483648", "1e10"}) {
        host.forget();
        card.no = typed;
        card.coIndex = 1;
        card.enterNo();
        card.save();
        EXPECT_EQ(host.messages, (std::vector<std::string>{"ادخل رقم صنف صحيح", "ادخل رقم صنف صحيح"})) << typed;
        EXPECT_TRUE(host.focusMoves.empty()) << typed;
    }
    host.forget();
    card.no = "5";
    // Also too large for 32 bits. Code 5 is sound and the category is still chosen from the loop,
    // so the supplier number alone causes the refusal, and neither file is touched.
    card.ms1[3] = "3000000000";
    card.save();
    EXPECT_EQ(host.messages, std::vector<std::string>{"ادخل رقم مورد صحيح"});
    EXPECT_EQ(fileBytes(DataFile::Items).size(), 0u);
    EXPECT_EQ(fileBytes(DataFile::ItemIndex).size(), 0u);
}

TEST_F(ItemCardTest, CodeListShowsTheCodesInUse) {
    index(3, 1);
    index(7, 2);
    // An entry written as zero counts as unused, just like the gaps at 1 and 2, so 9 is left out
    // of the list.
    index(9, 0);
    card.load();
    card.showCodeList();
    EXPECT_TRUE(card.liVisible);
    EXPECT_EQ(card.li, (std::vector<std::int32_t>{3, 7}));
    // Position 1 is code 7. The items file is empty, so looking the code up would have reported a
    // broken entry; no message shows that the click only fills the box.
    card.clickCode(1);
    EXPECT_EQ(card.no, "7");
    EXPECT_TRUE(host.messages.empty());
    card.hideCodeList();
    EXPECT_FALSE(card.liVisible);
}

TEST_F(ItemCardTest, SupplierLookupMovesOnOnlyWhenItFindsOne) {
    PartyRecord supplier;
    supplier.recordNumber = 1;
    supplier.name.set("شركة النور");
    put(DataFile::Suppliers, 1, supplier);
    card.load();
    // Only supplier 1 exists: zero, a number past the end, an empty box and a negative one all
    // leave the focus and the name as they were.
    for (const char* typed : {"0", "2", "", "-1"}) {
        card.ms1[0] = typed;
        card.enterMs1(0);
        EXPECT_TRUE(host.focusMoves.empty()) << typed;
        EXPECT_EQ(card.ms[0], "") << typed;
    }
    card.ms1[2] = "1";
    card.enterMs1(2);
    // Found this way the name comes without padding, unlike the names an item lookup brings up.
    EXPECT_EQ(card.ms[2], "شركة النور");
    EXPECT_EQ(host.focus(), "td(0)");
}

TEST_F(ItemCardTest, EnterFollowsTheCardsPath) {
    card.load();
    // Code 4 is not in use, so enterNo moves to nx(0), where the path begins.
    card.no = "4";
    card.enterNo();
    std::vector<std::string> path{host.focus()};
    for (int i = 0; i < 3; ++i) {
        card.enterIn("nx(" + std::to_string(i) + ")");
        path.push_back(host.focus());
    }
    for (int row = 0; row <= 13; ++row) {
        card.enterIn("gn(" + std::to_string(row) + ")");
        path.push_back(host.focus());
    }
    EXPECT_EQ(path.back(), "ms1(0)");
    // The walk starts afresh at the expiry date, since ms1(0) moves on only when a supplier is
    // found.
    host.forget();
    for (const char* control :
         {"td(0)", "tm(0)", "ty(0)", "ms1(3)", "gn(14)", "gn(15)", "gn(16)", "dem", "gn(17)", "gn(18)"})
        card.enterIn(control);
    // Ten boxes are entered but only eight moves follow: gn(17) and gn(18) lead nowhere. An empty
    // ms1(3) still passes on to gn(14).
    EXPECT_EQ(host.focusMoves,
              (std::vector<std::string>{"tm(0)", "ty(0)", "ms1(3)", "gn(14)", "gn(15)", "gn(16)", "dem", "Command1"}));
    EXPECT_EQ(path, (std::vector<std::string>{"nx(0)", "nx(1)", "nx(2)", "gn(0)", "gn(1)", "gn(2)", "gn(3)", "gn(4)",
                                              "gn(5)", "gn(6)", "gn(7)", "gn(8)", "gn(9)", "gn(10)", "gn(11)", "gn(12)",
                                              "gn(13)", "ms1(0)"}));
}

TEST_F(ItemCardTest, MovementsOpenForTheItemLastBroughtUp) {
    put(DataFile::Items, 1, item(1, 7, "ملح"));
    index(7, 1);
    card.load();
    card.no = "7";
    card.enterNo();
    card.showMovements();
    ASSERT_EQ(host.openedScreens.size(), 1u);
    EXPECT_EQ(host.openedScreens[0].screen, ScreenId::MovementInquiry);
    // The number handed over is the code of the item brought up, not its record number, which is
    // 1.
    EXPECT_EQ(host.openedScreens[0].number, 7);
    EXPECT_EQ(card.sn, "7");
}

// The boxes the user types in, which the window makes the only editable
// ones: gn rows 0, 1, 10, 12 and 13 and ms1(3); every other figure, the
// suppliers' names and numbers and the expiry date are filled by the card.
TEST(ItemCardTypedBoxes, OnlyTheRowsAndBoxesTheCardTakesFromTheUser) {
    // Position r stands for gn(r); the second line begins at row 10, so its true values are rows
    // 10, 12 and 13.
    const std::array<bool, kFigureRows> typedRows{true, true,  false, false, false, false, false, false, false, false,
                                                  true, false, true,  true,  false, false, false, false, false};
    for (int r = 0; r < kFigureRows; ++r) EXPECT_EQ(ItemCardScreen::isTypedRow(r), typedRows[r]) << "gn(" << r << ")";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ItemCardScreen::isTypedMs1(i), i == 3) << "ms1(" << i << ")";
    EXPECT_FALSE(ItemCardScreen::kTypedMs);
    EXPECT_FALSE(ItemCardScreen::kTypedExpiry);
}

}  // namespace
}  // namespace zandrel::testing
