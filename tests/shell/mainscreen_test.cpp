#include "shell/mainscreen.h"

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

TEST(MainScreen, TheButtonsStandInOrderWithTheirCaptionsAndTheHiddenTransferLast) {
    const auto& buttons = mainButtons();
    ASSERT_EQ(buttons.size(), std::size(kButtons) + 1);
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        SCOPED_TRACE(kButtons[i].control);
        EXPECT_EQ(buttons[i].control, kButtons[i].control);
        EXPECT_EQ(buttons[i].caption, kButtons[i].caption);
        EXPECT_TRUE(buttons[i].visible);
    }
    EXPECT_EQ(buttons.back().control, "Command9");
    EXPECT_EQ(buttons.back().caption, "F7   تحويل");
    EXPECT_FALSE(buttons.back().visible);

    EXPECT_STREQ(kInvoicesMenuCaption, "الفواتير");
    const std::vector<std::vector<std::string>> menu{
        {"f7", "تحويل", "F7", "Command9"},
        {"f6", "الاصناف", "F6", "Command1"},
        {"f4", "فاتورة الشراء", "F4", "Command3"},
        {"f1", "فاتورة بيع", "F2", "Command7"},
    };
    ASSERT_EQ(invoicesMenu().size(), menu.size());
    for (std::size_t i = 0; i < menu.size(); ++i) {
        const MenuEntry& entry = invoicesMenu()[i];
        EXPECT_EQ((std::vector<std::string>{entry.control, entry.caption, entry.shortcut, entry.button}), menu[i]);
    }
}

TEST(MainScreen, EachButtonOpensItsScreenWithTheLabelsTrimmedWhereItCopiesThem) {
    MainScreen screen;
    screen.fr = "  الفرع 2 ";
    screen.mh = " سالم  ";
    for (const Button& button : kButtons) {
        SCOPED_TRACE(button.control);
        const auto request = screen.requestFor(button.control);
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
    for (const auto& [entry, id] : entries) {
        const auto request = screen.requestFor(entry);
        ASSERT_TRUE(request.has_value()) << entry;
        EXPECT_EQ(request->screen, id) << entry;
    }
    EXPECT_EQ(screen.requestFor("f1")->fra, "الفرع 2");
    EXPECT_EQ(screen.requestFor("f4")->mh, "سالم");
}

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
            EXPECT_EQ(screen.requestFor(button.control).has_value(), enabled && button.screen.has_value())
                << button.control;
        }
        EXPECT_EQ(screen.isEnabled("f6"), element == 0);
        EXPECT_EQ(screen.isEnabled("f4"), element == 2);
        EXPECT_EQ(screen.isEnabled("f1"), element == 6);
        EXPECT_TRUE(screen.isEnabled("f7"));
        EXPECT_TRUE(screen.isEnabled("Command9"));
        EXPECT_EQ(screen.requestFor("f1").has_value(), element == 6);
    }
}

TEST(MainScreen, TheAccessNoteNamesTheFilesClosedToOthersAndThoseThatCouldNotBe) {
    const struct {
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

TEST(MainScreen, BeforeALoginEveryButtonIsEnabled) {
    const MainScreen screen;
    for (const auto& button : mainButtons()) EXPECT_TRUE(screen.isEnabled(button.control)) << button.control;
    for (const auto& entry : invoicesMenu()) EXPECT_TRUE(screen.isEnabled(entry.control)) << entry.control;
}

TEST(MainScreen, StartUpSetsTodayAndWritesTheBranchesOnlyOnAFirstStart) {
    StoreFixture files;
    WorkContext context;
    bool loginNeeded = true;
    const double today = *dayCountFromHijri(1426, 3, 16);
    ASSERT_TRUE(startUp(*files.store, context, today, loginNeeded));
    EXPECT_EQ(context.dateText, "1426/03/16    ");
    EXPECT_FALSE(loginNeeded);
    EXPECT_EQ(context.accountantNumber, 0);
    EXPECT_EQ(context.branchNumber, 0);
    EXPECT_EQ(std::filesystem::file_size(files.dir.path() / dataFileInfo(DataFile::Branches).name), 4400u);

    files.addAccountant({"أحمد", "", {}, {}, ""});
    BranchRecord marked;
    marked.lastPurchaseInvoiceNumber = 37;
    ASSERT_TRUE(files.store->writeRecord(DataFile::Branches, 2, marked));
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
