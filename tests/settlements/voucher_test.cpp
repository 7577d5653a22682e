/*
 * Checks receipt and payment vouchers, which move the accountant's cash without any party: a
 * receipt adds the amount and a payment subtracts it. Each test opens a screen over a store, sets
 * its fields, saves, and then reads back the accountant's balances and the voucher file of that
 * kind. Unlike a settlement, the screen refreshes the total it shows after each save, so a second
 * voucher stores the total left by the first. The reason in nx outlives a save while the amount,
 * number and notes are cleared. Refused saves must leave all files byte for byte as they were.
 */
#include "settlements/voucher.h"
#include "common/screenid.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "files_support.h"
#include "shell/mainscreen.h"

namespace zandrel::testing {
namespace {

using namespace offsets;

// Receipts and payments are kept in separate files, each with its own record numbers starting from
// 1.
DataFile fileOf(VoucherKind kind) {
    return kind == VoucherKind::Receipt ? DataFile::ReceiptVouchers : DataFile::PaymentVouchers;
}

// Party 0 with an empty name means no party; the voucher record then holds 0 as its party number.
bool openVoucher(VoucherScreen& screen) {
    return screen.open(
        ScreenRequest{screen.kind() == VoucherKind::Receipt ? ScreenId::ReceiptVoucher : ScreenId::PaymentVoucher,
                      "الفرع الثاني",
                      "سالم",
                      0,
                      {}});
}

// Leaves nx alone, so a test sets the reason itself and can see it survive a save. The notes have
// outer spaces to show trimming, and the date 9/4/1445 differs from the working date 7/3/1445.
void type(VoucherScreen& screen, const std::string& amount, const std::string& number = "31") {
    screen.ge[0] = amount;
    screen.ge[1] = number;
    screen.dem = " نثريات ";
    screen.td = "9";
    screen.tm = "4";
    screen.ty = "1445";
}

class VoucherTest : public SettlementFiles {};

TEST_F(VoucherTest, AReceiptAndAPaymentOf250OverACashTotalOf1000) {
    struct Case {
        VoucherKind kind;
        double cashAfter;
        const char* rsAfter;
    };
    // From 1000, the receipt leaves 1250 and the payment 750. The other two balances, -500 and
    // 300, must not move.
    for (const Case& c : {Case{VoucherKind::Receipt, 1250, "1250"}, Case{VoucherKind::Payment, 750, "750"}}) {
        SCOPED_TRACE(c.rsAfter);
        SettlementDir files;
        files.addAccountant("سالم", {1000, -500, 300});
        VoucherScreen screen(c.kind, *files.store, files.context, files.host);
        ASSERT_TRUE(openVoucher(screen));
        EXPECT_EQ(screen.rs, "1000");
        EXPECT_EQ(screen.lf, "1");
        EXPECT_EQ(screen.list.mg, "0");
        EXPECT_EQ(screen.fra, "الفرع الثاني");
        EXPECT_EQ(screen.mh, "سالم");
        screen.nx = " ايجار المحل ";
        type(screen, "250");
        screen.save();

        EXPECT_EQ(files.accountantBalances(), (std::array<double, 3>{c.cashAfter, -500, 300}));
        // The reason goes into the name field of the record, trimmed, and the balance stored is
        // the total before the voucher, 1000 for both kinds.
        expectVoucherBytes(files.fileBytes(fileOf(c.kind)), {1, 0, 9, 4, 1445, "ايجار المحل", 250, 31, 1000, "نثريات"},
                           1, SettlementDir::kBranch, *dayCountFromHijri(1445, 3, 7));
        const VoucherKind other = c.kind == VoucherKind::Receipt ? VoucherKind::Payment : VoucherKind::Receipt;
        EXPECT_TRUE(files.fileBytes(fileOf(other)).empty());

        EXPECT_EQ(screen.rs, c.rsAfter);
        // The box keeps the reason as typed, spaces included; trimming applies to what is stored.
        EXPECT_EQ(screen.nx, " ايجار المحل ");
        for (const std::string* box : {&screen.ge[0], &screen.ge[1], &screen.dem}) EXPECT_EQ(*box, "");
        EXPECT_EQ(screen.td + "/" + screen.tm + "/" + screen.ty, "7/3/1445");
        EXPECT_EQ(screen.lf, "2");
        EXPECT_EQ(screen.list.mg, "1");
        // As on the settlement screen, the count and the scroll range grow at once but the rows
        // wait for the scroll bar.
        EXPECT_EQ(screen.list.rows[0].cells[0], "");
        EXPECT_EQ(files.host.focus(), "ge(0)");
        EXPECT_EQ(files.host.messages, (std::vector<std::string>{"تم الحفظ"}));

        screen.scrolled(1);
        EXPECT_EQ(screen.list.rows[0].cells,
                  (std::vector<std::string>{"1", "ايجار المحل", "1000", "250", "31", "1445/4/9"}));
    }
}

TEST_F(VoucherTest, TheCashMovesByTheTypedAmountAndTheStoredAmountRoundsHalfToEven) {
    struct Case {
        VoucherKind kind;
        const char* amount;
        double cashAfter;
        std::int32_t stored;
    };
    // The cash takes the exact amount and the record a rounded one, ties going to the even
    // neighbour: 99.5 gives 100, 98.5 gives 98. A payment of -40 raises the cash to 1040, and an
    // amount that is empty or not a number counts as 0 and is still saved.
    const Case cases[] = {
        {VoucherKind::Receipt, "99.5", 1099.5, 100},  {VoucherKind::Receipt, "98.5", 1098.5, 98},
        {VoucherKind::Receipt, "150.5", 1150.5, 150}, {VoucherKind::Payment, "151.5", 848.5, 152},
        {VoucherKind::Payment, "-40", 1040, -40},     {VoucherKind::Payment, "", 1000, 0},
        {VoucherKind::Receipt, "nan", 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        SettlementDir files;
        files.addAccountant("سالم", {1000, 0, 0});
        VoucherScreen screen(c.kind, *files.store, files.context, files.host);
        ASSERT_TRUE(openVoucher(screen));
        // No reason, number or notes are given here, and the save must succeed without them.
        screen.ge[0] = c.amount;
        screen.save();
        ASSERT_EQ(files.host.lastMessage(), "تم الحفظ");
        EXPECT_EQ(files.accountantBalances()[0], c.cashAfter);
        const auto record = files.fileBytes(fileOf(c.kind));
        ASSERT_EQ(record.size(), kVoucherSlot);
        EXPECT_EQ(i32At(record, voucherAt::amount), c.stored);
        EXPECT_EQ(i32At(record, voucherAt::balanceShown), 1000);
    }
}

TEST_F(VoucherTest, ASecondReceiptStoresTheTotalTheFirstLeft) {
    addAccountant("سالم", {1000, 0, 0});
    VoucherScreen screen(VoucherKind::Receipt, *store, context, host);
    ASSERT_TRUE(openVoucher(screen));
    screen.nx = "مبيعات نقدية";
    type(screen, "250.25", "1");
    screen.save();
    // The shown total keeps its fraction, 1000 + 250.25. The second voucher stores it as the whole
    // number 1250, and the first stores its amount as 250.
    EXPECT_EQ(screen.rs, "1250.25");
    type(screen, "100", "2");
    screen.save();
    EXPECT_EQ(screen.rs, "1350.25");
    EXPECT_EQ(accountantBalances()[0], 1350.25);

    const auto file = fileBytes(DataFile::ReceiptVouchers);
    ASSERT_EQ(file.size(), 2 * kVoucherSlot);
    const double savedOn = *dayCountFromHijri(1445, 3, 7);
    expectVoucherBytes({file.begin(), file.begin() + kVoucherSlot},
                       {1, 0, 9, 4, 1445, "مبيعات نقدية", 250, 1, 1000, "نثريات"}, 1, kBranch, savedOn);
    expectVoucherBytes({file.begin() + kVoucherSlot, file.end()},
                       {2, 0, 9, 4, 1445, "مبيعات نقدية", 100, 2, 1250, "نثريات"}, 1, kBranch, savedOn);
}

// Calls the Enter handlers in the order a user meets them. The list of focus moves must match
// exactly, so it also shows that the opening requests no focus move of its own.
TEST_F(VoucherTest, EnterMovesAlongTheBoxesToTheSaveButton) {
    addAccountant("سالم", {0, 0, 0});
    VoucherScreen screen(VoucherKind::Payment, *store, context, host);
    ASSERT_TRUE(openVoucher(screen));
    screen.enterNx();
    screen.enterGe(0);
    screen.enterGe(1);
    screen.enterDem();
    screen.enterTd();
    screen.enterTm();
    screen.enterTy();
    EXPECT_EQ(host.focusMoves, (std::vector<std::string>{"ge(0)", "ge(1)", "dem", "td", "tm", "ty", "Command4"}));
    // Reaching the save button is not a save; the file stays empty until save is called.
    EXPECT_TRUE(fileBytes(DataFile::PaymentVouchers).empty());
}

TEST_F(VoucherTest, ValuesThatDoNotFitAreRefusedWithNothingWritten) {
    addAccountant("سالم", {1000, 0, 0});
    // Both kinds can share one store, since a refused save changes nothing and the total is still
    // 1000 for the second screen.
    for (const VoucherKind kind : {VoucherKind::Receipt, VoucherKind::Payment}) {
        VoucherScreen screen(kind, *store, context, host);
        ASSERT_TRUE(openVoucher(screen));
        screen.nx = "سبب";
        for (const RefusedValue& value : refusedValues()) expectRefused(*this, screen, value);
        EXPECT_EQ(screen.rs, "1000");
    }
}

// The reason: a character the file cannot keep is refused with the focus on
// it; the euro sign and the Arabic separators are stored as the file keeps
// them.
TEST_F(VoucherTest, AReasonTheFileCannotKeepIsRefusedAndTheOthersAreStored) {
    addAccountant("سالم", {1000, 0, 0});
    // An empty refusal marks a case that is saved. The message names just the character at fault:
    // in the first row the euro sign passes and the other one is reported. In the last row the
    // Arabic digits and separators become 1.5 and 1,000.
    const struct {
        const char* reason;
        const char* refusal;
        const char* stored;
    } cases[] = {
        {"سبب € 中", "النص فيه حروف لا يحفظها الملف: 中", ""},
        {"😀 سبب", "النص فيه حروف لا يحفظها الملف: 😀", ""},
        {"سبب € ١٫٥ ١٬٠٠٠", "", "\xD3\xC8\xC8 \x80 1.5 1,000"},
    };
    // One screen and one store serve all cases. The refused ones stand first, so the case that is
    // saved writes record 1 and the file is one slot long.
    VoucherScreen screen(VoucherKind::Payment, *store, context, host);
    ASSERT_TRUE(openVoucher(screen));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        type(screen, "10");
        screen.nx = c.reason;
        // Drops the messages and focus of the case before, so that the checks below see this save
        // alone.
        host.forget();
        const auto before = allFiles();
        screen.save();
        if (*c.refusal) {
            EXPECT_EQ(host.messages, std::vector<std::string>{c.refusal});
            EXPECT_EQ(host.focus(), "nx");
            EXPECT_EQ(allFiles(), before);
        } else {
            EXPECT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});
            const auto bytes = fileBytes(DataFile::PaymentVouchers);
            ASSERT_EQ(bytes.size(), kVoucherSlot);
            // Compares as many bytes as the expected text has; the rest of the field is not looked
            // at.
            EXPECT_EQ(textAt(bytes, voucherAt::name, std::strlen(c.stored)), c.stored);
        }
    }
}

TEST_F(VoucherTest, ACashTotalBeyondTheBalanceFieldIsRefused) {
    // 1e10 is a finite total and can be shown, but it exceeds 2147483647 and cannot go into the
    // voucher's 32-bit balance field. The amount of 5 fits, so the message is about the balance.
    addAccountant("سالم", {1e10, 0, 0});
    VoucherScreen screen(VoucherKind::Payment, *store, context, host);
    ASSERT_TRUE(openVoucher(screen));
    EXPECT_EQ(screen.rs, "10000000000");
    screen.ge[0] = "5";
    const auto before = allFiles();
    screen.save();
    EXPECT_EQ(host.messages, (std::vector<std::string>{"الرصيد غير صحيح"}));
    EXPECT_EQ(allFiles(), before);
}

// A damaged file may hold a cash total that is not finite. Its shown text
// ("inf", "nan") reads as 0 and so fits the balance field; the save must
// still refuse to add to the total, since the sum could not be stored.
TEST_F(VoucherTest, ACashTotalStoredNotFiniteIsRefusedWithNothingWritten) {
    const double inf = std::numeric_limits<double>::infinity();
    for (const VoucherKind kind : {VoucherKind::Receipt, VoucherKind::Payment}) {
        for (const double cash : {inf, -inf, std::nan("")}) {
            SCOPED_TRACE(cash);
            SettlementDir files;
            files.addAccountant("سالم", {cash, 0, 0});
            VoucherScreen screen(kind, *files.store, files.context, files.host);
            ASSERT_TRUE(openVoucher(screen));
            screen.nx = "سبب";
            type(screen, "10");
            const auto before = files.allFiles();
            screen.save();
            // This is the message for a bad value, not the one for a balance that does not fit,
            // which shows which of the two checks refused the save.
            EXPECT_EQ(files.host.messages, (std::vector<std::string>{"القيمه غير صحيحه"}));
            EXPECT_EQ(files.allFiles(), before);
        }
    }
}

TEST_F(VoucherTest, BeforeAnyLoginTheScreenDoesNotOpen) {
    addAccountant("سالم", {1000, 0, 0});
    // The accountant's record exists here, so the refusal follows from the zero numbers in the
    // context and not from a missing record.
    context.accountantNumber = 0;
    context.branchNumber = 0;
    const auto before = allFiles();
    VoucherScreen screen(VoucherKind::Receipt, *store, context, host);
    EXPECT_FALSE(openVoucher(screen));
    EXPECT_EQ(host.messages, (std::vector<std::string>{kLoginFirstMessage}));
    EXPECT_EQ(host.closeCount, 1);
    EXPECT_EQ(allFiles(), before);
}

}  // namespace
}  // namespace zandrel::testing
