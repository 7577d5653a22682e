// Typing replaces what a box held when the focus came to it by Enter, by Tab
// or Shift+Tab, or by a step of the program; a click puts the cursor where it
// lands. The price box proposes the item's last price of the invoice's kind,
// which Enter accepts and typing replaces.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>

#include "looks_support.h"
#include "support/guiapp.h"
#include "support/guikeys.h"

namespace zandrel {
namespace {

using testing::activate;
using testing::enter;
using testing::findControl;
using testing::focused;
using testing::MessageBoxCloser;
using testing::ProgramWindows;
using testing::type;
using testing::typeALineUpToItsPrice;
using testing::typeAndEnter;

// The focused box holds `text`, all of it selected.
void expectFocusedAndSelected(const char* control, const QString& text) {
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr) << control;
    EXPECT_EQ(focused(), control);
    EXPECT_EQ(box->text(), text);
    EXPECT_EQ(box->selectedText(), text) << control;
}

TEST(TypingOver, ThePriceProposedAfterTheQuantityIsSelectedAcceptedByEnterAndReplacedByTyping) {
    const struct {
        const char* form;
        const char* typed;  // null: Enter accepts the proposal
        const char* price;  // the line's price shown in its display row
    } cases[] = {
        {"Form8", nullptr, "9.48"},
        {"Form8", "9.5", "9.5"},  // purchase: the last cost
        {"Form12", nullptr, "12.25"},
        {"Form12", "13", "13"},  // sales: the last sale price
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.form << " typed " << (c.typed ? c.typed : "nothing"));
        ProgramWindows program;
        program.files.addItem(1202, "بن", 7, 1, {{kStock, 24}, {kLastCost, 9.48}, {kLastSalePrice, 12.25}});
        MessageBoxCloser closer;
        auto window = program.shown(c.form);
        ASSERT_NE(window, nullptr);
        typeALineUpToItsPrice(*window, "1202");
        expectFocusedAndSelected("sr(19)", c.form == std::string("Form8") ? "9.48" : "12.25");
        if (c.typed) type(*window, c.typed);
        enter(*window);
        EXPECT_EQ(findControl<QLineEdit>(*window, "sr_0")->text(), c.price);
        EXPECT_TRUE(closer.texts.empty());
        window->hide();
    }
}

// Enter from the supplier's number moves to the invoice number, which holds
// the proposed number: typing replaces it.
TEST(TypingOver, ABoxReachedByEnterIsTypedOver) {
    ProgramWindows program;
    auto window = program.shown("Form8");
    ASSERT_NE(window, nullptr);
    typeAndEnter(*window, "1");
    const QString proposed = findControl<QLineEdit>(*window, "rf")->text();
    ASSERT_FALSE(proposed.isEmpty());
    expectFocusedAndSelected("rf", proposed);
    type(*window, "77");
    EXPECT_EQ(findControl<QLineEdit>(*window, "rf")->text(), "77");
}

// Tab and Shift+Tab between the two boxes of the categories screen.
TEST(TypingOver, ABoxReachedByTabOrShiftTabIsTypedOver) {
    ProgramWindows program;
    auto window = program.shown("Form24");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(focused(), "fa");
    type(*window, "5");
    QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(focused(), "nx");
    type(*window, "خضار");
    QTest::keyClick(window->windowHandle(), Qt::Key_Backtab);
    expectFocusedAndSelected("fa", "5");
    type(*window, "6");
    QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    expectFocusedAndSelected("nx", "خضار");
    type(*window, "فواكه");
    EXPECT_EQ(findControl<QLineEdit>(*window, "fa")->text(), "6");
    EXPECT_EQ(findControl<QLineEdit>(*window, "nx")->text(), "فواكه");
    window->hide();
}

// A refused save sends the focus back to the category number: typing
// replaces it. A click puts the cursor where it lands and selects nothing.
TEST(TypingOver, ABoxReachedByAStepOfTheProgramIsTypedOverAndAClickSelectsNothing) {
    ProgramWindows program;
    MessageBoxCloser closer;
    auto window = program.shown("Form24");
    ASSERT_NE(window, nullptr);
    type(*window, "7");  // the number of the category the folder holds
    QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    type(*window, "خضار");
    findControl<QPushButton>(*window, "Command4")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closer.texts.empty(); }, 2000));
    EXPECT_EQ(closer.texts.front(), "الرقم موجود");
    activate(*window);
    expectFocusedAndSelected("fa", "7");
    type(*window, "8");
    EXPECT_EQ(findControl<QLineEdit>(*window, "fa")->text(), "8");

    auto* nx = findControl<QLineEdit>(*window, "nx");
    QTest::mouseClick(nx, Qt::LeftButton);
    EXPECT_EQ(focused(), "nx");
    EXPECT_TRUE(nx->selectedText().isEmpty());
    window->hide();
}

}  // namespace
}  // namespace zandrel
