#include "masterdata/windows/categorieswindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "masterdata/windows/listparts.h"
#include "shell/windows/screenwindow.h"

namespace zandrel {

CategoriesWindow::CategoriesWindow(RecordStore& store, WorkContext& context, const ScreenRequest&,
                                   ScreenOpener opener, QWidget* parent)
    : ScreenWindow(QStringLiteral("Form24"), QStringLiteral("الفئات"), std::move(opener), parent, true),
      screen_(store, context, *this) {
    auto* outer = new QVBoxLayout(this);

    // The branch and accountant labels stay empty on this screen, whatever
    // the opener hands over.
    outer->addLayout(makeBranchAndAccountantRow(this, {}, {}));

    auto* form = new QGridLayout();
    fa_ = makeBox("fa", QStringLiteral("رقم الفئه"), this);
    nx_ = makeBox("nx", QStringLiteral("الفئه"), this, 40);
    lf_ = makeValueLabel("lf", this);
    form->addWidget(makeCaption(QStringLiteral("رقم الفئه"), fa_, this), 0, 0);
    form->addWidget(fa_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("الكود"), this), 0, 2);
    form->addWidget(lf_, 0, 3);
    form->addWidget(makeCaption(QStringLiteral("الفئه"), nx_, this), 1, 0);
    form->addWidget(nx_, 1, 1, 1, 3);
    outer->addLayout(form);

    list_ = new PagedListView({{QStringLiteral("الرقم"), "l", 60},
                               {QStringLiteral("رقم الفئه"), "l2", 90},
                               {QStringLiteral("الفئه"), "l1", 220}},
                              {}, this);
    outer->addWidget(list_);

    auto* save = makeButton(QStringLiteral("حفظ"), "Command4", this);
    auto* cancel = makeButton(QStringLiteral("تراجع"), "Command1", this);
    outer->addLayout(makeListFooter(this, mg_, {save, cancel}));

    onEnter(fa_, [this] { run([this] { screen_.enterFa(); }); });
    onEnter(nx_, [this] { run([this] { screen_.enterNx(); }); });
    connect(save, &QPushButton::clicked, this, [this] { run([this] { screen_.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { screen_.cancel(); });
    connect(list_, &PagedListView::scrolled, this,
            [this](int value) { run([this, value] { screen_.scrolled(value); }); });
    connect(list_, &PagedListView::cellDoubleClicked, this, [this](int row, int column) {
        if (column == 0) run([this, row] { screen_.doubleClickNumber(row); });
    });

    screen_.load();
    refresh();
    fa_->setFocus();
}

void CategoriesWindow::collect() {
    screen_.fa = fromQt(fa_->text());
    screen_.nx = fromQt(nx_->text());
}

void CategoriesWindow::refresh() {
    showText(fa_, screen_.fa);
    showText(nx_, screen_.nx);
    showText(lf_, screen_.lf);
    showText(mg_, screen_.list.mg);
    list_->show(screen_.list);
}

}  // namespace zandrel
