#include "shell/windows/loginwindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zandrel {
namespace {

void setItems(QComboBox* box, const std::vector<std::string>& items, int current) {
    QStringList texts;
    for (const auto& item : items) texts << toQt(item);
    QStringList shown;
    for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
    if (shown != texts) {
        box->clear();
        box->addItems(texts);
    }
    box->setCurrentIndex(current);
}

QLineEdit* dateBox(const std::string& controlName, const QString& accessibleName, int maxLength,
                   QWidget* parent) {
    auto* box = new QLineEdit(parent);
    nameControl(box, controlName, accessibleName);
    box->setMaxLength(maxLength);
    box->setAlignment(Qt::AlignCenter);
    box->setFixedWidth(maxLength == 4 ? 64 : 44);
    return box;
}

}  // namespace

LoginWindow::LoginWindow(RecordStore& store, WorkContext& context, MainScreen& mainScreen,
                         QWidget* parent)
    : ScreenWindow(QStringLiteral("Form11"), toQt(kApplicationTitle), {}, parent, true),
      screen_(store, context, mainScreen, *this) {
    // The background picture: a gradient drawn over the whole window.
    setStyleSheet(QStringLiteral(
        "#Form11 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1f4e79, stop:1 #4f8fc0); }"
        "#Form11 QLabel { color: white; }"
        "#Form11 QLabel#dg { color: #dce8f0; }"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 20);
    outer->setSpacing(8);

    auto* title = new QLabel(toQt(kApplicationTitle), this);
    title->setFont(screenFont(16, true));
    title->setAlignment(Qt::AlignCenter);
    outer->addWidget(title);

    auto* accountantCaption = new QLabel(QStringLiteral("المحاسب"), this);
    co_ = new QComboBox(this);
    nameControl(co_, "co");
    co_->setEditable(false);
    co_->setMinimumWidth(240);
    accountantCaption->setBuddy(co_);
    outer->addWidget(accountantCaption);
    outer->addWidget(co_);

    auto* passwordCaption = new QLabel(QStringLiteral("الرقم السري"), this);
    te_ = new QLineEdit(this);
    nameControl(te_, "te");
    setPasswordBox(te_);
    passwordCaption->setBuddy(te_);
    outer->addWidget(passwordCaption);
    outer->addWidget(te_);

    auto* dateRow = new QHBoxLayout();
    td_ = dateBox("td", QStringLiteral("اليوم"), 2, this);
    tm_ = dateBox("tm", QStringLiteral("الشهر"), 2, this);
    ty_ = dateBox("ty", QStringLiteral("السنة"), 4, this);
    dateRow->addStretch(1);
    dateRow->addWidget(td_);
    dateRow->addWidget(new QLabel(QStringLiteral("/"), this));
    dateRow->addWidget(tm_);
    dateRow->addWidget(new QLabel(QStringLiteral("/"), this));
    dateRow->addWidget(ty_);
    gregorian_ = new QLabel(this);
    nameControl(gregorian_, "dg");
    gregorian_->setFont(screenFont(9));
    dateRow->addWidget(gregorian_);
    dateRow->addStretch(1);
    outer->addLayout(dateRow);

    co1_ = new QComboBox(this);
    nameControl(co1_, "co1", QStringLiteral("الفرع"));
    co1_->setVisible(false);

    auto* exitButton = makeButton(QStringLiteral("خروج"), "Command1", this);
    outer->addSpacing(8);
    outer->addWidget(exitButton, 0, Qt::AlignHCenter);

    setTabOrder(co_, te_);
    setTabOrder(te_, td_);
    setTabOrder(td_, tm_);
    setTabOrder(tm_, ty_);
    setTabOrder(ty_, exitButton);

    connect(co_, &QComboBox::activated, this,
            [this](int position) { run([this, position] { screen_.chooseAccountant(position); }); });
    onEnter(te_, [this] { run([this] { screen_.enterInPassword(); }); });
    onEnter(td_, [this] { run([this] { screen_.enterInDay(); }); });
    onEnter(tm_, [this] { run([this] { screen_.enterInMonth(); }); });
    onEnter(ty_, [this] { run([this] { screen_.enterInYear(); }); });
    for (QLineEdit* box : {td_, tm_, ty_})
        connect(box, &QLineEdit::textEdited, this, [this] { run([] {}); });
    connect(exitButton, &QPushButton::clicked, this, [this] { run([this] { screen_.exitProgram(); }); });

    screen_.load();
    refresh();
    co_->setFocus(Qt::OtherFocusReason);
}

void LoginWindow::collect() {
    screen_.coIndex = co_->currentIndex();
    screen_.te = fromQt(te_->text());
    screen_.td = fromQt(td_->text());
    screen_.tm = fromQt(tm_->text());
    screen_.ty = fromQt(ty_->text());
    screen_.co1Index = co1_->currentIndex();
}

void LoginWindow::refresh() {
    setItems(co_, screen_.co, screen_.coIndex);
    showText(te_, screen_.te);
    showText(td_, screen_.td);
    showText(tm_, screen_.tm);
    showText(ty_, screen_.ty);
    showText(gregorian_, screen_.gregorianShown());
    setItems(co1_, screen_.co1, screen_.co1Index);
}

}  // namespace zandrel
