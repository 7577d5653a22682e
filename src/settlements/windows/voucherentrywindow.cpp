/*
 * Lays out the widgets common to the voucher windows and ties them to the strings and list of a
 * VoucherEntryScreen. A derived constructor calls build, which lets it add its own rows first,
 * then binds its own widgets and calls open. The result of open is kept in opened_, and exec
 * consults it before showing the window.
 */
#include "settlements/windows/voucherentrywindow.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zandrel {
namespace {

// The order must match the cells fillVoucherRow writes, l to l5, and the six entries must agree
// with kVoucherColumns.
std::vector<PagedListView::Column> voucherColumns(const QString& nameCaption, const QString& balanceCaption) {
    return {{QStringLiteral("الرقم"), "l", 50},      {nameCaption, "l1", 190},
            {balanceCaption, "l2", 90, true},        {QStringLiteral("الدفوع"), "l3", 90, true},
            {QStringLiteral("رقم السند"), "l4", 80}, {QStringLiteral("التاريخ"), "l5", 90}};
}

}  // namespace

// The caption takes one grid column and the box starts in the next, so a box at column 0 with span
// 3 covers columns 1 to 3.
QLineEdit* VoucherEntryWindow::addBox(QGridLayout* form, int row, int column, const QString& caption, int maxLength,
                                      int span) {
    QLineEdit* box = makeBox(caption, this, maxLength);
    form->addWidget(makeCaption(caption, box, this), row, column);
    form->addWidget(box, row, column + 1, 1, span);
    return box;
}

QLabel* VoucherEntryWindow::addValue(QGridLayout* form, int row, int column, const QString& caption) {
    QLabel* label = makeValueLabel(this);
    form->addWidget(new QLabel(caption, this), row, column);
    form->addWidget(label, row, column + 1);
    return label;
}

QLabel* VoucherEntryWindow::addNumber(QGridLayout* form, int row, int column) {
    QLabel* label = makeValueLabel(this);
    label->setMaximumWidth(80);
    form->addWidget(label, row, column);
    return label;
}

// Uses the virtual logic(), whose screen is a member of the derived window. It must therefore run
// from the derived constructor's body, not from this class's constructor.
void VoucherEntryWindow::build(const ScreenRequest& request, const QString& nameCaption, const QString& balanceCaption,
                               const std::function<int(QGridLayout* form)>& addOwnRows) {
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(makeBranchAndAccountantRow(this, request.fra, request.mh));

    auto* form = new QGridLayout();
    // When the derived window returns 2, the amount and voucher number share row 2, the notes take
    // row 3 and the date row 4.
    int row = addOwnRows(form);
    ge_[0] = addBox(form, row, 0, QStringLiteral("القيمه"));
    ge_[1] = addBox(form, row, 2, QStringLiteral("رقم السند"));
    ++row;
    dem_ = addBox(form, row, 0, QStringLiteral("ملاحظات"), 60, 3);
    ++row;
    auto* date = new QHBoxLayout();
    td_ = makeBox(QStringLiteral("التاريخ: اليوم"), this, 5);
    tm_ = makeBox(QStringLiteral("التاريخ: الشهر"), this, 5);
    ty_ = makeBox(QStringLiteral("التاريخ: السنه"), this, 6);
    for (QLineEdit* part : {td_, tm_, ty_}) {
        part->setMaximumWidth(60);
        date->addWidget(part);
    }
    date->addStretch(1);
    form->addWidget(makeCaption(QStringLiteral("التاريخ"), td_, this), row, 0);
    form->addLayout(date, row, 1);
    lf_ = addNumber(form, row, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    outer->addLayout(form);

    list_ = new PagedListView(voucherColumns(nameCaption, balanceCaption), {}, this);
    outer->addWidget(list_);

    auto* save = makeButton(QStringLiteral("حفظ"), "Command4", this);
    auto* cancel = makeButton(QStringLiteral("تراجع"), "Command1", this);
    outer->addLayout(makeListFooter(this, mg_, {save, cancel}));

    VoucherEntryScreen& screen = logic();
    // The bindings refer to the screen's own members, and the text names are the ones the logic
    // uses in moveFocus, such as "ge(0)" or "td". A name changed on one side must change on the
    // other.
    bind({
        {ge_[0], screen.ge[0], "ge(0)"},
        {ge_[1], screen.ge[1], "ge(1)"},
        {dem_, screen.dem, "dem"},
        {td_, screen.td, "td"},
        {tm_, screen.tm, "tm"},
        {ty_, screen.ty, "ty"},
        {lf_, screen.lf, "lf"},
        {mg_, screen.list.mg, "mg"},
        {list_, screen.list},
    });
    onClick(save, &VoucherEntryScreen::save);
    askBeforeClosingTyped([this] { logic().save(); });
    onClick(cancel, &VoucherEntryScreen::cancel);
    on(list_, &PagedListView::scrolled, &VoucherEntryScreen::scrolled);
}

// Inside the lambda `open` is the parameter, not this method, so there is no recursion.
void VoucherEntryWindow::open(const std::function<bool()>& open) {
    run([&] { opened_ = open(); });
}

int VoucherEntryWindow::exec() {
    // opened_ starts false, so a window whose screen refused, or was never opened, returns
    // Rejected without being shown.
    if (!opened_) return QDialog::Rejected;
    return ScreenWindow::exec();
}

void VoucherEntryWindow::showMessage(const std::string& text) {
    // save() clears the boxes and updates lf before it reports success, so the widgets are brought
    // up to date first.
    refresh();
    ScreenWindow::showMessage(text);
}

}  // namespace zandrel
