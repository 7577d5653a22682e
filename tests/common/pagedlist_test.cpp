/*
 * Checks which records a seven-row list shows for a scroll value, what its count and scroll range
 * become, and how many records it reads on the way. The list tests build a list over the fixture's
 * store with a callback that fills one row from a record's bytes, load it, then scroll or fill it
 * and compare the rows. The shared callback counts its own calls, so a test can tell a row that
 * was read from one that was not. The last test covers the texts of single cells and needs no
 * list.
 */
#include "common/pagedlist.h"

#include <gtest/gtest.h>

#include <vector>

#include "store/hijri.h"
#include "support/storefixture.h"

namespace zandrel {
namespace {

using testing::AccountantFields;
using testing::StoreFixture;

class PagedListTest : public ::testing::Test {
protected:
    // The names follow the record numbers, which start at 1 in a fresh store; shownNumbers relies
    // on record n being called "name n".
    void addAccountants(int count) {
        for (int n = 1; n <= count; ++n)
            files.addAccountant(AccountantFields{"name " + std::to_string(n), "", {}, {}, ""});
    }

    // A list of the accountants with their names in `l1` and permission 0 as
    // a mark, counting the records it reads.
    PagedList makeList() {
        // The callback leaves cell 0 alone: the list itself puts the record number there. It
        // captures the fixture, so the list must not outlive the test.
        return PagedList(*files.store, DataFile::Accountants, 2, 1,
                         [this](std::int32_t, const std::uint8_t* slot, ListRow& row) {
                             ++reads;
                             AccountantRecord record;
                             decode(slot, record);
                             row.cells[1] = record.name.shown();
                             row.marks[0] = record.permissions[0];
                             return true;
                         });
    }

    // The record numbers the seven rows show, 0 for an empty row; an empty
    // row must be empty in every column.
    std::vector<std::int32_t> shownNumbers(const PagedList& list) {
        std::vector<std::int32_t> numbers;
        for (int i = 0; i < kListRows; ++i) {
            const ListRow& row = list.rows[static_cast<std::size_t>(i)];
            const std::int32_t number = list.rowNumber(i);
            numbers.push_back(number);
            if (number == 0) {
                for (const auto& cell : row.cells) EXPECT_EQ(cell, "") << "row " << i;
                // An empty row's mark is -1, because 0 is a real permission value and would look
                // like a record.
                EXPECT_EQ(row.marks, std::vector<int>{-1}) << "row " << i;
            } else {
                EXPECT_EQ(row.cells[0], std::to_string(number));
                EXPECT_EQ(row.cells[1], "name " + std::to_string(number)) << "row " << i;
            }
        }
        return numbers;
    }

    StoreFixture files;
    // Counts callback calls since the start or the last reset; tests set it to 0 to measure a
    // single step.
    int reads = 0;
};

TEST_F(PagedListTest, TenRecordsPageByTheScrollValue) {
    addAccountants(10);
    PagedList list = makeList();
    list.load();
    EXPECT_EQ(list.vMinimum, 1);
    EXPECT_EQ(list.vMaximum, 10);
    struct Case {
        int value;
        std::vector<std::int32_t> rows;
    };
    // The value is the number in the first row, even when that leaves rows empty: 8 of 10 gives 8,
    // 9, 10 and four empty rows. The cases share one list, so going from 10 back to 2 also checks
    // that emptied rows fill again.
    const Case cases[] = {
        {1, {1, 2, 3, 4, 5, 6, 7}},
        {8, {8, 9, 10, 0, 0, 0, 0}},
        {10, {10, 0, 0, 0, 0, 0, 0}},
        {2, {2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        list.scrollTo(c.value);
        EXPECT_EQ(list.vValue, c.value);
        EXPECT_EQ(shownNumbers(list), c.rows) << "value " << c.value;
    }
}

TEST_F(PagedListTest, ThreeRecordsOpenedFresh) {
    addAccountants(3);
    PagedList list = makeList();
    list.load();
    EXPECT_EQ(shownNumbers(list), (std::vector<std::int32_t>{1, 2, 3, 0, 0, 0, 0}));
    EXPECT_EQ(list.mg, "3");
    EXPECT_EQ(list.lf, "4");
    EXPECT_EQ(list.vMaximum, 3);
    EXPECT_EQ(list.vValue, 1);
}

TEST_F(PagedListTest, EmptyFileShowsNothingAndReadsNothing) {
    PagedList list = makeList();
    list.load();
    EXPECT_EQ(shownNumbers(list), std::vector<std::int32_t>(7, 0));
    EXPECT_EQ(list.mg, "0");
    EXPECT_EQ(list.lf, "1");
    // The maximum stays at 1 with no records, rather than following the count down to 0.
    EXPECT_EQ(list.vMaximum, 1);
    EXPECT_EQ(reads, 0);
}

TEST_F(PagedListTest, LoadWithoutFillingLeavesTheRowsEmpty) {
    addAccountants(3);
    PagedList list = makeList();
    list.load(false);
    EXPECT_EQ(list.mg, "3");
    EXPECT_EQ(list.vMaximum, 3);
    EXPECT_EQ(shownNumbers(list), std::vector<std::int32_t>(7, 0));
    EXPECT_EQ(reads, 0);
}

TEST_F(PagedListTest, AfterASaveTheNewestStandsInRowZeroAndTheBarStays) {
    addAccountants(7);
    PagedList list = makeList();
    list.load();
    list.scrollTo(3);
    files.addAccountant(AccountantFields{"name 8", "", {}, {}, ""});
    list.refreshCount();
    // The new count, 8, is the first number of the page, so the other six rows fall past the end
    // and are empty. Unlike scrollTo, this fill leaves the bar's value at 3.
    list.fillListPage(list.count());
    EXPECT_EQ(shownNumbers(list), (std::vector<std::int32_t>{8, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(list.vValue, 3);
    EXPECT_EQ(list.vMaximum, 8);
    EXPECT_EQ(list.mg, "8");
    EXPECT_EQ(list.lf, "9");
}

TEST_F(PagedListTest, APageReadsAtMostSevenRecordsAndNeverCaches) {
    addAccountants(200);
    PagedList list = makeList();
    list.load();
    EXPECT_EQ(reads, 7);
    reads = 0;
    list.scrollTo(150);
    EXPECT_EQ(reads, 7);

    AccountantRecord changed = files.accountant(151);
    changed.name.set("name 151");
    changed.permissions[0] = 1;
    ASSERT_TRUE(files.store->writeRecord(DataFile::Accountants, 151, changed));
    // Scrolling to the value the list already has must read the page again; record 151 stands in
    // row 1 because row 0 holds 150.
    list.scrollTo(150);
    EXPECT_EQ(list.rows[1].marks[0], 1);
}

TEST_F(PagedListTest, TheScrollBarStopsAtTheSixteenBitMaximum) {
    // One record far out: the slots before it read as zeros.
    AccountantRecord record;
    record.name.set("far");
    // Writing a single record at 40000 raises the count to 40000 without adding the ones before
    // it.
    ASSERT_TRUE(files.store->writeRecord(DataFile::Accountants, 40000, record));
    PagedList list = makeList();
    list.load(false);
    EXPECT_EQ(list.count(), 40000);
    EXPECT_EQ(list.vMaximum, 32767);
    list.scrollTo(40000);
    EXPECT_EQ(list.vValue, 32767);
    EXPECT_EQ(list.rowNumber(0), 32767);
    // Only the bar is held to 32767. Row numbers run on past it, 32767 + 6 = 32773, so they need
    // more than sixteen bits.
    EXPECT_EQ(list.rowNumber(6), 32773);
}

TEST_F(PagedListTest, AFirstNumberBelowOneFillsNothing) {
    addAccountants(3);
    PagedList list = makeList();
    list.load();
    reads = 0;
    // The rows still hold records 1 to 3 from the load, so this fill has to clear them as well as
    // read nothing.
    list.fillListPage(0);
    EXPECT_EQ(shownNumbers(list), std::vector<std::int32_t>(7, 0));
    EXPECT_EQ(reads, 0);
}

TEST_F(PagedListTest, ARowThatCannotBeReadEndsTheFillAndStaysEmpty) {
    addAccountants(5);
    PagedList list(*files.store, DataFile::Accountants, 2, 1,
                   [](std::int32_t number, const std::uint8_t*, ListRow& row) {
                       // The row is written before the callback refuses it, so for record 3 the
                       // list itself must clear the text, tooltip and mark.
                       row.cells[1] = "name " + std::to_string(number);
                       row.tooltip = "tip";
                       row.marks[0] = 1;
                       return number < 3;
                   });
    list.load();
    EXPECT_EQ(shownNumbers(list), (std::vector<std::int32_t>{1, 2, 0, 0, 0, 0, 0}));
    // Checked here because shownNumbers does not look at tooltips.
    EXPECT_EQ(list.rows[2].tooltip, "");
}

TEST(CellFormat, NumbersAmountsAndDates) {
    EXPECT_EQ(cellNumber(0), "0");
    EXPECT_EQ(cellNumber(-42), "-42");
    EXPECT_EQ(cellNumber(1234567), "1234567");
    const std::pair<double, const char*> amounts[] = {{1500, "1500"}, {12.5, "12.5"},           {0, "0"},
                                                      {-2, "-2"},     {250.5 + 1000, "1250.5"}, {0.1, "0.1"}};
    for (const auto& [value, text] : amounts) EXPECT_EQ(cellAmount(value), text) << value;
    // Day, month and year go in, year first comes out, without padding; cellDayCount below pads
    // the same date to 1426/03/07.
    EXPECT_EQ(cellDate(7, 3, 1426), "1426/3/7");
    EXPECT_EQ(cellDate(1, 12, 1425), "1425/12/1");
    EXPECT_EQ(cellDayCount(*dayCountFromHijri(1426, 3, 7)), "1426/03/07");
}

}  // namespace
}  // namespace zandrel
