/*
 * Drives the login, branch selection and accountants windows by key presses and mouse clicks, then
 * looks for the outcome in the widgets, the work context, the main screen and the store. The
 * fixture gives each test fresh copies of the last three, which the windows work on directly. A
 * test adds its accountants, builds the window, and shows and activates it before sending keys,
 * because keys follow the focus.
 */
#include <gtest/gtest.h>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "common/screenid.h"
#include "shell/windows/accountantswindow.h"
#include "shell/windows/branchselectionwindow.h"
#include "shell/windows/loginwindow.h"
#include "support/guiapp.h"
#include "support/guikeys.h"
#include "support/storefixture.h"

namespace zandrel {
namespace {

using testing::AccountantFields;
using testing::findControl;
using testing::focused;
using testing::MessageBoxCloser;
using testing::StoreFixture;
using testing::type;

class WindowsTest : public ::testing::Test {
protected:
    // Gives the login's date boxes something to show: day 5, month 3, year 1426.
    WindowsTest() { context.dateText = workingDateText("1426/03/05"); }

    void showAndActivate(QDialog& window) {
        window.show();
        window.activateWindow();
        // Keyboard focus belongs to the active window, so the tests wait for it here before
        // sending keys or asking what has the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Keys go where the focus is, as a user's would.
    void press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key goes to the native window, which exists only once the window was shown, and Qt
        // passes it on to the focused widget.
        QTest::keyClick(window.windowHandle(), key, modifiers);
    }

    StoreFixture files;
    WorkContext context;
    MainScreen mainScreen;
};

TEST_F(WindowsTest, LoginByTypingThePasswordAndEnter) {
    files.addAccountant({"أحمد", "أول", {1, 1, 1, 1, 1, 1, 1, 1}, {}, ""});
    files.addAccountant({"سالم", "ثاني", {0, 1, 0, 0, 0, 0, 0, 1}, {}, ""});
    LoginWindow window(*files.store, context, mainScreen, nullptr);
    EXPECT_EQ(window.objectName(), "Form11");
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    showAndActivate(window);
    // The boxes drop the leading zeros of 1426/03/05.
    EXPECT_EQ(findControl<QLineEdit>(window, "td")->text(), "5");
    EXPECT_EQ(findControl<QLineEdit>(window, "tm")->text(), "3");
    EXPECT_EQ(findControl<QLineEdit>(window, "ty")->text(), "1426");
    EXPECT_EQ(findControl<QComboBox>(window, "co")->currentIndex(), -1);
    EXPECT_FALSE(findControl<QComboBox>(window, "co1")->isVisible());

    // Choosing a name moves to the password; back to the list for the second.
    EXPECT_EQ(focused(), "co");
    press(window, Qt::Key_Down);
    EXPECT_EQ(focused(), "te");
    press(window, Qt::Key_Tab, Qt::ShiftModifier);
    // The list stands on the first name, so one Down reaches the second.
    press(window, Qt::Key_Down);
    EXPECT_EQ(findControl<QComboBox>(window, "co")->currentText(), "سالم");
    EXPECT_EQ(focused(), "te");

    {
        // Must exist before Enter is pressed, to be there when the box with the error opens.
        MessageBoxCloser boxes;
        // This is the first accountant's password, so it must fail for the second, who is chosen.
        type(window, QStringLiteral("أول"));
        EXPECT_EQ(findControl<QLineEdit>(window, "te")->displayText(), "***");
        press(window, Qt::Key_Return);
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"الرقم السري غير صحيح"});
    }
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(context.accountantNumber, 0);
    // The message box took the activation, and the next keys need the login window active again.
    showAndActivate(window);
    EXPECT_EQ(focused(), "te");

    findControl<QLineEdit>(window, "te")->clear();
    // Blanks around the password do not count.
    type(window, QStringLiteral(" ثاني "));
    press(window, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_FALSE(window.exitChosen());
    EXPECT_EQ(context.accountantNumber, 2);
    EXPECT_EQ(context.branchNumber, 1);
    EXPECT_EQ(context.dateText, "1426/03/05    ");
    EXPECT_EQ(mainScreen.mh, "سالم");
    EXPECT_EQ(mainScreen.fr, "الفرع الرئيسي");
    // The permissions of this accountant are {0, 1, 0, 0, 0, 0, 0, 1}: element 0 closes Command1,
    // elements 1 and 7 open Command2 and Command8.
    EXPECT_FALSE(mainScreen.isEnabled("Command1"));
    EXPECT_TRUE(mainScreen.isEnabled("Command2"));
    EXPECT_TRUE(mainScreen.isEnabled("Command8"));
}

TEST_F(WindowsTest, LoginEnterInTheDateBoxesOnlyMovesOnAndExitEndsWithoutALogin) {
    files.addAccountant({"أحمد", "", {}, {}, ""});
    LoginWindow window(*files.store, context, mainScreen, nullptr);
    showAndActivate(window);
    press(window, Qt::Key_Down);
    // Choosing the name has moved the focus to the password, so it is set back to the day by hand.
    findControl<QLineEdit>(window, "td")->setFocus();
    press(window, Qt::Key_Return);
    EXPECT_EQ(focused(), "tm");
    press(window, Qt::Key_Return);
    EXPECT_EQ(focused(), "ty");
    press(window, Qt::Key_Return);
    EXPECT_EQ(focused(), "te");
    EXPECT_TRUE(window.isVisible());

    // In this window Command1 is the exit; control names are unique only within a window.
    QTest::mouseClick(findControl<QPushButton>(window, "Command1"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.exitChosen());
    EXPECT_EQ(context.accountantNumber, 0);
    EXPECT_EQ(mainScreen.mh, "");
}

TEST_F(WindowsTest, EscapeLeavesTheLoginAsAnExit) {
    files.addAccountant({"أحمد", "", {}, {}, ""});
    LoginWindow window(*files.store, context, mainScreen, nullptr);
    showAndActivate(window);
    // Escape closes a QDialog through reject(), past the exit button, yet must count as an exit
    // too.
    press(window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.exitChosen());
}

TEST_F(WindowsTest, BranchSelectionConfirmedFromTheKeyboard) {
    context.accountantNumber = 1;
    context.branchNumber = 1;
    BranchSelectionWindow window(*files.store, context, mainScreen,
                                 ScreenRequest{ScreenId::BranchSelection, {}, {}, 0, {}}, {}, nullptr);
    EXPECT_EQ(window.objectName(), "Form16");
    showAndActivate(window);
    EXPECT_EQ(findControl<QComboBox>(window, "co1")->currentText(), "الفرع الرئيسي");
    EXPECT_EQ(focused(), "co1");
    // Two steps down lead from branch 1 to branch 3, whose name is الفرع 2, as the main branch
    // takes number 1.
    press(window, Qt::Key_Down);
    press(window, Qt::Key_Down);
    press(window, Qt::Key_Tab);
    EXPECT_EQ(focused(), "Command1");
    press(window, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(context.branchNumber, 3);
    EXPECT_EQ(mainScreen.fr, "الفرع 2");
}

TEST_F(WindowsTest, AccountantsEnterPathSavesOnlyFromTheButton) {
    files.addAccountant({"أحمد", "1", {1, 1, 1, 1, 1, 1, 1, 1}, {}, ""});
    files.addAccountant({"سالم", "2", {}, {5, 6, 7}, ""});
    files.addAccountant({"خالد", "3", {}, {}, ""});
    AccountantsWindow window(*files.store, context, ScreenRequest{ScreenId::Accountants, {}, {}, 0, {}}, {}, nullptr);
    EXPECT_EQ(window.objectName(), "Form10");
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    showAndActivate(window);
    EXPECT_EQ(findControl<QLabel>(window, "mg")->text(), "3");
    // Row i shows the accountant numbered scroll position + i. At the start this is 0 + 0 = 0, a
    // number without a record, so the top row is empty.
    EXPECT_EQ(findControl<QLabel>(window, "l_0")->text(), "");

    EXPECT_EQ(focused(), "nx");
    type(window, QStringLiteral("منى"));
    press(window, Qt::Key_Return);
    EXPECT_EQ(focused(), "rx");
    type(window, QStringLiteral("جديدة"));
    press(window, Qt::Key_Return);
    EXPECT_EQ(focused(), "pas");
    type(window, QStringLiteral("سر"));
    EXPECT_EQ(findControl<QLineEdit>(window, "pas")->displayText(), "**");
    press(window, Qt::Key_Return);
    EXPECT_EQ(focused(), "Command4");
    // Enter in the last box only moved the focus to the button; nothing is written yet.
    EXPECT_EQ(files.store->recordCount(DataFile::Accountants), 3);

    press(window, Qt::Key_Return);
    EXPECT_EQ(files.store->recordCount(DataFile::Accountants), 4);
    EXPECT_EQ(files.accountant(4).name.shown(), "منى");
    EXPECT_EQ(files.accountant(4).password.shown(), "سر");
    EXPECT_EQ(focused(), "nx");
    EXPECT_EQ(findControl<QLineEdit>(window, "nx")->text(), "");
    EXPECT_EQ(findControl<QLabel>(window, "mg")->text(), "4");
    // The list has scrolled to the new accountant: 4 + 0 = 4 in the top row.
    EXPECT_EQ(findControl<QLabel>(window, "l_0")->text(), "4");
    EXPECT_EQ(findControl<QLabel>(window, "l1_0")->text(), "منى");
}

TEST_F(WindowsTest, AccountantsRowClickToggleAndSave) {
    files.addAccountant({"أحمد", "1", {1, 1, 1, 1, 1, 1, 1, 1}, {}, ""});
    files.addAccountant({"سالم", "2", {1, 0, 0, 0, 0, 0, 0, 0}, {5, 6, 7}, ""});
    AccountantsWindow window(*files.store, context, ScreenRequest{ScreenId::Accountants, {}, {}, 0, {}}, {}, nullptr);
    showAndActivate(window);
    auto* bar = findControl<QScrollBar>(window, "v");
    EXPECT_EQ(bar->maximum(), 2);
    bar->setValue(2);
    EXPECT_EQ(findControl<QLabel>(window, "l_0")->text(), "2");
    // With the bar at 2, row 0 showed 2 + 0 = 2; at 1, the same accountant moves to row 1, since 1
    // + 1 = 2.
    bar->setValue(1);
    EXPECT_EQ(findControl<QLabel>(window, "l_1")->text(), "2");
    EXPECT_EQ(findControl<QLabel>(window, "l3_1")->text(), "5");
    EXPECT_FALSE(findControl<QLabel>(window, "pp_1")->pixmap().isNull());
    EXPECT_TRUE(findControl<QLabel>(window, "pp_2")->pixmap().isNull());

    QTest::mouseClick(findControl<QLabel>(window, "l_1"), Qt::LeftButton);
    EXPECT_EQ(findControl<QLineEdit>(window, "nx")->text(), "سالم");
    // The buttons o_0 to o_7 mirror permissions 0 to 7 of the clicked accountant.
    EXPECT_TRUE(findControl<QPushButton>(window, "o_0")->isChecked());
    EXPECT_FALSE(findControl<QPushButton>(window, "o_7")->isChecked());
    EXPECT_EQ(focused(), "nx");

    // A clicked row makes the save overwrite record 2: the count stays 2, and the balance 5, which
    // was not touched here, must survive.
    QTest::mouseClick(findControl<QPushButton>(window, "o_7"), Qt::LeftButton);
    QTest::mouseClick(findControl<QPushButton>(window, "Command4"), Qt::LeftButton);
    const AccountantRecord saved = files.accountant(2);
    EXPECT_EQ(saved.permissions[0], 1);
    EXPECT_EQ(saved.permissions[7], 1);
    EXPECT_EQ(saved.balances[0], 5);
    EXPECT_EQ(files.store->recordCount(DataFile::Accountants), 2);
    // Saving clears the toggles, so this one is off again although record 2 now holds 1.
    EXPECT_FALSE(findControl<QPushButton>(window, "o_7")->isChecked());

    QTest::mouseClick(findControl<QPushButton>(window, "Command1"), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

// Each box, button and scroll bar of the shell's windows carries its control
// name and a name a screen reader says (a box through its caption).
TEST_F(WindowsTest, EveryControlOfTheShellsWindowsIsNamedAndSpoken) {
    files.addAccountant({"أحمد", "1", {1, 1, 1, 1, 1, 1, 1, 1}, {}, ""});
    const ScreenRequest request{ScreenId::Accountants, {}, {}, 0, {}};
    LoginWindow login(*files.store, context, mainScreen, nullptr);
    BranchSelectionWindow branches(*files.store, context, mainScreen, request, {}, nullptr);
    AccountantsWindow accountants(*files.store, context, request, {}, nullptr);
    // The list type is spelled out because pointers to three different window classes give no
    // common type to deduce. The windows need not be shown for this check.
    for (QDialog* window : std::initializer_list<QDialog*>{&login, &branches, &accountants}) {
        SCOPED_TRACE(window->objectName().toStdString());
        testing::expectEveryControlNamed(*window);
        for (auto* option : window->findChildren<QComboBox*>()) {
            // The description is checked first because it also identifies the box if the name
            // check below fails.
            EXPECT_FALSE(option->accessibleDescription().isEmpty());
            EXPECT_FALSE(QAccessible::queryAccessibleInterface(option)->text(QAccessible::Name).isEmpty())
                << option->accessibleDescription().toStdString();
        }
    }
}

}  // namespace
}  // namespace zandrel
