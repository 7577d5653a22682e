// Option buttons as a screen reader meets them: every one of every window is
// a radio button, whether or not Qt keeps it exclusive (the browsers and the
// movement inquiry may check none), inside a group that says what is chosen,
// and its press action checks it as a click does.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QRadioButton>
#include <string>
#include <vector>

#include "looks_support.h"
#include "support/guiapp.h"

namespace zandrel {
namespace {

using testing::ProgramWindows;

TEST(OptionButtonsTest, EveryOptionIsARadioButtonOfANamedGroup) {
    ProgramWindows program;
    std::vector<std::string> faults;
    int options = 0;
    for (auto& made : program.all()) {
        std::unique_ptr<QWidget> window = made.make();
        for (QRadioButton* option : window->findChildren<QRadioButton*>()) {
            ++options;
            const std::string where = made.name + " " + option->text().toStdString();
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(option);
            if (!accessible) {
                faults.push_back(where + ": not accessible");
                continue;
            }
            if (accessible->role() != QAccessible::RadioButton) faults.push_back(where + ": not a radio button");
            if (accessible->text(QAccessible::Name) != option->text()) faults.push_back(where + ": named otherwise");
            QAccessibleInterface* group = accessible->parent();
            if (!group || group->text(QAccessible::Name).isEmpty()) faults.push_back(where + ": in no named group");
        }
    }
    EXPECT_GE(options, 10);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST(OptionButtonsTest, ThePressActionChecksTheKindInTheMovementInquiry) {
    ProgramWindows program;
    std::unique_ptr<ScreenWindow> inquiry = program.make<ScreenWindow>("Form21");
    ASSERT_NE(inquiry, nullptr);
    auto* sales = inquiry->findChild<QRadioButton*>(QStringLiteral("o1_1"));
    ASSERT_NE(sales, nullptr);
    ASSERT_FALSE(sales->isChecked());
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(sales)->actionInterface();
    ASSERT_NE(actions, nullptr);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(sales->isChecked());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(sales)->state().checked);
}

}  // namespace
}  // namespace zandrel
