#include "masterdata/windows/customerswindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shell/windows/screenwindow.h"
#include "masterdata/windows/listparts.h"

namespace zandrel {

CustomersWindow::CustomersWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request,
                                 ScreenOpener opener, QWidget* parent)
    : ScreenWindow(QStringLiteral("Form19"), QStringLiteral("العملا"), std::move(opener), parent, true),
      screen_(store, context, *this) {
    screen_.fra = request.fra;
    screen_.mh = request.mh;
    auto* outer = new QVBoxLayout(this);

    outer->addLayout(makeBranchAndAccountantRow(this, request.fra, request.mh));

    auto* form = new QGridLayout();
    nx_ = makeBox("nx", QStringLiteral("اسم العميل"), this);
    rx_ = makeBox("rx", QStringLiteral("معلومات"), this);
    lf_ = makeValueLabel("lf", this);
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
    outer->addLayout(makeListFooter(this, mg_, {save, cancel}));

    onEnter(nx_, [this] { run([this] { screen_.enterNx(); }); });
    onEnter(rx_, [this] { run([this] { screen_.enterRx(); }); });
    connect(save, &QPushButton::clicked, this, [this] { run([this] { screen_.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { screen_.cancel(); });
    connect(list_, &PagedListView::scrolled, this,
            [this](int value) { run([this, value] { screen_.scrolled(value); }); });
    connect(list_, &PagedListView::numberClicked, this,
            [this](int row) { run([this, row] { screen_.clickNumber(row); }); });

    screen_.load();
    refresh();
    nx_->setFocus();
}

void CustomersWindow::collect() {
    screen_.nx = fromQt(nx_->text());
    screen_.rx = fromQt(rx_->text());
}

void CustomersWindow::refresh() {
    showText(nx_, screen_.nx);
    showText(rx_, screen_.rx);
    showText(lf_, screen_.lf);
    showText(mg_, screen_.list.mg);
    list_->show(screen_.list);
}

}  // namespace zandrel
