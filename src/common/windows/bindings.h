#pragma once
// A window's binding table: each bound widget beside the logic field it
// shows, its kind and its control name, declared once. Before an event the
// table copies what the user typed or chose into the logic; after it, it
// shows the logic's state in every widget. Enabled states come from flags of
// the logic too, so that no rule lives in the window.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "common/showntext.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;
class QWidget;

namespace zandrel {

class PagedList;
class PagedListView;

enum class BindingKind { Box, Label, Check, Option, ScrollBar, List };

class Binding {
public:
    // A box: its text into `field` before an event, `field` shown after it.
    Binding(QLineEdit* box, std::string& field, const std::string& controlName);
    // A label that shows `field`.
    Binding(QLabel* label, const std::string& field, const std::string& controlName);
    // A label that shows a text the logic computes.
    Binding(QLabel* label, std::function<std::string()> text, const std::string& controlName);
    // A box that shows a text the logic computes and takes nothing typed
    // into it back.
    Binding(QLineEdit* box, std::function<std::string()> text, const std::string& controlName);
    // A box or label that shows a text the logic keeps in room of its own.
    template <std::size_t Room>
    Binding(QLineEdit* box, const ShownText<Room>& field, const std::string& controlName)
        : Binding(box, textOf(field), controlName) {}
    template <std::size_t Room>
    Binding(QLabel* label, const ShownText<Room>& field, const std::string& controlName)
        : Binding(label, textOf(field), controlName) {}
    // A check box or checkable button: its state into `field`, `field` shown.
    Binding(QAbstractButton* check, bool& field, const std::string& controlName);
    // A check whose state the logic computes (`checked`); its clicks are the
    // logic's events, so nothing is copied in.
    Binding(QAbstractButton* check, std::function<bool()> checked, const std::string& controlName);
    // A list of options: the chosen position into `index`, `index` shown.
    // With `items`, the list shows them (refilled only when they change).
    Binding(QComboBox* option, int& index, const std::string& controlName,
            const std::vector<std::string>* items = nullptr);
    // Option buttons named `array(0)`, `array(1)`, ...: the position of the
    // checked one into `index`, the button at `index` shown checked (the
    // first when `index` is out of range).
    Binding(std::span<QRadioButton* const> options, int& index, const std::string& array);
    // A scroll bar that shows `value`, over 0 to `*maximum` when given; its
    // moves are the logic's events, so nothing is copied in.
    Binding(QScrollBar* bar, const int& value, const std::string& controlName, const int* maximum = nullptr);
    // The seven-row list (its cells carry their own control names).
    Binding(PagedListView* list, const PagedList& state);

    // The widget is enabled exactly while the logic's `enabled` holds.
    Binding& enabledWhile(const bool& enabled);

    BindingKind kind() const { return kind_; }
    void collect() const;
    void show() const;

    // A box the user can type into whose field the logic changed since the
    // text was last collected: the logic loaded or cleared it.
    bool rewritten() const;
    // Takes the field as what the box holds since its last load or save.
    void takeAsLoaded() const;
    // A box whose text differs from what it held at its last load or save.
    bool typedSinceLoad() const;

private:
    template <std::size_t Room>
    static std::function<std::string()> textOf(const ShownText<Room>& field) {
        return [&field] { return std::string(field.view()); };
    }

    BindingKind kind_;
    QWidget* widget_ = nullptr;
    std::string* text_ = nullptr;
    const std::string* shownText_ = nullptr;
    std::function<std::string()> computedText_;
    bool* flag_ = nullptr;
    std::function<bool()> checked_;
    int* index_ = nullptr;
    const std::vector<std::string>* items_ = nullptr;
    std::span<QRadioButton* const> options_;
    const int* value_ = nullptr;
    const int* maximum_ = nullptr;
    const PagedList* list_ = nullptr;
    const bool* enabled_ = nullptr;
    mutable std::string collected_;  // a box's text as last collected or shown
    mutable std::string loaded_;     // a box's text at its last load or save
};

// The table also knows what each box held at its last load or save: at the
// first show every box counts as loaded; afterwards a box counts as loaded
// again when the logic changes its field, and every box does when the logic
// changes several at once (a record brought up, a save that clears the
// screen).
class BindingTable {
public:
    void add(std::initializer_list<Binding> bindings);
    void add(std::span<const Binding> bindings);
    void collect() const;
    void show() const;
    // Whether a box holds text typed since its last load or save.
    bool typedSinceLoad() const;

private:
    std::vector<Binding> bindings_;
    mutable bool shown_ = false;
};

}  // namespace zandrel
