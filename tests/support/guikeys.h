#pragma once
// Driving a window as a user does: keys go to the window, so they land
// where the focus really is, and controls are found by their names.

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QString>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace zandrel::testing {

inline void activate(QWidget& window) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}
// One key a character. Arabic letters have no key code of their own: each
// goes as the text of a key event.
inline void type(QWidget& window, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(window.windowHandle(), c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, window.windowHandle(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
inline void enter(QWidget& window) { QTest::keyClick(window.windowHandle(), Qt::Key_Return); }
inline void typeAndEnter(QWidget& window, const QString& text) {
    type(window, text);
    enter(window);
}

// The control name of the widget that has the focus, empty when none has.
inline std::string focused() {
    QWidget* widget = QApplication::focusWidget();
    return widget ? widget->accessibleDescription().toStdString() : std::string();
}

// The child of `window` with the objectName `name` ("no_19"); a test failure
// when there is none.
template <class W>
W* findControl(QWidget& window, const char* name) {
    W* widget = window.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Every box, button and scroll bar of `window` carries its control name as
// accessible description and a name a screen reader says.
inline void expectEveryControlNamed(QWidget& window) {
    std::vector<QWidget*> controls;
    for (auto* box : window.findChildren<QLineEdit*>()) controls.push_back(box);
    for (auto* button : window.findChildren<QAbstractButton*>()) controls.push_back(button);
    for (auto* bar : window.findChildren<QScrollBar*>()) controls.push_back(bar);
    EXPECT_FALSE(controls.empty());
    for (QWidget* control : controls) {
        EXPECT_FALSE(control->accessibleDescription().isEmpty()) << control->objectName().toStdString();
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(spoken, nullptr);
        EXPECT_FALSE(spoken->text(QAccessible::Name).trimmed().isEmpty())
            << control->accessibleDescription().toStdString();
    }
}

}  // namespace zandrel::testing
