// The grid of invoice lines: lookups, the quantity step, committing, loading,
// deleting and paging lines, on both invoice screens.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/screenid.h"
#include "invoicescreen_support.h"
#include "store/number.h"

namespace zandrel {
namespace {

using testing::InvoiceFiles;
using testing::RecordingHost;

// Row 19 is the entry row and the rows before it display stored lines. A line goes through three
// steps: the look-up fills row 19 and opens the quantity box, quantityStep accepts the quantity
// and opens the price box, and commitLine stores the line and empties the row. Tests set the box
// texts directly and then call the step that Enter would run.
class GridTest : public testing::InvoiceScreenTest {
protected:
    void SetUp() override {
        // The three items are the first in the file, so codes 101, 102 and 103 are item records 1,
        // 2 and 3. Later checks of lineItemRecord rely on this.
        category = files.addCategory(4, "البان");
        // Items 101 to 103 of category 4; stock 10, last cost 1234.5, average
        // cost 3, last sale price 8, average sale price 7.5.
        for (int i = 1; i <= 3; ++i)
            files.addItem(
                100 + i, "صنف " + std::to_string(i), 4, static_cast<std::int16_t>(category),
                {{kStock, 10}, {kLastCost, 1234.5}, {kAverageCost, 3}, {kLastSalePrice, 8}, {kAverageSalePrice, 7.5}});
        // Purchase is the starting kind. A test that calls open() again begins an empty invoice
        // over the same data files.
        open(InvoiceKind::Purchase);
    }

    // Items numbered from 1000 on, so that lines can be typed past the three.
    void addItemsAndType(int lines) {
        // Codes from 1000 leave 101 to 103 free, so a test can add one of them as a further line
        // without being refused as a duplicate. The stock of 100 covers the quantity of 1 on the
        // sales screen too.
        for (int i = 0; i < lines; ++i)
            files.addItem(1000 + i, "سطر", 4, static_cast<std::int16_t>(category), {{kStock, 100}});
        for (int i = 0; i < lines; ++i) line(std::to_string(1000 + i), "1", "2");
    }

    std::int32_t category = 0;
};

// The gross is the sum of the line totals: 3 × 12.5 = 37.5, 2 × 1 = 2 and 1 × 0.25 = 0.25,
// together 39.75. The entry row then offers number 4.
TEST_F(GridTest, ThreeLinesGiveTheNextNumberTheCountAndTheGross) {
    line("101", "3", "12.5");
    line("102", "2", "1");
    line("103", "1", "0.25");
    EXPECT_EQ(grid().nl[19], "4");
    EXPECT_EQ(grid().asn, "3");
    EXPECT_EQ(grid().gm, "39.75");
    // With no discount entered, the header's net value follows the gross after each line.
    EXPECT_EQ(screen->header.gf, "39.75");
    EXPECT_EQ(grid().linesEntered, 3);
    // Display rows in plain form, the entry row emptied but for the category.
    EXPECT_EQ(grid().no[0], "101");
    EXPECT_EQ(grid().nx4[0], "37.5");
    EXPECT_EQ(grid().nx2[0], "1234.5");
    EXPECT_EQ(grid().km[2], "1");
    EXPECT_EQ(grid().sr[2], "0.25");
    EXPECT_EQ(grid().no[19], "");
    // The category stays in the entry row, so the next item of the same category can be entered
    // without typing it again.
    EXPECT_EQ(grid().fa[19], "4");
    EXPECT_EQ(grid().fa1[19], "فئة 4");
    EXPECT_FALSE(grid().km19Enabled);
    EXPECT_EQ(host.focus(), "no(19)");
    EXPECT_TRUE(host.messages.empty());
    // The draft holds the line fields only.
    const InvoiceRecord& draft = grid().draftInvoice;
    EXPECT_EQ(draft.lineItemCode[1], 102);
    EXPECT_EQ(draft.lineCategoryCode[1], 4);
    EXPECT_EQ(draft.lineItemName[1].shown(), "صنف 2");
    EXPECT_DOUBLE_EQ(draft.lineFigures[0][kLineTotal], 37.5);
    EXPECT_DOUBLE_EQ(draft.lineFigures[0][kLineQuantity], 3);
    EXPECT_DOUBLE_EQ(draft.lineFigures[0][kLinePrice], 12.5);
    EXPECT_DOUBLE_EQ(draft.lineFigures[0][kLineLastPrice], 1234.5);
    EXPECT_EQ(draft.lineItemCode[3], 0);
    // This array holds the item's record number, not its code: item 103 is record 3.
    EXPECT_EQ(grid().lineItemRecord[2], 3);
    EXPECT_EQ(draft.recordNumber, 0);
    EXPECT_EQ(draft.partyNumber, 0);
}

TEST_F(GridTest, LookUpFillsTheEntryRowInMoneyForm) {
    // The typed category matches the item's own, so the look-up has no reason to give the message
    // about another category.
    grid().fa[19] = "4";
    lookUp("101");
    EXPECT_EQ(grid().nx[19], "صنف 1");
    EXPECT_EQ(grid().nx1[19], "10");
    // Prices in the entry row get a thousands separator and two decimals, while the stock stays
    // plain. Once a line is stored, its row shows the plain form instead.
    EXPECT_EQ(grid().nx2[19], "1,234.50");
    EXPECT_EQ(grid().nx3[19], "3.00");
    EXPECT_TRUE(grid().km19Enabled);
    // The price box stays closed until a quantity has been accepted, so a price cannot be entered
    // for an unchecked quantity.
    EXPECT_FALSE(grid().sr19Enabled);
    EXPECT_EQ(host.focus(), "km(19)");
    EXPECT_TRUE(host.messages.empty());
    // The draft keeps the figures, not their texts.
    EXPECT_DOUBLE_EQ(grid().draftInvoice.lineFigures[0][kLineLastPrice], 1234.5);
}

TEST_F(GridTest, SalesScreenShowsTheSalePrices) {
    open(InvoiceKind::Sales);
    lookUp("102");
    EXPECT_EQ(grid().nx2[19], "8.00");
    EXPECT_EQ(grid().nx3[19], "7.50");
    // The same draft field holds a different figure for each kind: the average cost of 3 on a
    // purchase, the average sale price of 7.5 on a sale.
    EXPECT_DOUBLE_EQ(grid().draftInvoice.lineFigures[0][kLineAveragePrice], 7.5);
}

// The duplicate check compares the code with all stored lines, including the line being edited. To
// change a loaded line's quantity or price, leave its code alone and go straight to the quantity
// step.
TEST_F(GridTest, CodeAlreadyOnTheInvoiceIsRefusedAlsoOnItsOwnLoadedLine) {
    line("101", "1", "1");
    line("102", "1", "1");
    host.forget();
    lookUp("101");
    EXPECT_EQ(host.messages, std::vector<std::string>{"رقم الصنف مدخل"});
    EXPECT_FALSE(grid().km19Enabled);
    host.forget();
    grid().loadLine(1);
    lookUp("102");
    EXPECT_EQ(host.messages, std::vector<std::string>{"رقم الصنف مدخل"});
    // A code that rounds to a code on the invoice is that code.
    host.forget();
    // 101.4 is rounded to 101 before the check, so a fraction cannot bring the same item in twice.
    lookUp("101.4");
    EXPECT_EQ(host.messages, std::vector<std::string>{"رقم الصنف مدخل"});
}

TEST_F(GridTest, LookUpMessages) {
    files.addItem(200, "بعيد", 9, 0);
    // Index entry 300 names item record 1, whose code is 101.
    ASSERT_TRUE(files.store->writeIndexEntry(300, 1).isOk());

    grid().fa[19] = "4";
    // An item of another category is accepted with a notice: the message appears, yet the quantity
    // box opens.
    lookUp("200");
    EXPECT_EQ(host.messages, std::vector<std::string>{"الصنف موجود بفئه اخرى"});
    EXPECT_EQ(grid().fa[19], "9");  // the item's own category replaces the typed one
    EXPECT_TRUE(grid().km19Enabled);

    host.forget();
    // No line is stored, so this only empties the entry row. The category 9 left by item 200 is
    // cleared next, because it would otherwise differ from category 4 of the item that follows.
    grid().deleteLine();
    grid().fa[19].clear();
    host.forget();
    // The index leads to a record with a different code, 101. The look-up reports the mismatch
    // with that item's name and still fills the row from the record.
    lookUp("300");
    EXPECT_EQ(host.messages, std::vector<std::string>{" رقم الصنف موجوديوجد خطاء صنف 1"});
    EXPECT_EQ(grid().nx[19], "صنف 1");

    host.forget();
    grid().deleteLine();
    host.forget();
    lookUp("999");
    EXPECT_EQ(host.messages, std::vector<std::string>{" رقم الصنف  غير موجود"});
    // The rejected code stays in the box to be corrected, while the name, the stock and both
    // enabled flags are cleared.
    EXPECT_EQ(grid().no[19], "999");
    EXPECT_EQ(grid().nx[19], "");
    EXPECT_EQ(grid().nx1[19], "");
    EXPECT_FALSE(grid().km19Enabled);
    EXPECT_FALSE(grid().sr19Enabled);
}

TEST_F(GridTest, CategoryLookUp) {
    files.addCategory(7, "منظفات");
    grid().fa[19] = "7";
    grid().lookUpCategory();
    EXPECT_EQ(grid().fa1[19], "منظفات");
    EXPECT_EQ(host.focus(), "no(19)");
    EXPECT_TRUE(host.messages.empty());
    // 8 is a category that does not exist, 1e999 and -1e999 are beyond the range of a double, and
    // 2147483648 is one more than the largest signed 32-bit integer. All four must end in the same
    // message.
    for (const char* typed : {"8", "1e999", "-1e999", "2147483648"}) {
        SCOPED_TRACE(typed);
        host.forget();
        grid().fa[19] = typed;
        const auto before = files.allFiles();
        grid().lookUpCategory();
        EXPECT_EQ(host.messages, std::vector<std::string>{"ادخل الفئه"});
        // A failed category look-up leaves the focus where it is, while a successful one moves it
        // to the item code.
        EXPECT_TRUE(host.focusMoves.empty());
        EXPECT_EQ(files.allFiles(), before);
    }
}

TEST_F(GridTest, EmptyOrZeroCodeOpensThePickerWithTheCategoryAndTheCallerFlag) {
    struct Case {
        InvoiceKind kind;
        std::string code;
        std::int32_t flag;
    };
    // The flag tells the picker which screen called it: 2 for purchase, 1 for sales. The code 0.4
    // rounds to 0 and so counts as no code.
    for (const Case& c : {Case{InvoiceKind::Purchase, "", 2}, Case{InvoiceKind::Purchase, "0", 2},
                          Case{InvoiceKind::Sales, "0.4", 1}}) {
        open(c.kind);
        host.screenAnswer = [](const ScreenRequest&) { return std::string("102"); };
        grid().fa[19] = "4";
        lookUp(c.code);
        ASSERT_EQ(host.openedScreens.size(), 1u) << c.code;
        EXPECT_EQ(host.openedScreens[0].screen, ScreenId::ItemPicker);
        EXPECT_EQ(host.openedScreens[0].text, "4");
        EXPECT_EQ(host.openedScreens[0].number, c.flag);
        EXPECT_EQ(grid().no[19], "102");
        // The picker's choice is only put in the box. The draft stays empty and the quantity box
        // closed until the look-up runs again with the chosen code.
        EXPECT_EQ(grid().draftInvoice.lineItemCode[0], 0);
        EXPECT_FALSE(grid().km19Enabled);
    }
    // A picker closed without a choice leaves the box as it was.
    host.screenAnswer = nullptr;
    lookUp("0");
    EXPECT_EQ(grid().no[19], "0");
}

TEST_F(GridTest, LoadAndChangeTheSecondOfThree) {
    line("101", "1", "1");
    line("102", "2", "5");
    line("103", "3", "1");
    // loadLine takes a slot counted from 0, so 1 loads the second line, and the entry row takes
    // over its number 2.
    grid().loadLine(1);
    EXPECT_EQ(grid().nl[19], "2");
    EXPECT_EQ(grid().no[19], "102");
    EXPECT_EQ(grid().km[19], "2");
    EXPECT_EQ(grid().sr[19], "5");
    EXPECT_EQ(grid().nx2[19], "1234.5");  // plain form once stored
    EXPECT_TRUE(grid().km19Enabled);
    EXPECT_TRUE(grid().sr19Enabled);
    // A loaded line goes through the same quantity step and commit as a new one, but the commit
    // overwrites its slot. The count therefore stays 3 and the entry row returns to number 4.
    grid().km[19] = "4";
    grid().quantityStep(19);
    grid().sr[19] = "6";
    grid().commitLine();
    EXPECT_EQ(grid().asn, "3");
    EXPECT_EQ(grid().nl[19], "4");
    EXPECT_EQ(grid().km[1], "4");
    EXPECT_EQ(grid().nx4[1], "24");
    EXPECT_EQ(grid().gm, "28");
    EXPECT_EQ(grid().nx4[0], "1");
    EXPECT_EQ(grid().nx4[2], "3");
    EXPECT_DOUBLE_EQ(grid().draftInvoice.lineFigures[1][kLineQuantity], 4);
    EXPECT_DOUBLE_EQ(grid().draftInvoice.lineFigures[1][kLinePrice], 6);
}

TEST_F(GridTest, CommittedTotalUsesTheQuantityTheStepAccepted) {
    lookUp("101");
    grid().km[19] = "2";
    grid().quantityStep(19);
    // The commit uses the quantity kept in the draft by the step, not the text in the box: 2 × 3 =
    // 6. Otherwise 50 would get onto the invoice without passing the quantity check.
    grid().km[19] = "50";  // typed afterwards without Enter
    grid().sr[19] = "3";
    grid().commitLine();
    EXPECT_EQ(grid().nx4[0], "6");
    EXPECT_EQ(grid().km[0], "2");
}

TEST_F(GridTest, FailedLookUpOnALoadedLineKeepsItsItem) {
    line("101", "1", "1");
    line("102", "1", "1");
    grid().loadLine(1);
    lookUp("999");
    // The failed look-up must not touch the stored line: slot 1 still holds item record 2 and code
    // 102.
    EXPECT_EQ(grid().lineItemRecord[1], 2);
    EXPECT_EQ(grid().draftInvoice.lineItemCode[1], 102);
}

TEST_F(GridTest, LookUpOnALoadedLineReplacesItsItem) {
    line("101", "1", "1");
    line("102", "1", "1");
    grid().loadLine(0);
    lookUp("103");
    grid().km[19] = "1";
    grid().quantityStep(19);
    grid().sr[19] = "1";
    grid().commitLine();
    EXPECT_EQ(grid().draftInvoice.lineItemCode[0], 103);
    EXPECT_EQ(grid().lineItemRecord[0], 3);
    // Item 103 took the place of 101 in its slot, so there are still two lines.
    EXPECT_EQ(grid().asn, "2");
}

TEST_F(GridTest, DeleteTheSecondOfThree) {
    line("101", "1", "1");
    line("102", "2", "1");
    line("103", "3", "1");
    grid().loadLine(1);
    host.forget();
    // No keeps the line; Yes deletes it.
    grid().deleteLine();
    // With no answer scripted the host says No, so the question is asked and the line, the count
    // and the entry row all stay as they were.
    EXPECT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0].text, "حذف البند رقم 2؟");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(grid().asn, "3");
    EXPECT_EQ(grid().draftInvoice.lineItemCode[1], 102);
    EXPECT_EQ(grid().no[19], "102");
    host.forget();
    // One scripted Yes answers the one question this deletion asks.
    host.yesNoScript = {true};
    grid().deleteLine();
    EXPECT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.messages, std::vector<std::string>{"تم الحذف "});
    EXPECT_EQ(grid().asn, "2");
    EXPECT_EQ(grid().nl[19], "3");
    EXPECT_EQ(grid().gm, "4");
    const InvoiceRecord& draft = grid().draftInvoice;
    // The lines after the deleted one move up a slot. Code, names, item record and display row
    // must move together, or a line would point at another item's record.
    EXPECT_EQ(draft.lineItemCode[1], 103);
    EXPECT_EQ(draft.lineItemName[1].shown(), "صنف 3");
    EXPECT_EQ(draft.lineCategoryName[1].shown(), "فئة 4");
    EXPECT_EQ(grid().lineItemRecord[1], 3);
    EXPECT_EQ(grid().no[1], "103");
    EXPECT_EQ(grid().no[2], "");
    EXPECT_EQ(draft.lineItemCode[2], 0);
    EXPECT_TRUE(draft.lineItemName[2].neverSet());
    EXPECT_EQ(draft.lineFigures[2][kLineTotal], 0);
    EXPECT_EQ(grid().lineItemRecord[2], 0);
    EXPECT_EQ(grid().no[19], "");
    EXPECT_FALSE(grid().km19Enabled);
}

TEST_F(GridTest, DeletingAnAbandonedNewLineRemovesNoStoredLine) {
    line("101", "1", "1");
    line("102", "1", "1");
    // The look-up already writes the item into draft slot 2, before any commit. Giving the line up
    // must therefore clear that slot without touching the two stored lines.
    lookUp("103");
    grid().km[19] = "2";
    grid().quantityStep(19);
    grid().deleteLine();
    EXPECT_TRUE(host.questions.empty()) << "nothing stored is deleted: no question";
    EXPECT_EQ(grid().asn, "2");
    EXPECT_EQ(grid().linesEntered, 2);
    EXPECT_EQ(grid().gm, "2");
    EXPECT_EQ(grid().draftInvoice.lineItemCode[2], 0);
    EXPECT_EQ(grid().lineItemRecord[2], 0);
    host.forget();
    // Entering 103 again without a message shows that the abandoned code no longer counts as being
    // on the invoice.
    line("103", "1", "1");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(grid().asn, "3");
}

TEST_F(GridTest, ClickOnAnEmptyDisplayRowDoesNothing) {
    line("101", "1", "1");
    // Slot 5 lies past the single stored line, so the entry row keeps its number 2 and stays
    // empty.
    grid().loadLine(5);
    EXPECT_EQ(grid().nl[19], "2");
    EXPECT_EQ(grid().no[19], "");
}

TEST_F(GridTest, ScrollPositionsAndFocusAtTheEndOfTheGrid) {
    // Nineteen lines exactly fill display rows 0 to 18, so no scrolling is needed yet.
    addItemsAndType(19);
    EXPECT_EQ(grid().scrollPosition, 0);
    line("101", "1", "2");  // slot 19
    EXPECT_EQ(grid().scrollPosition, 2);
    EXPECT_EQ(grid().nl[0], "3");
    EXPECT_EQ(grid().no[17], "101");
    EXPECT_EQ(grid().no[18], "");
    // The first 19 lines used codes 1000 to 1018, so the next free code is 1019. The loop stops at
    // 49 lines.
    for (int code = 1019; grid().linesEntered < 49; ++code) {
        files.addItem(code, "سطر", 4, static_cast<std::int16_t>(category));
        line(std::to_string(code), "1", "2");
        if (grid().linesEntered == 49) {  // slot 48 was committed
            // At position 30 the last display row, 18, shows slot 30 + 18 = 48, the line just
            // stored.
            EXPECT_EQ(grid().scrollPosition, 30);
            EXPECT_EQ(host.focus(), "no(19)");
        }
    }
    files.addItem(5000, "سطر", 4, static_cast<std::int16_t>(category));
    line("5000", "1", "2");  // slot 49
    EXPECT_EQ(grid().scrollPosition, 30);
    // After the fiftieth line the focus leaves the entry row and goes to the button, while the
    // scroll position stays at 30.
    EXPECT_EQ(host.focus(), "Command1");
    grid().scrollTo(0);
    EXPECT_EQ(grid().nl[0], "1");
    EXPECT_EQ(grid().no[0], "1000");
}

TEST_F(GridTest, FullInvoiceStoresNothingMore) {
    // Fifty-one lines fill the invoice. The entry row still shows the next number, 52, but no line
    // can be stored there.
    addItemsAndType(51);
    EXPECT_EQ(grid().asn, "51");
    EXPECT_EQ(grid().nl[19], "52");
    // A copy, not a reference, so that the comparison after the refused look-up can reveal a
    // changed draft.
    const InvoiceRecord before = grid().draftInvoice;
    host.forget();
    lookUp("101");
    EXPECT_EQ(host.messages, std::vector<std::string>{kInvoiceFullMessage});
    EXPECT_EQ(grid().draftInvoice, before);
    EXPECT_TRUE(host.openedScreens.empty());
    // An empty code would normally open the item picker. The check for a full invoice comes first,
    // so no picker opens for an item that could not be stored.
    lookUp("");
    EXPECT_TRUE(host.openedScreens.empty());
}

// The fiftieth line ends entry on both screens, but the focus goes to the net value on sales and
// to Command1 on purchase.
TEST_F(GridTest, SalesFocusAfterSlot49IsTheNetValue) {
    open(InvoiceKind::Sales);
    addItemsAndType(50);
    EXPECT_EQ(host.focus(), "gf");
}

TEST_F(GridTest, QuantityChecks) {
    struct Case {
        InvoiceKind kind;
        std::string quantity;
        std::string message;  // empty: accepted
    };
    // Sales accepts a quantity above 0 and up to the stock of 5, so 5 passes and 6 fails. Purchase
    // has no upper limit here and accepts 600, but it refuses 0 or less and shows the quantity
    // itself as the message. An empty box counts as 0.
    const Case cases[] = {
        {InvoiceKind::Sales, "5", ""},
        {InvoiceKind::Sales, "6", "الكميه لاتكفي"},
        {InvoiceKind::Sales, "0", "الكميه لاتكفي"},
        {InvoiceKind::Purchase, "0", "0"},
        {InvoiceKind::Purchase, "", "0"},
        {InvoiceKind::Purchase, "-2", "-2"},
        {InvoiceKind::Purchase, "600", ""},
    };
    files.addItem(400, "خمسه", 4, static_cast<std::int16_t>(category), {{kStock, 5}});
    for (const Case& c : cases) {
        open(c.kind);
        lookUp("400");
        // The look-up has moved the focus to the quantity box. Forgetting that lets the refused
        // cases check that the quantity step itself moves nothing.
        host.forget();
        grid().km[19] = c.quantity;
        grid().quantityStep(19);
        if (c.message.empty()) {
            EXPECT_TRUE(host.messages.empty()) << c.quantity;
            EXPECT_TRUE(grid().sr19Enabled);
            EXPECT_EQ(host.focus(), "sr(19)");
        } else {
            EXPECT_EQ(host.messages, std::vector<std::string>{c.message}) << c.quantity;
            EXPECT_FALSE(grid().sr19Enabled);
            EXPECT_TRUE(host.focusMoves.empty());
        }
    }
}

// After the quantity step an empty price box proposes the item's last cost
// (purchase) or last sale price (sales); Enter accepts the proposal, a typed
// price replaces it, and a price already in the box stays.
TEST_F(GridTest, TheQuantityStepProposesTheLastPriceOfTheInvoiceKind) {
    // Item 410 has no last price and item 411 a negative one. Neither is above zero, so the price
    // box must stay empty instead of proposing it.
    files.addItem(410, "بلا سعر", 4, static_cast<std::int16_t>(category), {{kStock, 10}});
    files.addItem(411, "سالب", 4, static_cast<std::int16_t>(category),
                  {{kStock, 10}, {kLastCost, -2}, {kLastSalePrice, -2}});
    struct Case {
        InvoiceKind kind;
        const char* code;
        const char* inBox;     // the price box before the quantity step
        const char* proposed;  // the price box after it
        const char* typed;     // typed before Enter; null: Enter at once
        double committed;      // the line's price, 0: refused
    };
    const Case cases[] = {
        {InvoiceKind::Purchase, "101", "", "1234.5", nullptr, 1234.5},
        {InvoiceKind::Purchase, "101", "", "1234.5", "9.5", 9.5},
        {InvoiceKind::Sales, "101", "", "8", nullptr, 8},
        {InvoiceKind::Sales, "101", "  ", "8", "7.25", 7.25},
        {InvoiceKind::Purchase, "101", "3", "3", nullptr, 3},
        {InvoiceKind::Purchase, "410", "", "", nullptr, 0},
        {InvoiceKind::Sales, "410", "", "", "4", 4},
        {InvoiceKind::Sales, "411", "", "", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.kind == InvoiceKind::Sales ? "sales " : "purchase ") << c.code
                                          << " typed " << (c.typed ? c.typed : "nothing"));
        open(c.kind);
        lookUp(c.code);
        // The box is filled after the look-up and before the quantity step, which makes a proposal
        // only if it finds the box empty or blank. Two spaces count as blank, while a 3 is kept.
        grid().sr[19] = c.inBox;
        quantity("2");
        EXPECT_EQ(grid().sr[19], c.proposed);
        // The row's total is worked out as soon as a price is proposed: 2 × 1234.5 gives 2469.
        // Without a price it shows "0".
        EXPECT_EQ(grid().nx4[19], c.proposed[0] ? plainForm(2 * boxValue(c.proposed)) : "0");
        host.forget();
        if (c.typed) grid().sr[19] = c.typed;
        grid().commitLine();
        // A price of 0 in the table means the commit is refused: no line is counted and the
        // draft's price stays 0.
        EXPECT_EQ(grid().linesEntered, c.committed > 0 ? 1 : 0);
        EXPECT_DOUBLE_EQ(grid().draftInvoice.lineFigures[0][kLinePrice], c.committed);
        if (c.committed > 0) {
            EXPECT_TRUE(host.messages.empty());
        }
    }
}

// The stock check also guards a quantity typed in a display row. With a stock of 10, 11 is refused
// and 10 passes without a message.
TEST_F(GridTest, SalesQuantityCheckRunsInDisplayRowsToo) {
    open(InvoiceKind::Sales);
    line("101", "2", "1");
    host.forget();
    grid().km[0] = "11";
    grid().quantityStep(0);
    EXPECT_EQ(host.messages, std::vector<std::string>{"الكميه لاتكفي"});
    host.forget();
    grid().km[0] = "10";
    grid().quantityStep(0);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.focusMoves.empty());
    // Passing the check in a display row does not store the quantity: the draft keeps 2. A stored
    // line is changed by loading it into the entry row.
    EXPECT_DOUBLE_EQ(grid().draftInvoice.lineFigures[0][kLineQuantity], 2);
}

TEST_F(GridTest, PriceNotAboveZeroIsRefused) {
    lookUp("101");
    grid().km[19] = "3";
    grid().quantityStep(19);
    host.forget();
    grid().sr[19] = "-1.5";
    grid().commitLine();
    // The refused price itself is the message text, as with a refused purchase quantity.
    EXPECT_EQ(host.messages, std::vector<std::string>{"-1.5"});
    EXPECT_EQ(grid().linesEntered, 0);
    EXPECT_EQ(grid().asn, "0");
    // The refusal keeps the entry row and the accepted quantity, so correcting the price alone is
    // enough: 3 × 12.5 = 37.5.
    grid().sr[19] = "12.5";
    grid().commitLine();
    EXPECT_EQ(grid().nx4[0], "37.5");
}

TEST_F(GridTest, CategoryCodeBeyondSixteenBitsIsRefused) {
    // 40000 fits the item's 32-bit category code but is above 32767, the largest signed 16-bit
    // value, so the look-up refuses the item instead of storing a wrapped number.
    files.addItem(500, "كبير", 40000, 0);
    lookUp("500");
    EXPECT_EQ(host.messages, std::vector<std::string>{kCategoryCodeTooLargeMessage});
    // The refusal comes before the draft is written, so neither the code nor the item record is
    // left in the slot.
    EXPECT_EQ(grid().draftInvoice.lineItemCode[0], 0);
    EXPECT_EQ(grid().lineItemRecord[0], 0);
    EXPECT_FALSE(grid().km19Enabled);
    // Refused after another item was looked up on the line: the row no longer
    // offers that item's quantity and price.
    lookUp("101");
    ASSERT_TRUE(grid().km19Enabled);
    // Clearing the category left by item 101 leaves nothing to compare with 40000, so the size
    // message is the only one expected.
    grid().fa[19].clear();
    host.forget();
    lookUp("500");
    EXPECT_EQ(host.messages, std::vector<std::string>{kCategoryCodeTooLargeMessage});
    EXPECT_EQ(grid().nx[19], "");
    EXPECT_EQ(grid().nx1[19], "");
    EXPECT_FALSE(grid().km19Enabled);
    EXPECT_FALSE(grid().sr19Enabled);
    // A refused look-up leaves the focus where it was, since the quantity box it would move to is
    // closed.
    EXPECT_TRUE(host.focusMoves.empty());
}

}  // namespace
}  // namespace zandrel
