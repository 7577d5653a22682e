#pragma once
// The base of every screen's window: a modal, right-to-left dialog with the
// Arabic font that hosts its screen's logic, holds the window's binding table,
// and runs the logic's events between copying the typed text in and showing
// the logic's state.

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>

#include "common/screenhost.h"
#include "common/windows/bindings.h"
#include "common/windows/blockedbymodal.h"
#include "common/windows/qttext.h"
#include "common/windows/widgets.h"

namespace zandrel {

// Opens the screens another screen asks for; the main window provides it.
using ScreenOpener = std::function<std::string(const ScreenRequest& request, QWidget* parent)>;

class ScreenWindow : public QDialog, public ScreenHost {
    Q_OBJECT
public:
    // A borderless window also has no task-bar entry.
    ScreenWindow(const QString& formName, const QString& title, ScreenOpener opener, QWidget* parent,
                 bool borderless = false);

    void showMessage(const std::string& text) override;
    bool askYesNo(const std::string& text, const std::string& title) override;
    Answer askYesNoCancel(const std::string& text) override;
    void moveFocus(const std::string& control) override;
    // Closes the window, after the question of askBeforeClosing.
    void closeScreen() override;
    // Escape and the close button: the same question first.
    void reject() override;
    std::string openScreen(const ScreenRequest& request) override;
    void answer(const std::string& value) override;

    // The answer the screen gave to its opener, once it has closed.
    const std::string& givenAnswer() const { return answer_; }

    // The widget named `control` ("no(19)"), or null.
    QWidget* control(const std::string& controlName) const;

    // The first show fits the window to its screen (common/windows/screenfit.h).
    void setVisible(bool visible) override;

protected:
    // Adds rows to the window's binding table; each names its widget.
    void bind(std::initializer_list<Binding> bindings) { bindings_.add(bindings); }
    void bind(std::span<const Binding> bindings) { bindings_.add(bindings); }

    // Copies what the user typed or chose into the logic.
    void collect() { bindings_.collect(); }
    // Shows the logic's state in every bound widget, then what no binding
    // covers. Widgets changed here report no event to the logic.
    void refresh();
    // What the window shows beyond its table (an accessible name that follows
    // the line a cell shows).
    virtual void showUnbound() {}

    // While `unsaved` holds, the window asks `question` with Yes, No and
    // Cancel before it closes, whether by Escape, its close button or a step
    // of its screen: Yes runs `save` as an event and closes once nothing is
    // left unsaved (a refused save keeps the window open), No closes, Cancel
    // keeps it open. A window that holds nothing unsaved closes at once.
    void askBeforeClosing(std::string question, std::function<bool()> unsaved, std::function<void()> save);
    // The question of a record screen: asked while a box holds text typed
    // since the screen loaded or saved it.
    void askBeforeClosingTyped(std::function<void()> save);

    // One event of the logic: the typed text in, the event, the state shown.
    // A focus move the event asks for waits until the state is shown, so that
    // a box the event enables can take the focus.
    void run(const std::function<void()>& event);

    // Runs `method` of `object` (with `args`, then the signal's own values
    // when the method takes them) as an event each time `sender` emits
    // `signal`, except while the window shows the logic's state. A button
    // pressed while a modal window is open over this one runs nothing; a
    // toggle turned meanwhile turns back, quietly.
    template <class Sender, class SignalClass, class... Values, class Object, class Method, class... Args>
    void on(Sender* sender, void (SignalClass::*signal)(Values...), Object& object, Method method, Args... args) {
        connect(sender, signal, this, [this, sender, signal, &object, method, args...](Values... values) {
            if (refreshing_) return;
            if constexpr (std::is_base_of_v<QAbstractButton, Sender>) {
                if (isBlockedByModal(sender)) {
                    if constexpr (std::is_same_v<decltype(signal), void (QAbstractButton::*)(bool)>) {
                        if (signal == &QAbstractButton::toggled) {
                            const QSignalBlocker quiet(sender);
                            sender->toggle();
                        }
                    }
                    return;
                }
            }
            run([&] {
                if constexpr (std::is_invocable_v<Method, Object&, Args..., Values...>)
                    std::invoke(method, object, args..., values...);
                else
                    std::invoke(method, object, args...);
            });
        });
    }
    // Shows the logic's state again each time `sender` emits `signal`, for
    // a label the logic derives from what is being typed.
    template <class Sender, class Signal>
    void reshowOn(Sender* sender, Signal signal) {
        connect(sender, signal, this, [this] {
            if (!refreshing_) run([] {});
        });
    }
    // Enter in `box` runs `method` of `object`.
    template <class Object, class Method, class... Args>
    void onEnter(QLineEdit* box, Object& object, Method method, Args... args) {
        on(box, &QLineEdit::returnPressed, object, method, args...);
    }
    // A click on `button` runs `method` of `object`.
    template <class Object, class Method, class... Args>
    void onClick(QAbstractButton* button, Object& object, Method method, Args... args) {
        on(button, &QAbstractButton::clicked, object, method, args...);
    }

private:
    void focusNow(const std::string& controlName);
    void focusOn(QWidget* widget);
    // Whether the window may close now: asks when it holds unsaved work.
    bool mayClose();

    ScreenOpener opener_;
    std::string answer_;
    BindingTable bindings_;
    bool inEvent_ = false;
    bool refreshing_ = false;
    std::string pendingFocus_;
    std::string closeQuestion_;
    std::function<bool()> unsaved_;
    std::function<void()> saveBeforeClosing_;
    bool savingBeforeClosing_ = false;
    bool fitted_ = false;
};

// A window over one logic object of type `Logic`, which the short forms of
// the event helpers act on: `onEnter(nx_, &SuppliersScreen::enterNx)`.
template <class Logic>
class LogicWindow : public ScreenWindow {
protected:
    using ScreenWindow::on;
    using ScreenWindow::onClick;
    using ScreenWindow::onEnter;
    using ScreenWindow::ScreenWindow;

    virtual Logic& logic() = 0;

    template <class Sender, class SignalClass, class... Values, class Method, class... Args>
    requires std::is_member_function_pointer_v<Method>
    void on(Sender* sender, void (SignalClass::*signal)(Values...), Method method, Args... args) {
        ScreenWindow::on(sender, signal, logic(), method, args...);
    }
    template <class Method, class... Args>
    requires std::is_member_function_pointer_v<Method>
    void onEnter(QLineEdit* box, Method method, Args... args) { ScreenWindow::onEnter(box, logic(), method, args...); }
    template <class Method, class... Args>
    requires std::is_member_function_pointer_v<Method>
    void onClick(QAbstractButton* button, Method method, Args... args) {
        ScreenWindow::onClick(button, logic(), method, args...);
    }
};

}  // namespace zandrel
