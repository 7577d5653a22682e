#include "common/windows/screenwindow.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <utility>

#include "common/messages.h"
#include "common/windows/blockedbymodal.h"
#include "common/windows/look.h"
#include "common/windows/messagebox.h"
#include "common/windows/screenfit.h"
#include "common/windows/widgets.h"

namespace zandrel {

ScreenWindow::ScreenWindow(const QString& formName, const QString& title, ScreenOpener opener, QWidget* parent,
                           bool borderless)
    : QDialog(parent), opener_(std::move(opener)) {
    refuseChangesUnderModal();
    setObjectName(formName);
    setWindowTitle(title);
    setModal(true);
    setLayoutDirection(Qt::RightToLeft);
    setFont(screenFont());
    // A tool window has no task-bar entry.
    if (borderless) setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
}

void ScreenWindow::showMessage(const std::string& text) {
    showMessageBox(this, QMessageBox::NoIcon, toQt(kApplicationTitle), toQt(text), QMessageBox::Ok);
}

bool ScreenWindow::askYesNo(const std::string& text, const std::string& title) {
    return showMessageBox(this, QMessageBox::Question, toQt(title), toQt(text), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

ScreenHost::Answer ScreenWindow::askYesNoCancel(const std::string& text) {
    switch (showMessageBox(this, QMessageBox::Question, toQt(kApplicationTitle), toQt(text),
                           QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        default: return Answer::Cancel;
    }
}

void ScreenWindow::setVisible(bool visible) {
    if (visible && !std::exchange(fitted_, true)) fitWithin(this, roomOnScreen(this));
    QDialog::setVisible(visible);
}

QWidget* ScreenWindow::control(const std::string& controlName) const {
    const QString wanted = toQt(controlName);
    for (QWidget* child : findChildren<QWidget*>()) {
        if (zandrel::controlName(child) == wanted) return child;
    }
    return nullptr;
}

void ScreenWindow::moveFocus(const std::string& controlName) {
    if (inEvent_) {
        pendingFocus_ = controlName;
        return;
    }
    focusNow(controlName);
}

void ScreenWindow::focusNow(const std::string& controlName) { focusOn(control(controlName)); }

void ScreenWindow::focusOn(QWidget* widget) {
    if (!widget) return;
    widget->setFocus(Qt::OtherFocusReason);
    // A box the program moves to is typed over, as one reached by Tab: what it
    // holds is selected, so a typed value replaces it instead of joining it.
    if (auto* box = qobject_cast<QLineEdit*>(widget)) box->selectAll();
}

void ScreenWindow::run(const std::function<void()>& event) {
    const bool outermost = !inEvent_;
    inEvent_ = true;
    collect();
    event();
    if (!outermost) {
        refresh();
        return;
    }
    inEvent_ = false;
    // The focus moves before the boxes show what the event left in them: a
    // screen reader that hears of a box's new text or cursor first takes the
    // box as focused already and never says that the focus came to it (a
    // save that emptied the item card and moved to its first box was
    // silence). A control the event has just enabled takes it after.
    QWidget* focused = pendingFocus_.empty() ? nullptr : control(std::exchange(pendingFocus_, std::string()));
    if (focused) focused->setFocus(Qt::OtherFocusReason);
    refresh();
    focusOn(focused);
}

void ScreenWindow::refresh() {
    const bool outermost = !refreshing_;
    refreshing_ = true;
    bindings_.show();
    showUnbound();
    if (outermost) refreshing_ = false;
}

void ScreenWindow::askBeforeClosing(std::string question, std::function<bool()> unsaved, std::function<void()> save) {
    closeQuestion_ = std::move(question);
    unsaved_ = std::move(unsaved);
    saveBeforeClosing_ = std::move(save);
}

void ScreenWindow::askBeforeClosingTyped(std::function<void()> save) {
    askBeforeClosing(
        kUnsavedChangesQuestion, [this] { return bindings_.typedSinceLoad(); }, std::move(save));
}

bool ScreenWindow::mayClose() {
    // The save that Yes runs may close the window itself (the sales save does).
    if (savingBeforeClosing_ || !unsaved_ || !unsaved_()) return true;
    switch (askYesNoCancel(closeQuestion_)) {
        case Answer::Yes:
            savingBeforeClosing_ = true;
            run(saveBeforeClosing_);
            savingBeforeClosing_ = false;
            return isVisible() && !unsaved_();
        case Answer::No: return true;
        case Answer::Cancel: return false;
    }
    return false;
}

void ScreenWindow::closeScreen() {
    if (mayClose()) done(QDialog::Accepted);
}

void ScreenWindow::reject() {
    if (mayClose()) QDialog::reject();
}

std::string ScreenWindow::openScreen(const ScreenRequest& request) {
    return opener_ ? opener_(request, this) : std::string();
}

void ScreenWindow::answer(const std::string& value) { answer_ = value; }

}  // namespace zandrel
