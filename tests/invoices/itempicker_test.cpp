/*
 * Checks an item picker from its list building up to its Qt window. The fixture writes item,
 * category and index records to a test store, opens an ItemPickerScreen on them and compares the
 * twenty-odd public values the screen exposes: rows, scroll position, mark and category. Answers,
 * focus moves and closings go to a recording host, so screen tests need no window. The later
 * window tests drive ItemPickerWindow with real key and mouse events and read its labels. Records
 * must be stored before a picker opens, because the lists are read at opening and not afterwards.
 */
#include "invoices/itempicker.h"
#include "common/screenid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "invoices/windows/itempickerwindow.h"
#include "support/guiapp.h"
#include "support/guikeys.h"
#include "support/recordinghost.h"
#include "support/storefixture.h"

namespace zandrel {
namespace {

using testing::findControl;
using testing::RecordingHost;

// A name as the item card stores it: cut or padded with blanks to 40.
std::string stored40(const std::string& name, int characters) {
    // The caller passes the count of letters because size() counts UTF-8 bytes: "سكر" is 3 letters
    // but 6 bytes, so it gets 37 blanks and the result is 43 bytes long. The count must not exceed
    // 40, or the cast turns a negative number into a huge length.
    return name + std::string(static_cast<std::size_t>(40 - characters), ' ');
}

// Screens opened by a test are locals of its body, so they are destroyed before context_ and
// host_, which belong to the fixture.
class ItemPickerTest : public ::testing::Test, public testing::StoreFixture {
protected:
    void SetUp() override {
        // Branch 2 is the branch addItem fills with the figures a test gives, so rows show those
        // figures unless a test changes the branch.
        context_.accountantNumber = 1;
        context_.branchNumber = 2;
    }

    // Appends an item record and points the index entry of its code at it, as
    // a save on the item card does; its stock and sale price in branch 2 are
    // given, other branches hold other figures.
    void addItem(std::int32_t code, std::int16_t categoryRecord, const std::string& name, double stock = 0,
                 double price = 0) {
        // The stored figures differ by column so that a wrong read shows. Branch 3 holds both
        // values plus 100, and the second sale price of branch 2 is -1, which would appear in a
        // row if the picker took the wrong price.
        ItemRecord item;
        item.itemCode = code;
        item.categoryRecord = categoryRecord;
        item.names[0].set(name);
        item.figure(kStock, 2) = stock;
        item.figure(kSalePrice, 2) = price;
        item.figure(kStock, 3) = stock + 100;
        item.figure(kSalePrice, 3) = price + 100;
        item.figure(kSecondSalePrice, 2) = -1;
        StoreFixture::addItem(item);
    }

    void addItems(int count, std::int16_t categoryRecord = 0) {
        // The record count is read again on each pass, so codes follow the record number: the
        // first record of an empty file gets 1001, and a later call carries on after the records
        // already there, whatever their codes.
        for (int i = 0; i < count; ++i) addItem(1000 + store->recordCount(DataFile::Items) + 1, categoryRecord, "x");
    }

    // Opens a fresh picker as a caller would; the text is what stands in the caller's category
    // box, and an empty one selects no category.
    std::unique_ptr<ItemPickerScreen> open(const std::string& callerCategory) {
        auto screen = std::make_unique<ItemPickerScreen>(*store, context_, host_);
        screen->openPicker(callerCategory);
        return screen;
    }

    // The row as the picker shows it: code, name, stock, price.
    static std::vector<std::string> row(const ItemPickerScreen& screen, int r) {
        // The order here is that of the expected lists in the tests, not of the member names: nx1
        // is the code, nx the name, nx2 the stock and nx3 the price.
        return {screen.nx1[r], screen.nx[r], screen.nx2[r], screen.nx3[r]};
    }
    // A slot inside the scroll range that holds no item shows zeros, while a row past the range is
    // blank. The tests keep the two apart because choosing them differs: the first answers "0",
    // the second does nothing.
    static std::vector<std::string> zeroRow() { return {"0", "", "0", "0"}; }
    static std::vector<std::string> emptyRow() { return {"", "", "", ""}; }

    WorkContext context_;
    RecordingHost host_;
};

// Row r shows slot vValue + r + 1, and the scroll maximum is the number of items plus 1. Three
// items give a maximum of 4, so rows 0 to 2 hold items, row 3 is slot 4 with zeros, and row 4
// would be slot 5, past the range.
TEST_F(ItemPickerTest, WithoutCategoriesListsEveryRecordThenOneEmptySlot) {
    addItem(11, 0, "سكر", 5, 12.5);
    addItem(12, 1, "ارز", 0, 1234.5);
    addItem(13, 0, "شاي", -2, 0);

    auto screen = open("");

    EXPECT_EQ(screen->co, std::vector<std::string>{"حدد الفئه"});
    EXPECT_EQ(screen->coIndex, 0);
    EXPECT_EQ(screen->vMaximum, 4);
    EXPECT_EQ(screen->vValue, 0);
    EXPECT_EQ(row(*screen, 0), (std::vector<std::string>{"11", stored40("سكر", 3), "5", "12.5"}));
    EXPECT_EQ(row(*screen, 1), (std::vector<std::string>{"12", stored40("ارز", 3), "0", "1234.5"}));
    EXPECT_EQ(row(*screen, 2), (std::vector<std::string>{"13", stored40("شاي", 3), "-2", "0"}));
    EXPECT_EQ(row(*screen, 3), zeroRow()) << "the page runs up to slot count + 1";
    for (int r = 4; r < kPickerRows; ++r) EXPECT_EQ(row(*screen, r), emptyRow()) << "row " << r;
    EXPECT_TRUE(host_.messages.empty());
    EXPECT_TRUE(host_.answers.empty());
}

// With no items the maximum is 0 + 1, so slot 1 still exists and shows zeros. The caller's "5"
// matches no category here and must do no harm.
TEST_F(ItemPickerTest, AnEmptyItemsFileShowsOneEmptySlot) {
    auto screen = open("5");
    EXPECT_EQ(screen->vMaximum, 1);
    EXPECT_EQ(row(*screen, 0), zeroRow());
    for (int r = 1; r < kPickerRows; ++r) EXPECT_EQ(row(*screen, r), emptyRow()) << "row " << r;
}

// Positions in the category list are 1-based record numbers, with 0 for the heading that lists
// everything, so code 30 of the third category gives 3.
TEST_F(ItemPickerTest, CallersCategoryBoxPreselectsTheFirstCategoryWithThatCode) {
    addCategory(10, "خضار");
    addCategory(20, "فواكه");
    addCategory(30, "البان");
    addCategory(40, "لحوم");
    addItem(21, 3, "حليب");
    addItem(22, 1, "جزر");
    addItem(23, 3, "لبن");

    struct Case {
        const char* typed;
        int position;
    };
    // Leading blanks, trailing letters and Arabic-Indic digits still give 30, but "30.5" is not
    // cut down to 30: it matches nothing and falls back to position 0, as do an empty, negative,
    // unknown or non-numeric text.
    const Case cases[] = {
        {"30", 3}, {" 30", 3}, {"30abc", 3}, {"٣٠", 3}, {"10", 1},   {"40", 4},
        {"", 0},   {"0", 0},   {"-30", 0},   {"99", 0}, {"30.5", 0}, {"abc", 0},
    };
    for (const Case& c : cases) {
        auto screen = open(c.typed);
        EXPECT_EQ(screen->coIndex, c.position) << '"' << c.typed << '"';
    }

    auto screen = open("30");
    EXPECT_EQ(screen->co, (std::vector<std::string>{"حدد الفئه", stored40("خضار", 4), stored40("فواكه", 5),
                                                    stored40("البان", 5), stored40("لحوم", 4)}));
    EXPECT_EQ(row(*screen, 0)[0], "21");
    EXPECT_EQ(row(*screen, 1)[0], "23");
    EXPECT_EQ(row(*screen, 2), zeroRow());
    // The counts are asked by category position, not by category code: 3 stands for code 30, with
    // items 21 and 23.
    EXPECT_EQ(screen->lists().pickerCount(3), 2);
    EXPECT_EQ(screen->lists().pickerCount(1), 1);
    EXPECT_EQ(screen->lists().pickerCount(2), 0);

    screen->chooseCategory(1);
    EXPECT_EQ(row(*screen, 0)[0], "22");
    screen->chooseCategory(0);
    EXPECT_EQ(row(*screen, 0)[0], "21");
    EXPECT_EQ(row(*screen, 1)[0], "22");
}

// The scroll range comes from all listed items, not from those of the chosen category. Fifty items
// give 51, so although category 2 has two items, slots 3 to 20 are still inside the range and show
// zeros instead of blanks.
TEST_F(ItemPickerTest, RowsAfterACategorysItemsShowZerosToTheEndOfThePage) {
    addCategory(1, "a");
    addCategory(2, "b");
    for (int r = 1; r <= 50; ++r) {
        // Items 7 and 40 alone go to the second category, far apart, so their following each other
        // in rows 0 and 1 proves that the category's list is packed.
        const std::int16_t category = (r == 7 || r == 40) ? 2 : 1;
        addItem(500 + r, category, "i", r, r * 2);
    }

    auto screen = open("2");

    ASSERT_EQ(screen->coIndex, 2);
    EXPECT_EQ(screen->vMaximum, 51);
    EXPECT_EQ(row(*screen, 0), (std::vector<std::string>{"507", stored40("i", 1), "7", "14"}));
    EXPECT_EQ(row(*screen, 1), (std::vector<std::string>{"540", stored40("i", 1), "40", "80"}));
    for (int r = 2; r < kPickerRows; ++r) EXPECT_EQ(row(*screen, r), zeroRow()) << "row " << r;
}

// Thirty items get codes 1001 to 1030 in slots 1 to 30, and slot 31 is the zero slot.
TEST_F(ItemPickerTest, ScrollPositionSelectsTheSlotsShown) {
    addItems(30);
    auto screen = open("");
    ASSERT_EQ(screen->vMaximum, 31);

    // Position 11 puts slot 12 in row 0, hence code 1012, and slot 31 in the last row.
    screen->scrollTo(11);
    for (int r = 0; r < 19; ++r) EXPECT_EQ(screen->nx1[r], std::to_string(1012 + r)) << "row " << r;
    EXPECT_EQ(row(*screen, 19), zeroRow()) << "slot 31 holds no item";

    screen->scrollTo(30);
    EXPECT_EQ(row(*screen, 0), zeroRow());
    for (int r = 1; r < kPickerRows; ++r) EXPECT_EQ(row(*screen, r), emptyRow()) << "row " << r;

    // At the maximum itself row 0 would be slot 32, one past the range, so the whole page is
    // blank.
    screen->scrollTo(31);
    for (int r = 0; r < kPickerRows; ++r) EXPECT_EQ(row(*screen, r), emptyRow()) << "row " << r;
}

// Category records 0, -1 and 3 name none of the two categories. Those items must stay out of
// columns 1 and 2 without being lost from column 0, which lists everything in record order.
TEST_F(ItemPickerTest, RecordsOutsideTheCategoriesAreInColumnZeroOnly) {
    addCategory(1, "a");
    addCategory(2, "b");
    addItem(1, 0, "a");
    addItem(2, -1, "b");
    addItem(3, 3, "c");
    addItem(4, 2, "d");
    addItem(5, 1, "e");

    PickerLists lists;
    ASSERT_TRUE(fillPickerLists(*store, 2, lists).isOk());

    EXPECT_EQ(lists.itemCount(), 5);
    EXPECT_EQ(lists.categoryCount(), 2);
    // The codes were given in record order from 1, so in column 0 the code equals the slot.
    for (int slot = 1; slot <= 5; ++slot) EXPECT_EQ(lists.pickerCode(slot, 0), slot);
    EXPECT_EQ(lists.pickerCount(0), 5);
    EXPECT_EQ(lists.pickerCount(1), 1);
    EXPECT_EQ(lists.pickerCount(2), 1);
    EXPECT_EQ(lists.pickerCode(1, 1), 5);
    EXPECT_EQ(lists.pickerCode(1, 2), 4);
    // Lookups outside the filled slots or columns return 0 or an empty name instead of failing,
    // which lets a page be drawn past the end of a list without a bounds check by the caller.
    EXPECT_EQ(lists.pickerCode(2, 2), 0);
    EXPECT_EQ(lists.pickerCode(0, 0), 0) << "slot 0 is unused";
    EXPECT_EQ(lists.pickerCode(25, 0), 0) << "slots run to count + 20";
    EXPECT_EQ(lists.pickerName(6, 0), "");
    EXPECT_EQ(lists.pickerCode(1, 3), 0) << "no column beyond the category count";
}

// The branch is changed between openings, and each picker is a temporary that lives until its row
// has been copied out. Item 9 stores 5 and 1.25 for branch 2, so branch 3 shows 105 and 101.25.
TEST_F(ItemPickerTest, FiguresAreThoseOfTheCurrentBranch) {
    addItem(9, 0, "a", 5, 1.25);

    EXPECT_EQ(row(*open(""), 0), (std::vector<std::string>{"9", stored40("a", 1), "5", "1.25"}));
    context_.branchNumber = 3;
    EXPECT_EQ(row(*open(""), 0), (std::vector<std::string>{"9", stored40("a", 1), "105", "101.25"}));
    // The figures have 51 columns, 0 to 50, so 51 is the first number beyond them; the item stays
    // listed, with zeros.
    context_.branchNumber = 51;
    EXPECT_EQ(row(*open(""), 0), (std::vector<std::string>{"9", stored40("a", 1), "0", "0"}))
        << "a branch outside the 51 columns reads no figures";
}

TEST_F(ItemPickerTest, ChoosingARowAnswersItsCodeAndCloses) {
    addCategory(4, "a");
    addItem(7, 1, "seven");
    addItem(8, 0, "b");

    struct Case {
        int row;
        const char* answer;
    };
    // The caller's category holds just item 7, so row 1 is a zero slot inside the range of 3.
    // Choosing it is still an answer: it gives "0" and closes the picker.
    for (const Case c : {Case{0, "7"}, Case{1, "0"}}) {
        // The host outlives both pickers, so its record is emptied first; otherwise the second
        // case would see two answers and two closings.
        host_.forget();
        auto screen = open("4");
        screen->chooseItem(c.row);
        EXPECT_EQ(host_.answers, std::vector<std::string>{c.answer}) << "row " << c.row;
        EXPECT_EQ(host_.closeCount, 1);
    }
}

// An item saved three times on the card leaves three records; the picker
// lists the one its index entry names, once, with that record's figures, in
// every column and in a search.
TEST_F(ItemPickerTest, AnItemSavedThreeTimesIsListedOnceFromItsIndexedRecord) {
    // The four records are 7, 8, 7, 7, and the last save leaves the index entry of code 7 at
    // record 4. Items are listed in record order of the indexed record, so salt from record 2
    // comes before tea from record 4.
    addCategory(1, "a");
    addCategory(2, "b");
    addItem(7, 1, "tea old", 1, 10);
    addItem(8, 1, "salt", 4, 2);
    addItem(7, 1, "tea older", 2, 11);
    addItem(7, 2, "tea new", 3, 12);
    auto screen = open("");

    const std::vector<std::string> tea{"7", stored40("tea new", 7), "3", "12"};
    const std::vector<std::string> salt{"8", stored40("salt", 4), "4", "2"};
    struct Case {
        int category;
        const char* search;
        std::vector<std::vector<std::string>> rows;
    };
    // Category 1 must not show tea although two older records of it carry that category, and the
    // search for "tea" must not hit the older names. A listing ends in a zero row, a search in a
    // blank one.
    const Case cases[] = {
        {0, "", {salt, tea, zeroRow()}},
        {1, "", {salt, zeroRow()}},
        {2, "", {tea, zeroRow()}},
        {0, "tea", {tea, emptyRow()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "category " << c.category << " search '" << c.search << "'");
        // Choosing a category empties the search box, so it has to come before the search text is
        // set.
        screen->chooseCategory(c.category);
        screen->ns = c.search;
        screen->searchChanged();
        for (std::size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(row(*screen, static_cast<int>(r)), c.rows[r]);
    }
    EXPECT_EQ(screen->lists().pickerCount(0), 2);

    // An index entry that names a record of another code lists neither.
    ASSERT_TRUE(store->writeIndexEntry(7, 2).isOk());
    screen = open("");
    EXPECT_EQ(row(*screen, 0), salt);
    EXPECT_EQ(row(*screen, 1), zeroRow());
    EXPECT_EQ(screen->vMaximum, 2);
}

// The same screen object is opened twice here. Its second opening must pick up the category and
// item stored since, and replace the old lists instead of adding to them: two items give a maximum
// of 3.
TEST_F(ItemPickerTest, EveryOpeningRereadsTheFiles) {
    addItem(1, 0, "a");
    auto screen = open("");
    addCategory(3, "c");
    addItem(2, 1, "b");
    screen->openPicker("3");
    EXPECT_EQ(screen->co.size(), 2u);
    EXPECT_EQ(screen->coIndex, 1);
    EXPECT_EQ(screen->vMaximum, 3);
    EXPECT_EQ(screen->nx1[0], "2");
}

// Guards against a table of slots by categories. With 400 items and 200 categories that would take
// 80,000 cells, while the lists may grow by about one 32-bit number per added category.
TEST_F(ItemPickerTest, MemoryGrowsWithItemRecordsNotWithCategories) {
    addCategory(1, "a");
    addItems(400, 1);
    PickerLists oneCategory;
    ASSERT_TRUE(fillPickerLists(*store, 2, oneCategory).isOk());

    for (int c = 2; c <= 200; ++c) addCategory(c, "c");
    PickerLists manyCategories;
    ASSERT_TRUE(fillPickerLists(*store, 2, manyCategories).isOk());

    addItems(400, 1);
    PickerLists twiceTheItems;
    ASSERT_TRUE(fillPickerLists(*store, 2, twiceTheItems).isOk());

    EXPECT_LE(manyCategories.bytesHeld(), oneCategory.bytesHeld() + 200 * sizeof(std::int32_t));
    EXPECT_LE(twiceTheItems.bytesHeld(), 2 * manyCategories.bytesHeld());
    EXPECT_LE(manyCategories.bytesHeld(), 400 * 80u) << "about one entry per item record";
}

// A search page follows other rules than a category page: the maximum is the number of hits less
// 1, rows after the last hit are blank, and a position beyond the maximum is pulled back to it, so
// 9 becomes 2 with three hits.
TEST_F(ItemPickerTest, ASearchListsTheItemsOfEveryCategoryWhoseNameHoldsTheText) {
    addCategory(10, "مواد");
    addCategory(20, "مشروبات");
    addItem(41, 1, "سكر ابيض", 5, 2);
    addItem(42, 2, "شاي", 1, 3);
    addItem(43, 0, "سكر بني", 7, 4);
    addItem(44, 2, "عصير بدون سكر", 2, 5.5);
    auto screen = open("20");
    ASSERT_EQ(screen->coIndex, 2);
    // Leaves the category page off its top, so that the check after the search can tell a restored
    // position from a reset one.
    screen->scrollTo(1);

    screen->ns = "سكر";
    screen->searchChanged();
    EXPECT_TRUE(screen->searching());
    EXPECT_EQ(row(*screen, 0), (std::vector<std::string>{"41", stored40("سكر ابيض", 8), "5", "2"}));
    EXPECT_EQ(row(*screen, 1), (std::vector<std::string>{"43", stored40("سكر بني", 7), "7", "4"}));
    EXPECT_EQ(row(*screen, 2), (std::vector<std::string>{"44", stored40("عصير بدون سكر", 13), "2", "5.5"}));
    for (int r = 3; r < kPickerRows; ++r) EXPECT_EQ(row(*screen, r), emptyRow()) << "row " << r;
    EXPECT_EQ(screen->vValue, 0);
    EXPECT_EQ(screen->vMaximum, 2);
    screen->scrollTo(2);
    EXPECT_EQ(screen->nx1[0], "44");
    EXPECT_EQ(screen->nx1[1], "");
    screen->scrollTo(9);
    EXPECT_EQ(screen->vValue, 2);

    // Clearing the box gives the category's page back where it stood.
    screen->ns = "  ";
    screen->searchChanged();
    EXPECT_FALSE(screen->searching());
    EXPECT_EQ(screen->coIndex, 2);
    EXPECT_EQ(screen->vValue, 1);
    EXPECT_EQ(screen->vMaximum, 5);
    EXPECT_EQ(screen->nx1[0], "44");
    EXPECT_EQ(screen->nx1[1], "0");
    EXPECT_TRUE(host_.messages.empty());
}

// The forms people type for one another meet: each pair is stored once in
// each form, and typing either form finds both, the stored form included.
TEST_F(ItemPickerTest, TheSearchFoldsTheFormsPeopleTypeForOneAnother) {
    // One form is stored inside a name and the other at the start of one, so a hit does not depend
    // on where the text stands.
    const struct {
        const char* one;
        const char* other;
    } pairs[] = {
        {"جبنة", "جبنه"},    // teh marbuta, heh
        {"أرز", "ارز"},      // alef with hamza above
        {"إسفنج", "اسفنج"},  // alef with hamza below
        {"آيس", "ايس"},      // alef with madda
        {"حلوى", "حلوي"},    // alef maksura, yeh
        {"کعک", "كعك"},      // keheh, kaf
        {"شای", "شاي"},      // Farsi yeh, yeh
        {"لـــبن", "لبن"},   // tatweel
        {"سُكَّر", "سكر"},      // harakat
        {"Pepsi", "pepsi"},  // Latin case
    };
    std::int32_t code = 100;
    for (const auto& pair : pairs) {
        addItem(++code, 0, std::string("x ") + pair.one + " y");
        addItem(++code, 0, std::string(pair.other) + " z");
    }
    auto screen = open("");
    // Codes are counted again from the start, in the same order as they were stored: the first
    // pair is 101 and 102. Comparing the whole list also proves that no other pair's names match.
    code = 100;
    for (const auto& pair : pairs) {
        const std::vector<std::string> both{std::to_string(code + 1), std::to_string(code + 2)};
        code += 2;
        for (const char* typed : {pair.one, pair.other}) {
            screen->ns = typed;
            screen->searchChanged();
            std::vector<std::string> shown;
            // Stopping at the first blank code works because search pages have no zero rows; on a
            // category page this loop would collect "0" entries.
            for (int r = 0; r < kPickerRows && !screen->nx1[r].empty(); ++r) shown.push_back(screen->nx1[r]);
            EXPECT_EQ(shown, both) << "typed '" << typed << "'";
        }
    }
}

// Covers matching anywhere in the name, on folded letters. The Farsi yeh finds both 51, stored
// with an Arabic yeh, and 52. "1e999" is plain text and not a number to convert, and a text longer
// than the 40-character name finds nothing.
TEST_F(ItemPickerTest, TheSearchFindsWhatTheNameHolds) {
    addItem(51, 0, "شاي اخضر");
    addItem(52, 0, "کیک");  // keheh and Farsi yeh, as a Persian keyboard types them
    addItem(53, 0, "ABC tea");
    auto screen = open("");
    const struct {
        std::string typed;
        std::vector<std::string> codes;
    } cases[] = {
        {"اخضر", {"51"}},    {"  شاي ", {"51"}},  // blanks around the text do not count
        {"ی", {"51", "52"}}, {"ك", {"52"}},
        {"TEA", {"53"}},     {"abc", {"53"}},
        {"قهوة", {}},        {"ي ا", {"51"}},  // across the blank inside the name
        {"1e999", {}},       {std::string(200, 'x'), {}},
    };
    for (const auto& c : cases) {
        screen->ns = c.typed;
        screen->searchChanged();
        std::vector<std::string> shown;
        for (int r = 0; r < kPickerRows && !screen->nx1[r].empty(); ++r) shown.push_back(screen->nx1[r]);
        EXPECT_EQ(shown, c.codes) << c.typed;
    }
}

TEST_F(ItemPickerTest, AFoundItemIsChosenByItsCodeAndAnEmptyRowChoosesNothing) {
    addCategory(10, "مواد");
    addItem(61, 1, "ارز بسمتي");
    addItem(62, 1, "ارز مصري");
    auto screen = open("");
    screen->ns = "بسمتي";
    screen->searchChanged();
    EXPECT_EQ(screen->nx1[0], "61");
    EXPECT_EQ(screen->nx1[1], "");
    // Row 1 is blank, so there is no code to answer, and the picker must stay open for another
    // choice.
    screen->chooseItem(1);
    EXPECT_TRUE(host_.answers.empty());
    EXPECT_EQ(host_.closeCount, 0);
    screen->chooseItem(0);
    EXPECT_EQ(host_.answers, std::vector<std::string>{"61"});
    EXPECT_EQ(host_.closeCount, 1);
}

// The search finds 71 and 72, but 72 is in no category. After category 1 is chosen the page shows
// 71 and then a zero row, which proves it is a category page again.
TEST_F(ItemPickerTest, ChoosingACategoryEndsTheSearch) {
    addCategory(10, "مواد");
    addItem(71, 1, "ملح");
    addItem(72, 0, "ملح خشن");
    auto screen = open("");
    screen->ns = "ملح";
    screen->searchChanged();
    screen->chooseCategory(1);
    EXPECT_FALSE(screen->searching());
    EXPECT_EQ(screen->ns, "");
    EXPECT_EQ(screen->nx1[0], "71");
    EXPECT_EQ(screen->nx1[1], "0");
}

// The keys move the mark over the items listed; the page scrolls as `V`
// does and keeps the mark on it. Each step starts where the step before it
// left the list.
TEST_F(ItemPickerTest, TheKeysMoveTheMarkAndScrollThePageToKeepIt) {
    // The marked item's number in the list is vValue + marked + 1, and keys keep it between 1 and
    // the number of items. End on 45 items gives position 25 and row 19, since 25 + 19 + 1 = 45.
    // Page keys move by 20: from item 21 to 41, then to 45 instead of 61.
    addCategory(10, "a");
    addItems(3);      // codes 1001 to 1003, in no category
    addItems(45, 1);  // codes 1004 to 1048, the 45 items of category 1
    struct Step {
        const char* what;
        std::function<void(ItemPickerScreen&)> act;
        int vValue;
        int marked;
        const char* code;  // shown in the marked row
    };
    // The move is captured by value because the inner function is stored in the steps and runs
    // after this call has returned.
    const auto key = [](MarkMove move) { return [move](ItemPickerScreen& s) { s.moveMark(move); }; };
    // The scroll bar may pass the last item while the mark keeps its row: position 30, row 18 is
    // slot 49, with zeros. Up then goes to item 45, which is row 14 of the same page. A new
    // category or search starts again at the top, and keys then count hits: 48 for "x", so End
    // gives position 28.
    const Step steps[] = {
        {"opened", [](ItemPickerScreen&) {}, 0, 0, "1004"},
        {"Up at the first item", key(MarkMove::Up), 0, 0, "1004"},
        {"Down", key(MarkMove::Down), 0, 1, "1005"},
        {"Page Up to the first item", key(MarkMove::PageUp), 0, 0, "1004"},
        {"End", key(MarkMove::End), 25, 19, "1048"},
        {"Down at the last item", key(MarkMove::Down), 25, 19, "1048"},
        {"Page Down at the last item", key(MarkMove::PageDown), 25, 19, "1048"},
        {"Home", key(MarkMove::Home), 0, 0, "1004"},
        {"a click on row 19", [](ItemPickerScreen& s) { s.markRow(19); }, 0, 19, "1023"},
        {"Down past the page", key(MarkMove::Down), 1, 19, "1024"},
        {"Page Down", key(MarkMove::PageDown), 21, 19, "1044"},
        {"Page Down by less than a page", key(MarkMove::PageDown), 25, 19, "1048"},
        {"Page Up", key(MarkMove::PageUp), 5, 19, "1028"},
        {"Up", key(MarkMove::Up), 5, 18, "1027"},
        {"the bar below the last item", [](ItemPickerScreen& s) { s.scrollTo(30); }, 30, 18, "0"},
        {"Up back to the last item", key(MarkMove::Up), 30, 14, "1048"},
        {"the bar to the top, the mark on its row", [](ItemPickerScreen& s) { s.scrollTo(0); }, 0, 14, "1018"},
        {"another category", [](ItemPickerScreen& s) { s.chooseCategory(0); }, 0, 0, "1001"},
        {"a search",
         [](ItemPickerScreen& s) {
             s.ns = "x";
             s.searchChanged();
             s.moveMark(MarkMove::End);
         },
         28, 19, "1048"},
        {"a search that finds two",
         [](ItemPickerScreen& s) {
             s.ns = "y";
             s.searchChanged();
             s.moveMark(MarkMove::PageDown);
         },
         0, 1, "2"},
    };
    // These two come after the numbered items because addItems derives codes from the record
    // count; stored first, they would shift the expected codes by two.
    addItem(1, 0, "y");
    addItem(2, 0, "yy");
    auto screen = open("10");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(*screen);
        EXPECT_EQ(screen->vValue, step.vValue);
        EXPECT_EQ(screen->marked, step.marked);
        EXPECT_EQ(screen->nx1[screen->marked], step.code);
    }
}

// Page Down goes from item 1 to 21 and Down to 22, so Enter must answer 1022: the row is read from
// the scrolled page and not from the first one.
TEST_F(ItemPickerTest, TheListTakesTheFocusAndEnterChoosesTheMarkedRowAsADoubleClickDoes) {
    addCategory(4, "a");
    addItems(25, 1);
    auto screen = open("4");
    EXPECT_EQ(host_.focusMoves, std::vector<std::string>{"nx(0)"});
    screen->ns = "x";
    screen->searchChanged();
    screen->enterNs();
    EXPECT_EQ(host_.focus(), "nx(0)");
    screen->ns.clear();
    screen->searchChanged();
    screen->moveMark(MarkMove::PageDown);
    screen->moveMark(MarkMove::Down);
    screen->chooseMarked();
    EXPECT_EQ(host_.answers, std::vector<std::string>{"1022"});
    EXPECT_EQ(host_.closeCount, 1);

    // An empty list keeps its mark where it is.
    host_.forget();
    addCategory(5, "b");
    auto empty = open("5");
    for (MarkMove move : {MarkMove::Down, MarkMove::End, MarkMove::PageDown}) empty->moveMark(move);
    EXPECT_EQ(empty->marked, 0);
    EXPECT_EQ(empty->vValue, 0);
    // The category has no items, but slot 1 lies within the range of all items, so the marked row
    // shows zeros and answers "0".
    empty->chooseMarked();
    EXPECT_EQ(host_.answers, std::vector<std::string>{"0"}) << "as a double-click on the row does";
}

// ---- The window ------------------------------------------------------------

class ItemPickerWindowTest : public ItemPickerTest {};

TEST_F(ItemPickerWindowTest, OpensOnTheCallersCategoryAndAnswersTheDoubleClickedCode) {
    addCategory(10, "خضار");
    addCategory(20, "البان");
    addItem(31, 2, "حليب", 4, 3.5);
    addItem(32, 1, "جزر", 9, 2);
    addItem(33, 2, "لبن", 6, 1.75);

    // The request carries 2, which the label lf shows, and the caller's category text "20", which
    // selects the second category.
    ItemPickerWindow window(*store, context_, ScreenRequest{ScreenId::ItemPicker, "", "", 2, "20"}, {}, nullptr);
    window.show();
    // Qt has no focus widget until the window is active, so the focus checks and key clicks below
    // depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    EXPECT_EQ(window.objectName(), "Form25");
    EXPECT_EQ(window.windowTitle(), "اختيار صنف");
    EXPECT_EQ(window.layoutDirection(), Qt::RightToLeft);
    auto* co = findControl<QComboBox>(window, "co");
    auto* v = findControl<QScrollBar>(window, "V");
    ASSERT_TRUE(co && v);
    EXPECT_EQ(co->count(), 3);
    EXPECT_EQ(co->currentIndex(), 2);
    EXPECT_EQ(v->maximum(), 4);
    EXPECT_EQ(findControl<QLabel>(window, "lf")->text(), "2");
    EXPECT_EQ(findControl<QLabel>(window, "nx1_0")->text(), "31");
    EXPECT_EQ(findControl<QLabel>(window, "nx1_1")->text(), "33");
    EXPECT_EQ(findControl<QLabel>(window, "nx3_1")->text(), "1.75");
    EXPECT_EQ(findControl<QLabel>(window, "nx1_2")->text(), "0");
    EXPECT_EQ(findControl<QLabel>(window, "nx1_3")->text(), "0");
    EXPECT_EQ(findControl<QLabel>(window, "nx1_4")->text(), "");
    EXPECT_EQ(findControl<QLabel>(window, "nx_1")->accessibleDescription(), "nx(1)");

    // Keys go where the focus is: the list has it as the picker opens, and
    // Tab takes it on to the category list.
    ASSERT_EQ(QApplication::focusWidget(), findControl<QLabel>(window, "nx_0"));
    // The key goes to the window and Qt passes it to whatever has the focus, so this tests the tab
    // order too, which a key sent straight to a widget would not.
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), co);
    QTest::keyClick(window.windowHandle(), Qt::Key_Up);
    EXPECT_EQ(co->currentIndex(), 1);
    EXPECT_EQ(findControl<QLabel>(window, "nx1_0")->text(), "32");
    EXPECT_EQ(findControl<QLabel>(window, "nx2_0")->text(), "9");

    // The second Up reaches position 0, where all three items are listed. Scrolling by 1 then
    // shows slots 2, 3 and 4: items 32, 33 and a zero row, so the double-click on row 1 answers
    // 33.
    QTest::keyClick(window.windowHandle(), Qt::Key_Up);
    v->setValue(1);
    EXPECT_EQ(findControl<QLabel>(window, "nx1_0")->text(), "32");
    EXPECT_EQ(findControl<QLabel>(window, "nx1_2")->text(), "0");

    QTest::mouseDClick(findControl<QLabel>(window, "nx_1"), Qt::LeftButton);
    EXPECT_EQ(window.givenAnswer(), "33");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace zandrel

namespace zandrel {
namespace {

// The window starts on a category with items 81 and 83, while 82 is in none, so its appearance
// shows that typing searches beyond the category.
TEST_F(ItemPickerWindowTest, TypingInTheSearchBoxFiltersThePageAndClearingRestoresIt) {
    addCategory(10, "خضار");
    addItem(81, 1, "جزر", 9, 2);
    addItem(82, 0, "جرجير", 1, 1);
    addItem(83, 1, "خيار", 3, 1.5);
    ItemPickerWindow window(*store, context_, ScreenRequest{ScreenId::ItemPicker, "", "", 1, "10"}, {}, nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* ns = findControl<QLineEdit>(window, "ns");
    ASSERT_NE(ns, nullptr);
    EXPECT_EQ(ns->accessibleDescription(), "ns");
    EXPECT_EQ(ns->accessibleName(), "بحث");
    EXPECT_EQ(findControl<QLabel>(window, "nx1_0")->text(), "81");
    EXPECT_EQ(findControl<QLabel>(window, "nx1_1")->text(), "83");

    ns->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), ns);
    // QTest types Latin letters only: each Arabic letter goes as a key event of its text.
    const auto type = [](const QString& letter) {
        // The focus widget is looked up for each letter, so the second one reaches the box only if
        // filtering has left the focus there.
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, letter, Qt::NoModifier);
    };
    // The first letter is in the names of 81 and 82, so the bar's maximum is 2 - 1.
    type(QStringLiteral("ج"));
    EXPECT_EQ(findControl<QLabel>(window, "nx1_0")->text(), "81");
    EXPECT_EQ(findControl<QLabel>(window, "nx1_1")->text(), "82");
    EXPECT_EQ(findControl<QLabel>(window, "nx1_2")->text(), "");
    EXPECT_EQ(findControl<QScrollBar>(window, "V")->maximum(), 1);
    // Both letters must now stand together: 81 has another letter between them and drops out,
    // leaving one hit and a maximum of 0.
    type(QStringLiteral("ر"));
    EXPECT_EQ(findControl<QLabel>(window, "nx1_0")->text(), "82");
    EXPECT_EQ(findControl<QLabel>(window, "nx1_1")->text(), "");
    EXPECT_EQ(findControl<QScrollBar>(window, "V")->maximum(), 0);

    // Clearing sends no key, so the page must follow the text itself; the maximum goes back to 3
    // items plus 1.
    ns->clear();
    EXPECT_EQ(findControl<QLabel>(window, "nx1_1")->text(), "83");
    EXPECT_EQ(findControl<QScrollBar>(window, "V")->maximum(), 4);

    // Text set by the program must filter at once as well, or the double-click on row 0 would
    // answer 81.
    ns->setText(QStringLiteral("جرجير"));
    QTest::mouseDClick(findControl<QLabel>(window, "nx_0"), Qt::LeftButton);
    EXPECT_EQ(window.givenAnswer(), "82");
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace zandrel
