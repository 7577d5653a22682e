// The movement inquiry: the rows of the chosen kind read from the item's
// movement list and the invoices it names, the party caption, the pages past
// the twentieth movement, and damaged movement entries.

#include "invoices/movementinquiry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "invoicefixture_support.h"
#include "support/recordinghost.h"

namespace zandrel {
namespace {

using testing::InvoiceFiles;
using testing::RecordingHost;

// Each test builds its data in a fixed order: invoice() appends the invoices and returns their
// record numbers, item() stores those numbers in the item's movement slots, and open() reads the
// item into a fresh screen. row() and rowEmpty() read through `screen`, so they need an earlier
// open().
class MovementInquiryTest : public ::testing::Test {
protected:
    // An invoice appended to `file` whose line `line` holds the item with the
    // given quantity and price (and stock shown 40).
    std::int32_t invoice(DataFile file, std::int32_t invoiceNumber, const std::string& party,
                         std::vector<std::pair<int, std::pair<double, double>>> lines) {
        InvoiceRecord record;
        // Record numbers start at 1, so count + 1 appends; an empty file gives record 1.
        record.recordNumber = files.store->recordCount(file) + 1;
        record.invoiceNumber = invoiceNumber;
        record.partyName.set(party);
        record.branchName.set("الفرع 2");
        record.accountantName.set("سالم");
        record.day[0] = 5;
        record.month[0] = 3;
        record.year[0] = 1426;
        for (const auto& [line, figures] : lines) {
            // The item code is 7 on each line written here, even when another item's movements
            // name the invoice.
            record.lineItemCode[line] = 7;
            // The line total is derived here: the pair {2, 3} is stored as 40, 0, 0, 6, 2, 3.
            record.lineFigures[line] = {40, 0, 0, figures.first * figures.second, figures.first, figures.second};
        }
        record.lineCount = static_cast<std::int16_t>(lines.size());
        files.write(file, record.recordNumber, record);
        return record.recordNumber;
    }

    // Item `code` with the given movements of kind 0 and 1 (invoice, line).
    void item(std::int32_t code, const std::string& name,
              const std::vector<std::pair<std::int32_t, std::int32_t>>& purchases,
              const std::vector<std::pair<std::int32_t, std::int32_t>>& sales) {
        const std::int32_t number = files.addItem(code, name, 0, 0);
        auto record = files.read<ItemRecord>(DataFile::Items, number);
        // The position in this array is the movement kind, 0 for purchases and 1 for sales, and it
        // also selects the columns below.
        const std::vector<std::pair<std::int32_t, std::int32_t>>* lists[2] = {&purchases, &sales};
        for (int kind = 0; kind < 2; ++kind) {
            int s = 0;
            for (const auto& [invoiceRecord, line] : *lists[kind]) {
                // One slot row holds both kinds side by side: the invoice record in column `kind`,
                // the zero-based line in column 5 + `kind`. A third sale (4, 2) sets
                // movements[2][1] to 4 and movements[2][6] to 2.
                record.movements[s][kind] = invoiceRecord;
                record.movements[s][5 + kind] = line;
                ++s;
            }
            record.movementCount[kind] = s;
        }
        files.write(DataFile::Items, number, record);
    }

    // Replaces any screen opened before, so a reference from an earlier call is no longer valid.
    // The host is shared, and its messages add up over all openings in a test.
    MovementInquiryScreen& open(const std::string& sn) {
        screen = std::make_unique<MovementInquiryScreen>(*files.store, host);
        screen->setItemNumber(sn);
        return *screen;
    }

    // The cells in screen order: running number, invoice number, line counted from 1, party,
    // branch, accountant, stock, quantity, price, total and date.
    std::vector<std::string> row(int r) const {
        const auto& s = *screen;
        return {s.l[r], s.l1[r], s.l2[r], s.l3[r], s.l4[r], s.l5[r], s.l6[r], s.l7[r], s.l8[r], s.l9[r], s.l10[r]};
    }
    bool rowEmpty(int r) const {
        for (const auto& text : row(r))
            if (!text.empty()) return false;
        return true;
    }

    // A text of a 40-character field as stored: padded with blanks.
    static std::string padded40(const std::string& text, int characters) {
        // The caller passes the character count because size() counts bytes, and an Arabic letter
        // takes two in UTF-8. "مورد 1" has 6 characters, so 34 blanks follow. The count must not
        // exceed 40, or the unsigned length wraps to a huge value.
        return text + std::string(static_cast<std::size_t>(40 - characters), ' ');
    }

    InvoiceFiles files;
    RecordingHost host;
    // Declared last so that it is destroyed first, before the store and the host it was given.
    std::unique_ptr<MovementInquiryScreen> screen;
};

TEST_F(MovementInquiryTest, ThreePurchasesAndNoSales) {
    const auto a = invoice(DataFile::PurchaseInvoices, 11, "مورد 1", {{0, {2, 3}}});
    const auto b = invoice(DataFile::PurchaseInvoices, 12, "مورد 2", {{0, {1, 1}}, {1, {5, 2}}});
    const auto c = invoice(DataFile::PurchaseInvoices, 13, "مورد 3", {{0, {4, 4}}});
    item(7, "حليب", {{a, 0}, {b, 1}, {c, 0}}, {});
    auto& s = open("7");
    s.chooseKind(0);
    EXPECT_EQ(s.nx, "حليب");
    EXPECT_EQ(s.af, "3");
    EXPECT_EQ(s.ll, "المورد");
    EXPECT_EQ(row(0), (std::vector<std::string>{"1", "11", "1", padded40("مورد 1", 6), padded40("الفرع 2", 7),
                                                padded40("سالم", 4), "40", "2", "3", "6", "1426/3/5"}));
    EXPECT_EQ(row(1)[0], "2");
    EXPECT_EQ(row(1)[1], "12");
    // The movement names line index 1, shown as 2; its total is 5 times 2.
    EXPECT_EQ(row(1)[2], "2");
    EXPECT_EQ(row(1)[9], "10");
    EXPECT_EQ(row(2)[1], "13");
    for (int r = 3; r < kMovementRows; ++r) EXPECT_TRUE(rowEmpty(r)) << r;

    // Switching to a kind without movements must clear the three purchase rows, and does so
    // without a message.
    s.chooseKind(1);
    EXPECT_EQ(s.af, "0");
    EXPECT_EQ(s.ll, "العميل");
    for (int r = 0; r < kMovementRows; ++r) EXPECT_TRUE(rowEmpty(r)) << r;
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(MovementInquiryTest, BeforeAnOptionIsChosenTheSalesAreListed) {
    const auto p = invoice(DataFile::PurchaseInvoices, 11, "مورد", {{0, {2, 3}}});
    const auto q = invoice(DataFile::SalesInvoices, 31, "عميل", {{0, {1, 9}}});
    item(7, "حليب", {{p, 0}}, {{q, 0}});
    auto& s = open("7");
    EXPECT_EQ(s.o1, -1);
    EXPECT_EQ(s.ll, "العميل");
    EXPECT_EQ(s.af, "1");
    EXPECT_EQ(row(0)[1], "31");
    EXPECT_EQ(row(0)[3], padded40("عميل", 4));
}

TEST_F(MovementInquiryTest, TwoLinesOfOneInvoice) {
    const auto a = invoice(DataFile::PurchaseInvoices, 20, "مورد", {{0, {1, 1}}, {3, {2, 2}}});
    item(7, "حليب", {{a, 0}, {a, 3}}, {});
    auto& s = open("7");
    s.chooseKind(0);
    EXPECT_EQ(row(0)[1], "20");
    EXPECT_EQ(row(1)[1], "20");
    EXPECT_EQ(row(0)[2], "1");
    EXPECT_EQ(row(1)[2], "4");
}

TEST_F(MovementInquiryTest, TheLineTotalIsPriceTimesQuantity) {
    const auto a = invoice(DataFile::SalesInvoices, 5, "عميل", {{0, {2.5, 4}}});
    item(7, "حليب", {}, {{a, 0}});
    open("7");
    EXPECT_EQ(row(0)[7], "2.5");
    EXPECT_EQ(row(0)[8], "4");
    EXPECT_EQ(row(0)[9], "10");
}

TEST_F(MovementInquiryTest, PagesBeyondTheTwentiethMovement) {
    std::vector<std::pair<std::int32_t, std::int32_t>> sales;
    for (int n = 1; n <= 25; ++n)
        sales.emplace_back(invoice(DataFile::SalesInvoices, 100 + n, "عميل", {{0, {1, 1}}}), 0);
    item(7, "حليب", {}, sales);
    auto& s = open("7");
    EXPECT_EQ(s.af, "25");
    // Pages hold 20 rows and count from 0, so 25 movements end on page 1, where row r shows
    // movement 21 + r.
    EXPECT_EQ(s.vMaximum, 1);
    EXPECT_EQ(row(19)[0], "20");
    EXPECT_EQ(row(19)[1], "120");
    s.scrollTo(1);
    EXPECT_EQ(row(0)[0], "21");
    EXPECT_EQ(row(0)[1], "121");
    EXPECT_EQ(row(4)[0], "25");
    for (int r = 5; r < kMovementRows; ++r) EXPECT_TRUE(rowEmpty(r)) << r;
    // A page past the last is refused; a new refresh starts on page 1.
    s.scrollTo(2);
    EXPECT_EQ(s.vValue, 1);
    // Sales were already listed by default; choosing them still refreshes and returns to page 0.
    s.chooseKind(1);
    EXPECT_EQ(s.vValue, 0);
    EXPECT_EQ(row(0)[0], "1");
}

TEST_F(MovementInquiryTest, AFullListOfOneHundredAndOneMovementsHasSixPages) {
    const auto a = invoice(DataFile::PurchaseInvoices, 9, "مورد", {{0, {1, 1}}});
    // The parentheses matter: they make 101 copies of one pair. Repeated movements are each
    // listed, and the last page is (101 - 1) / 20 = 5, holding a single row.
    item(7, "حليب", std::vector<std::pair<std::int32_t, std::int32_t>>(101, {a, 0}), {});
    auto& s = open("7");
    s.chooseKind(0);
    EXPECT_EQ(s.vMaximum, 5);
    s.scrollTo(5);
    EXPECT_EQ(row(0)[0], "101");
    EXPECT_TRUE(rowEmpty(1));
}

TEST_F(MovementInquiryTest, DamagedMovementEntriesShowEmptyRowsAndAreCounted) {
    const auto a = invoice(DataFile::SalesInvoices, 5, "عميل", {{0, {1, 2}}, {50, {3, 4}}});
    item(7, "حليب", {}, {{a, 0}, {0, 0}, {a + 1, 0}, {a, 51}, {a, -1}, {-4, 0}, {a, 50}});
    auto& s = open("7");
    EXPECT_EQ(s.af, "7");
    EXPECT_EQ(row(0)[0], "1");
    for (int r = 1; r <= 5; ++r) EXPECT_TRUE(rowEmpty(r)) << r;
    // Damaged entries keep their place, so the good one after them is still number 7, not 2.
    EXPECT_EQ(row(6)[0], "7");
    EXPECT_EQ(row(6)[2], "51");
    EXPECT_EQ(row(6)[9], "12");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(MovementInquiryTest, DamagedMovementCountsListNoMoreThanTheSlots) {
    const auto a = invoice(DataFile::SalesInvoices, 5, "عميل", {{0, {1, 2}}});
    item(7, "حليب", {}, std::vector<std::pair<std::int32_t, std::int32_t>>(101, {a, 0}));
    auto record = files.read<ItemRecord>(DataFile::Items, 1);
    // Each count is paired with the last page expected. 5000 and 102 are cut to the 101 slots,
    // giving page 5, and -3 lists nothing; the caption still shows the count as stored.
    const std::vector<std::pair<std::int32_t, int>> table = {{5000, 5}, {-3, 0}, {102, 5}};
    for (const auto& [count, lastPage] : table) {
        record.movementCount[kMovementSale] = count;
        files.write(DataFile::Items, 1, record);
        // The screen is opened anew after each write so that it reads the changed record.
        auto& s = open("7");
        EXPECT_EQ(s.af, std::to_string(count));
        EXPECT_EQ(s.vMaximum, lastPage) << count;
        s.scrollTo(lastPage);
        EXPECT_EQ(rowEmpty(0), count < 1) << count;
    }
}

TEST_F(MovementInquiryTest, ASecondItemReplacesTheRowsOfTheFirst) {
    std::vector<std::pair<std::int32_t, std::int32_t>> five, two;
    for (int n = 1; n <= 5; ++n) five.emplace_back(invoice(DataFile::SalesInvoices, n, "عميل", {{0, {1, 1}}}), 0);
    two.assign(five.begin(), five.begin() + 2);
    item(7, "حليب", {}, five);
    item(8, "خبز", {}, two);
    auto& s = open("7");
    EXPECT_FALSE(rowEmpty(4));
    // The same screen is reused, so rows 2 to 4 would still show the first item's movements if the
    // refresh did not clear them.
    s.setItemNumber("8");
    EXPECT_EQ(s.nx, "خبز");
    EXPECT_EQ(s.af, "2");
    EXPECT_FALSE(rowEmpty(1));
    for (int r = 2; r < kMovementRows; ++r) EXPECT_TRUE(rowEmpty(r)) << r;
}

TEST_F(MovementInquiryTest, ANumberBelowOneOrWithoutAnItemKeepsTheTable) {
    const auto a = invoice(DataFile::SalesInvoices, 5, "عميل", {{0, {1, 2}}});
    item(7, "حليب", {}, {{a, 0}});
    auto& s = open("7");
    // Covers empty, zero, negative, non-numeric and overflowing text, and lastly 9, a valid number
    // that no item has. Each leaves the name and rows of item 7 in place.
    for (const char* sn : {"", "0", "-7", "abc", "1e999", "nan", "9"}) {
        s.setItemNumber(sn);
        EXPECT_EQ(s.nx, "حليب") << sn;
        EXPECT_EQ(row(0)[1], "5") << sn;
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(MovementInquiryTest, TheInquiryWritesNothing) {
    const auto a = invoice(DataFile::PurchaseInvoices, 5, "مورد", {{0, {1, 2}}});
    item(7, "حليب", {{a, 0}}, {});
    // Taken after the fixture's own writes, so any difference at the end comes from the screen.
    const auto before = files.allFiles();
    auto& s = open("7");
    s.chooseKind(0);
    s.chooseKind(1);
    s.scrollTo(0);
    EXPECT_EQ(files.allFiles(), before);
}

}  // namespace
}  // namespace zandrel
