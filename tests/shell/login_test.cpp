/*
 * Tests the login screen together with the state it hands on: a successful login fills the shared
 * WorkContext with accountant, branch and date, and sets the names and enabled buttons of the main
 * screen. A case adds accountants, opens the screen, chooses one by position, types a password and
 * presses Enter, which runs the checks. A refusal must leave context and main screen as they were.
 * Two tests also save through the accountants screen, to follow the working date and the stored
 * form of a password from one screen to the other.
 */
#include "shell/login.h"

#include <gtest/gtest.h>

#include "shell/accountants.h"
#include "store/hijri.h"
#include "support/recordinghost.h"
#include "support/storefixture.h"

namespace zandrel {
namespace {

using testing::AccountantFields;
using testing::RecordingHost;
using testing::StoreFixture;

// Permissions that enable all eight buttons, and below it a set that enables none.
const std::array<std::int16_t, 8> kAll{1, 1, 1, 1, 1, 1, 1, 1};
const std::array<std::int16_t, 8> kNone{};

// Context, main screen and host outlive the screens opened on them, so a test that logs in more
// than once resets whichever of them it checks.
class LoginTest : public ::testing::Test {
protected:
    LoginTest() { context.dateText = workingDateText("1426/03/05"); }

    // Accountants must be added before this call, as load fills the list of names. A second call
    // replaces the screen and ends the use of earlier references.
    LoginScreen& open() {
        screen = std::make_unique<LoginScreen>(*files.store, context, mainScreen, host);
        screen->load();
        return *screen;
    }
    // Chooses the accountant at `position`, types the password and Enter.
    void logIn(int position, const std::string& typed) {
        // The choice comes before Enter, because without a chosen accountant Enter is ignored.
        screen->chooseAccountant(position);
        screen->te = typed;
        screen->enterInPassword();
    }
    // Compares with the fixture's starting values, not with a snapshot, so it holds only if no
    // login has succeeded since the context and main screen were last reset. Messages are left to
    // the caller, since some refusals show one and an ignored Enter does not.
    void expectNothingChanged() {
        EXPECT_EQ(context.accountantNumber, 0);
        EXPECT_EQ(context.branchNumber, 0);
        EXPECT_EQ(context.dateText, "1426/03/05    ");
        EXPECT_EQ(mainScreen.fr, "");
        EXPECT_EQ(mainScreen.mh, "");
        EXPECT_EQ(host.closeCount, 0);
        EXPECT_FALSE(screen->loggedIn());
    }

    StoreFixture files;
    WorkContext context;
    MainScreen mainScreen;
    RecordingHost host;
    // Last in the declaration order, so it is destroyed before the objects it was given.
    std::unique_ptr<LoginScreen> screen;
};

// Names are trimmed for the list but keep the order of the records, which lets a position stand
// for a record number.
TEST_F(LoginTest, LoadOffersTheNamesInRecordOrderAndTheWorkingDate) {
    files.addAccountant({"  أحمد  ", "1", kAll, {}, ""});
    files.addAccountant({"سالم", "2", kAll, {}, ""});
    LoginScreen& login = open();
    EXPECT_EQ(login.co, (std::vector<std::string>{"أحمد", "سالم"}));
    // No accountant is preselected, while the branch list starts on its single entry.
    EXPECT_EQ(login.coIndex, -1);
    // The boxes show plain numbers: "03" and "05" of the date text appear as 3 and 5.
    EXPECT_EQ(login.td, "5");
    EXPECT_EQ(login.tm, "3");
    EXPECT_EQ(login.ty, "1426");
    EXPECT_EQ(login.co1, std::vector<std::string>{"الفرع الرئيسي"});
    EXPECT_EQ(login.co1Index, 0);

    login.chooseAccountant(1);
    EXPECT_EQ(login.coIndex, 1);
    EXPECT_EQ(host.focus(), "te");
}

TEST_F(LoginTest, TheTypedDateShowsItsGregorianDateBeside) {
    LoginScreen& login = open();
    // 1426/03/05 is 13 April 2005.
    EXPECT_EQ(login.gregorianShown(), "2005-04-13");
    // Whatever is not a real date gives an empty text instead of an error: day 30 of a month with
    // 29, empty boxes, a number too large for a double, a fraction and "nan".
    const struct {
        const char *td, *tm, *ty, *shown;
    } cases[] = {
        {"15", "7", "1448", "2026-12-24"}, {"30", "2", "1426", ""},  {"", "", "", ""},
        {"5", "3", "1e999", ""},           {"5.5", "3", "1426", ""}, {"nan", "3", "1426", ""},
    };
    for (const auto& c : cases) {
        login.td = c.td;
        login.tm = c.tm;
        login.ty = c.ty;
        EXPECT_EQ(login.gregorianShown(), c.shown) << c.td << "/" << c.tm << "/" << c.ty;
    }
    // Typing in the boxes changes only what is shown; the working date moves at a successful
    // login.
    EXPECT_EQ(context.dateText, "1426/03/05    ");
}

// Position 1 becomes accountant number 2, as positions count from 0 and records from 1. The
// neighbours have other passwords, so comparing with the wrong record would refuse the login.
TEST_F(LoginTest, TheSecondOfThreeAccountantsLogsIn) {
    files.addAccountant({"أحمد", "111", kAll, {}, ""});
    files.addAccountant({"سالم", "222", kAll, {}, ""});
    files.addAccountant({"خالد", "333", kAll, {}, ""});
    open();
    logIn(1, "222");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(context.accountantNumber, 2);
    EXPECT_EQ(context.branchNumber, 1);
    EXPECT_EQ(context.dateText, "1426/03/05    ");
    EXPECT_EQ(mainScreen.mh, "سالم");
    EXPECT_EQ(mainScreen.fr, "الفرع الرئيسي");
    EXPECT_EQ(host.closeCount, 1);
    EXPECT_TRUE(screen->loggedIn());
}

// Blanks around the typed text do not count, but case and length do. An empty stored password is a
// password too: it accepts nothing or blanks and refuses "x".
TEST_F(LoginTest, ThePasswordIsComparedExactlyAfterTrimming) {
    files.addAccountant({"أحمد", "Secret7", kAll, {}, ""});
    files.addAccountant({"فارغ", "", kAll, {}, ""});
    struct Case {
        int position;
        std::string typed;
        bool accepted;
    };
    const Case cases[] = {
        {0, "  Secret7   ", true}, {0, "Secret78", false}, {0, "secret7", false},
        {0, "Secret", false},      {0, "", false},         {1, "", true},
        {1, "    ", true},         {1, "x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("typed '" + c.typed + "' for position " + std::to_string(c.position));
        // An accepted case leaves its accountant and branch behind, so everything is reset before
        // the next one.
        context = WorkContext{0, 0, workingDateText("1426/03/05")};
        mainScreen = MainScreen();
        host = RecordingHost();
        open();
        logIn(c.position, c.typed);
        if (c.accepted) {
            EXPECT_TRUE(host.messages.empty());
            EXPECT_EQ(context.accountantNumber, c.position + 1);
            EXPECT_EQ(host.closeCount, 1);
        } else {
            EXPECT_EQ(host.messages, std::vector<std::string>{"الرقم السري غير صحيح"});
            expectNothingChanged();
        }
    }
}

// The second password is refused at position 0 although an accountant of that name has it. The
// same screen then accepts it at position 1, so a refusal does not end the login.
TEST_F(LoginTest, TwoAccountantsOfOneNameAreTellApartByPosition) {
    files.addAccountant({"محمد", "first", kNone, {}, ""});
    files.addAccountant({"محمد", "second", kAll, {}, ""});
    LoginScreen& login = open();
    EXPECT_EQ(login.co, (std::vector<std::string>{"محمد", "محمد"}));
    logIn(0, "second");
    EXPECT_EQ(host.messages, std::vector<std::string>{"الرقم السري غير صحيح"});
    logIn(1, "second");
    EXPECT_EQ(context.accountantNumber, 2);
    // Only the second accountant has permissions, so an enabled button shows that they came from
    // the chosen record.
    EXPECT_TRUE(mainScreen.isEnabled("Command1"));
}

// The stored password is empty and would match the empty box, so only the missing choice stops
// this login. No message appears.
TEST_F(LoginTest, EnterWithoutAChosenAccountantIsIgnored) {
    files.addAccountant({"أحمد", "", kAll, {}, ""});
    LoginScreen& login = open();
    login.te = "";
    login.enterInPassword();
    EXPECT_TRUE(host.messages.empty());
    expectNothingChanged();
}

// Stricter than the marks in the accountants list, where a stored 2 counts as set: here 2 and -1
// leave the button disabled.
TEST_F(LoginTest, OnlyTheValueOneEnablesAButton) {
    // Element i of the permissions and the button it enables.
    const char* buttons[8] = {"Command1", "Command2", "Command3", "Command4",
                              "Command5", "Command6", "Command7", "Command8"};
    files.addAccountant({"a", "", {1, 2, 0, 1, -1, 2, 1, 0}, {}, ""});
    files.addAccountant({"b", "", kNone, {}, ""});
    struct Case {
        int position;
        std::array<bool, 8> enabled;
    };
    const Case cases[] = {
        {0, {true, false, false, true, false, false, true, false}},
        {1, {false, false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        // A new main screen per case keeps the buttons of the previous accountant out of the
        // result.
        mainScreen = MainScreen();
        open();
        logIn(c.position, "");
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(mainScreen.isEnabled(buttons[i]), c.enabled[static_cast<std::size_t>(i)])
                << "accountant " << c.position + 1 << " " << buttons[i];
        // The menu entries follow Command1, Command3 and Command7.
        EXPECT_EQ(mainScreen.isEnabled("f6"), c.enabled[0]);
        EXPECT_EQ(mainScreen.isEnabled("f4"), c.enabled[2]);
        EXPECT_EQ(mainScreen.isEnabled("f1"), c.enabled[6]);
        // These depend on no permission and stay enabled even for the accountant who has none.
        for (const char* always : {"Command10", "Command12", "Command15", "Command14", "Command16", "f7"})
            EXPECT_TRUE(mainScreen.isEnabled(always)) << always;
    }
}

// The year alone is retyped; month and day are written back with two digits, giving 1427/03/05.
TEST_F(LoginTest, AChangedYearReachesTheRecordsSavedAfterwards) {
    files.addAccountant({"أحمد", "p", kAll, {}, ""});
    LoginScreen& login = open();
    login.ty = "1427";
    logIn(0, "p");
    EXPECT_EQ(context.dateText, "1427/03/05    ");

    // Built on the same context as the login, so its save must stamp the new date, accountant 1
    // and branch 1.
    AccountantsScreen accountants(*files.store, context, host);
    accountants.load();
    accountants.nx = "سالم";
    accountants.save();
    const AccountantRecord saved = files.accountant(2);
    EXPECT_EQ(hijriFromDayCount(saved.savedOn), (HijriDate{1427, 3, 5}));
    EXPECT_EQ(saved.savedBy, 1);
    EXPECT_EQ(saved.savedInBranch, 1);
}

TEST_F(LoginTest, BoxesThatAreNotARealDateAreRefused) {
    files.addAccountant({"أحمد", "p", kAll, {}, ""});
    struct Case {
        std::string day, month, year;
    };
    const Case cases[] = {
        {"31", "1", "1426"},   // no Hijri month has 31 days
        {"30", "2", "1426"},   // the second month has 29
        {"30", "12", "1427"},  // 1427 is not a leap year
        {"1", "13", "1426"},  {"0", "3", "1426"},  {"", "", ""},           {"x", "3", "1426"},
        {"5", "3", "0"},      {"5", "3", "99999"}, {"1e999", "3", "1426"}, {"5", "-1e999", "1426"},
        {"5", "3", "1e99"},   {"5", "3", "nan"},   {"65541", "3", "1426"},  // past the 16-bit field, 5 once cut to it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day + "/" + c.month + "/" + c.year);
        // Only the host needs a reset here: a refused login leaves the context and main screen
        // untouched, which each pass checks.
        host = RecordingHost();
        LoginScreen& login = open();
        login.td = c.day;
        login.tm = c.month;
        login.ty = c.year;
        // The password is right in every case, so the date is the sole reason for the refusal.
        logIn(0, "p");
        EXPECT_EQ(host.messages, std::vector<std::string>{"التاريخ غير صحيح"});
        expectNothingChanged();
        // The buttons are still those of a main screen to which no permissions have been applied.
        EXPECT_TRUE(mainScreen.isEnabled("Command1"));
    }
    // A leap year's last month has 30 days.
    host = RecordingHost();
    // This accepted login comes after the table because it changes the context that
    // expectNothingChanged() relies on.
    LoginScreen& login = open();
    login.td = "30";
    login.tm = "12";
    login.ty = "1426";
    logIn(0, "p");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(context.dateText, "1426/12/30    ");
}

TEST_F(LoginTest, EnterWalksTheDateBoxesToThePassword) {
    files.addAccountant({"أحمد", "p", kAll, {}, ""});
    LoginScreen& login = open();
    login.enterInDay();
    login.enterInMonth();
    login.enterInYear();
    EXPECT_EQ(host.focusMoves, (std::vector<std::string>{"tm", "ty", "te"}));
}

// Leaving closes the screen just as a login does, so loggedIn() is what tells the two apart. The
// chosen accountant must not reach the context.
TEST_F(LoginTest, ExitLeavesWithoutALogin) {
    files.addAccountant({"أحمد", "p", kAll, {}, ""});
    LoginScreen& login = open();
    login.chooseAccountant(0);
    login.exitProgram();
    EXPECT_EQ(host.closeCount, 1);
    EXPECT_FALSE(login.loggedIn());
    EXPECT_EQ(context.accountantNumber, 0);
    EXPECT_EQ(mainScreen.mh, "");
}

// A password is saved in the accountants file's code page; what is typed at
// the login is compared in that same stored form, so a password holding
// characters the code page maps can always be typed back, and only those.
TEST_F(LoginTest, PasswordsAreComparedInTheirStoredForm) {
    // Both texts are as typed, the first in the accountants screen and the second at the login;
    // neither is the stored form.
    struct Case {
        const char* saved;
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        {"١٢٣", "١٢٣", true},  // Arabic-Indic digits
        {"١٢٣", "123", true},  // ... stored as the digits they are
        {"١٢٣", "١٢٤", false},
        {"۴۵۶", "۴۵۶", true},  // extended Arabic-Indic digits
        {"علی", "علی", true},  // Farsi yeh
        {"علی", "علي", true},
        {"علی", "على", false},    // alef maksura is a letter of its own
        {"ﻋﻠﻲ", "ﻋﻠﻲ", true},     // presentation forms
        {"Abc١", "abc1", false},  // case still counts
        {"كلمة سر", " كلمة سر ", true},
        {"12345678901234567890", "12345678901234567890", true},
        {"12345678901234567890", "12345678901234567890X", false},  // longer than the field holds
        {"١٢٣٤٥٦٧٨٩٠١٢٣٤٥٦٧٨٩٠", "12345678901234567890١", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.saved) + " / " + c.typed);
        // A store of its own for each case makes the saved accountant record 1 and position 0.
        StoreFixture fresh;
        RecordingHost saver;
        WorkContext saving;
        saving.dateText = workingDateText("1426/03/05");
        // Saving through the screen, not by adding a record directly, sends the password through
        // the conversion that real ones get.
        AccountantsScreen accountants(*fresh.store, saving, saver);
        accountants.load();
        accountants.nx = "سالم";
        accountants.pas = c.saved;
        accountants.save();
        // Stops if the password was refused at the save, since the login would then have no
        // accountant to choose.
        ASSERT_EQ(fresh.store->recordCount(DataFile::Accountants), 1);

        // The fixture's context and host serve all cases, so the login of the previous case is
        // cleared first.
        context = WorkContext{};
        context.dateText = workingDateText("1426/03/05");
        host.forget();
        LoginScreen login(*fresh.store, context, mainScreen, host);
        login.load();
        login.chooseAccountant(0);
        login.te = c.typed;
        login.enterInPassword();
        // For the 21-character entries this shows that the typed text is not cut to the 20 the
        // field holds before it is compared; cut, it would match.
        EXPECT_EQ(login.loggedIn(), c.accepted);
        EXPECT_EQ(context.accountantNumber, c.accepted ? 1 : 0);
        EXPECT_EQ(host.messages,
                  c.accepted ? std::vector<std::string>{} : std::vector<std::string>{"الرقم السري غير صحيح"});
    }
}

}  // namespace
}  // namespace zandrel
