// The reorder list: items at or below their reorder level in the current
// branch, each code by its current record only, sorted by category.

#include "tools/reorderlist.h"

#include <gtest/gtest.h>

#include <memory>

#include "store/workcontext.h"
#include "support/recordinghost.h"
#include "support/storefixture.h"

namespace zandrel {
namespace {

using testing::RecordingHost;

// add() fills branches 1 and 3, the neighbours of this one, with opposite figures, so a column
// index off by one shows up in a test.
constexpr std::int32_t kBranch = 2;

class ReorderListTest : public ::testing::Test, public testing::StoreFixture {
protected:
    void SetUp() override { context = {1, kBranch, workingDateText("1448/07/15")}; }

    // Appends a record of item `code` with its stock and level in the test
    // branch; the other branches hold figures that would list every item.
    void add(std::int32_t code, std::int32_t category, double stock, double level, double lastCost = 0) {
        ItemRecord item;
        item.itemCode = code;
        item.categoryCode = category;
        item.categoryName.set("فئة " + std::to_string(category));
        // The spaces around the name are there on purpose: the screen test expects the cell to
        // read "صنف 40" without them.
        item.names[0].set("  صنف " + std::to_string(code) + " ");
        item.figure(kStock, kBranch) = stock;
        item.figure(kReorderLevel, kBranch) = level;
        item.figure(kLastCost, kBranch) = lastCost;
        // Stock -100 against level 100 is below the level, so reading either neighbouring column
        // would list items that should stay out.
        for (int b : {1, 3}) {
            item.figure(kStock, b) = -100;
            item.figure(kReorderLevel, b) = 100;
        }
        addItem(item);
    }

    // Returns the codes in list order, so comparing the result checks the sorting as well as the
    // membership. EXPECT is used because a fatal ASSERT cannot return from a function with a
    // value.
    std::vector<std::int32_t> listedCodes(std::int32_t branch = kBranch) {
        std::vector<ReorderItem> items;
        EXPECT_TRUE(fillReorderList(*store, branch, items));
        std::vector<std::int32_t> codes;
        for (const auto& item : items) codes.push_back(item.itemCode);
        return codes;
    }

    WorkContext context;
    RecordingHost host;
};

TEST_F(ReorderListTest, ItemsAtOrBelowTheirLevelAreListedAndThoseAboveAreNot) {
    // Equality counts as listed (5 against 5, 0 against 0). 0.5 against 0.25 must stay out, though
    // both would truncate to 0 and compare equal as integers.
    const struct {
        std::int32_t code;
        double stock, level;
        bool listed;
    } cases[] = {
        {1, 4, 5, true},  {2, 5, 5, true},       {3, 6, 5, false},     {4, 0, 0, true},
        {5, -3, 0, true}, {6, 0.5, 0.25, false}, {7, 2.25, 2.5, true}, {8, 1e300, 1e299, false},
    };
    std::vector<std::int32_t> expected;
    for (const auto& c : cases) {
        // One category and rising codes make the table's order the sorted order, so `expected`
        // needs no sorting.
        add(c.code, 1, c.stock, c.level);
        if (c.listed) expected.push_back(c.code);
    }
    EXPECT_EQ(listedCodes(), expected);
}

TEST_F(ReorderListTest, OtherBranchesAreIgnored) {
    // Item 1 is below its level in branches 1 and 3 only, item 2 in branch 4 only.
    add(1, 1, 10, 5);
    ItemRecord item;
    item.recordNumber = 2;
    item.itemCode = 2;
    for (int b = 0; b < kBranchColumns; ++b) {
        item.figure(kStock, b) = b == 4 ? 1 : 9;
        item.figure(kReorderLevel, b) = 5;
    }
    // Written directly because add() would put listing figures in branches 1 and 3, where this
    // item must stay at 9 against 5.
    ASSERT_TRUE(store->writeRecord(DataFile::Items, 2, item));
    ItemRecord first;
    // add() sets nothing for branch 4, and 0 against 0 counts as listed, so item 1 needs 9 against
    // 5 there to stay off that branch's list.
    ASSERT_TRUE(store->readRecord(DataFile::Items, 1, first));
    first.figure(kStock, 4) = 9;
    first.figure(kReorderLevel, 4) = 5;
    ASSERT_TRUE(store->writeRecord(DataFile::Items, 1, first));

    EXPECT_TRUE(listedCodes().empty());
    EXPECT_EQ(listedCodes(4), std::vector<std::int32_t>{2});
    EXPECT_EQ(listedCodes(3), std::vector<std::int32_t>{1});
    // A branch outside the columns is not a failure: listedCodes() still expects success, with an
    // empty list.
    for (std::int32_t outside : {-1, 51, 1000}) EXPECT_TRUE(listedCodes(outside).empty()) << outside;
}

TEST_F(ReorderListTest, OnlyTheCurrentRecordOfACodeCounts) {
    add(7, 1, 1, 5);  // superseded below its level
    add(8, 1, 9, 5);  // superseded above its level
    add(7, 1, 9, 5);  // now above: not listed
    add(8, 1, 2, 5);  // now below: listed once, with its new figures
    add(9, 1, 1, 5);
    add(9, 1, 3, 5);  // both copies below: listed once
    std::vector<ReorderItem> items;
    ASSERT_TRUE(fillReorderList(*store, kBranch, items));
    // Six records hold three codes. Code 7 drops out at 9 against 5, and the stocks 2 and 3 below
    // come from the later records of 8 and 9.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].itemCode, 8);
    EXPECT_EQ(items[0].stock, 2);
    EXPECT_EQ(items[1].itemCode, 9);
    EXPECT_EQ(items[1].stock, 3);
}

TEST_F(ReorderListTest, SortedByCategoryThenCodeWithEmptySlotsLeftOut) {
    // The order added agrees with neither key: codes alone would give 10, 20, 30, 40, while
    // category first gives 40, then 20 and 30, then 10.
    add(30, 2, 0, 1);
    add(10, 5, 0, 1);
    add(20, 2, 0, 1);
    add(40, 1, 0, 1, 12.5);
    ASSERT_TRUE(store->writeRecord(DataFile::Items, 6, ItemRecord{}));  // record 5 and 6: code 0
    EXPECT_EQ(listedCodes(), (std::vector<std::int32_t>{40, 20, 30, 10}));

    ReorderListScreen screen(*store, context, host);
    // These two texts go into the printed header as given, while the listed figures follow the
    // branch number in `context`.
    screen.fra = "الفرع 1";
    screen.mh = "سالم";
    screen.load();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(screen.count(), "4");
    // Stock and level show no decimals, and the last cost of 12.5 shows two.
    EXPECT_EQ(screen.cells(0), (std::vector<std::string>{"40", "صنف 40", "فئة 1", "0", "1", "12.50"}));

    const PrintedDocument document = screen.document();
    EXPECT_EQ(document.title, "الاصناف تحت حد الطلب");
    const std::vector<std::pair<std::string, std::string>> header{
        {"الفرع", "الفرع 1"}, {"التاريخ", "1448/07/15 — 2026-12-24"}, {"المحاسب", "سالم"}, {"عدد الاصناف", "4"}};
    EXPECT_EQ(document.header, header);
    ASSERT_EQ(document.columns.size(), 6u);
    for (std::size_t c = 0; c < 6; ++c) EXPECT_EQ(document.columns[c].caption, reorderCaptions()[c]);
    // The loop compares the document with the same caption source, so one literal caption pins the
    // actual wording.
    EXPECT_EQ(reorderCaptions()[4], "حد الطلب");
    ASSERT_EQ(document.rows.size(), 4u);
    EXPECT_EQ(document.rows[3][0], "10");
    EXPECT_TRUE(document.totals.empty());
}

TEST_F(ReorderListTest, NoItemsListsNothing) {
    ReorderListScreen screen(*store, context, host);
    // An empty store is a normal result: count "0", no rows and no message.
    screen.load();
    EXPECT_EQ(screen.count(), "0");
    EXPECT_TRUE(screen.document().rows.empty());
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace zandrel
