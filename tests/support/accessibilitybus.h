#pragma once
// A screen reader's side of the accessibility bus, for tests run under
// tests/screenreader/on_accessibility_bus.sh: the program's controls pressed,
// and their texts and values set, over the real bus from another process.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace zandrel::testing {

// The accessibility bus the program is on, driven from another process
// (gdbus), as a screen reader drives it.
class AccessibilityBus {
public:
    // Finds the bus and the program's name on it; `found` says whether it did.
    AccessibilityBus() {
        for (int i = 0; i < 500 && !QAccessible::isActive(); ++i) QTest::qWait(10);
        if (!QAccessible::isActive()) return;
        const QString address = gdbus({"--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                                       "--method", "org.a11y.Bus.GetAddress"});
        const QRegularExpressionMatch quoted = QRegularExpression("'([^']+)'").match(address);
        if (!quoted.hasMatch()) return;
        address_ = quoted.captured(1);
        // The program, once it has told the registry of itself, is the one
        // application there.
        for (int i = 0; i < 100 && name_.isEmpty(); ++i) {
            const QString apps = call("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root",
                                      "org.a11y.atspi.Accessible.GetChildren", {});
            name_ = QRegularExpression(":[0-9]+\\.[0-9]+").match(apps).captured(0);
            if (name_.isEmpty()) QTest::qWait(50);
        }
    }
    bool found() const { return !name_.isEmpty(); }

    // Where `control` offers its "press" action, as a screen reader learns it
    // while the control is enabled (a disabled one offers none).
    static int pressIndex(QWidget* control) {
        return QAccessible::queryAccessibleInterface(control)->actionInterface()->actionNames().indexOf(
            QAccessibleActionInterface::pressAction());
    }
    // Presses `control` as a screen reader does, through the action at
    // `index`. The program's answer: "(true,)" for a press it ran, a D-Bus
    // error for one it refused, nothing when the call did not reach it.
    QString press(QWidget* control, int index) {
        return call(name_, pathOf(control), "org.a11y.atspi.Action.DoAction", {QString::number(index)});
    }
    // Sets the text of the box `control` as a screen reader does; answers as
    // `press` does.
    QString setText(QWidget* control, const QString& text) {
        return call(name_, pathOf(control), "org.a11y.atspi.EditableText.SetTextContents",
                    {QStringLiteral("'%1'").arg(text)});
    }
    // Sets the value of `control` (a scroll bar) as a screen reader does.
    QString setValue(QWidget* control, double value) {
        return call(name_, pathOf(control), "org.freedesktop.DBus.Properties.Set",
                    {"org.a11y.atspi.Value", "CurrentValue", QStringLiteral("<%1>").arg(value, 0, 'f', 1)});
    }

private:
    static QString pathOf(QWidget* control) {
        const QAccessible::Id id = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(control));
        return QStringLiteral("/org/a11y/atspi/accessible/%1").arg(id);
    }
    QString call(const QString& to, const QString& path, const QString& method, const QStringList& arguments) {
        return gdbus(QStringList{"--address", address_, "--dest", to, "--object-path", path, "--method", method} +
                     arguments);
    }
    // The answer to one call, or the D-Bus error it came back with; empty
    // when it came back with none. The program answers while it waits.
    static QString gdbus(const QStringList& arguments) {
        QProcess process;
        process.start("gdbus", QStringList{"call"} + arguments);
        if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000)) process.kill();
        process.waitForFinished();
        if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        const QString error = QString::fromUtf8(process.readAllStandardError());
        return error.contains("GDBus.Error:") ? error.trimmed() : QString();
    }

    QString address_;
    QString name_;
};

}  // namespace zandrel::testing
