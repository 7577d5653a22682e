/*
 * Lays out the categories window in its constructor, ties the boxes, labels and list to the fields
 * of the screen object it owns, and routes Enter, clicks and scrolling to that object's methods.
 * The widgets show and pass on; what an action does is decided in the screen object.
 */
#include "masterdata/windows/categorieswindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zandrel {

CategoriesWindow::CategoriesWindow(RecordStore& store, WorkContext& context, const ScreenRequest&, ScreenOpener opener,
                                   QWidget* parent)
    : LogicWindow(QStringLiteral("Form24"), QStringLiteral("الفئات"), std::move(opener), parent, true),
      screen_(store, context, *this) {
    auto* outer = new QVBoxLayout(this);

    // The branch and accountant labels stay empty on this screen, whatever
    // the opener hands over.
    outer->addLayout(makeBranchAndAccountantRow(this, {}, {}));

    auto* form = new QGridLayout();
    fa_ = makeBox(QStringLiteral("رقم الفئه"), this);
    nx_ = makeBox(QStringLiteral("الفئه"), this, 40);
    lf_ = makeValueLabel(this);
    form->addWidget(makeCaption(QStringLiteral("رقم الفئه"), fa_, this), 0, 0);
    form->addWidget(fa_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("الكود"), this), 0, 2);
    form->addWidget(lf_, 0, 3);
    form->addWidget(makeCaption(QStringLiteral("الفئه"), nx_, this), 1, 0);
    form->addWidget(nx_, 1, 1, 1, 3);
    outer->addLayout(form);

    // Display order differs from key order: l2 stands before l1, so a column's position here is
    // not the number in its key.
    list_ = new PagedListView({{QStringLiteral("الرقم"), "l", 60},
                               {QStringLiteral("رقم الفئه"), "l2", 90},
                               {QStringLiteral("الفئه"), "l1", 220}},
                              {}, this);
    outer->addWidget(list_);

    auto* save = makeButton(QStringLiteral("حفظ"), "Command4", this);
    auto* cancel = makeButton(QStringLiteral("تراجع"), "Command1", this);
    outer->addLayout(makeListFooter(this, mg_, {save, cancel}));

    bind({
        {fa_, screen_.fa, "fa"},
        {nx_, screen_.nx, "nx"},
        {lf_, screen_.lf, "lf"},
        {mg_, screen_.list.mg, "mg"},
        {list_, screen_.list},
    });
    onEnter(fa_, &CategoriesScreen::enterFa);
    onEnter(nx_, &CategoriesScreen::enterNx);
    onClick(save, &CategoriesScreen::save);
    // Closing with typed text can run the same save as the Command4 button.
    askBeforeClosingTyped([this] { logic().save(); });
    onClick(cancel, &CategoriesScreen::cancel);
    on(list_, &PagedListView::scrolled, &CategoriesScreen::scrolled);
    connect(list_, &PagedListView::cellDoubleClicked, this, [this](int row, int column) {
        // The column is the position on display, so just the leftmost one brings a row up; a
        // double-click elsewhere does nothing.
        if (column == 0) run([this, row] { screen_.doubleClickNumber(row); });
    });

    // The fields are filled first and shown after; refreshing before the load would show them as
    // they stood empty.
    screen_.load();
    refresh();
    fa_->setFocus();
}

}  // namespace zandrel
