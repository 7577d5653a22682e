/*
 * An application-wide event filter replaces the FocusIn that Tab, Backtab or a shortcut brings to
 * an empty line edit with one whose reason is neutral.
 */
#include "common/windows/spokenfocus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace zandrel {
namespace {

class EmptyBoxFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn) return false;
        auto* box = qobject_cast<QLineEdit*>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (!box || !box->text().isEmpty() ||
            (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason))
            return false;
        // The box takes the focus as from a call, which selects nothing.
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        // This event passes through the same filter again; its reason is none of the three above,
        // so it reaches the box instead of recursing.
        QCoreApplication::sendEvent(box, &plain);
        return true;
    }
};

}  // namespace

void announceEmptyBoxesOnTab(QApplication& application) {
    application.installEventFilter(new EmptyBoxFocus(&application));
}

}  // namespace zandrel
