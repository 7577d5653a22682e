/*
 * Checks the main screen's logic without opening a window: its tables of buttons and menu entries,
 * the request a control name yields, what permissions enable, the two notes and the start-up. The
 * first three tests run from kButtons, so one row there sets the caption, the opened screen and
 * the permission expected of a button. Buttons and menu entries alike are looked up by control
 * name.
 */
#include "shell/mainscreen.h"
#include "common/screenid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "store/hijri.h"
#include "support/storefixture.h"

namespace zandrel {
namespace {

using testing::StoreFixture;

// The main screen's buttons from top to bottom, as the users know them:
// caption (blanks included), what opens, whether the labels go along, and
// the permissions element that enables the button (-1: always enabled).
struct Button {
    const char* control;
    const char* caption;
    std::optional<ScreenId> screen;
    bool copies;
    int permission;
};
// Command9 is left out because it is hidden, while the check run over these rows demands a visible
// button.
const Button kButtons[] = {
    {"Command7", "F2      فاتورة بيع ", ScreenId::SalesInvoice, true, 6},
    {"Command6", "   عرض فاتورة بيع", ScreenId::SalesInvoiceBrowser, false, 5},
    {"Command3", "F4     فاتورة الشراء", ScreenId::PurchaseInvoice, true, 2},
    {"Command4", "عرض فاتورة الشراء", ScreenId::PurchaseInvoiceBrowser, false, 3},
    {"Command10", "الفئات", ScreenId::Categories, false, -1},
    {"Command1", "F6    الاصناف", ScreenId::ItemCard, false, 0},
    {"Command8", "العملا", ScreenId::Customers, true, 7},
    {"Command2", "الموردين", ScreenId::Suppliers, true, 1},
    {"Command5", "المحاسبين", ScreenId::Accountants, false, 4},
    {"Command12", "تغيير الفرع", ScreenId::BranchSelection, false, -1},
    {"Command15", "سند قبض", ScreenId::ReceiptVoucher, true, -1},
    {"Command14", "سند صرف", ScreenId::PaymentVoucher, true, -1},
    {"Command16", "خروج", std::nullopt, false, -1},
};

// The invoices menu's entries, from top to bottom: control, caption,
// shortcut and the button whose action each runs.
const MenuEntry kInvoicesEntries[] = {
    {"f7", "تحويل", "F7", "Command9"},
    {"f6", "الاصناف", "F6", "Command1"},
    {"f4", "فاتورة الشراء", "F4", "Command3"},
    {"f1", "فاتورة بيع", "F2", "Command7"},
};

// Looks up each expected entry in `table` by its control, so that the table
// may grow, checks it with `check`, and expects the entries in the same order
// among themselves as `expected` gives them.
template <class Table, class Expected, class Check>
void expectInOrder(const Table& table, const Expected& expected, Check check) {
    std::size_t previous = 0;
    for (const auto& entry : expected) {
        SCOPED_TRACE(entry.control);
        // The search starts from the top for each entry, so a misplaced one is found and reported
        // as out of order rather than as missing.
        std::size_t place = 0;
        while (place < table.size() && table[place].control != entry.control) ++place;
        // Leaves this helper before table[place] could read past the end; the calling test goes
        // on.
        ASSERT_LT(place, table.size()) << "missing";
        check(table[place], entry);
        // The first entry has nothing before it. For the rest, places 0, 2, 5 pass, gaps included,
        // while 0, 5, 2 fails at the last.
        if (&entry != &expected[0]) {
            EXPECT_GT(place, previous) << "out of order";
        }
        previous = place;
    }
}

TEST(MainScreen, TheButtonsStandInOrderWithTheirCaptionsAndTheTransferHidden) {
    expectInOrder(mainButtons(), kButtons, [](const MainButton& button, const Button& expected) {
        EXPECT_EQ(button.caption, expected.caption);
        EXPECT_TRUE(button.visible);
    });
    // Checked as a table of its own, since it must be invisible; with a single row its presence
    // and texts are tested, but not its place.
    const Button transfer[] = {{"Command9", "F7   تحويل", ScreenId::Transfer, false, -1}};
    expectInOrder(mainButtons(), transfer, [](const MainButton& button, const Button& expected) {
        EXPECT_EQ(button.caption, expected.caption);
        EXPECT_FALSE(button.visible);
    });

    EXPECT_STREQ(kInvoicesMenuCaption, "الفواتير");
    expectInOrder(invoicesMenu(), kInvoicesEntries, [](const MenuEntry& entry, const MenuEntry& expected) {
        EXPECT_EQ((std::vector<std::string>{entry.caption, entry.shortcut, entry.button}),
                  (std::vector<std::string>{expected.caption, expected.shortcut, expected.button}));
    });
}

TEST(MainScreen, EachButtonOpensItsScreenWithTheLabelsTrimmedWhereItCopiesThem) {
    MainScreen screen;
    screen.fr = "  الفرع 2 ";
    screen.mh = " سالم  ";
    for (const Button& button : kButtons) {
        SCOPED_TRACE(button.control);
        const auto request = screen.requestFor(button.control);
        // Only Command16 takes this way; the continue keeps the empty optional from being
        // dereferenced below.
        if (!button.screen) {
            EXPECT_FALSE(request.has_value());
            continue;
        }
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->screen, *button.screen);
        EXPECT_EQ(request->fra, button.copies ? "الفرع 2" : "");
        EXPECT_EQ(request->mh, button.copies ? "سالم" : "");
    }
    // The menu entries do what their buttons do; F7 reaches the hidden one.
    const std::pair<const char*, ScreenId> entries[] = {{"f7", ScreenId::Transfer},
                                                        {"f6", ScreenId::ItemCard},
                                                        {"f4", ScreenId::PurchaseInvoice},
                                                        {"f1", ScreenId::SalesInvoice}};
    // Entry f1 has the shortcut F2, so these are control names and not keys.
    for (const auto& [entry, id] : entries) {
        const auto request = screen.requestFor(entry);
        ASSERT_TRUE(request.has_value()) << entry;
        EXPECT_EQ(request->screen, id) << entry;
    }
    // Menu entries carry the trimmed labels too. The bare dereference relies on the loop above
    // having asserted both requests.
    EXPECT_EQ(screen.requestFor("f1")->fra, "الفرع 2");
    EXPECT_EQ(screen.requestFor("f4")->mh, "سالم");
}

// Runs eight rounds, each with one of the first eight elements set. In round 2, Command3 and its
// entry f4 are enabled, the buttons marked -1 stay enabled, and the other buttons tied to a
// permission are off.
TEST(MainScreen, EachPermissionAloneEnablesItsOwnButtonAndItsMenuEntry) {
    for (int element = 0; element < 8; ++element) {
        SCOPED_TRACE("permission " + std::to_string(element));
        std::array<std::int16_t, 51> permissions{};
        permissions[static_cast<std::size_t>(element)] = 1;
        // Elements past the eighth are never looked at.
        for (std::size_t i = 8; i < permissions.size(); ++i) permissions[i] = 1;
        MainScreen screen;
        screen.applyPermissions(permissions);
        for (const Button& button : kButtons) {
            const bool enabled = button.permission < 0 || button.permission == element;
            EXPECT_EQ(screen.isEnabled(button.control), enabled) << button.control;
            // A disabled button must give no request even when asked directly, and Command16 gives
            // none although it is enabled.
            EXPECT_EQ(screen.requestFor(button.control).has_value(), enabled && button.screen.has_value())
                << button.control;
        }
        EXPECT_EQ(screen.isEnabled("f6"), element == 0);
        EXPECT_EQ(screen.isEnabled("f4"), element == 2);
        EXPECT_EQ(screen.isEnabled("f1"), element == 6);
        // f7 runs Command9, which hangs on no permission, so both stay enabled in every round
        // although the button is hidden.
        EXPECT_TRUE(screen.isEnabled("f7"));
        EXPECT_TRUE(screen.isEnabled("Command9"));
        EXPECT_EQ(screen.requestFor("f1").has_value(), element == 6);
    }
}

TEST(MainScreen, TheAccessNoteNamesTheFilesClosedToOthersAndThoseThatCouldNotBe) {
    const struct {
        // The first list holds the files closed to other users, the second those where that
        // failed, with the reason after the name. Names are joined by the Arabic comma, and the
        // two parts by a bar only when both exist.
        AccessReport report;
        const char* note;
    } cases[] = {
        {{}, ""},
        {{{"الفئات.mdb", "الفروع.mdb"}, {}},
         "منع البرنامج المستخدمين الاخرين من قراءة ملفات البيانات: الفئات.mdb، الفروع.mdb"},
        {{{}, {"الفئات.mdb: Operation not permitted"}},
         "تعذر منع المستخدمين الاخرين من قراءة: الفئات.mdb: Operation not permitted"},
        {{{"الفروع.mdb"}, {"الفئات.mdb: Operation not permitted"}},
         "منع البرنامج المستخدمين الاخرين من قراءة ملفات البيانات: الفروع.mdb | "
         "تعذر منع المستخدمين الاخرين من قراءة: الفئات.mdb: Operation not permitted"},
    };
    for (const auto& c : cases) EXPECT_EQ(accessNote(c.report), c.note);
}

TEST(MainScreen, TheFirstStartNoteTellsHowToBeginUntilAnAccountantExists) {
    StoreFixture files;
    EXPECT_EQ(firstStartNote(*files.store), "أضف محاسبا من شاشة المحاسبين، ثم أعد تشغيل البرنامج لتسجيل الدخول");
    files.addAccountant({"أحمد", "", {}, {}, ""});
    EXPECT_EQ(firstStartNote(*files.store), "");
}

// The first start has no accountant and needs no login, yet its note sends the user to the
// accountants screen. That button hangs on permission 4, so it must be enabled before any
// permissions are applied.
TEST(MainScreen, BeforeALoginEveryButtonIsEnabled) {
    const MainScreen screen;
    for (const auto& button : mainButtons()) EXPECT_TRUE(screen.isEnabled(button.control)) << button.control;
    for (const auto& entry : invoicesMenu()) EXPECT_TRUE(screen.isEnabled(entry.control)) << entry.control;
}

TEST(MainScreen, StartUpSetsTodayAndWritesTheBranchesOnlyOnAFirstStart) {
    StoreFixture files;
    WorkContext context;
    // Starts as the opposite of the expected result, so that startUp must really set it.
    bool loginNeeded = true;
    const double today = *dayCountFromHijri(1426, 3, 16);
    ASSERT_TRUE(startUp(*files.store, context, today, loginNeeded));
    EXPECT_EQ(context.dateText, "1426/03/16    ");
    EXPECT_FALSE(loginNeeded);
    EXPECT_EQ(context.accountantNumber, 0);
    EXPECT_EQ(context.branchNumber, 0);
    // Fifty branch records of 88 bytes each: 50 * 88 = 4400.
    EXPECT_EQ(std::filesystem::file_size(files.dir.path() / dataFileInfo(DataFile::Branches).name), 4400u);

    files.addAccountant({"أحمد", "", {}, {}, ""});
    // The mark in record 2 would return to its default if the second start wrote the branches
    // again.
    BranchRecord marked;
    marked.lastPurchaseInvoiceNumber = 37;
    ASSERT_TRUE(files.store->writeRecord(DataFile::Branches, 2, marked));
    // One accountant now exists, so a login is needed, and a day count one higher moves the date
    // from 16 to 17.
    ASSERT_TRUE(startUp(*files.store, context, today + 1, loginNeeded));
    EXPECT_TRUE(loginNeeded);
    EXPECT_EQ(context.dateText, "1426/03/17    ");
    BranchRecord kept;
    ASSERT_TRUE(files.store->readRecord(DataFile::Branches, 2, kept));
    EXPECT_EQ(kept.lastPurchaseInvoiceNumber, 37);
    EXPECT_EQ(files.store->recordCount(DataFile::Branches), 50);
}

}  // namespace
}  // namespace zandrel
