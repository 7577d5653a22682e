// The permission buttons of the accountants window driven as a screen reader
// drives them, through their accessibility interface: the saved record holds
// what the buttons show, whatever changed them.

#include <gtest/gtest.h>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

#include "common/screenid.h"
#include "shell/windows/accountantswindow.h"
#include "support/guiapp.h"
#include "support/storefixture.h"

namespace zandrel {
namespace {

using testing::StoreFixture;

class AccessiblePermissionsTest : public ::testing::Test {
protected:
    AccessiblePermissionsTest() { context.dateText = workingDateText("1426/03/05"); }

    QPushButton* permission(QWidget& window, int i) {
        auto* button = window.findChild<QPushButton*>(QStringLiteral("o_%1").arg(i));
        EXPECT_NE(button, nullptr) << i;
        return button;
    }
    // The toggle action, as assistive tools call it.
    static void toggleAccessibly(QPushButton* button) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        QAccessibleActionInterface* actions = accessible->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        actions->doAction(QAccessibleActionInterface::toggleAction());
    }
    static void save(QWidget& window) { window.findChild<QPushButton*>(QStringLiteral("Command4"))->click(); }

    StoreFixture files;
    WorkContext context;
};

TEST_F(AccessiblePermissionsTest, ToggleActionSetsThePermissionThatTheSaveWrites) {
    AccountantsWindow window(*files.store, context, ScreenRequest{ScreenId::Accountants, {}, {}, 0, {}}, {}, nullptr);
    window.show();
    window.findChild<QLineEdit*>(QStringLiteral("nx"))->setText(QStringLiteral("سالم"));

    // Each case toggles some buttons through the accessibility interface
    // only, then saves a new accountant; the record holds 1 exactly there.
    struct Case {
        std::vector<int> toggled;
        std::vector<int> twice;  // toggled on and off again
    };
    const Case cases[] = {{{2}, {}}, {{0, 7}, {4}}, {{}, {1, 3}}, {{0, 1, 2, 3, 4, 5, 6, 7}, {}}};
    std::int32_t record = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggled.size());
        for (int i : c.toggled) toggleAccessibly(permission(window, i));
        for (int i : c.twice) {
            toggleAccessibly(permission(window, i));
            toggleAccessibly(permission(window, i));
        }
        for (int i : c.toggled) EXPECT_TRUE(permission(window, i)->isChecked()) << i;
        save(window);
        ++record;
        ASSERT_EQ(files.store->recordCount(DataFile::Accountants), record);
        const AccountantRecord saved = files.accountant(record);
        for (int i = 0; i < 8; ++i) {
            const bool on = std::find(c.toggled.begin(), c.toggled.end(), i) != c.toggled.end();
            EXPECT_EQ(saved.permissions[static_cast<std::size_t>(i)], on ? 1 : 0) << i;
        }
    }
}

// A loaded permission of another value than 0 and 1 stays as stored while its
// button is left alone; toggling it off and on through the accessibility
// interface writes 1.
TEST_F(AccessiblePermissionsTest, LoadedPermissionsStayUntilTheirButtonChanges) {
    files.addAccountant({"أحمد", "1", {2, 1, 0, 0, 0, 0, 0, 2}, {5, 6, 7}, ""});
    files.addAccountant({"سالم", "2", {}, {}, ""});
    AccountantsWindow window(*files.store, context, ScreenRequest{ScreenId::Accountants, {}, {}, 0, {}}, {}, nullptr);
    window.show();
    auto* bar = window.findChild<QScrollBar*>(QStringLiteral("v"));
    bar->setValue(2);
    bar->setValue(1);
    QTest::mouseClick(window.findChild<QLabel*>(QStringLiteral("l_0")), Qt::LeftButton);
    ASSERT_EQ(window.findChild<QLineEdit*>(QStringLiteral("nx"))->text(), QStringLiteral("أحمد"));
    EXPECT_TRUE(permission(window, 0)->isChecked());
    toggleAccessibly(permission(window, 7));
    toggleAccessibly(permission(window, 7));
    toggleAccessibly(permission(window, 2));
    save(window);
    const AccountantRecord saved = files.accountant(1);
    const std::array<std::int16_t, 8> expected{2, 1, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(saved.permissions[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(saved.balances[1], 6);
}

}  // namespace
}  // namespace zandrel
