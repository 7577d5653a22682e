/*
 * Gives the screens their common window, their widgets and the cycle that joins widgets to logic.
 * run() is the heart of it: it collects what the widgets hold, runs the event, refreshes the
 * widgets, and last moves the focus where the event asked. The logic names its controls by text;
 * nameControl stores that name on the widget, and control() finds it again. Messages, questions
 * and the opening of further screens also pass through the window, so the logic needs no Qt widget
 * of its own.
 */
#include "shell/windows/screenwindow.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <utility>

namespace zandrel {
namespace {

// A button that Enter presses only while it has the focus itself (reached by
// Enter in the last box, as the screens' Enter paths do); Enter typed in a box
// never reaches it, since it is neither default nor auto default.
class ScreenButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // Enter on the number pad carries KeypadModifier, which is masked out so that both keys press
    // the button. Ctrl+Enter and the like go to the base class. Returning after click() leaves the
    // event accepted, so the dialog does not handle the same Enter again.
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

class StarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void applyScreenLook(QApplication& application) {
    application.setLayoutDirection(Qt::RightToLeft);
    application.setFont(screenFont());
    // A box the user cannot type in looks so.
    application.setStyleSheet(QStringLiteral("QLineEdit[readOnly=\"true\"] { background: #e6e6e6; }"));
}

// The size is passed along, so a zero byte within the text does not end it. Bytes that are not
// valid UTF-8 come out as replacement characters and do not survive the way back.
QString toQt(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::string fromQt(const QString& text) { return text.toUtf8().toStdString(); }

// Parentheses would not fit a style sheet's name selector, so "nl(3)" becomes the object name
// "nl_3". The unchanged name goes into the accessible description, which control() searches;
// giving a widget another description makes it impossible to find by name.
void nameControl(QWidget* widget, const std::string& controlName, const QString& accessibleName) {
    QString objectName = toQt(controlName);
    objectName.replace(QRegularExpression(QStringLiteral("\\((\\d+)\\)")), QStringLiteral("_\\1"));
    widget->setObjectName(objectName);
    widget->setAccessibleDescription(toQt(controlName));
    if (!accessibleName.isEmpty()) widget->setAccessibleName(accessibleName);
}

// Push buttons in a dialog are auto default unless told otherwise, and Enter in a box would then
// press one of them.
QPushButton* makeButton(const QString& caption, const std::string& controlName, QWidget* parent) {
    auto* button = new ScreenButton(caption, parent);
    nameControl(button, controlName);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QLabel* makeValueLabel(const std::string& controlName, QWidget* parent) {
    auto* label = new QLabel(parent);
    nameControl(label, controlName);
    label->setFrameShape(QFrame::Box);
    // The minimum size keeps the frame visible while the label is empty.
    label->setMinimumWidth(80);
    label->setMinimumHeight(22);
    return label;
}

void setPasswordBox(QLineEdit* box) {
    // A style of the box's own: the password character of a style sheet is
    // lost when a window's style sheet polishes the box again.
    auto* style = new StarStyle();
    // setStyle does not take ownership, so the box is made the parent and deletes the style with
    // itself.
    style->setParent(box);
    box->setStyle(style);
    box->setEchoMode(QLineEdit::Password);
}

// The two texts are written once, when the row is made; a later change of branch or accountant
// does not reach these labels by itself.
QHBoxLayout* makeBranchAndAccountantRow(QWidget* parent, const std::string& fra, const std::string& mh) {
    auto* row = new QHBoxLayout();
    auto* fraLabel = makeValueLabel("fra", parent);
    auto* mhLabel = makeValueLabel("mh", parent);
    showText(fraLabel, fra);
    showText(mhLabel, mh);
    row->addWidget(new QLabel(QStringLiteral("الفرع"), parent));
    row->addWidget(fraLabel);
    row->addWidget(new QLabel(QStringLiteral("المحاسب"), parent));
    row->addWidget(mhLabel);
    row->addStretch(1);
    return row;
}

QLineEdit* makeBox(const std::string& controlName, const QString& accessibleName, QWidget* parent,
                   int maxLength) {
    auto* box = new QLineEdit(parent);
    nameControl(box, controlName, accessibleName);
    // A length of 0 means no limit of the screen's own and leaves Qt's default in place.
    if (maxLength > 0) box->setMaxLength(maxLength);
    return box;
}

QLabel* makeCaption(const QString& caption, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

// Writing an unchanged text would still move the cursor to the end and drop the selection, so a
// refresh while the user types leaves the box alone.
void showText(QLineEdit* box, const std::string& text) {
    const QString shown = toQt(text);
    if (box->text() != shown) box->setText(shown);
}

void showText(QLabel* label, const std::string& text) {
    const QString shown = toQt(text);
    if (label->text() != shown) label->setText(shown);
}

QFont screenFont(int pointSize, bool bold) {
    QFont font(QStringLiteral("Noto Sans Arabic UI"), pointSize);
    font.setBold(bold);
    return font;
}

ScreenWindow::ScreenWindow(const QString& formName, const QString& title, ScreenOpener opener,
                           QWidget* parent, bool borderless)
    : QDialog(parent), opener_(std::move(opener)) {
    setObjectName(formName);
    setWindowTitle(title);
    setModal(true);
    setLayoutDirection(Qt::RightToLeft);
    setFont(screenFont());
    // A tool window has no task-bar entry.
    if (borderless) setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
}

// exec() waits for the user, so the logic goes on only after the message is closed.
void ScreenWindow::showMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, toQt(kApplicationTitle), toQt(text), QMessageBox::Ok, this);
    box.setLayoutDirection(Qt::RightToLeft);
    box.exec();
}

// Only Yes gives true; closing the box with Escape counts as No.
bool ScreenWindow::askYesNo(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::Question, toQt(title), toQt(text),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setLayoutDirection(Qt::RightToLeft);
    return box.exec() == QMessageBox::Yes;
}

// Searches children at every depth and returns the first match, so names must be unique within a
// window. An unknown name gives null.
QWidget* ScreenWindow::control(const std::string& controlName) const {
    const QString wanted = toQt(controlName);
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->accessibleDescription() == wanted) return child;
    }
    return nullptr;
}

// During an event the move is only noted, and run() carries it out after the refresh, when the
// widgets show their new state. Of several calls in one event the last one wins.
void ScreenWindow::moveFocus(const std::string& controlName) {
    if (inEvent_) {
        pendingFocus_ = controlName;
        return;
    }
    focusNow(controlName);
}

// A name that no control bears leaves the focus where it is.
void ScreenWindow::focusNow(const std::string& controlName) {
    if (QWidget* widget = control(controlName)) widget->setFocus(Qt::OtherFocusReason);
}

// Events can nest, for instance when one starts another. The inner run still collects and
// refreshes but leaves inEvent_ and the pending focus to the outermost. If an event asks for "te",
// the name waits through the refresh and is focused at the end. The flag and the name are both
// cleared before the focus moves, so an event set off by that move starts afresh.
void ScreenWindow::run(const std::function<void()>& event) {
    const bool outermost = !inEvent_;
    inEvent_ = true;
    collect();
    event();
    refresh();
    if (!outermost) return;
    inEvent_ = false;
    if (!pendingFocus_.empty()) focusNow(std::exchange(pendingFocus_, std::string()));
}

void ScreenWindow::closeScreen() { done(QDialog::Accepted); }

// A window without an opener gives an empty string, as if the screen had returned no value.
std::string ScreenWindow::openScreen(const ScreenRequest& request) {
    return opener_ ? opener_(request, this) : std::string();
}

void ScreenWindow::answer(const std::string& value) { answer_ = value; }

// The action is connected as it stands, not wrapped in run(); one that needs the collect and
// refresh has to call run() itself. With this window as context, the connection ends when the
// window goes.
void ScreenWindow::onEnter(QLineEdit* box, std::function<void()> action) {
    connect(box, &QLineEdit::returnPressed, this, std::move(action));
}

}  // namespace zandrel
