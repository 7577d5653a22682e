/*
 * Carries values between Qt widgets and the logic's fields. Each constructor stores the addresses
 * of a widget and its field and picks a kind, on which collect and show then switch, so widgets
 * and fields must outlive the binding. The table runs collect before the logic handles an event
 * and show after it. Two remembered texts per box let the table tell a field changed by the logic
 * from text typed by the user.
 */
#include "common/windows/bindings.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>
#include <algorithm>
#include <utility>

#include "common/windows/pagedlistview.h"
#include "common/windows/passwordbox.h"
#include "common/windows/qttext.h"
#include "common/windows/widgets.h"

namespace zandrel {
namespace {

// Qt counts a widget as disabled when a parent is, so a box inside a disabled window is not
// typeable either.
bool typeable(const QLineEdit* box) { return box->isEnabled() && !box->isReadOnly(); }

void showItems(QComboBox* box, const std::vector<std::string>& items) {
    QStringList texts;
    for (const auto& item : items) texts << toQt(item);
    QStringList shown;
    for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
    // Refilling drops the current choice and signals index changes, so an unchanged list is left
    // alone.
    if (shown == texts) return;
    box->clear();
    box->addItems(texts);
}

}  // namespace

// Both pointers name the same string: text_ marks the box as one to collect from, shownText_ as
// one to show from. The constructors that take a function leave both null, and show calls the
// function instead.
Binding::Binding(QLineEdit* box, std::string& field, const std::string& controlName)
    : kind_(BindingKind::Box), widget_(box), text_(&field), shownText_(&field) {
    nameControl(box, controlName);
}

Binding::Binding(QLabel* label, const std::string& field, const std::string& controlName)
    : kind_(BindingKind::Label), widget_(label), shownText_(&field) {
    nameControl(label, controlName);
}

Binding::Binding(QLabel* label, std::function<std::string()> text, const std::string& controlName)
    : kind_(BindingKind::Label), widget_(label), computedText_(std::move(text)) {
    nameControl(label, controlName);
}

Binding::Binding(QLineEdit* box, std::function<std::string()> text, const std::string& controlName)
    : kind_(BindingKind::Box), widget_(box), computedText_(std::move(text)) {
    nameControl(box, controlName);
}

Binding::Binding(QAbstractButton* check, bool& field, const std::string& controlName)
    : kind_(BindingKind::Check), widget_(check), flag_(&field) {
    nameControl(check, controlName);
}

Binding::Binding(QAbstractButton* check, std::function<bool()> checked, const std::string& controlName)
    : kind_(BindingKind::Check), widget_(check), checked_(std::move(checked)) {
    nameControl(check, controlName);
}

Binding::Binding(QComboBox* option, int& index, const std::string& controlName, const std::vector<std::string>* items)
    : kind_(BindingKind::Option), widget_(option), index_(&index), items_(items) {
    nameControl(option, controlName);
}

// widget_ stays null here, which is how collect and show tell a button group from a combo box. The
// span does not own its pointers, so the array behind it must outlive the binding.
Binding::Binding(std::span<QRadioButton* const> options, int& index, const std::string& array)
    : kind_(BindingKind::Option), index_(&index), options_(options) {
    for (std::size_t k = 0; k < options.size(); ++k) nameControl(options[k], indexed(array, static_cast<int>(k)));
}

Binding::Binding(QScrollBar* bar, const int& value, const std::string& controlName, const int* maximum)
    : kind_(BindingKind::ScrollBar), widget_(bar), value_(&value), maximum_(maximum) {
    nameControl(bar, controlName);
}

Binding::Binding(PagedListView* list, const PagedList& state)
    : kind_(BindingKind::List), widget_(list), list_(&state) {}

Binding& Binding::enabledWhile(const bool& enabled) {
    enabled_ = &enabled;
    return *this;
}

void Binding::collect() const {
    switch (kind_) {
        case BindingKind::Box:
            // A box the user cannot type in (read-only or disabled) holds
            // what the logic showed; a text set into it over the
            // accessibility bus, which Qt lets through, is not taken.
            if (!text_ || !typeable(static_cast<QLineEdit*>(widget_))) break;
            if (auto* password = qobject_cast<PasswordBox*>(widget_))
                *text_ = fromQt(password->password());
            else
                *text_ = fromQt(static_cast<QLineEdit*>(widget_)->text());
            collected_ = *text_;
            break;
        case BindingKind::Check:
            if (flag_) *flag_ = static_cast<QAbstractButton*>(widget_)->isChecked();
            break;
        case BindingKind::Option:
            // A combo box with nothing chosen gives -1, which goes into the field unchanged.
            if (widget_) {
                *index_ = static_cast<QComboBox*>(widget_)->currentIndex();
                break;
            }
            // With no button checked the field keeps its old value.
            for (std::size_t k = 0; k < options_.size(); ++k) {
                if (options_[k]->isChecked()) *index_ = static_cast<int>(k);
            }
            break;
        case BindingKind::Label:
        case BindingKind::ScrollBar:
        case BindingKind::List: break;
    }
}

void Binding::show() const {
    switch (kind_) {
        case BindingKind::Box:
            if (!shownText_) {
                showText(static_cast<QLineEdit*>(widget_), computedText_());
                break;
            }
            if (auto* password = qobject_cast<PasswordBox*>(widget_))
                password->setPassword(toQt(*shownText_));
            else
                showText(static_cast<QLineEdit*>(widget_), *shownText_);
            // The text shown becomes the new baseline for rewritten(), also for boxes that collect
            // skips.
            collected_ = *shownText_;
            break;
        case BindingKind::Label:
            showText(static_cast<QLabel*>(widget_), shownText_ ? *shownText_ : computedText_());
            break;
        case BindingKind::Check: static_cast<QAbstractButton*>(widget_)->setChecked(flag_ ? *flag_ : checked_()); break;
        case BindingKind::Option:
            if (widget_) {
                auto* box = static_cast<QComboBox*>(widget_);
                // Items go in before the index, because a refill would reset it.
                if (items_) showItems(box, *items_);
                box->setCurrentIndex(*index_);
                break;
            }
            // The fallback to button 0 below needs at least one button.
            if (options_.empty()) break;
            {
                // With three buttons, an index of 3 or -1 checks button 0; the field itself is not
                // corrected here.
                const bool inRange = *index_ >= 0 && *index_ < static_cast<int>(options_.size());
                options_[inRange ? static_cast<std::size_t>(*index_) : 0]->setChecked(true);
            }
            break;
        case BindingKind::ScrollBar: {
            auto* bar = static_cast<QScrollBar*>(widget_);
            // The range must come first, since setValue clamps to it: with an old maximum of 10
            // and a new one of 50, a value of 30 set first would end at 10.
            if (maximum_) bar->setRange(0, *maximum_);
            bar->setValue(*value_);
            break;
        }
        case BindingKind::List: static_cast<PagedListView*>(widget_)->show(*list_); break;
    }
    if (enabled_ && widget_) widget_->setEnabled(*enabled_);
}

bool Binding::rewritten() const {
    if (kind_ != BindingKind::Box || !text_) return false;
    const auto* box = static_cast<QLineEdit*>(widget_);
    // If "12" was collected and the logic then empties the field, "" differs from "12" and the box
    // counts as rewritten.
    return typeable(box) && *text_ != collected_;
}

void Binding::takeAsLoaded() const {
    if (kind_ == BindingKind::Box && text_) loaded_ = *text_;
}

bool Binding::typedSinceLoad() const {
    return kind_ == BindingKind::Box && text_ && fromQt(static_cast<QLineEdit*>(widget_)->text()) != loaded_;
}

// The table keeps copies, so enabledWhile must be called on a binding before it is added.
void BindingTable::add(std::initializer_list<Binding> bindings) {
    bindings_.insert(bindings_.end(), bindings.begin(), bindings.end());
}

void BindingTable::add(std::span<const Binding> bindings) {
    bindings_.insert(bindings_.end(), bindings.begin(), bindings.end());
}

void BindingTable::collect() const {
    // When two widgets share a field, the one added later wins.
    for (const Binding& binding : bindings_) binding.collect();
}

void BindingTable::show() const {
    // This pass must finish before any binding is shown, because show resets the collected text
    // that rewritten() compares with.
    std::vector<const Binding*> rewritten;
    for (const Binding& binding : bindings_)
        if (binding.rewritten()) rewritten.push_back(&binding);
    // Say the user typed "7" in one box. If the logic rewrites one other box, the "7" still counts
    // as typed; if it rewrites two others, the "7" is taken as loaded too.
    if (!shown_ || rewritten.size() > 1) {
        for (const Binding& binding : bindings_) binding.takeAsLoaded();
    } else {
        for (const Binding* binding : rewritten) binding->takeAsLoaded();
    }
    shown_ = true;
    for (const Binding& binding : bindings_) binding.show();
}

bool BindingTable::typedSinceLoad() const {
    // Boxes are asked for their present text, so no collect is needed first; an empty table gives
    // false.
    return std::any_of(bindings_.begin(), bindings_.end(), [](const Binding& b) { return b.typedSinceLoad(); });
}

}  // namespace zandrel
