#include "common/windows/pressable.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include "common/windows/blockedbymodal.h"

namespace zandrel {
namespace {

constexpr const char* kPressableProperty = "zandrelPressable";  // 1 press, 2 press and double click

// Sends the mouse events of a click, or of a double click, to the label's
// centre, through the application, so event filters see them.
void click(QLabel* label, bool twice) {
    const QPointF centre = QRectF(label->rect()).center();
    const QPointF global = label->mapToGlobal(centre);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, centre, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(label, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (!twice) return;
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

// A label as a screen reader sees it (its shown text as its name, unless it
// has a spoken name of its own), with the press actions.
class PressableLabelAccessible : public QAccessibleWidget {
public:
    explicit PressableLabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && label()->accessibleName().isEmpty()) return label()->text();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        QStringList names{pressAction()};
        if (doubleClicks()) names << QString::fromLatin1(kDoubleClickAction);
        return names;
    }
    // The click runs once the call has returned, as a pressed button's does:
    // the event may open a modal screen, and the tool's call must not wait
    // for that screen to close.
    void doAction(const QString& action) override {
        if (!mayPress(label())) return;
        const bool twice = action == QLatin1String(kDoubleClickAction);
        if (action != pressAction() && !(twice && doubleClicks())) return;
        QPointer<QLabel> pressed(label());
        QTimer::singleShot(0, pressed, [pressed, twice] {
            if (pressed && mayPress(pressed)) click(pressed, twice);
        });
    }

private:
    // Not while disabled, nor under a modal window, which keeps the user's
    // own clicks from the label too.
    static bool mayPress(const QLabel* label) { return label->isEnabled() && !isBlockedByModal(label); }

    QLabel* label() const { return static_cast<QLabel*>(widget()); }
    bool doubleClicks() const { return label()->property(kPressableProperty).toInt() == 2; }
};

QAccessibleInterface* pressableFactory(const QString&, QObject* object) {
    auto* label = qobject_cast<QLabel*>(object);
    if (!label || !label->property(kPressableProperty).isValid()) return nullptr;
    return new PressableLabelAccessible(label);
}

}  // namespace

void makePressable(QLabel* label, bool doubleClick) {
    static const bool installed = [] {
        QAccessible::installFactory(pressableFactory);
        return true;
    }();
    (void)installed;
    label->setProperty(kPressableProperty, doubleClick ? 2 : 1);
    // Naming a control may already have made its interface without the
    // actions; the next query makes it anew.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace zandrel
