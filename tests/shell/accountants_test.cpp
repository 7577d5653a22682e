/*
 * Drives the accountants screen without a window, against the record files of a fixture and a host
 * that records messages, focus moves and closes. A case usually adds records, opens the screen so
 * that its load sees them, then scrolls, clicks a row or types into the boxes and saves. The
 * outcome is read from the screen's fields, from the record read back and, where the layout
 * matters, from the raw bytes of the file. The WorkContext handed to the screen supplies the
 * accountant, branch and date that a save stamps on the record.
 */
#include "shell/accountants.h"

#include <gtest/gtest.h>

#include "store/hijri.h"
#include "store/text.h"
#include "support/filebytes.h"
#include "support/offsets.h"
#include "support/recordinghost.h"
#include "support/storefixture.h"

namespace zandrel {
namespace {

using testing::AccountantFields;
using testing::f64At;
using testing::i16At;
using testing::i32At;
using testing::RecordingHost;
using testing::StoreFixture;
using testing::textAt;
using namespace testing::offsets;

// The screen is not built with the fixture: a test first adds its records and sets the context,
// then calls open(), since the count and the bar are set at load.
class AccountantsTest : public ::testing::Test {
protected:
    // The accountant and branch numbers keep their defaults, so a save stamps 0 for both unless
    // the test replaces the context.
    AccountantsTest() { context.dateText = workingDateText("1426/03/05"); }

    // Opening again destroys the previous screen, so a reference from an earlier call must not be
    // used afterwards. The store stays, and with it whatever earlier screens saved.
    AccountantsScreen& open() {
        screen = std::make_unique<AccountantsScreen>(*files.store, context, host);
        screen->load();
        return *screen;
    }
    // A screen opened afresh for one case of a table, with a name typed; the
    // host forgets the cases before it.
    AccountantsScreen& openForCase() {
        host.forget();
        AccountantsScreen& accountants = open();
        accountants.nx = "سالم";
        return accountants;
    }
    // The record number behind each list row from the top, with 0 for a row that shows no record.
    // Needs an open screen.
    std::vector<std::int32_t> shownNumbers() const {
        std::vector<std::int32_t> numbers;
        for (int i = 0; i < kListRows; ++i) numbers.push_back(screen->list.rowNumber(i));
        return numbers;
    }
    // The whole file as stored, so that a refused save can be shown to have left every byte alone.
    std::vector<std::uint8_t> fileBytes() const { return files.fileBytes(DataFile::Accountants); }

    StoreFixture files;
    WorkContext context;
    RecordingHost host;
    // Declared last and so destroyed first, while the store, context and host it was given still
    // exist.
    std::unique_ptr<AccountantsScreen> screen;
};

// With three records the bar runs to 3 and lf shows 4, the number a new record would get. The
// seven rows stay empty until the first scroll.
TEST_F(AccountantsTest, OpeningShowsTheCountAndAnEmptyListUntilTheBarMoves) {
    files.addAccountant({"أحمد", "1", {}, {}, ""});
    files.addAccountant({"سالم", "2", {}, {}, ""});
    files.addAccountant({"خالد", "3", {}, {}, ""});
    AccountantsScreen& accountants = open();
    EXPECT_EQ(accountants.list.mg, "3");
    EXPECT_EQ(accountants.list.lf, "4");
    EXPECT_EQ(accountants.list.vMaximum, 3);
    EXPECT_EQ(shownNumbers(), std::vector<std::int32_t>(7, 0));

    // The bar's value is the record number of the top row: at 2 the rows hold records 2 and 3, and
    // the rest are empty.
    accountants.scrolled(2);
    EXPECT_EQ(shownNumbers(), (std::vector<std::int32_t>{2, 3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(accountants.list.rows[0].cells[1], "سالم");
    accountants.scrolled(1);
    EXPECT_EQ(shownNumbers(), (std::vector<std::int32_t>{1, 2, 3, 0, 0, 0, 0}));
}

// Without records the bar's maximum is 1 rather than 0, and lf already offers number 1.
TEST_F(AccountantsTest, AnEmptyFileOpensWithABarOfOne) {
    AccountantsScreen& accountants = open();
    EXPECT_EQ(accountants.list.mg, "0");
    EXPECT_EQ(accountants.list.lf, "1");
    EXPECT_EQ(accountants.list.vMaximum, 1);
}

TEST_F(AccountantsTest, RowsShowBalancesAndAMarkPerPermission) {
    files.addAccountant({"كل", "", {1, 1, 1, 1, 1, 1, 1, 1}, {1500, 12.5, -3}, "  ملاحظة "});
    files.addAccountant({"لا شيء", "", {}, {}, ""});
    files.addAccountant({"اثنان", "", {2, 0, 0, 0, 0, 0, 0, -1}, {}, ""});
    AccountantsScreen& accountants = open();
    accountants.scrolled(1);
    const auto& rows = accountants.list.rows;
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"1", "كل", "ملاحظة", "1500", "12.5", "-3"}));
    EXPECT_EQ(rows[0].marks, std::vector<int>(8, 1));
    EXPECT_EQ(rows[1].cells, (std::vector<std::string>{"2", "لا شيء", "", "0", "0", "0"}));
    EXPECT_EQ(rows[1].marks, std::vector<int>(8, 0));
    // A mark stands for a value above zero: the stored 2 gives 1, while -1 gives 0 just as 0 does.
    EXPECT_EQ(rows[2].marks, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    // A row without a record has -1 for its marks, which keeps it apart from an accountant who has
    // no permissions.
    EXPECT_EQ(rows[3].marks, std::vector<int>(8, -1));
}

// Checks the layout of a new record byte by byte, since reading it back through the same record
// type would not reveal a field written at the wrong place.
TEST_F(AccountantsTest, AFirstAccountantIsWrittenWithAnEmptyStampOfWhoAndWhere) {
    AccountantsScreen& accountants = open();
    accountants.nx = "  أحمد ";
    accountants.rx = "مدير";
    accountants.pas = " p1 ";
    accountants.setPermission(0, true);
    accountants.setPermission(7, true);
    accountants.save();
    EXPECT_TRUE(host.messages.empty());

    const std::vector<std::uint8_t> bytes = fileBytes();
    // One slot is the whole file after the first save; nothing precedes or follows it.
    ASSERT_EQ(bytes.size(), kAccountantSlot);
    EXPECT_EQ(i32At(bytes, accountantAt::recordNumber), 1);
    // The four letters take one byte each in Windows-1256, so 36 spaces fill the 40-byte field.
    // The blanks typed around the name are gone before the padding.
    const std::string name = toWindows1256("أحمد") + std::string(36, ' ');
    EXPECT_EQ(textAt(bytes, accountantAt::name, 40), name);
    EXPECT_EQ(textAt(bytes, accountantAt::password, 20), "p1" + std::string(18, ' '));
    EXPECT_EQ(textAt(bytes, accountantAt::info, 20), toWindows1256("مدير") + std::string(16, ' '));
    // The bytes between the information and the first permission are zero, not spaces as in the
    // text fields.
    for (std::size_t at = accountantAt::unusedText; at < accountantAt::permission(0); ++at)
        EXPECT_EQ(bytes[at], 0) << "offset " << at;
    // All 51 stored elements are checked, not just those with a button, so a stray value past the
    // eighth would show.
    for (std::size_t i = 0; i < 51; ++i)
        EXPECT_EQ(i16At(bytes, accountantAt::permission(static_cast<int>(i))), (i == 0 || i == 7) ? 1 : 0)
            << "permission " << i;
    for (std::size_t at = accountantAt::balance(0); at < accountantAt::savedBy; ++at)
        EXPECT_EQ(bytes[at], 0) << "offset " << at;
    EXPECT_EQ(i32At(bytes, accountantAt::savedBy), 0);
    EXPECT_EQ(i32At(bytes, accountantAt::savedInBranch), 0);
    // The date is stored as a day count in a double, converted from the Hijri date in the context.
    EXPECT_EQ(f64At(bytes, accountantAt::savedOn), *dayCountFromHijri(1426, 3, 5));

    // The screen is ready for the next accountant, the newest in row 0.
    EXPECT_EQ(accountants.list.lf, "0");
    EXPECT_EQ(accountants.list.mg, "1");
    EXPECT_EQ(accountants.nx, "");
    EXPECT_EQ(accountants.rx, "");
    EXPECT_EQ(accountants.pas, "");
    for (int i = 0; i < kPermissionBoxes; ++i) EXPECT_FALSE(accountants.isChecked(i));
    EXPECT_EQ(host.focus(), "nx");
    // The list refreshes without a scroll, unlike after opening.
    EXPECT_EQ(shownNumbers(), (std::vector<std::int32_t>{1, 0, 0, 0, 0, 0, 0}));
}

// A save of a loaded record must change what the user changed and the stamp, and carry over the
// rest, including values the screen cannot show.
TEST_F(AccountantsTest, AChangedRowKeepsItsBalancesAndTheOtherPermissions) {
    files.addAccountant({"أحمد", "1", {1, 1, 1, 1, 1, 1, 1, 1}, {}, ""});
    files.addAccountant({"سالم", " سر ", {1, 0, 1, 0, 2, 0, 1, 0}, {250.5, -40, 1000}, "فرع"});
    files.addAccountant({"خالد", "3", {}, {}, ""});
    // The ninth and later permissions have no button, so element 20 is set directly in the file to
    // prove that a save keeps it.
    AccountantRecord stored = files.accountant(2);
    stored.permissions[20] = 9;  // an element this screen never shows
    ASSERT_TRUE(files.store->writeRecord(DataFile::Accountants, 2, stored));
    const AccountantRecord first = files.accountant(1);
    // Accountant 1, branch 3 and another date, all different from the fixture's values, so the
    // stamp checked below can come only from this context.
    context = WorkContext{1, 3, workingDateText("1427/01/10")};

    AccountantsScreen& accountants = open();
    accountants.scrolled(1);
    // The argument is a row counted from 0, not a record number: with the bar at 1, row 1 holds
    // record 2.
    accountants.clickNumber(1);
    EXPECT_EQ(accountants.list.lf, "2");
    EXPECT_EQ(accountants.nx, "سالم");
    EXPECT_EQ(accountants.rx, "فرع");
    EXPECT_EQ(accountants.pas, "سر");
    EXPECT_EQ(host.focus(), "nx");
    // The stored 2 in element 4 appears as a checked button, the same as a 1.
    const bool shown[8] = {true, false, true, false, true, false, true, false};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(accountants.isChecked(i), shown[i]) << "o(" << i << ")";

    // One button changes. Element 4 must still be 2 after the save, not the 1 that its checked
    // button alone would suggest.
    accountants.setPermission(7, true);
    accountants.save();

    const AccountantRecord saved = files.accountant(2);
    EXPECT_EQ(files.store->recordCount(DataFile::Accountants), 3);
    EXPECT_EQ(saved.recordNumber, 2);
    EXPECT_EQ(saved.name.shown(), "سالم");
    EXPECT_EQ(saved.password.shown(), "سر");
    const std::array<std::int16_t, 8> expected{1, 0, 1, 0, 2, 0, 1, 1};
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(saved.permissions[i], expected[i]) << "permission " << i;
    EXPECT_EQ(saved.permissions[20], 9);
    EXPECT_EQ(saved.balances, (std::array<double, 4>{250.5, -40, 1000, 0}));
    EXPECT_EQ(saved.savedBy, 1);
    EXPECT_EQ(saved.savedInBranch, 3);
    EXPECT_EQ(saved.savedOn, *dayCountFromHijri(1427, 1, 10));
    // The neighbouring record is compared whole, so a write to the wrong slot would be noticed.
    EXPECT_EQ(files.accountant(1), first);
    // The saved record stands in row 0, the bar on it.
    EXPECT_EQ(shownNumbers(), (std::vector<std::int32_t>{2, 3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(accountants.list.vValue, 2);
}

// The first save follows a click and rewrites record 1, leaving the count at 1. It also ends the
// editing, so the second save, made without a click, becomes record 2.
TEST_F(AccountantsTest, AfterASaveTheNextSaveAppends) {
    files.addAccountant({"أحمد", "1", {}, {10, 20, 30}, ""});
    AccountantsScreen& accountants = open();
    accountants.scrolled(1);
    accountants.clickNumber(0);
    accountants.nx = "أحمد علي";
    accountants.save();
    EXPECT_EQ(files.store->recordCount(DataFile::Accountants), 1);
    EXPECT_EQ(files.accountant(1).name.shown(), "أحمد علي");

    accountants.nx = "سالم";
    accountants.save();
    EXPECT_EQ(files.store->recordCount(DataFile::Accountants), 2);
    const AccountantRecord added = files.accountant(2);
    EXPECT_EQ(added.recordNumber, 2);
    EXPECT_EQ(added.name.shown(), "سالم");
    // A new accountant starts with zero balances; the 10, 20 and 30 of the record edited before
    // must not carry over.
    EXPECT_EQ(added.balances, (std::array<double, 4>{}));
    EXPECT_EQ(files.accountant(1).balances, (std::array<double, 4>{10, 20, 30, 0}));
    EXPECT_EQ(accountants.list.mg, "2");
}

// The last Enter only puts the focus on the save button, so the typed name is not yet in the file.
TEST_F(AccountantsTest, EnterWalksTheBoxesToSaveWithoutSaving) {
    AccountantsScreen& accountants = open();
    accountants.nx = "أحمد";
    accountants.enterInName();
    accountants.enterInInfo();
    accountants.enterInPassword();
    EXPECT_EQ(host.focusMoves, (std::vector<std::string>{"rx", "pas", "Command4"}));
    EXPECT_EQ(files.store->recordCount(DataFile::Accountants), 0);
}

// With one record and the bar at 1, row 3 is empty. Clicking it must neither load anything nor
// discard the typed name, and lf keeps offering number 2.
TEST_F(AccountantsTest, AClickOnAnEmptyRowAndCancelChangeNothing) {
    files.addAccountant({"أحمد", "1", {}, {}, ""});
    AccountantsScreen& accountants = open();
    accountants.scrolled(1);
    accountants.nx = "typed";
    accountants.clickNumber(3);
    EXPECT_EQ(accountants.list.lf, "2");
    EXPECT_EQ(accountants.nx, "typed");
    EXPECT_TRUE(host.focusMoves.empty());
    accountants.cancel();
    EXPECT_EQ(host.closeCount, 1);
    EXPECT_EQ(files.store->recordCount(DataFile::Accountants), 1);
}

// The login compares the typed text with the password as stored, so a
// password is saved only when the field holds it as typed: a longer one would
// be cut, and a character the code page lacks stored as "?", which any other
// such character would then match.
TEST_F(AccountantsTest, APasswordTheFieldCannotHoldAsTypedIsRefused) {
    const struct {
        const char* typed;
        const char* stored;  // nullptr: refused
    } cases[] = {
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", nullptr},  // two emoji
        {"\xD0\x96\xD0\x96\xD0\x96", nullptr},          // Cyrillic
        {"abc\xE2\x82\xAC\xE4\xB8\xAD", nullptr},       // a euro sign holds, a Han character does not
        {"abcdefghijklmnopqrstu", nullptr},             // 21 characters
        {"\xFF\xFE", nullptr},                          // not UTF-8
        {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
        {"  كلمة?سر  ", "كلمة?سر"},
        {"١٢٣", "123"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        AccountantsScreen& accountants = openForCase();
        // Taken after opening and anew for each case, because the accepted cases append to the
        // same file.
        const std::vector<std::uint8_t> before = fileBytes();
        accountants.pas = c.typed;
        accountants.save();
        if (c.stored == nullptr) {
            EXPECT_EQ(host.messages, (std::vector<std::string>{kPasswordNotStorableMessage}));
            EXPECT_EQ(host.focus(), "pas");
            // The refused text stays in the box for the user to correct.
            EXPECT_EQ(accountants.pas, c.typed);
            EXPECT_EQ(fileBytes(), before);
        } else {
            EXPECT_TRUE(host.messages.empty());
            // The screen was opened afresh and no row clicked, so the save appended and the last
            // record is this case's.
            const std::int32_t count = files.store->recordCount(DataFile::Accountants);
            EXPECT_EQ(files.accountant(count).password.shown(), c.stored);
        }
    }
}

// The name and the information: a character the file cannot keep is refused
// with the focus on its box; the euro sign and the Arabic separators are
// stored as the file keeps them (name at byte 4 of the record).
TEST_F(AccountantsTest, ANameOrInformationTheFileCannotKeepIsRefused) {
    const struct {
        const char* box;
        const char* typed;
        const char* refusal;  // nullptr: stored
    } cases[] = {
        {"nx", "سالم 中", "النص فيه حروف لا يحفظها الملف: 中"},
        {"rx", "هاتف 😀", "النص فيه حروف لا يحفظها الملف: 😀"},
        {"nx", "€ ١٫٥ ١٬٠", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        AccountantsScreen& accountants = openForCase();
        const std::vector<std::uint8_t> before = fileBytes();
        // The name typed by openForCase stays valid when the case is about the information, so the
        // refusal concerns the box under test alone.
        accountants.rx = "";
        (std::string(c.box) == "nx" ? accountants.nx : accountants.rx) = c.typed;
        accountants.save();
        if (c.refusal) {
            EXPECT_EQ(host.messages, (std::vector<std::string>{c.refusal}));
            EXPECT_EQ(host.focus(), c.box);
            EXPECT_EQ(fileBytes(), before);
        } else {
            EXPECT_TRUE(host.messages.empty());
            const std::vector<std::uint8_t> bytes = fileBytes();
            // Counting back one record from the end finds the record just appended.
            const std::size_t last = bytes.size() - AccountantRecord::kSize;
            // The euro sign becomes the single byte 80 hex, the Arabic decimal separator a point
            // and the thousands separator a comma, nine bytes in all.
            EXPECT_EQ(textAt(bytes, last + accountantAt::name, 9), "\x80 1.5 1,0");
        }
    }
}

}  // namespace
}  // namespace zandrel
