/*
 * Offers menu commands that carry a control name to assistive tools as accessible objects.
 * nameMenuEntry puts the name on the action and, at its first call, installs a factory with Qt;
 * asked for an action's interface, the factory pairs the action with its parent menu in a
 * NamedMenuEntry. That object keeps no copy of caption, shortcut, place or state but reads them
 * from the action and the menu at every query. A press goes the other way: it hides the menu and
 * queues the action's trigger.
 */
#include "common/windows/menuentry.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QWindow>

#include "common/windows/blockedbymodal.h"
#include "common/windows/qttext.h"
#include "common/windows/widgets.h"

namespace zandrel {
namespace {

// What Qt offers for a menu command (caption, shortcut, state, place, press),
// with the control name as description while control names are shown.
class NamedMenuEntry : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    NamedMenuEntry(QMenu* menu, QAction* entry) : menu_(menu), entry_(entry) {}

    // Either pointer turns null when Qt deletes its object, while a tool may still hold this
    // interface, so the methods that read the menu or the action ask this first.
    bool isValid() const override { return !menu_.isNull() && !entry_.isNull(); }
    QObject* object() const override { return entry_; }
    QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override {
        return {};
    }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        switch (t) {
            case QAccessible::Name: {
                QString caption = entry_->text();
                // The ampersand only marks the mnemonic letter: "&Save" is named "Save".
                caption.remove(QLatin1Char('&'));
                return caption;
            }
            case QAccessible::Description: return controlNamesShown() ? controlName(entry_) : QString();
            case QAccessible::Accelerator: return entry_->shortcut().toString(QKeySequence::NativeText);
            default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        // actionGeometry counts from the menu's own corner, while assistive tools expect screen
        // coordinates; only the corner needs mapping, the size stays.
        const QRect place = menu_->actionGeometry(entry_);
        return QRect(menu_->mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        // The same test guards doAction, so an entry reported as enabled is one that a press would
        // run at that moment.
        s.disabled = !pressable();
        s.invisible = !entry_->isVisible() || !menu_->isVisible();
        s.offscreen = s.invisible;
        // A menu marks its current entry as the active action, not by widget focus, so the focus
        // is derived from that.
        if (menu_->activeAction() == entry_) {
            s.focused = true;
            s.hotTracked = true;
        }
        if (entry_->isCheckable()) {
            s.checkable = true;
            s.checked = entry_->isChecked();
        }
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: with two base classes the action part lies at another address than the
        // object's start, and a void pointer would lose that difference.
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action != pressAction() || !isValid() || entry_->shortcut().isEmpty()) return {};
        return {entry_->shortcut().toString(QKeySequence::NativeText)};
    }
    // The entry runs after the call returns, as a click on a button does: a
    // screen it opens runs its own event loop, which must not hold the
    // assistive tool's call open.
    void doAction(const QString& action) override {
        // Tested again here, since the entry may have been disabled or deleted after the tool read
        // its state.
        if (action != pressAction() || !isValid() || !pressable()) return;
        menu_->hide();
        // The action is the receiver of the queued call, so Qt drops the call if the action is
        // deleted before the event loop reaches it.
        QMetaObject::invokeMethod(entry_, &QAction::trigger, Qt::QueuedConnection);
    }

private:
    // An entry of a disabled window's menu is refused too, as its buttons are:
    // its action itself stays enabled; so is one of a menu under a modal
    // window.
    bool pressable() const { return entry_->isEnabled() && menu_->isEnabled() && !isBlockedByModal(menu_); }

    QPointer<QMenu> menu_;
    QPointer<QAction> entry_;
};

// Null tells Qt that this factory does not serve the object, and Qt goes on looking. An interface
// that is returned belongs to Qt from then on.
QAccessibleInterface* namedMenuEntryFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QAction")) return nullptr;
    auto* entry = qobject_cast<QAction*>(object);
    if (!entry || controlName(entry).isEmpty()) return nullptr;
    // Place, visibility and highlight all come from the menu, so an action whose parent is not a
    // QMenu is declined.
    auto* menu = qobject_cast<QMenu*>(entry->parent());
    if (!menu) return nullptr;
    return new NamedMenuEntry(menu, entry);
}

}  // namespace

void nameMenuEntry(QAction* entry, const std::string& controlName) {
    // A static local is initialised once, so naming many entries still installs a single factory.
    static const bool installed = [] {
        QAccessible::installFactory(namedMenuEntryFactory);
        return true;
    }();
    (void)installed;
    entry->setObjectName(toQt(controlName));
    // The factory goes by this name, not by the objectName: without it the entry would be
    // declined.
    setControlName(entry, toQt(controlName));
}

}  // namespace zandrel
