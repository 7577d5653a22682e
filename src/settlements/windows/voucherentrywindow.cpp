#include "settlements/windows/voucherentrywindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zandrel {
namespace {

std::vector<PagedListView::Column> voucherColumns(const QString& nameCaption, const QString& balanceCaption) {
    return {{QStringLiteral("الرقم"), "l", 50},       {nameCaption, "l1", 190},
            {balanceCaption, "l2", 90},               {QStringLiteral("الدفوع"), "l3", 90},
            {QStringLiteral("رقم السند"), "l4", 80},  {QStringLiteral("التاريخ"), "l5", 90}};
}

}  // namespace

VoucherEntryWindow::VoucherEntryWindow(const QString& formName, const QString& title,
                                       VoucherEntryScreen& screen, ScreenOpener opener, QWidget* parent)
    : ScreenWindow(formName, title, std::move(opener), parent), screen_(screen) {}

QLineEdit* VoucherEntryWindow::addBox(QGridLayout* form, int row, int column, const std::string& controlName,
                                      const QString& caption, int maxLength, int span) {
    QLineEdit* box = makeBox(controlName, caption, this, maxLength);
    form->addWidget(makeCaption(caption, box, this), row, column);
    form->addWidget(box, row, column + 1, 1, span);
    return box;
}

QLabel* VoucherEntryWindow::addValue(QGridLayout* form, int row, int column, const std::string& controlName,
                                     const QString& caption) {
    QLabel* label = makeValueLabel(controlName, this);
    if (!caption.isEmpty()) form->addWidget(new QLabel(caption, this), row, column);
    form->addWidget(label, row, column + 1);
    return label;
}

QLabel* VoucherEntryWindow::addNumber(QGridLayout* form, int row, int column, const std::string& controlName) {
    QLabel* label = makeValueLabel(controlName, this);
    label->setMaximumWidth(80);
    form->addWidget(label, row, column);
    return label;
}

void VoucherEntryWindow::build(const ScreenRequest& request, const QString& nameCaption,
                               const QString& balanceCaption,
                               const std::function<int(QGridLayout* form)>& addOwnBoxes) {
    outer_ = new QVBoxLayout(this);
    outer_->addLayout(makeBranchAndAccountantRow(this, request.fra, request.mh));

    auto* form = new QGridLayout();
    int row = addOwnBoxes(form);
    ge_[0] = addBox(form, row, 0, "ge(0)", QStringLiteral("القيمه"));
    ge_[1] = addBox(form, row, 2, "ge(1)", QStringLiteral("رقم السند"));
    ++row;
    dem_ = addBox(form, row, 0, "dem", QStringLiteral("ملاحظات"), 60, 3);
    ++row;
    auto* date = new QHBoxLayout();
    td_ = makeBox("td", QStringLiteral("التاريخ: اليوم"), this, 5);
    tm_ = makeBox("tm", QStringLiteral("التاريخ: الشهر"), this, 5);
    ty_ = makeBox("ty", QStringLiteral("التاريخ: السنه"), this, 6);
    for (QLineEdit* part : {td_, tm_, ty_}) {
        part->setMaximumWidth(60);
        date->addWidget(part);
    }
    date->addStretch(1);
    form->addWidget(makeCaption(QStringLiteral("التاريخ"), td_, this), row, 0);
    form->addLayout(date, row, 1);
    lf_ = addNumber(form, row, 3, "lf");
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    outer_->addLayout(form);

    list_ = new PagedListView(voucherColumns(nameCaption, balanceCaption), {}, this);
    outer_->addWidget(list_);

    auto* save = makeButton(QStringLiteral("حفظ"), "Command4", this);
    auto* cancel = makeButton(QStringLiteral("تراجع"), "Command1", this);
    auto* footer = new QHBoxLayout();
    mg_ = makeValueLabel("mg", this);
    footer->addWidget(new QLabel(QStringLiteral("المجموع"), this));
    footer->addWidget(mg_);
    footer->addStretch(1);
    footer->addWidget(save);
    footer->addWidget(cancel);
    outer_->addLayout(footer);

    connect(save, &QPushButton::clicked, this, [this] { run([this] { screen_.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { screen_.cancel(); });
    connect(list_, &PagedListView::scrolled, this,
            [this](int value) { run([this, value] { screen_.scrolled(value); }); });
}

int VoucherEntryWindow::exec() {
    if (!opened_) return QDialog::Rejected;
    return ScreenWindow::exec();
}

void VoucherEntryWindow::showMessage(const std::string& text) {
    refresh();
    ScreenWindow::showMessage(text);
}

void VoucherEntryWindow::collect() {
    for (std::size_t i = 0; i < ge_.size(); ++i) screen_.ge[i] = fromQt(ge_[i]->text());
    screen_.dem = fromQt(dem_->text());
    screen_.td = fromQt(td_->text());
    screen_.tm = fromQt(tm_->text());
    screen_.ty = fromQt(ty_->text());
}

void VoucherEntryWindow::refresh() {
    for (std::size_t i = 0; i < ge_.size(); ++i) showText(ge_[i], screen_.ge[i]);
    showText(dem_, screen_.dem);
    showText(td_, screen_.td);
    showText(tm_, screen_.tm);
    showText(ty_, screen_.ty);
    showText(lf_, screen_.lf);
    showText(mg_, screen_.list.mg);
    list_->show(screen_.list);
}

}  // namespace zandrel
