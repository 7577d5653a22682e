/*
 * Builds the customers form, binds its widgets to the fields of screen_ and routes their events to
 * its methods. Construction follows a fixed order: the request's values go in first, then the
 * widgets, then bindings and handlers over the finished pointers, and last load and refresh, which
 * fill the fields and show them. The window keeps no customer data outside screen_.
 */
#include "masterdata/windows/customerswindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "masterdata/windows/listparts.h"

namespace zandrel {

CustomersWindow::CustomersWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request,
                                 ScreenOpener opener, QWidget* parent)
    : LogicWindow(QStringLiteral("Form19"), QStringLiteral("العملا"), std::move(opener), parent, true),
      screen_(store, context, *this) {
    // Set before load below, so the logic has both values when it first loads.
    screen_.fra = request.fra;
    screen_.mh = request.mh;
    auto* outer = new QVBoxLayout(this);

    outer->addLayout(makeBranchAndAccountantRow(this, request.fra, request.mh));

    auto* form = new QGridLayout();
    nx_ = makeBox(QStringLiteral("اسم العميل"), this);
    rx_ = makeBox(QStringLiteral("معلومات"), this);
    lf_ = makeValueLabel(this);
    form->addWidget(makeCaption(QStringLiteral("اسم العميل"), nx_, this), 0, 0);
    form->addWidget(nx_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("الكود"), this), 0, 2);
    form->addWidget(lf_, 0, 3);
    form->addWidget(makeCaption(QStringLiteral("معلومات"), rx_, this), 1, 0);
    form->addWidget(rx_, 1, 1, 1, 3);
    form->setColumnStretch(1, 1);
    outer->addLayout(form);

    list_ = new PagedListView(partyColumns(QStringLiteral("اسم العميل")), {}, this);
    outer->addWidget(list_);

    auto* save = makeButton(QStringLiteral("حفظ"), "Command4", this);
    auto* cancel = makeButton(QStringLiteral("تراجع"), "Command1", this);
    // The footer call also sets mg_, so it must come before mg_ is bound.
    outer->addLayout(makeListFooter(this, mg_, {save, cancel}));

    bind({
        {nx_, screen_.nx, "nx"},
        {rx_, screen_.rx, "rx"},
        {lf_, screen_.lf, "lf"},
        {mg_, screen_.list.mg, "mg"},
        {list_, screen_.list},
    });
    onEnter(nx_, &CustomersScreen::enterNx);
    onEnter(rx_, &CustomersScreen::enterRx);
    onClick(save, &CustomersScreen::save);
    // The closing question is given the same save as the button.
    askBeforeClosingTyped([this] { logic().save(); });
    onClick(cancel, &CustomersScreen::cancel);
    on(list_, &PagedListView::scrolled, &CustomersScreen::scrolled);
    on(list_, &PagedListView::numberClicked, &CustomersScreen::clickNumber);

    screen_.load();
    refresh();
    nx_->setFocus();
}

}  // namespace zandrel
