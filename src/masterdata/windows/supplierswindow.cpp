/*
 * Lays out one supplier's boxes above the paged list and connects both to screen_, which holds the
 * data. The request's values go into screen_ first; the widgets are then created, bound to its
 * fields and given handlers, and only then does load fill the fields and refresh show them. Clicks
 * on a number and double clicks on a name in the list are passed on to the logic.
 */
#include "masterdata/windows/supplierswindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "masterdata/windows/listparts.h"

namespace zandrel {

SuppliersWindow::SuppliersWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request,
                                 ScreenOpener opener, QWidget* parent)
    : LogicWindow(QStringLiteral("Form7"), QStringLiteral("الموردين"), std::move(opener), parent, true),
      screen_(store, context, *this) {
    // Copied before load runs, so that the logic already has them then.
    screen_.fra = request.fra;
    screen_.mh = request.mh;
    auto* outer = new QVBoxLayout(this);

    outer->addLayout(makeBranchAndAccountantRow(this, request.fra, request.mh));

    auto* group = new QGroupBox(QStringLiteral("معلومات"), this);
    auto* form = new QGridLayout(group);
    nx_ = makeBox(QStringLiteral("اسم المورد"), group);
    rg_ = makeBox(QStringLiteral("رقم المورد"), group);
    lf_ = makeValueLabel(group);
    form->addWidget(makeCaption(QStringLiteral(" اسم المورد "), nx_, group), 0, 0);
    form->addWidget(nx_, 0, 1);
    form->addWidget(makeCaption(QStringLiteral("رقم المورد"), rg_, group), 0, 2);
    form->addWidget(rg_, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("الكود"), group), 0, 4);
    form->addWidget(lf_, 0, 5);

    // Each information box: its caption, the name a screen reader says, and
    // its place (line, column pair) in the group.
    struct Place {
        const char* caption;
        const char* spoken;
        int line;
        int pair;
    };
    const Place places[11] = {
        {"العنوان", "العنوان 1", 1, 0}, {"", "العنوان 2", 2, 0},        {"", "العنوان 3", 3, 0},
        {"النشاط", "النشاط", 1, 1},     {"المسؤل", "المسؤل", 2, 1},     {"رقم هاتف ", "رقم هاتف", 3, 1},
        {"تلفون", "تلفون", 1, 2},       {"ملاحظات", "ملاحظات 1", 4, 0}, {"", "ملاحظات 2", 5, 0},
        {"", "ملاحظات 3", 4, 1},        {"", "ملاحظات 4", 5, 1},
    };
    for (int i = 0; i < 11; ++i) {
        rx_[i] = makeBox(toQt(places[i].spoken), group);
        form->addWidget(makeCaption(toQt(places[i].caption), rx_[i], group), places[i].line, places[i].pair * 2);
        form->addWidget(rx_[i], places[i].line, places[i].pair * 2 + 1);
    }
    rm_ = makeBox(QStringLiteral("اجل"), group);
    form->addWidget(rm_, 2, 5);
    outer->addWidget(group);

    list_ = new PagedListView(partyColumns(QStringLiteral("اسم المورد")), {}, this);
    outer->addWidget(list_);

    auto* fresh = makeButton(QStringLiteral("جديد"), "Command2", this);
    auto* save = makeButton(QStringLiteral("حفظ"), "Command4", this);
    auto* cancel = makeButton(QStringLiteral("تراجع"), "Command1", this);
    // Sets mg_, so it must run before mg_ is bound.
    outer->addLayout(makeListFooter(this, mg_, {fresh, save, cancel}));

    bind({
        {nx_, screen_.nx, "nx"},
        {rg_, screen_.rg, "rg"},
        {rm_, screen_.rm, "rm"},
        {lf_, screen_.lf, "lf"},
        {mg_, screen_.list.mg, "mg"},
        {list_, screen_.list},
    });
    for (int i = 0; i < 11; ++i) bind({{rx_[i], screen_.rx[i], indexed("rx", i)}});

    onEnter(nx_, &SuppliersScreen::enterNx);
    onEnter(rg_, &SuppliersScreen::enterRg);
    for (int i = 0; i < 11; ++i) onEnter(rx_[i], &SuppliersScreen::enterRx, i);
    onEnter(rm_, &SuppliersScreen::enterRm);
    onClick(fresh, &SuppliersScreen::newSupplier);
    onClick(save, &SuppliersScreen::save);
    askBeforeClosingTyped([this] { logic().save(); });
    onClick(cancel, &SuppliersScreen::cancel);
    on(list_, &PagedListView::scrolled, &SuppliersScreen::scrolled);
    on(list_, &PagedListView::numberClicked, &SuppliersScreen::clickNumber);
    // Columns count from 0 as in partyColumns, so 1 is the name; double clicks in other columns do
    // nothing here.
    connect(list_, &PagedListView::cellDoubleClicked, this, [this](int row, int column) {
        if (column == 1) run([this, row] { screen_.doubleClickName(row); });
    });

    screen_.load();
    refresh();
    nx_->setFocus();
}

}  // namespace zandrel
