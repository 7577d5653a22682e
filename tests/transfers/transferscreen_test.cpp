// The transfer screen's logic: branches, lookups, lines that move stock as
// they are confirmed, again and removed, the save, "الغاء" and closing with
// unsaved lines, each checked in the bytes of the files.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "common/messages.h"
#include "invoices/invoicefixture_support.h"
#include "store/number.h"
#include "support/recordinghost.h"
#include "transfers/transferscreen.h"

namespace zandrel {
namespace {

using testing::allZero;
using testing::f64At;
using testing::i16At;
using testing::i32At;
using testing::InvoiceFiles;
using testing::RecordingHost;
using testing::textAt;
using namespace testing::offsets;
using Answer = ScreenHost::Answer;

// Each test types into the screen's public boxes, calls the action, and then reads the result from
// the boxes, the recording host and the raw bytes of the files. Rows 0 to 18 of the line boxes are
// the display and row 19 is the entry row, so helpers type into index 19. Numbers are one-based
// for branches and lines, zero-based for boxes and line slots.
class TransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Item 101: stock 10 in branch 1, 4 in branch 2; item 102: 5 and 0;
        // item 103: 8 and 1.
        first = addItem(101, "حليب", {{1, 10}, {2, 4}});
        // Branch 2 is left out, so its stock stays as the new item record has it; the tests count
        // on reading 0 there.
        second = addItem(102, "جبن", {{1, 5}});
        third = addItem(103, "لبن", {{1, 8}, {2, 1}});
        open();
    }

    // Returns the record number, not the item number; the byte checks need the former and the
    // typing helpers the latter. With an empty items file the records are numbered in order of the
    // calls, so 101, 102 and 103 take records 1, 2 and 3.
    std::int32_t addItem(std::int32_t code, const std::string& name, const std::map<int, double>& stock) {
        ItemRecord item = InvoiceFiles::item(code, name, 4, 1);
        for (const auto& [branch, value] : stock) item.figure(kStock, branch) = value;
        item.figure(kAverageCost, 1) = 2.5;  // a figure a transfer leaves alone
        return files.addItem(item);
    }

    // Replaces the screen by a fresh one over the same files, context and host. Tests reopen it
    // when no unsaved line is left, since lines kept from an unfinished transfer would be shown
    // again. Forgetting what the host recorded makes later message and close counts start from
    // zero.
    void open() {
        screen = std::make_unique<TransferScreen>(*files.store, files.context, host);
        ASSERT_TRUE(screen->open());
        host.forget();
    }

    // The from-branch is confirmed first, because the second confirmation compares the to-branch
    // with it. The helper does not check the outcome, and a box that is already confirmed ignores
    // the call.
    void branches(const std::string& from = "1", const std::string& to = "2") {
        screen->tf[0] = from;
        screen->confirmBranch(0);
        screen->tf[1] = to;
        screen->confirmBranch(1);
    }
    void lookUp(const std::string& code) {
        screen->no[19] = code;
        screen->lookUpItem();
    }
    // The order matters: the lookup ties the entry row to an item and enables the quantity box,
    // and a failed lookup empties that box. The confirmation then moves the stock at once, before
    // any save.
    void typeLine(const std::string& code, const std::string& quantity) {
        lookUp(code);
        screen->km[19] = quantity;
        screen->commitLine();
    }
    // Takes the line of display row `row` back and confirms it with a new
    // quantity.
    void confirmAgain(int row, const std::string& quantity) {
        // Here `row` is a display row, so with scroll position v it means line v + row + 1.
        // Loading puts that line's own number in the entry row, which makes the confirmation
        // replace the line instead of adding one.
        screen->loadLine(row);
        screen->km[19] = quantity;
        screen->commitLine();
    }

    // The stock of an item in a branch, from the bytes of its record.
    double stockOnDisk(std::int32_t record, int branch) {
        // Reads the stored record instead of the screen's boxes, so a figure shown but never
        // written fails the test.
        return f64At(files.recordBytes(DataFile::Items, record, ItemRecord::kSize), itemAt::figure(kStock, branch));
    }
    // Branch 1 comes first, then branch 2. A move between the two keeps their sum: item 101 starts
    // at 10 + 4 = 14 and has 7 + 7 after 3 are moved.
    std::vector<double> stocks(std::int32_t record) { return {stockOnDisk(record, 1), stockOnDisk(record, 2)}; }

    // The screen holds references to the store, the context and the host. Members are destroyed in
    // reverse order, so declaring the screen after `files` and `host` makes it go first.
    InvoiceFiles files;
    RecordingHost host;
    std::unique_ptr<TransferScreen> screen;
    std::int32_t first = 0, second = 0, third = 0;
};

TEST_F(TransferTest, LoadShowsTheWorkingDatesTheAccountantAndTheLineNumbers) {
    EXPECT_EQ(screen->mh, "سالم");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(screen->td[i], "7");
        EXPECT_EQ(screen->tm[i], "3");
        EXPECT_EQ(screen->ty[i], "1445");
    }
    // The loop stops before index 19: that is the entry row, whose number is the next line to be
    // entered, 1 on an empty screen.
    for (int r = 0; r < 19; ++r) EXPECT_EQ(screen->nl[r], std::to_string(r + 1));
    EXPECT_EQ(screen->nl[19], "1");
    EXPECT_EQ(screen->asn, "0");
    EXPECT_FALSE(screen->km19Enabled);
    EXPECT_TRUE(screen->tfEnabled[0] && screen->tfEnabled[1]);
}

TEST_F(TransferTest, NoScreenBeforeALogin) {
    // SetUp has already opened a screen with an accountant logged in, so the login is cleared here
    // and a second screen is opened on the changed context.
    files.context.accountantNumber = 0;
    files.context.branchNumber = 0;
    TransferScreen early(*files.store, files.context, host);
    EXPECT_FALSE(early.open());
    EXPECT_EQ(host.messages, std::vector<std::string>{"يجب تسجيل دخول محاسب اولا"});
}

TEST_F(TransferTest, ThreeFromTenAndFourGivesSevenAndSevenBeforeAnySave) {
    const auto before = files.recordBytes(DataFile::Items, first, ItemRecord::kSize);
    branches();
    lookUp("101");
    EXPECT_EQ(screen->nx[19], "حليب");
    EXPECT_EQ(screen->nx1[19], "10");
    EXPECT_EQ(screen->nx2[19], "4");
    EXPECT_TRUE(screen->km19Enabled);
    EXPECT_EQ(host.focus(), "km(19)");
    screen->km[19] = "3";
    screen->commitLine();
    EXPECT_TRUE(host.messages.empty());

    // The item record changed in the two stock figures only.
    auto expected = before;
    const auto after = files.recordBytes(DataFile::Items, first, ItemRecord::kSize);
    EXPECT_EQ(f64At(after, itemAt::figure(0, 1)), 7);  // row 0, the stock, of branches 1 and 2
    EXPECT_EQ(f64At(after, itemAt::figure(0, 2)), 7);
    const auto stock = static_cast<std::ptrdiff_t>(itemAt::figure(0, 1));
    // The stocks of branches 1 and 2 are neighbouring doubles of 8 bytes, so 16 bytes are taken
    // over from the new record. Comparing the whole record afterwards proves that nothing else
    // moved, such as the average cost of 2.5.
    std::copy(after.begin() + stock, after.begin() + stock + 16, expected.begin() + stock);
    EXPECT_EQ(after, expected);
    EXPECT_TRUE(files.fileBytes(DataFile::Transfers).empty());

    // The line in display row 0, the entry row ready for line 2.
    EXPECT_EQ(screen->no[0], "101");
    EXPECT_EQ(screen->nx[0], "حليب");
    EXPECT_EQ((std::vector<std::string>{screen->nx1[0], screen->nx2[0], screen->km[0], screen->nx3[0], screen->nx4[0]}),
              (std::vector<std::string>{"10", "4", "3", "7", "7"}));
    EXPECT_EQ(screen->asn, "1");
    EXPECT_EQ(screen->nl[19], "2");
    EXPECT_EQ(screen->no[19], "");
    EXPECT_EQ(screen->nx1[19], "");
    EXPECT_FALSE(screen->km19Enabled);
    EXPECT_EQ(host.focus(), "no(19)");
}

// Another copy's item card saves an item after its line moved stock: the
// card appends the item as a new record and points the index at it. Moving
// the line's stock back ("الغاء", a removed line) acts on that current record,
// not on the old copy.
TEST_F(TransferTest, StockMovesBackOnTheItemsCurrentRecordWhenAnotherCopySavedItsCard) {
    branches();
    typeLine("101", "3");
    ASSERT_EQ(stocks(first), (std::vector<double>{7, 7}));
    // Read after the line moved its stock, so the appended copy starts from 7 and 7. It becomes
    // record 4, one past the three that SetUp made.
    ItemRecord saved = files.read<ItemRecord>(DataFile::Items, first);
    const std::int32_t current = files.store->recordCount(DataFile::Items) + 1;
    saved.recordNumber = current;
    files.write(DataFile::Items, current, saved);
    ASSERT_TRUE(files.store->writeIndexEntry(101, current));

    // The line was confirmed on record 1, which is out of date by now. Going through the index
    // finds record 4, where 7 + 3 = 10 and 7 − 3 = 4; using the remembered number would correct a
    // record that lookups no longer reach.
    screen->cancelTransfer();
    EXPECT_EQ(stocks(current), (std::vector<double>{10, 4}));
    EXPECT_EQ(stocks(first), (std::vector<double>{7, 7})) << "the old copy is left as it was";
}

// Stock on hand is no limit to a transfer: 10 − 12 = −2 and 4 + 12 = 16 are written without a
// message.
TEST_F(TransferTest, TwelveFromTenGivesMinusTwo) {
    branches();
    typeLine("101", "12");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(stocks(first), (std::vector<double>{-2, 16}));
    EXPECT_EQ(screen->nx3[0], "-2");
    EXPECT_EQ(screen->nx4[0], "16");
}

TEST_F(TransferTest, OneItemOnTwoLinesAddsUpAlsoWhenLineOneIsConfirmedAgain) {
    branches();
    typeLine("101", "3");
    lookUp("101");
    // The second lookup shows the stock the first line left.
    EXPECT_EQ(screen->nx1[19], "7");
    EXPECT_EQ(screen->nx2[19], "7");
    screen->km[19] = "2";
    screen->commitLine();
    EXPECT_EQ(stocks(first), (std::vector<double>{5, 9}));

    // Line 1 from 3 to 4: one more moves; line 2's movement stays.
    confirmAgain(0, "4");
    EXPECT_TRUE(host.messages.empty());
    // Confirming again moves the difference between the new and the old quantity, 4 − 3 = 1, from
    // the stock as it is now: 5 − 1 = 4 and 9 + 1 = 10. Moving the full 4 again would count the
    // first 3 twice.
    EXPECT_EQ(stocks(first), (std::vector<double>{4, 10}));
    EXPECT_EQ(screen->asn, "2");
    EXPECT_EQ(screen->nl[19], "3");
    // The line keeps its before-figures and shows the Part's after-figures.
    EXPECT_EQ(screen->km[0], "4");
    EXPECT_EQ(screen->nx3[0], "6");
    EXPECT_EQ(screen->nx4[0], "8");
    // Down to 1: two move back.
    confirmAgain(0, "1");
    // The line held 4 at this point, so the difference is 1 − 4 = −3 and three come back: 4 + 3 =
    // 7 and 10 − 3 = 7.
    EXPECT_EQ(stocks(first), (std::vector<double>{7, 7}));
    EXPECT_DOUBLE_EQ(screen->transfer.lineFigures[0][kMoved], 1);
    EXPECT_DOUBLE_EQ(screen->transfer.lineFigures[1][kMoved], 2);
}

TEST_F(TransferTest, ALineTakenBackAndLookedUpUnderAnotherItemGivesTheOldItemItsStockBack) {
    branches();
    typeLine("101", "3");
    screen->loadLine(0);
    lookUp("102");
    screen->km[19] = "2";
    screen->commitLine();
    EXPECT_EQ(stocks(first), (std::vector<double>{10, 4}));
    EXPECT_EQ(stocks(second), (std::vector<double>{3, 2}));
    EXPECT_EQ(screen->asn, "1");
    EXPECT_EQ(screen->transfer.lineItemCode[0], 102);
    EXPECT_EQ(screen->lineItemRecord[0], second);
}

TEST_F(TransferTest, BranchBoxes) {
    struct Case {
        std::string typed;
        std::string message;  // empty: accepted
        std::int16_t stored;
    };
    // The number is cut to its whole part before the range 1 to 50 is checked, so 50.5 passes as
    // 50 while 0.9 becomes 0 and is refused. Text without a number counts as 0, and a refused
    // value leaves the stored branch at 0.
    const Case cases[] = {
        {"2.5", "", 2},
        {"1", "", 1},
        {"50", "", 50},
        {"50.5", "", 50},
        {"0", kBranchNumberMessage, 0},
        {"0.9", kBranchNumberMessage, 0},
        {"51", kBranchNumberMessage, 0},
        {"1e999", kBranchNumberMessage, 0},
        {"-1e999", kBranchNumberMessage, 0},
        {"nan", kBranchNumberMessage, 0},
        {"70000", kBranchNumberMessage, 0},
        {"", kBranchNumberMessage, 0},
    };
    const auto filesBefore = files.allFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // An accepted branch locks its box, so each case needs a new screen.
        open();
        screen->tf[0] = c.typed;
        screen->confirmBranch(0);
        // The focus goes to the to-branch box in both outcomes; the message and the box that stays
        // enabled are what tell a refusal apart.
        EXPECT_EQ(host.focus(), "tf(1)");
        EXPECT_EQ(host.messages, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        EXPECT_EQ(screen->fromBranch, c.stored);
        EXPECT_EQ(screen->tfEnabled[0], !c.message.empty());
    }
    EXPECT_EQ(files.allFiles(), filesBefore);
}

TEST_F(TransferTest, SameBranchAsTypedAndAsStored) {
    // An empty to-branch counts 0; 2 typed into it afterwards is the same.
    screen->tf[0] = "2";
    screen->confirmBranch(0);
    EXPECT_TRUE(host.messages.empty());
    screen->tf[1] = "2";
    screen->confirmBranch(1);
    EXPECT_EQ(host.messages, std::vector<std::string>{kSameBranchMessage});
    EXPECT_EQ(host.focus(), "td(1)");
    // The refusal stores nothing and keeps the box enabled, so another branch can be typed, as the
    // second half does with 3.
    EXPECT_EQ(screen->toBranch, 0);
    EXPECT_TRUE(screen->tfEnabled[1]);

    // 2.5 is stored as 2, so 2 is the same branch although 2.5 differs.
    open();
    screen->tf[0] = "2.5";
    screen->confirmBranch(0);
    screen->tf[1] = "2";
    screen->confirmBranch(1);
    EXPECT_EQ(host.messages, std::vector<std::string>{kSameBranchMessage});
    screen->tf[1] = "3";
    screen->confirmBranch(1);
    EXPECT_EQ(screen->fromBranch, 2);
    EXPECT_EQ(screen->toBranch, 3);
    EXPECT_FALSE(screen->tfEnabled[1]);

    // A confirmed branch takes no second Enter.
    host.forget();
    // The typed 9 stays in the box but has no effect: a confirmed box is skipped before its text
    // is read, and not even the focus moves.
    screen->tf[0] = "9";
    screen->confirmBranch(0);
    EXPECT_EQ(screen->fromBranch, 2);
    EXPECT_TRUE(host.focusMoves.empty());
}

TEST_F(TransferTest, BranchTwoAndAHalfMovesBranchTwoAndIsSavedAsTwo) {
    branches("2.5", "1");
    typeLine("101", "1");
    // The source is branch 2 here, so its stock falls, 4 − 1 = 3, and that of branch 1 rises, 10 +
    // 1 = 11.
    EXPECT_EQ(stocks(first), (std::vector<double>{11, 3}));
    screen->saveTransfer();
    const auto saved = files.recordBytes(DataFile::Transfers, 1, InvoiceRecord::kSize);
    // A saved transfer keeps its two branches in the first two party balances of an invoice
    // record, as doubles. They hold the whole number the stock was moved with, so record and stock
    // agree where 2.5 was typed.
    EXPECT_EQ(f64At(saved, invoiceAt::partyBalance(0)), 2);
    EXPECT_EQ(f64At(saved, invoiceAt::partyBalance(1)), 1);
    EXPECT_EQ(i32At(saved, invoiceAt::savedInBranch), 2);
}

TEST_F(TransferTest, NoLookupBeforeBothBranches) {
    const auto filesBefore = files.allFiles();
    lookUp("101");
    EXPECT_EQ(host.messages, std::vector<std::string>{kBranchNumberMessage});
    screen->tf[0] = "1";
    screen->confirmBranch(0);
    host.forget();
    lookUp("101");
    EXPECT_EQ(host.messages, std::vector<std::string>{kBranchNumberMessage});
    EXPECT_FALSE(screen->km19Enabled);
    EXPECT_EQ(screen->nx[19], "");
    EXPECT_EQ(files.allFiles(), filesBefore);
}

TEST_F(TransferTest, LookUpMessages) {
    branches();
    // These all end below 1 once cut to a whole number or read as 0, and get the message for an
    // invalid number. Too large a number, further down, is treated as an item that does not exist.
    for (const char* code : {"0", "", "nan", "-1e999", "0.9"}) {
        host.forget();
        lookUp(code);
        EXPECT_EQ(host.messages, std::vector<std::string>{"ادخل رقم صنف صحيح"}) << code;
        EXPECT_FALSE(screen->km19Enabled);
    }

    host.forget();
    // A good lookup fills the row first, so the failing one after it shows that the name, stocks
    // and quantity are emptied. The typed number stays, ready to be corrected.
    lookUp("101");
    lookUp("999");
    EXPECT_EQ(host.messages, std::vector<std::string>{" رقم الصنف  غير موجود"});
    EXPECT_EQ(screen->no[19], "999");
    for (const std::string* cell : {&screen->nx[19], &screen->nx1[19], &screen->nx2[19], &screen->km[19]})
        EXPECT_EQ(*cell, "");
    EXPECT_FALSE(screen->km19Enabled);

    host.forget();
    for (const char* code : {"1e999", "100000000"}) {
        host.forget();
        lookUp(code);
        EXPECT_EQ(host.messages, std::vector<std::string>{" رقم الصنف  غير موجود"}) << code;
    }

    // Index entry 300 names the record of item 101: a warning, then the line.
    ASSERT_TRUE(files.store->writeIndexEntry(300, first).isOk());
    host.forget();
    lookUp("300");
    EXPECT_EQ(host.messages, std::vector<std::string>{" رقم الصنف موجوديوجد خطاء حليب"});
    EXPECT_EQ(screen->nx1[19], "10");
    EXPECT_TRUE(screen->km19Enabled);
}

TEST_F(TransferTest, AnEntryBeyondTheItemsFileIsWarnedAndNeverWritten) {
    // The items file has three records, so record 9 lies beyond its end. The lookup has no name to
    // show in its warning, and the confirmation refuses too, since writing there would make the
    // file longer.
    ASSERT_TRUE(files.store->writeIndexEntry(400, 9).isOk());
    branches();
    const auto filesBefore = files.allFiles();
    lookUp("400");
    EXPECT_EQ(host.messages, std::vector<std::string>{" رقم الصنف موجوديوجد خطاء "});
    host.forget();
    screen->km[19] = "1";
    screen->commitLine();
    EXPECT_EQ(host.messages, std::vector<std::string>{"يوجد خطاء"});
    EXPECT_EQ(screen->asn, "0");
    EXPECT_EQ(files.allFiles(), filesBefore);
}

TEST_F(TransferTest, QuantityBox) {
    struct Case {
        std::string typed;
        std::string message;
    };
    // A quantity that is not above zero is refused with the number as it was read for a message:
    // −3 for "-3", and 0 for empty text or text without a number. Infinite or oversized values get
    // the general message instead.
    const Case cases[] = {
        {"", "0"},
        {"0", "0"},
        {"-3", "-3"},
        {"abc", "0"},
        {"nan", "0"},
        {"1e999", kBadValueMessage},
        {"-1e999", kBadValueMessage},
        {"1e308", kBadValueMessage},
    };
    // Stock near the largest double: 1e308 more does not fit.
    ItemRecord item = files.read<ItemRecord>(DataFile::Items, first);
    item.figure(kStock, 2) = 1.7e308;
    files.write(DataFile::Items, first, item);
    branches();
    const auto filesBefore = files.allFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        lookUp("101");
        // Forgotten after the lookup, so the comparison below sees what the confirmation alone
        // said.
        host.forget();
        screen->km[19] = c.typed;
        screen->commitLine();
        EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(screen->asn, "0");
        EXPECT_EQ(screen->nl[19], "1");
        // The quantity box stays enabled after a refusal, so the user can correct it without a new
        // lookup.
        EXPECT_TRUE(screen->km19Enabled);
    }
    EXPECT_EQ(files.allFiles(), filesBefore);
}

// A quantity of 1e15 or more, or one whose move a stock could not give back
// exactly, is refused with nothing written: 1e17 moved from 10 into 4 and
// moved back would leave 16 and 0.
TEST_F(TransferTest, AQuantityWhoseMoveCannotBeTakenBackIsRefused) {
    ItemRecord big = files.read<ItemRecord>(DataFile::Items, third);
    // Above 2^53, about 9.007e15, neighbouring doubles are 2 apart. A single unit can therefore be
    // neither added to 1e16 nor taken from it exactly.
    big.figure(kStock, 2) = 1e16;
    files.write(DataFile::Items, third, big);
    big = files.read<ItemRecord>(DataFile::Items, second);
    big.figure(kStock, 1) = 1e16;
    files.write(DataFile::Items, second, big);
    branches();
    const struct Case {
        const char* code;
        const char* typed;
    } cases[] = {
        {"101", "1e17"}, {"101", "1e15"}, {"101", "1e999"},
        {"101", "nan"},  {"102", "1"},  // from a stock past the bound, where 1e16 − 1 is no double
        {"103", "1"},                   // into one, where 1e16 + 1 is 1e16: the 1 would be lost
    };
    const auto filesBefore = files.allFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.typed);
        lookUp(c.code);
        host.forget();
        screen->km[19] = c.typed;
        screen->commitLine();
        // "nan" reads as 0 and so fails the test for a quantity above zero, before the size of the
        // move matters. The others fail because of their size or the stock's.
        EXPECT_EQ(host.messages, std::vector<std::string>{std::string(c.typed) == "nan" ? "0" : kBadValueMessage});
        EXPECT_EQ(screen->asn, "0");
    }
    EXPECT_EQ(files.allFiles(), filesBefore);

    // A fraction moves, and "الغاء" gives both stocks back as they were.
    typeLine("101", "0.1");
    EXPECT_EQ(screen->asn, "1");
    screen->cancelTransfer();
    const ItemRecord back = files.read<ItemRecord>(DataFile::Items, first);
    // Compared as shown text and not as bytes, because 0.1 has no exact double: in plain double
    // arithmetic 4 + 0.1 − 0.1 gives 3.9999999999999996.
    EXPECT_EQ(plainForm(back.figure(kStock, 1)), "10");
    EXPECT_EQ(plainForm(back.figure(kStock, 2)), "4");
}

TEST_F(TransferTest, AnItemNumberChangedAfterItsLookupIsLookedUpAgain) {
    branches();
    lookUp("101");
    const auto filesBefore = files.allFiles();
    host.forget();
    // The row still shows the name and stocks of item 101. Confirming now would move one item
    // under another's number, so the confirmation compares the box with the item looked up and
    // sends the user back to it.
    screen->no[19] = "102";
    screen->km[19] = "3";
    screen->commitLine();
    EXPECT_EQ(host.messages, std::vector<std::string>{"dd"});
    EXPECT_EQ(host.focus(), "no(19)");
    EXPECT_EQ(screen->asn, "0");
    EXPECT_EQ(screen->no[19], "102");
    EXPECT_EQ(files.allFiles(), filesBefore);

    // After the fresh lookup the quantity moves the item now named.
    screen->lookUpItem();
    // The quantity is not typed again: a successful lookup leaves the 3 in its box, and the move
    // is 5 − 3 = 2 and 0 + 3 = 3.
    screen->commitLine();
    EXPECT_EQ(stocks(first), (std::vector<double>{10, 4}));
    EXPECT_EQ(stocks(second), (std::vector<double>{2, 3}));
}

TEST_F(TransferTest, CancelAfterThreeLinesRestoresEveryStock) {
    const auto itemsBefore = files.fileBytes(DataFile::Items);
    branches();
    typeLine("101", "3");
    typeLine("102", "5");
    typeLine("103", "2.5");
    EXPECT_EQ(stocks(third), (std::vector<double>{5.5, 3.5}));
    screen->cancelTransfer();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.closeCount, 1);
    // Byte equality is possible because 3, 5 and 2.5 are exact in binary, so moving them there and
    // back loses nothing.
    EXPECT_EQ(files.fileBytes(DataFile::Items), itemsBefore);
    EXPECT_TRUE(files.fileBytes(DataFile::Transfers).empty());
}

TEST_F(TransferTest, CancelWithNoLineWritesNothing) {
    branches();
    const auto filesBefore = files.allFiles();
    screen->cancelTransfer();
    EXPECT_EQ(host.closeCount, 1);
    EXPECT_EQ(files.allFiles(), filesBefore);
}

TEST_F(TransferTest, RemovingLineTwoMovesItBackAndCancelReversesTheOthers) {
    const auto itemsBefore = files.fileBytes(DataFile::Items);
    branches();
    typeLine("101", "3");
    typeLine("102", "5");
    typeLine("103", "2");
    screen->loadLine(1);
    // No keeps the line and its stock; Yes removes it.
    const auto itemsTyped = files.fileBytes(DataFile::Items);
    // No answer is scripted yet, and the host then answers No.
    screen->deleteLine();
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0].text, "حذف البند رقم 2؟");
    EXPECT_EQ(screen->asn, "3");
    EXPECT_EQ(files.fileBytes(DataFile::Items), itemsTyped);
    host.yesNoScript = {true};
    screen->deleteLine();
    EXPECT_EQ(host.lastMessage(), "تم الحذف ");
    EXPECT_EQ(stocks(second), (std::vector<double>{5, 0}));
    EXPECT_EQ(stocks(third), (std::vector<double>{6, 3}));
    // Line 3 is line 2 now, with its name and figures.
    EXPECT_EQ(screen->asn, "2");
    EXPECT_EQ(screen->nl[19], "3");
    EXPECT_EQ(screen->no[1], "103");
    EXPECT_EQ(screen->nx[1], "لبن");
    EXPECT_EQ(screen->nx3[1], "6");
    EXPECT_EQ(screen->no[2], "");
    // The record numbers are kept beside the transfer's lines in an array of their own, so they
    // must shift together. The freed last slot is cleared in both, or a later line or save could
    // pick up leftovers of item 103.
    EXPECT_EQ(screen->lineItemRecord[1], third);
    EXPECT_EQ(screen->lineItemRecord[2], 0);
    EXPECT_EQ(screen->transfer.lineItemCode[2], 0);
    EXPECT_TRUE(screen->transfer.lineItemName[2].neverSet());

    host.forget();
    screen->cancelTransfer();
    EXPECT_TRUE(host.messages.empty());
    // Equality with the first bytes shows that item 102 was given back once, at its removal, and
    // that the cancelling reversed just the two lines left.
    EXPECT_EQ(files.fileBytes(DataFile::Items), itemsBefore);
}

TEST_F(TransferTest, RemovingANewLineChangesNoStoredLine) {
    branches();
    typeLine("101", "3");
    lookUp("102");
    const auto filesBefore = files.allFiles();
    screen->deleteLine();
    EXPECT_EQ(host.lastMessage(), "تم الحذف ");
    EXPECT_EQ(screen->asn, "1");
    EXPECT_EQ(screen->nl[19], "2");
    EXPECT_EQ(screen->no[19], "");
    EXPECT_FALSE(screen->km19Enabled);
    EXPECT_EQ(screen->no[0], "101");
    EXPECT_EQ(files.allFiles(), filesBefore);
}

TEST_F(TransferTest, SaveAppendsOneRecordAndEmptiesTheScreen) {
    // Two transfers exist already, so the new one must become record 3 and the file three slots
    // long.
    files.addInvoices(DataFile::Transfers, 2);
    branches();
    screen->rf = "77";
    // The leading number of this text, 12.5, is what reaches the numeric field of the record.
    screen->gf = "12.5 ملاحظه";
    typeLine("101", "3");
    typeLine("102", "1.5");
    const auto itemsBefore = files.fileBytes(DataFile::Items);
    host.forget();
    screen->saveTransfer();
    EXPECT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});
    EXPECT_EQ(files.fileBytes(DataFile::Items), itemsBefore);  // the stock moved at the lines

    ASSERT_EQ(files.fileBytes(DataFile::Transfers).size(), 3 * kInvoiceSlot);
    const auto t = files.recordBytes(DataFile::Transfers, 3, InvoiceRecord::kSize);
    EXPECT_TRUE(
        allZero(t, invoiceAt::partyNumber, invoiceAt::accountantBalance(0)));  // party, payment type, line categories
    EXPECT_TRUE(allZero(t, invoiceAt::accountantBalance(0), 24));              // accountant balances
    EXPECT_EQ(f64At(t, invoiceAt::partyBalance(0)), 1);
    EXPECT_EQ(f64At(t, invoiceAt::partyBalance(1)), 2);
    EXPECT_TRUE(allZero(t, invoiceAt::partyBalance(2), 8));
    EXPECT_EQ(i32At(t, invoiceAt::invoiceNumber), 77);
    EXPECT_EQ(f64At(t, invoiceAt::invoiceValue), 12.5);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(i16At(t, invoiceAt::day(k)), 7);
        EXPECT_EQ(i16At(t, invoiceAt::month(k)), 3);
        EXPECT_EQ(i16At(t, invoiceAt::year(k)), 1445);
    }
    EXPECT_EQ(textAt(t, invoiceAt::accountantName, 40), "\xD3\xC7\xE1\xE3" + std::string(36, ' '));  // "سالم"
    EXPECT_TRUE(allZero(t, invoiceAt::branchName, 40));                                              // branch name
    EXPECT_EQ(i32At(t, invoiceAt::recordNumber), 3);
    EXPECT_EQ(i32At(t, invoiceAt::lineItemCode(0)), 101);
    EXPECT_EQ(i32At(t, invoiceAt::lineItemCode(1)), 102);
    EXPECT_EQ(textAt(t, invoiceAt::lineItemName(1), 40), "\xCC\xC8\xE4" + std::string(37, ' '));  // "جبن"
    const double line0[6] = {10, 4, 7, 7, 3, 0};
    const double line1[6] = {5, 0, 3.5, 1.5, 1.5, 0};
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(f64At(t, invoiceAt::lineFigure(0, j)), line0[j]) << j;
        EXPECT_EQ(f64At(t, invoiceAt::lineFigure(1, j)), line1[j]) << j;
    }
    // A record has room for 51 lines, so 49 are free here. They must be zero in all three parts: 4
    // bytes of item number, 40 of name and 48 of figures for a line.
    EXPECT_TRUE(allZero(t, invoiceAt::lineItemCode(2), 4 * 49));
    EXPECT_TRUE(allZero(t, invoiceAt::lineItemName(2), 40 * 49));
    EXPECT_TRUE(allZero(t, invoiceAt::lineFigure(2, 0), 48 * 49));
    EXPECT_EQ(i16At(t, invoiceAt::lineCount), 2);
    EXPECT_TRUE(allZero(t, invoiceAt::total, 16));  // total and discount
    EXPECT_EQ(i32At(t, invoiceAt::savedBy), 1);
    EXPECT_EQ(i32At(t, invoiceAt::savedInBranch), 1);
    EXPECT_EQ(f64At(t, invoiceAt::savedOn), workingDayCount(files.context));

    // An empty screen, the branches still confirmed, ready for the next one.
    EXPECT_EQ(screen->asn, "0");
    EXPECT_EQ(screen->nl[19], "1");
    EXPECT_EQ(screen->no[0], "");
    EXPECT_EQ(screen->linesEntered, 0);
    EXPECT_EQ(screen->transfer, InvoiceRecord{});
    EXPECT_FALSE(screen->tfEnabled[0] || screen->tfEnabled[1]);
    EXPECT_EQ(host.focus(), "no(19)");

    // A second "حفظ" has nothing to save, and "الغاء" moves nothing back.
    host.forget();
    const auto filesAfter = files.allFiles();
    screen->saveTransfer();
    EXPECT_EQ(host.messages, std::vector<std::string>{"لايوجد اصناف"});
    // Saved lines no longer belong to the screen. If they stayed in its count, this cancelling
    // would move back stock that the saved record says was transferred.
    screen->cancelTransfer();
    EXPECT_EQ(files.allFiles(), filesAfter);
}

TEST_F(TransferTest, SaveRefusesValuesThatDoNotFitTheirFields) {
    struct Case {
        std::string rf, gf, td;
        std::string message;
        std::string tm = "", ty = "";  // empty: the month and year as opened
    };
    // Each case has one value that does not fit. 2147483648 is one more than a 32-bit integer
    // holds, and 40000 is over the 16-bit limit of 32767. Day 31 fits its field but not the
    // calendar, since a month of the Hijri year 1445 has at most 30 days.
    const Case cases[] = {
        {"1e999", "1", "7", kPermitNumberInvalidMessage},
        {"-1e999", "1", "7", kPermitNumberInvalidMessage},
        {"2147483648", "1", "7", kPermitNumberInvalidMessage},
        {"1", "1e999", "7", kBadValueMessage},
        {"1", "-1e999", "7", kBadValueMessage},
        {"1", "1", "40000", kBadDateMessage},
        {"1", "1", "1e999", kBadDateMessage},
        {"1", "1", "7", kBadDateMessage, "1e999"},
        {"1", "1", "7", kBadDateMessage, "40000"},
        {"1", "1", "7", kBadDateMessage, "", "1e999"},
        {"1", "1", "7", kBadDateMessage, "", "40000"},
        {"1", "1", "31", kBadDateMessage},
        {"1", "1", "0", kBadDateMessage},
        {"1", "1", "", kBadDateMessage},
        {"1", "1", "7", kBadDateMessage, "13"},
        {"1", "1", "7", kBadDateMessage, "", "0"},
    };
    branches();
    typeLine("101", "3");
    // Kept because the loop overwrites both boxes, and later cases need the valid values back to
    // test one field at a time.
    const std::string openedMonth = screen->tm[1];
    const std::string openedYear = screen->ty[1];
    const auto filesBefore = files.allFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rf + " " + c.gf + " " + c.td + " " + c.tm + " " + c.ty);
        host.forget();
        screen->rf = c.rf;
        screen->gf = c.gf;
        screen->td[1] = c.td;
        screen->tm[1] = c.tm.empty() ? openedMonth : c.tm;
        screen->ty[1] = c.ty.empty() ? openedYear : c.ty;
        screen->saveTransfer();
        EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
        if (c.message == kBadDateMessage) {
            EXPECT_EQ(host.focus(), "td(1)");
        }
        // A refused save keeps the line and its moved stock, so the user can correct the box and
        // save again.
        EXPECT_EQ(screen->asn, "1");
    }
    EXPECT_EQ(files.allFiles(), filesBefore);
    // "nan" has no number: it reads 0.
    screen->rf = "nan";
    screen->gf = "nan";
    screen->td[1] = "7";
    screen->tm[1] = openedMonth;
    screen->ty[1] = openedYear;
    screen->saveTransfer();
    EXPECT_EQ(host.lastMessage(), "تم الحفظ");
    const auto t = files.recordBytes(DataFile::Transfers, 1, InvoiceRecord::kSize);
    EXPECT_EQ(i32At(t, invoiceAt::invoiceNumber), 0);
    EXPECT_EQ(f64At(t, invoiceAt::invoiceValue), 0);
}

TEST_F(TransferTest, SaveWithNoLine) {
    branches();
    const auto filesBefore = files.allFiles();
    screen->saveTransfer();
    EXPECT_EQ(host.messages, std::vector<std::string>{"لايوجد اصناف"});
    EXPECT_EQ(files.allFiles(), filesBefore);
}

TEST_F(TransferTest, ClosingWithUnsavedLines) {
    const auto itemsBefore = files.fileBytes(DataFile::Items);
    // Cancel: the screen stays with its lines and the stock moved.
    branches();
    typeLine("101", "3");
    host.yesNoCancelScript = {Answer::Cancel};
    screen->closeWindow();
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0].text, "التحويل غير محفوظ، هل تريد حفظه؟");
    EXPECT_EQ(host.closeCount, 0);
    EXPECT_EQ(screen->asn, "1");
    EXPECT_EQ(stocks(first), (std::vector<double>{7, 7}));
    EXPECT_TRUE(files.fileBytes(DataFile::Transfers).empty());

    // No: the stock moves back, as "الغاء" does, and the screen closes.
    host.forget();
    host.yesNoCancelScript = {Answer::No};
    screen->closeWindow();
    EXPECT_EQ(host.closeCount, 1);
    EXPECT_EQ(files.fileBytes(DataFile::Items), itemsBefore);
    EXPECT_TRUE(files.fileBytes(DataFile::Transfers).empty());

    // Yes: the transfer is saved and the screen closes; the stock stays moved.
    open();
    branches();
    typeLine("101", "3");
    host.yesNoCancelScript = {Answer::Yes};
    screen->closeWindow();
    EXPECT_EQ(host.closeCount, 1);
    EXPECT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});
    EXPECT_EQ(stocks(first), (std::vector<double>{7, 7}));
    EXPECT_EQ(files.fileBytes(DataFile::Transfers).size(), kInvoiceSlot);
    EXPECT_EQ(i32At(files.recordBytes(DataFile::Transfers, 1, InvoiceRecord::kSize), invoiceAt::lineItemCode(0)), 101);

    // Yes with a value the save refuses: the message, and the screen stays.
    open();
    branches();
    typeLine("101", "1");
    screen->rf = "1e999";
    host.yesNoCancelScript = {Answer::Yes};
    screen->closeWindow();
    EXPECT_EQ(host.messages, std::vector<std::string>{kPermitNumberInvalidMessage});
    // Closing depends on the save's success. Closing regardless would drop lines whose stock has
    // already moved, with no record of the transfer.
    EXPECT_EQ(host.closeCount, 0);
    EXPECT_EQ(files.fileBytes(DataFile::Transfers).size(), kInvoiceSlot);
}

TEST_F(TransferTest, ClosingWithNoLineAsksNothing) {
    branches();
    lookUp("101");  // looked up, never confirmed: nothing moved
    screen->closeWindow();
    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(host.closeCount, 1);
}

TEST_F(TransferTest, EnterPath) {
    const std::pair<const char*, const char*> path[] = {
        {"td(1)", "tm(1)"}, {"tm(1)", "ty(1)"}, {"ty(1)", "rf"}, {"rf", "gf"}, {"gf", "no(19)"}};
    for (const auto& [from, to] : path) {
        host.forget();
        screen->enterIn(from);
        EXPECT_EQ(host.focus(), to) << from;
    }
    host.forget();
    // Enter moves on through the boxes of the second date; those of the first are not part of the
    // path and leave the focus where it is.
    for (const char* other : {"td(0)", "tm(0)", "ty(0)"}) screen->enterIn(other);
    EXPECT_TRUE(host.focusMoves.empty());
}

TEST_F(TransferTest, FiftyOneLinesScrollAndTheFiftySecondIsRefused) {
    for (int i = 0; i < 51; ++i) addItem(1000 + i, "سطر", {{1, 100}});
    branches();
    for (int i = 0; i < 51; ++i) {
        typeLine(std::to_string(1000 + i), "1");
        // Nineteen lines fill the display rows exactly, so there is no need to scroll yet. From
        // the twentieth on, the position is the line count minus 18, which keeps one empty row
        // below the newest line, up to the limit of 30.
        if (i == 18) {
            EXPECT_EQ(screen->scrollPosition, 0);
        }
        if (i == 19) {
            // The twentieth line puts V at 2: lines 3 to 21 are shown.
            EXPECT_EQ(screen->scrollPosition, 2);
            EXPECT_EQ(screen->nl[0], "3");
            EXPECT_EQ(screen->no[17], "1019");
            EXPECT_EQ(screen->no[18], "");
        }
        if (i == 48) {
            EXPECT_EQ(screen->scrollPosition, 30);
            EXPECT_EQ(host.focus(), "no(19)");
        }
        if (i == 49) {
            // After the fiftieth line the focus leaves the entry row for this button, yet one more
            // line can still be entered, as the next pass shows.
            EXPECT_EQ(host.focus(), "Command1");
        }
    }
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(screen->asn, "51");
    EXPECT_EQ(screen->nl[19], "52");
    EXPECT_EQ(screen->scrollPosition, 30);

    const auto filesBefore = files.allFiles();
    host.forget();
    // The full transfer is refused at the lookup, so the quantity box stays disabled and no stock
    // can move for a line that has no slot.
    lookUp("101");
    EXPECT_EQ(host.messages, std::vector<std::string>{kInvoiceFullMessage});
    EXPECT_FALSE(screen->km19Enabled);
    EXPECT_EQ(files.allFiles(), filesBefore);

    screen->saveTransfer();
    const auto t = files.recordBytes(DataFile::Transfers, 1, InvoiceRecord::kSize);
    EXPECT_EQ(i16At(t, invoiceAt::lineCount), 51);
    EXPECT_EQ(i32At(t, invoiceAt::lineItemCode(50)), 1050);  // line 50, the last
    EXPECT_EQ(f64At(t, invoiceAt::lineFigure(50, 4)), 1);
}

TEST_F(TransferTest, RemovingTheTwentiethLineKeepsItsPlaceInView) {
    for (int i = 0; i < 21; ++i) addItem(1000 + i, "سطر", {{1, 100}});
    branches();
    for (int i = 0; i < 21; ++i) typeLine(std::to_string(1000 + i), "1");
    EXPECT_EQ(screen->scrollPosition, 3);
    screen->scrollTo(5);
    screen->loadLine(14);  // slot 19, line 20
    EXPECT_EQ(screen->nl[19], "20");
    host.yesNoScript = {true};
    screen->deleteLine();
    EXPECT_EQ(screen->scrollPosition, 2);
    EXPECT_EQ(screen->nl[0], "3");
    EXPECT_EQ(screen->no[17], "1020");  // line 21 is line 20 now
    EXPECT_EQ(screen->asn, "20");
    // Items 101 to 103 take the first three records, so item 1000 + i is record 4 + i, and i = 19
    // gives 23.
    EXPECT_EQ(stockOnDisk(23, 1), 100);  // item 1019, record 23, has its stock back
}

TEST_F(TransferTest, ScrollAndLoadingAnEmptyRow) {
    branches();
    typeLine("101", "3");
    typeLine("102", "1");
    screen->scrollTo(1);
    EXPECT_EQ(screen->nl[0], "2");
    EXPECT_EQ(screen->no[0], "102");
    EXPECT_EQ(screen->no[1], "");
    screen->scrollTo(99);
    // A position past the end is brought down to 30 instead of being refused.
    EXPECT_EQ(screen->scrollPosition, 30);
    screen->scrollTo(0);
    host.forget();
    screen->loadLine(5);
    EXPECT_EQ(screen->nl[19], "3");
    EXPECT_FALSE(screen->km19Enabled);
    screen->loadLine(1);
    EXPECT_EQ(screen->nl[19], "2");
    EXPECT_EQ(screen->no[19], "102");
    EXPECT_EQ(screen->nx[19], "جبن");
    // A loaded line shows its stored figures, 5 before and 4 after, not a fresh reading of the
    // stock. Its quantity box is enabled without a new lookup because the item is already known.
    EXPECT_EQ(screen->nx1[19], "5");
    EXPECT_EQ(screen->nx3[19], "4");
    EXPECT_EQ(screen->km[19], "1");
    EXPECT_TRUE(screen->km19Enabled);
    EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace zandrel
