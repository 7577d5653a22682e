// The header of both invoice screens: opening, the party lookup, the Enter
// paths, the discount and the net value, and the party screen buttons.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/messages.h"
#include "common/screenid.h"
#include "invoicefixture_support.h"
#include "invoices/purchaseinvoice.h"
#include "invoices/salesinvoice.h"
#include "support/recordinghost.h"

namespace zandrel {
namespace {

using testing::InvoiceFiles;
using testing::RecordingHost;

// Exercises the invoice header's logic without widgets, for both kinds of invoice. A test prepares
// the record files, builds and opens a screen over them, types by assigning to the header's text
// members, then calls the handler that the user's action would run. The result is read back from
// the header's members and from the recording host, which collects messages, focus moves, opened
// screens and close requests. Files must be written before the screen opens, since opening works
// out the proposed number and the balances from them. Many tests make the host forget first,
// because opening itself moves the focus.
class HeaderTest : public ::testing::Test {
protected:
    // The screen is handed back unopened, so a test can still change the files or expect open() to
    // refuse.
    std::unique_ptr<InvoiceScreen> make(InvoiceKind kind) {
        if (kind == InvoiceKind::Purchase)
            return std::make_unique<PurchaseInvoiceScreen>(*files.store, files.context, host);
        return std::make_unique<SalesInvoiceScreen>(*files.store, files.context, host);
    }
    // Replaces the whole branch record with a default one that carries this number; whatever else
    // the branch held is lost.
    void setLastPurchaseNumber(std::int32_t number) {
        BranchRecord branch;
        branch.lastPurchaseInvoiceNumber = number;
        files.write(DataFile::Branches, InvoiceFiles::kBranch, branch);
    }

    // The screens are locals of the tests, so they are destroyed before the files and the host
    // they were built over.
    InvoiceFiles files;
    RecordingHost host;
};

TEST_F(HeaderTest, PurchaseOpensWithTheNextNumberOfTheBranchAndTheWorkingDate) {
    // Read, changed and written back, so the accountant's other fields keep their values.
    AccountantRecord accountant = files.read<AccountantRecord>(DataFile::Accountants, 1);
    accountant.balances = {1500, -20.5, 7, 99};
    files.write(DataFile::Accountants, 1, accountant);
    struct Case {
        bool writeBranch;
        std::int32_t last;
        std::string proposed;
    };
    // The case that writes no branch must come first, because the files live through the whole
    // loop. A last number of 0 proposes 1, and 57 proposes 58.
    for (const Case& c : {Case{false, 0, "1"}, Case{true, 0, "1"}, Case{true, 57, "58"}}) {
        if (c.writeBranch) setLastPurchaseNumber(c.last);
        auto screen = make(InvoiceKind::Purchase);
        host.forget();
        ASSERT_TRUE(screen->open());
        EXPECT_EQ(screen->header.rf, c.proposed);
        EXPECT_EQ(screen->header.td[0], "7");
        EXPECT_EQ(screen->header.tm[0], "3");
        EXPECT_EQ(screen->header.ty[0], "1445");
        EXPECT_EQ(screen->header.o2[0], "1500");
        EXPECT_EQ(screen->header.o2[1], "-20.5");
        EXPECT_EQ(screen->header.o2[2], "7");
        EXPECT_EQ(screen->header.o1, 0);
        // Row 19 is the row typed into and carries the number of the next line, 1 on an empty
        // invoice. Display row 18 shows its own position, 19.
        EXPECT_EQ(screen->grid.nl[19], "1");
        EXPECT_EQ(screen->grid.nl[18], "19");
        EXPECT_EQ(screen->grid.asn, "0");
        EXPECT_EQ(host.focus(), "mr");
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST_F(HeaderTest, TheInvoiceDateShowsItsGregorianDateBeside) {
    for (InvoiceKind kind : {InvoiceKind::Purchase, InvoiceKind::Sales}) {
        auto screen = make(kind);
        ASSERT_TRUE(screen->open());
        // The working date 1445/03/07 is 21 September 2023.
        EXPECT_EQ(screen->header.invoiceDateGregorian(), "2023-09-21");
        // A Hijri month has at most 30 days, so day 31 gives an empty text rather than a date
        // rolled into the next month.
        screen->header.td[0] = "31";
        EXPECT_EQ(screen->header.invoiceDateGregorian(), "");
        screen->header.td[0] = "15";
        // The leading zero is accepted: "07" counts as month 7.
        screen->header.tm[0] = "07";
        screen->header.ty[0] = "1448";
        EXPECT_EQ(screen->header.invoiceDateGregorian(), "2026-12-24");
        // The party's last invoice date has no Gregorian beside it.
        screen->header.ty[1] = "1";
        EXPECT_EQ(screen->header.invoiceDateGregorian(), "2026-12-24");
    }
}

TEST_F(HeaderTest, SalesProposesTheCountOfSalesInvoicesPlusOne) {
    // A decoy: if sales took their number from the branch, the proposal would be 58. The 12 stored
    // sales give 13.
    setLastPurchaseNumber(57);
    files.addInvoices(DataFile::SalesInvoices, 12);
    auto screen = make(InvoiceKind::Sales);
    ASSERT_TRUE(screen->open());
    EXPECT_EQ(screen->header.rf, "13");
    EXPECT_EQ(screen->header.mkm, "0");
}

TEST_F(HeaderTest, NoScreenOpensBeforeALogin) {
    // Neither number is enough alone: an accountant without a branch is refused just like a branch
    // without an accountant.
    for (auto [accountant, branch] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 2}}) {
        files.context.accountantNumber = accountant;
        files.context.branchNumber = branch;
        for (InvoiceKind kind : {InvoiceKind::Purchase, InvoiceKind::Sales}) {
            host.forget();
            auto screen = make(kind);
            EXPECT_FALSE(screen->open());
            EXPECT_EQ(host.messages, std::vector<std::string>{kLoginFirstMessage});
            // A refused opening also asks the host to close the screen, once; forget() has reset
            // the count for each round.
            EXPECT_EQ(host.closeCount, 1);
        }
    }
}

TEST_F(HeaderTest, PartyLookUp) {
    files.addParty(DataFile::Suppliers, "مورد 1", {1, 2, 3});
    // Stored with blanks around the name, to show that the lookup trims it for display.
    files.addParty(DataFile::Suppliers, "  مورد 2 ", {100, 12.5, 0});
    files.addParty(DataFile::Suppliers, "مورد 3", {0, 0, 0});
    files.addParty(DataFile::Customers, "عميل 1", {5, 6, 7});
    auto screen = make(InvoiceKind::Purchase);
    ASSERT_TRUE(screen->open());
    InvoiceHeader& header = screen->header;
    // Three suppliers exist, so 4 is past the end. 3.2 is refused although its whole part exists,
    // so the limit is checked before the fraction is dropped. 1e999 overflows a double, and
    // 2147483648 is one more than a 32-bit signed number holds.
    for (const std::string typed : {"0", "", "4", "3.2", "0.4", "-1", "abc", "1e999", "-1e999", "2147483648"}) {
        host.forget();
        header.mr = typed;
        // A refused number must leave every file byte for byte as it was.
        const auto before = files.allFiles();
        header.lookUpParty();
        EXPECT_EQ(host.messages, std::vector<std::string>{"ادخل رقم مورد صحيح"}) << typed;
        EXPECT_EQ(header.mr1, "") << typed;
        EXPECT_TRUE(host.focusMoves.empty());
        EXPECT_EQ(files.allFiles(), before) << typed;
    }
    host.forget();
    // A fraction within the range is dropped: 2.4 finds supplier 2, and shownParty holds 2 while
    // the box was given 2.4.
    header.mr = "2.4";
    header.lookUpParty();
    EXPECT_TRUE(host.messages.empty()) << host.lastMessage();
    EXPECT_EQ(header.mr1, "مورد 2");
    EXPECT_EQ(header.rm[0], "100");
    EXPECT_EQ(header.rm[1], "12.5");
    EXPECT_EQ(header.rm[2], "0");
    EXPECT_EQ(header.td[1], "9");
    EXPECT_EQ(header.tm[1], "2");
    EXPECT_EQ(header.ty[1], "1445");
    EXPECT_EQ(header.shownParty, 2);
    EXPECT_EQ(host.focus(), "rf");

    auto sales = make(InvoiceKind::Sales);
    ASSERT_TRUE(sales->open());
    host.forget();
    sales->header.mr = "1";
    sales->header.lookUpParty();
    EXPECT_EQ(sales->header.mr1, "عميل 1");
    // A sale skips the invoice number, which is not typed there, and goes straight to the date.
    EXPECT_EQ(host.focus(), "td(0)");
    host.forget();
    // One customer exists, so 2 is refused. The name and number of the last party found stay in
    // place.
    sales->header.mr = "2";
    sales->header.lookUpParty();
    EXPECT_EQ(host.messages, std::vector<std::string>{"ادخل رقم مورد صحيح"});
    EXPECT_EQ(sales->header.mr1, "عميل 1");
    EXPECT_EQ(sales->header.shownParty, 1);
}

TEST_F(HeaderTest, PartyThatNeverHadAnInvoiceShowsZeroDates) {
    // Calls the base fixture's addParty by name, because the one in InvoiceFiles gives the party a
    // last invoice date.
    files.StoreFixture::addParty(DataFile::Suppliers, "جديد", {0, 0, 0});
    auto screen = make(InvoiceKind::Purchase);
    ASSERT_TRUE(screen->open());
    screen->header.mr = "1";
    screen->header.lookUpParty();
    EXPECT_EQ(screen->header.td[1], "0");
    EXPECT_EQ(screen->header.tm[1], "0");
    EXPECT_EQ(screen->header.ty[1], "0");
}

TEST_F(HeaderTest, EnterPaths) {
    struct Case {
        InvoiceKind kind;
        std::string from;
        std::string to;  // empty: Enter does nothing
    };
    const Case cases[] = {
        {InvoiceKind::Purchase, "rf", "td(0)"},     {InvoiceKind::Sales, "rf", "gf"},
        {InvoiceKind::Purchase, "td(0)", "tm(0)"},  {InvoiceKind::Sales, "td(0)", "tm(0)"},
        {InvoiceKind::Purchase, "tm(0)", "ty(0)"},  {InvoiceKind::Sales, "tm(0)", "ty(0)"},
        {InvoiceKind::Purchase, "ty(0)", "fa(19)"}, {InvoiceKind::Sales, "ty(0)", "fa(19)"},
        {InvoiceKind::Purchase, "gf", "td(0)"},     {InvoiceKind::Sales, "gf", "td(0)"},
        {InvoiceKind::Purchase, "td(1)", ""},       {InvoiceKind::Sales, "ty(1)", ""},
        {InvoiceKind::Purchase, "ksm", ""},
    };
    for (const Case& c : cases) {
        auto screen = make(c.kind);
        ASSERT_TRUE(screen->open());
        // Opening puts the focus in mr; once that is forgotten, an empty focus means that Enter
        // moved nothing.
        host.forget();
        screen->header.enterIn(c.from);
        EXPECT_EQ(host.focus(), c.to) << c.from;
    }
}

TEST_F(HeaderTest, NetFromDiscountAndDiscountFromNet) {
    auto purchase = make(InvoiceKind::Purchase);
    ASSERT_TRUE(purchase->open());
    // No line is typed here, so the gross is set by hand and its change announced as the grid
    // would.
    purchase->grid.gm = "100";
    purchase->header.grossChanged();
    EXPECT_EQ(purchase->header.gf, "100");
    purchase->header.ksm = "15";
    purchase->header.discountChanged();
    EXPECT_EQ(purchase->header.gf, "85");
    // An empty discount counts as 0, so the net returns to the gross of 100.
    purchase->header.ksm = "";
    purchase->header.discountChanged();
    EXPECT_EQ(purchase->header.gf, "100");

    auto sales = make(InvoiceKind::Sales);
    ASSERT_TRUE(sales->open());
    sales->grid.gm = "100";
    sales->header.grossChanged();
    // With no net typed yet, the whole gross of 100 stands as discount; typing 90 brings it down
    // to 10.
    EXPECT_EQ(sales->header.mkm, "100");
    sales->header.gf = "90";
    host.forget();
    sales->header.netChanged();
    EXPECT_EQ(sales->header.mkm, "10");
    EXPECT_TRUE(host.focusMoves.empty());
    // A net above the gross is not cut off: 100 - 120 gives a discount of -20.
    sales->header.gf = "120";
    sales->header.netChanged();
    EXPECT_EQ(sales->header.mkm, "-20");
}

TEST_F(HeaderTest, PartyScreenButtonsOpenThePartyListsWithTheLabels) {
    for (auto [kind, id] :
         {std::pair{InvoiceKind::Purchase, ScreenId::Suppliers}, std::pair{InvoiceKind::Sales, ScreenId::Customers}}) {
        auto screen = make(kind);
        ASSERT_TRUE(screen->open());
        screen->header.fra = " الفرع الثاني ";
        screen->header.mh = "سالم  ";
        host.forget();
        screen->header.openPartyScreen();
        // Stops the test here if nothing was opened, since the next lines read element 0.
        ASSERT_EQ(host.openedScreens.size(), 1u);
        EXPECT_EQ(host.openedScreens[0].screen, id);
        EXPECT_EQ(host.openedScreens[0].fra, "الفرع الثاني");
        EXPECT_EQ(host.openedScreens[0].mh, "سالم");
    }
}

// A purchase takes its invoice number from the user and computes its net
// value; a sale is the other way round. The party's last invoice date and the
// display rows of the grid are never typed in.
TEST_F(HeaderTest, TheTypedBoxesFollowTheInvoiceKind) {
    // Neither screen is opened: which boxes are typed depends on the kind alone.
    const auto purchase = make(InvoiceKind::Purchase);
    const auto sale = make(InvoiceKind::Sales);
    EXPECT_TRUE(purchase->header.isTypedRf());
    EXPECT_FALSE(purchase->header.isTypedGf());
    EXPECT_FALSE(sale->header.isTypedRf());
    EXPECT_TRUE(sale->header.isTypedGf());
    EXPECT_FALSE(InvoiceHeader::kTypedLastInvoiceDate);
    for (int r = 0; r < kGridRows; ++r) EXPECT_EQ(InvoiceGrid::isTypedRow(r), r == kEntryRow) << r;
}

}  // namespace
}  // namespace zandrel
