/*
 * Checks a settlement screen by its effects: balances in the party and accountant records, the
 * voucher bytes appended, and the messages, focus and text boxes left after a save. A test puts
 * parties and an accountant into the store, opens the screen for one party, fills its public
 * fields and calls save. The opening has to come first, because the credit it reads from the party
 * record is what each voucher later stores. Supplier and customer settlements move the party's
 * figures alike but touch different accountant balances. Refusal tests compare all files before
 * and after the save, so a partial write would fail them.
 */
#include "settlements/settlement.h"
#include "common/screenid.h"

#include <cmath>
#include <limits>

#include "files_support.h"
#include "shell/mainscreen.h"

namespace zandrel::testing {
namespace {

using namespace offsets;

// The store, context and host come from the base fixture and are built anew for each test, so
// record numbers start from 1 in every test.
class SettlementTest : public SettlementFiles {
protected:
    // Supplier or customer 2 at cash 100 and credit 500, beside party 1.
    void addParties(DataFile file) {
        // Party 1 holds three different figures, so a settlement posted to the wrong record, or a
        // swap of two balances in it, shows up when it is read back.
        addParty(file, "طرف اول", {7, 8, 9});
        addParty(file, "مؤسسة النور", {100, 500, 0});
    }
    // The screen id follows the kind of the screen, so one helper opens both. The request carries
    // no credit, which the screen has to read from the party record itself.
    bool open(SettlementScreen& screen, std::int32_t party = 2, const std::string& name = "مؤسسة النور") {
        return screen.open(ScreenRequest{
            screen.kind() == SettlementKind::Supplier ? ScreenId::SupplierSettlement : ScreenId::CustomerSettlement,
            "الفرع الثاني", "سالم", party, name});
    }
    // Sets the fields directly, without key events. The notes have a space at both ends to show
    // that the record stores them trimmed, and the date 5/3/1445 differs from the working date
    // 7/3/1445 so that the two cannot be confused in the voucher.
    static void type(SettlementScreen& screen, const std::string& amount, const std::string& number = "77",
                     const std::string& notes = " دفعة نقدية ") {
        screen.ge[0] = amount;
        screen.ge[1] = number;
        screen.dem = notes;
        screen.td = "5";
        screen.tm = "3";
        screen.ty = "1445";
    }
};

// Paying 200 of a credit of 500 leaves the party at cash 100 + 200 = 300 and credit 500 - 200 =
// 300. The accountant's cash falls from 1000 to 800, his second balance rises from -500 to -300,
// and the third stays at 40.
TEST_F(SettlementTest, SupplierSettlementMovesCreditToCashAndAppendsRecordOne) {
    addParties(DataFile::Suppliers);
    addAccountant("سالم", {1000, -500, 40});
    SettlementScreen screen(SettlementKind::Supplier, *store, context, host);
    ASSERT_TRUE(open(screen));
    EXPECT_EQ(screen.no, "2");
    EXPECT_EQ(screen.nx, "مؤسسة النور");
    EXPECT_EQ(screen.gl, "500");
    EXPECT_EQ(screen.fra, "الفرع الثاني");
    EXPECT_EQ(screen.mh, "سالم");
    EXPECT_EQ(screen.lf, "1");
    EXPECT_EQ(screen.list.mg, "0");
    // This label stays empty until a save has produced a new credit to show.
    EXPECT_EQ(screen.l2_8, "");

    type(screen, "200");
    screen.save();

    EXPECT_EQ(partyBalances(DataFile::Suppliers, 2), (std::array<double, 3>{300, 300, 0}));
    EXPECT_EQ(partyBalances(DataFile::Suppliers, 1), (std::array<double, 3>{7, 8, 9}));
    EXPECT_EQ(accountantBalances(), (std::array<double, 3>{800, -300, 40}));
    const auto file = fileBytes(DataFile::SupplierSettlements);
    // The record keeps the typed date 5/3/1445 and the credit before the payment, 500. The day
    // count passed last is that of the working date, the 7th, not of the typed one.
    expectVoucherBytes(file, {1, 2, 5, 3, 1445, "مؤسسة النور", 200, 77, 500, "دفعة نقدية"}, 1, kBranch,
                       *dayCountFromHijri(1445, 3, 7));
    EXPECT_TRUE(fileBytes(DataFile::CustomerSettlements).empty());

    EXPECT_EQ(host.messages, (std::vector<std::string>{"تم الحفظ"}));
    EXPECT_EQ(host.focus(), "ge(0)");
    EXPECT_EQ(screen.lf, "2");
    EXPECT_EQ(screen.list.mg, "1");
    EXPECT_EQ(screen.list.vMaximum, 1);
    // The list is not refilled until the scroll bar moves.
    EXPECT_EQ(screen.list.rows[0].cells[0], "");
    // With the amount cleared, pressing save twice cannot move the same 200 again, since an empty
    // box reads as 0.
    for (const std::string* box : {&screen.ge[0], &screen.ge[1], &screen.dem}) EXPECT_EQ(*box, "");
    // The date boxes show the working date again, as at the opening.
    EXPECT_EQ(screen.td + "/" + screen.tm + "/" + screen.ty, "7/3/1445");
    EXPECT_EQ(screen.no, "2");
    EXPECT_EQ(screen.nx, "مؤسسة النور");
    // The opening credit stays on show although the record now holds 300; the new credit appears
    // in l2_8.
    EXPECT_EQ(screen.gl, "500");
    EXPECT_EQ(screen.l2_8, "300");

    // The scroll value is the number of the record shown in the first row, counted from 1. The
    // cells run number, name, credit shown, amount, voucher number and date, with the year first.
    screen.scrolled(1);
    EXPECT_EQ(screen.list.rows[0].cells,
              (std::vector<std::string>{"1", "مؤسسة النور", "500", "200", "77", "1445/3/5"}));
}

// The customer pays in, so the accountant's cash rises from 1000 to 1200 and his third balance
// falls from 500 to 300. His second balance, which a supplier settlement moves, stays at -500.
TEST_F(SettlementTest, CustomerSettlementRaisesCashAndLowersCreditSales) {
    addParties(DataFile::Customers);
    addAccountant("سالم", {1000, -500, 500});
    const auto supplierFileBefore = fileBytes(DataFile::Suppliers);
    SettlementScreen screen(SettlementKind::Customer, *store, context, host);
    ASSERT_TRUE(open(screen));
    EXPECT_EQ(screen.gl, "500");
    type(screen, "200");
    screen.save();

    EXPECT_EQ(partyBalances(DataFile::Customers, 2), (std::array<double, 3>{300, 300, 0}));
    EXPECT_EQ(accountantBalances(), (std::array<double, 3>{1200, -500, 300}));
    const auto customers = fileBytes(DataFile::Customers);
    // Still two slots: the changed party was written over its own record and not appended as a
    // third.
    EXPECT_EQ(customers.size(), 2 * dataFileInfo(DataFile::Customers).slotLength);
    expectVoucherBytes(fileBytes(DataFile::CustomerSettlements),
                       {1, 2, 5, 3, 1445, "مؤسسة النور", 200, 77, 500, "دفعة نقدية"}, 1, kBranch,
                       *dayCountFromHijri(1445, 3, 7));
    EXPECT_TRUE(fileBytes(DataFile::SupplierSettlements).empty());
    EXPECT_EQ(fileBytes(DataFile::Suppliers), supplierFileBefore);
    EXPECT_EQ(screen.l2_8, "300");
}

// The balances are doubles and take the exact amount, while the voucher keeps amount and credit as
// 32-bit whole numbers. A tie goes to the even neighbour: 12.5 is stored as 12 but 13.5 as 14.
TEST_F(SettlementTest, BalancesMoveByTheTypedAmountAndTheStoredAmountRoundsHalfToEven) {
    struct Case {
        const char* amount;
        double credit;
        double creditAfter;
        std::int32_t storedAmount;
        std::int32_t balanceShown;
    };
    // A negative amount works backwards: -20 raises the credit from 500 to 520. An empty amount
    // counts as 0 and still appends a voucher.
    const Case cases[] = {
        {"12.5", 500, 487.5, 12, 500},
        {"13.5", 500, 486.5, 14, 500},
        {"1234.5", 1234.5, 0, 1234, 1234},
        {"-20", 500, 520, -20, 500},
        {"", 500, 500, 0, 500},
        // Not a number: the box reads 0, and no NaN reaches a balance.
        {"nan", 500, 500, 0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // A new directory for each case makes its voucher the first in the file, so the size check
        // below can expect exactly one slot.
        SettlementDir files;
        files.addParty(DataFile::Suppliers, "مورد", {100, c.credit, 0});
        files.addAccountant("سالم", {1000, -500, 0});
        SettlementScreen screen(SettlementKind::Supplier, *files.store, files.context, files.host);
        ASSERT_TRUE(screen.open(ScreenRequest{ScreenId::SupplierSettlement, "", "", 1, "مورد"}));
        screen.ge[0] = c.amount;
        screen.save();
        ASSERT_EQ(files.host.lastMessage(), "تم الحفظ");
        // For 12.5 the party ends at cash 112.5 and the accountant at 987.5 and -487.5. Halves are
        // exact in binary, so the doubles can be compared for equality.
        const double moved = c.credit - c.creditAfter;
        EXPECT_EQ(files.partyBalances(DataFile::Suppliers, 1), (std::array<double, 3>{100 + moved, c.creditAfter, 0}));
        EXPECT_EQ(files.accountantBalances(), (std::array<double, 3>{1000 - moved, -500 + moved, 0}));
        const auto record = files.fileBytes(DataFile::SupplierSettlements);
        ASSERT_EQ(record.size(), kVoucherSlot);
        EXPECT_EQ(i32At(record, voucherAt::amount), c.storedAmount);
        EXPECT_EQ(i32At(record, voucherAt::balanceShown), c.balanceShown);
    }
}

// The second voucher stores 500 although the credit is 400 by then, because gl is read at the
// opening and not after a save. The balances themselves build on the latest record: 500, 400, 300.
TEST_F(SettlementTest, TwoSettlementsOfOneOpeningBothStoreTheCreditShownAtOpening) {
    addParties(DataFile::Suppliers);
    addAccountant("سالم", {1000, -500, 0});
    SettlementScreen screen(SettlementKind::Supplier, *store, context, host);
    ASSERT_TRUE(open(screen));
    type(screen, "100", "1");
    screen.save();
    EXPECT_EQ(screen.l2_8, "400");
    type(screen, "100", "2");
    screen.save();
    EXPECT_EQ(screen.l2_8, "300");
    EXPECT_EQ(screen.gl, "500");
    EXPECT_EQ(screen.lf, "3");
    EXPECT_EQ(screen.list.mg, "2");
    EXPECT_EQ(screen.list.vMaximum, 2);

    EXPECT_EQ(partyBalances(DataFile::Suppliers, 2), (std::array<double, 3>{300, 300, 0}));
    EXPECT_EQ(accountantBalances(), (std::array<double, 3>{800, -300, 0}));
    const auto file = fileBytes(DataFile::SupplierSettlements);
    ASSERT_EQ(file.size(), 2 * kVoucherSlot);
    // Vouchers lie one after another in slots of equal length, so record 2 begins at byte
    // kVoucherSlot.
    const std::vector<std::uint8_t> first(file.begin(), file.begin() + kVoucherSlot);
    const std::vector<std::uint8_t> second(file.begin() + kVoucherSlot, file.end());
    const double savedOn = *dayCountFromHijri(1445, 3, 7);
    expectVoucherBytes(first, {1, 2, 5, 3, 1445, "مؤسسة النور", 100, 1, 500, "دفعة نقدية"}, 1, kBranch, savedOn);
    expectVoucherBytes(second, {2, 2, 5, 3, 1445, "مؤسسة النور", 100, 2, 500, "دفعة نقدية"}, 1, kBranch, savedOn);
}

TEST_F(SettlementTest, CreditIsReadFromThePartyRecordWhenTheScreenOpens) {
    addParties(DataFile::Suppliers);
    addAccountant("سالم", {0, 0, 0});
    // Another copy posted after the list was filled: the record holds 650.
    PartyRecord party;
    ASSERT_TRUE(store->readRecord(DataFile::Suppliers, 2, party));
    // Index 1 is the credit. The record is read first so that its name and other balances are
    // written back unchanged.
    party.balances[1] = 650.25;
    write(DataFile::Suppliers, 2, party);
    SettlementScreen screen(SettlementKind::Supplier, *store, context, host);
    ASSERT_TRUE(open(screen));
    EXPECT_EQ(screen.gl, "650.25");
}

TEST_F(SettlementTest, OpeningListsEverySettlementOfTheFile) {
    addParties(DataFile::Customers);
    addAccountant("سالم", {0, 0, 0});
    // Odd records belong to party 2 and even ones to party 1. The screen is opened for party 2,
    // yet all nine must be listed, so the list is not filtered by party.
    for (std::int32_t k = 1; k <= 9; ++k) {
        VoucherRecord record;
        record.recordNumber = k;
        record.partyNumber = k % 2 + 1;
        record.name.set(k % 2 ? "مؤسسة النور" : "طرف اول");
        record.amount = 10 * k;
        record.voucherNumber = 100 + k;
        record.balanceShown = -5;
        record.day = 1;
        record.month = 12;
        record.year = 1425;
        write(DataFile::CustomerSettlements, k, record);
    }
    SettlementScreen screen(SettlementKind::Customer, *store, context, host);
    ASSERT_TRUE(open(screen));
    // The next record number is the count of records plus one.
    EXPECT_EQ(screen.lf, "10");
    EXPECT_EQ(screen.list.mg, "9");
    EXPECT_EQ(screen.list.vMaximum, 9);
    EXPECT_EQ(screen.list.rows[0].cells,
              (std::vector<std::string>{"1", "مؤسسة النور", "-5", "10", "101", "1425/12/1"}));
    EXPECT_EQ(screen.list.rows[1].cells[1], "طرف اول");
    EXPECT_EQ(screen.list.rows[6].cells[0], "7");
    // From record 8 on, records 8 and 9 fill two rows. The third row, which showed record 3 until
    // now, must be blanked and not keep its old text.
    screen.scrolled(8);
    EXPECT_EQ(screen.list.rows[1].cells[0], "9");
    EXPECT_EQ(screen.list.rows[2].cells[0], "");
}

// Every value that does not fit its field is refused before the first write,
// with the focus on its box.
TEST_F(SettlementTest, ValuesThatDoNotFitAreRefusedWithNothingWritten) {
    addParties(DataFile::Suppliers);
    addAccountant("سالم", {1000, -500, 0});
    SettlementScreen screen(SettlementKind::Supplier, *store, context, host);
    ASSERT_TRUE(open(screen));
    // One screen can take all the values in turn, because a refusal leaves the files and the
    // opening as they were.
    for (const RefusedValue& value : refusedValues()) expectRefused(*this, screen, value);
    EXPECT_EQ(screen.l2_8, "");
}

TEST_F(SettlementTest, ACreditBeyondTheBalanceFieldIsRefused) {
    // The first value is 2^31, one more than the largest 32-bit whole number, 2147483647; the
    // second is far below the smallest. The amount of 10 fits, so the credit alone causes the
    // refusal.
    for (const double credit : {2147483648.0, -1e300}) {
        SCOPED_TRACE(credit);
        SettlementDir files;
        files.addParty(DataFile::Customers, "عميل", {0, credit, 0});
        files.addAccountant("سالم", {0, 0, 0});
        SettlementScreen screen(SettlementKind::Customer, *files.store, files.context, files.host);
        ASSERT_TRUE(screen.open(ScreenRequest{ScreenId::CustomerSettlement, "", "", 1, "عميل"}));
        screen.ge[0] = "10";
        const auto before = files.allFiles();
        screen.save();
        EXPECT_EQ(files.host.messages, (std::vector<std::string>{"الاجل غير صحيح"}));
        EXPECT_EQ(files.allFiles(), before);
    }
}

// A damaged file may hold a balance that is not finite; a save never adds to
// it, since the sum could not be stored.
// A total past the bound of typed figures would swallow the amount (1e16 + 10
// cannot be taken back to 1e16 as shown), so it is refused as one that is not
// finite.
TEST_F(SettlementTest, ABalanceStoredNotFiniteOrPastTheBoundIsRefusedWithNothingWritten) {
    const double inf = std::numeric_limits<double>::infinity();
    // The credit is 500 in each row, so the check of the credit field passes and the totals are
    // what is refused. Between them the rows spoil the party's cash and the accountant's first and
    // second balances. -2e15 + 10 is still exact in a double, so that row tests the bound itself
    // and not lost digits.
    const struct {
        std::array<double, 3> party;
        std::array<double, 3> accountant;
    } cases[] = {
        {{inf, 500, 0}, {0, 0, 0}},  {{0, 500, 0}, {0, -inf, 0}},  {{0, 500, 0}, {std::nan(""), 0, 0}},
        {{1e16, 500, 0}, {0, 0, 0}}, {{0, 500, 0}, {0, -2e15, 0}},
    };
    for (const auto& c : cases) {
        SettlementDir files;
        files.addParty(DataFile::Suppliers, "مورد", c.party);
        files.addAccountant("سالم", c.accountant);
        SettlementScreen screen(SettlementKind::Supplier, *files.store, files.context, files.host);
        ASSERT_TRUE(screen.open(ScreenRequest{ScreenId::SupplierSettlement, "", "", 1, "مورد"}));
        type(screen, "10");
        const auto before = files.allFiles();
        screen.save();
        EXPECT_EQ(files.host.messages, (std::vector<std::string>{"القيمه غير صحيحه"}));
        EXPECT_EQ(files.allFiles(), before);
    }
}

TEST_F(SettlementTest, BeforeAnyLoginTheScreenDoesNotOpen) {
    addParties(DataFile::Suppliers);
    // Zero numbers in the context stand for nobody being logged in. The screen then shows the
    // message, asks the host to close and returns false.
    context.accountantNumber = 0;
    context.branchNumber = 0;
    const auto before = allFiles();
    SettlementScreen screen(SettlementKind::Supplier, *store, context, host);
    EXPECT_FALSE(open(screen));
    EXPECT_EQ(host.messages, (std::vector<std::string>{kLoginFirstMessage}));
    EXPECT_EQ(host.closeCount, 1);
    EXPECT_EQ(allFiles(), before);
}

TEST_F(SettlementTest, CancelClosesTheScreen) {
    addParties(DataFile::Suppliers);
    addAccountant("سالم", {0, 0, 0});
    SettlementScreen screen(SettlementKind::Supplier, *store, context, host);
    ASSERT_TRUE(open(screen));
    // Taken after the opening, so the comparison covers the cancel alone.
    const auto before = allFiles();
    screen.cancel();
    EXPECT_EQ(host.closeCount, 1);
    EXPECT_EQ(allFiles(), before);
}

}  // namespace
}  // namespace zandrel::testing
