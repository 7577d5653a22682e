/*
 * Builds the login form and ties it to the login logic. The constructor lays out the widgets,
 * binds each one to its field in the logic, connects the choice of an accountant and the Enter key
 * in each box, then loads and shows the first state. The logic checks the password and fills the
 * work context; this window only passes on the events and shows the result. After typing in a date
 * box the Gregorian date beside the boxes is shown anew.
 */
#include "shell/windows/loginwindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/windows/look.h"
#include "common/windows/passwordbox.h"

namespace zandrel {
namespace {

// The width follows the length: 4 characters, the year, get 64 pixels, and the 2 of a day or month
// get 44.
QLineEdit* dateBox(const QString& accessibleName, int maxLength, QWidget* parent) {
    QLineEdit* box = makeBox(accessibleName, parent, maxLength, Qt::AlignCenter);
    box->setFixedWidth(maxLength == 4 ? 64 : 44);
    return box;
}

}  // namespace

// The opener is left empty, since the login opens no other screen. The logic is built after the
// base and gets this window as its host.
LoginWindow::LoginWindow(RecordStore& store, WorkContext& context, MainScreen& mainScreen, QWidget* parent)
    : LogicWindow(QStringLiteral("Form11"), toQt(kApplicationTitle), {}, parent, true),
      screen_(store, context, mainScreen, *this) {
    // The background picture: a gradient drawn over the whole window, dark
    // enough at its foot for the white captions. Each rule names the window's
    // own labels alone, so that no message box over the login takes them.
    setStyleSheet(QStringLiteral(
        "#Form11 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1f4e79, stop:1 #2a6496); }"
        "#Form11 > QLabel { color: white; }"
        "#Form11 > QLabel#dg { color: #dce8f0; }"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 20);
    outer->setSpacing(8);

    auto* title = new QLabel(toQt(kApplicationTitle), this);
    title->setFont(screenFont(16, true));
    title->setAlignment(Qt::AlignCenter);
    outer->addWidget(title);

    auto* accountantCaption = new QLabel(QStringLiteral("المحاسب"), this);
    co_ = new QComboBox(this);
    co_->setEditable(false);
    co_->setMinimumWidth(240);
    accountantCaption->setBuddy(co_);
    outer->addWidget(accountantCaption);
    outer->addWidget(co_);

    auto* passwordCaption = new QLabel(QStringLiteral("الرقم السري"), this);
    te_ = new PasswordBox(this);
    passwordCaption->setBuddy(te_);
    outer->addWidget(passwordCaption);
    outer->addWidget(te_);

    auto* dateRow = new QHBoxLayout();
    td_ = dateBox(QStringLiteral("اليوم"), 2, this);
    tm_ = dateBox(QStringLiteral("الشهر"), 2, this);
    ty_ = dateBox(QStringLiteral("السنة"), 4, this);
    dateRow->addStretch(1);
    dateRow->addWidget(td_);
    dateRow->addWidget(new QLabel(QStringLiteral("/"), this));
    dateRow->addWidget(tm_);
    dateRow->addWidget(new QLabel(QStringLiteral("/"), this));
    dateRow->addWidget(ty_);
    // Its white or paler colour depends on the name dg in the binding below, which must stay the
    // one in the style sheet's rule.
    gregorian_ = new QLabel(this);
    gregorian_->setFont(screenFont(9));
    dateRow->addWidget(gregorian_);
    dateRow->addStretch(1);
    outer->addLayout(dateRow);

    // In no layout and hidden, it takes no room in the form; the binding still ties it to the
    // logic's branch list and position.
    co1_ = new QComboBox(this);
    co1_->setAccessibleName(QStringLiteral("الفرع"));
    co1_->setVisible(false);

    auto* exitButton = makeButton(QStringLiteral("خروج"), "Command1", this);
    outer->addSpacing(8);
    outer->addWidget(exitButton, 0, Qt::AlignHCenter);

    setTabOrder(co_, te_);
    setTabOrder(te_, td_);
    setTabOrder(td_, tm_);
    setTabOrder(tm_, ty_);
    setTabOrder(ty_, exitButton);

    bind({
        {co_, screen_.coIndex, "co", &screen_.co},
        {te_, screen_.te, "te"},
        {td_, screen_.td, "td"},
        {tm_, screen_.tm, "tm"},
        {ty_, screen_.ty, "ty"},
        {gregorian_, [this] { return screen_.gregorianShown(); }, "dg"},
        {co1_, screen_.co1Index, "co1", &screen_.co1},
    });
    // activated comes only from a choice by the user, also when the same name is chosen again.
    // Setting the index from the program, as a refresh may, does not run chooseAccountant.
    on(co_, &QComboBox::activated, &LoginScreen::chooseAccountant);
    onEnter(te_, &LoginScreen::enterInPassword);
    onEnter(td_, &LoginScreen::enterInDay);
    onEnter(tm_, &LoginScreen::enterInMonth);
    onEnter(ty_, &LoginScreen::enterInYear);
    // textEdited follows typing but not setText, so text written by a refresh does not set off
    // another one.
    for (QLineEdit* box : {td_, tm_, ty_}) {
        reshowOn(box, &QLineEdit::textEdited);
        setHint(box, QStringLiteral("تاريخ العمل"));
    }
    onClick(exitButton, &LoginScreen::exitProgram);

    screen_.load();
    refresh();
    // load leaves no accountant chosen, so the work starts at the names and not at the password.
    co_->setFocus(Qt::OtherFocusReason);
}

// With no accountant chosen the index is -1 and the hint is emptied, so that no earlier name
// remains on the password box.
void LoginWindow::showUnbound() {
    // Choosing an accountant moves the focus to the password at once, before
    // a screen reader could say the name chosen: the password box says it.
    setHint(te_, co_->currentIndex() < 0 ? QString() : QStringLiteral("المحاسب ") + co_->currentText());
}

}  // namespace zandrel
