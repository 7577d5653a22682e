#include "common/windows/optiongroup.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QRadioButton>

#include "common/windows/blockedbymodal.h"

namespace zandrel {
namespace {

// Set on the group before its buttons are made: Qt may ask for a button's
// interface while the button is being constructed.
constexpr const char* kGroupProperty = "zandrelOptionGroup";

// What Qt offers for a button (name, checked state, press and toggle), with
// the radio button's role always.
class OptionAccessible : public QAccessibleWidget {
public:
    explicit OptionAccessible(QRadioButton* option) : QAccessibleWidget(option, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && option()->accessibleName().isEmpty()) {
            QString caption = option()->text();
            caption.remove(QLatin1Char('&'));
            return caption;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = option()->isChecked();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction(), toggleAction()} + QAccessibleWidget::actionNames();
    }
    // As a click does: the windows follow the checked state, whatever
    // changed it.
    void doAction(const QString& action) override {
        if (!option()->isEnabled() || isBlockedByModal(option())) return;
        if (action == pressAction())
            option()->click();
        else if (action == toggleAction())
            option()->toggle();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    QRadioButton* option() const { return static_cast<QRadioButton*>(widget()); }
};

QAccessibleInterface* optionFactory(const QString&, QObject* object) {
    auto* option = qobject_cast<QRadioButton*>(object);
    if (!option || !option->parentWidget() || !option->parentWidget()->property(kGroupProperty).isValid())
        return nullptr;
    return new OptionAccessible(option);
}

}  // namespace

QWidget* makeOptionGroup(const QString& group, std::span<const QString> captions, std::span<QRadioButton*> options,
                         QWidget* parent) {
    static const bool installed = [] {
        QAccessible::installFactory(optionFactory);
        return true;
    }();
    (void)installed;
    auto* box = new QWidget(parent);
    box->setAccessibleName(group);
    box->setProperty(kGroupProperty, true);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (std::size_t k = 0; k < captions.size() && k < options.size(); ++k) {
        options[k] = new QRadioButton(captions[k], box);
        row->addWidget(options[k]);
    }
    return box;
}

}  // namespace zandrel
