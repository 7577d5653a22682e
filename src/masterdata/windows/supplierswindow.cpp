#include "masterdata/windows/supplierswindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shell/windows/screenwindow.h"
#include "masterdata/windows/listparts.h"

namespace zandrel {

SuppliersWindow::SuppliersWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request,
                                 ScreenOpener opener, QWidget* parent)
    : ScreenWindow(QStringLiteral("Form7"), QStringLiteral("الموردين"), std::move(opener), parent, true),
      screen_(store, context, *this) {
    screen_.fra = request.fra;
    screen_.mh = request.mh;
    auto* outer = new QVBoxLayout(this);

    outer->addLayout(makeBranchAndAccountantRow(this, request.fra, request.mh));

    auto* group = new QGroupBox(QStringLiteral("معلومات"), this);
    auto* form = new QGridLayout(group);
    nx_ = makeBox("nx", QStringLiteral("اسم المورد"), group);
    rg_ = makeBox("rg", QStringLiteral("رقم المورد"), group);
    lf_ = makeValueLabel("lf", group);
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
        {"العنوان", "العنوان 1", 1, 0},  {"", "العنوان 2", 2, 0},      {"", "العنوان 3", 3, 0},
        {"النشاط", "النشاط", 1, 1},      {"المسؤل", "المسؤل", 2, 1},    {"رقم هاتف ", "رقم هاتف", 3, 1},
        {"تلفون", "تلفون", 1, 2},         {"ملاحظات", "ملاحظات 1", 4, 0}, {"", "ملاحظات 2", 5, 0},
        {"", "ملاحظات 3", 4, 1},         {"", "ملاحظات 4", 5, 1},
    };
    for (int i = 0; i < 11; ++i) {
        rx_[i] = makeBox("rx(" + std::to_string(i) + ")", toQt(places[i].spoken), group);
        form->addWidget(makeCaption(toQt(places[i].caption), rx_[i], group), places[i].line,
                        places[i].pair * 2);
        form->addWidget(rx_[i], places[i].line, places[i].pair * 2 + 1);
    }
    rm_ = makeBox("rm", QStringLiteral("اجل"), group);
    form->addWidget(rm_, 2, 5);
    outer->addWidget(group);

    list_ = new PagedListView(partyColumns(QStringLiteral("اسم المورد")), {}, this);
    outer->addWidget(list_);

    auto* fresh = makeButton(QStringLiteral("جديد"), "Command2", this);
    auto* save = makeButton(QStringLiteral("حفظ"), "Command4", this);
    auto* cancel = makeButton(QStringLiteral("تراجع"), "Command1", this);
    outer->addLayout(makeListFooter(this, mg_, {fresh, save, cancel}));

    onEnter(nx_, [this] { run([this] { screen_.enterNx(); }); });
    onEnter(rg_, [this] { run([this] { screen_.enterRg(); }); });
    for (int i = 0; i < 11; ++i) onEnter(rx_[i], [this, i] { run([this, i] { screen_.enterRx(i); }); });
    onEnter(rm_, [this] { run([this] { screen_.enterRm(); }); });
    connect(fresh, &QPushButton::clicked, this, [this] { run([this] { screen_.newSupplier(); }); });
    connect(save, &QPushButton::clicked, this, [this] { run([this] { screen_.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { screen_.cancel(); });
    connect(list_, &PagedListView::scrolled, this,
            [this](int value) { run([this, value] { screen_.scrolled(value); }); });
    connect(list_, &PagedListView::numberClicked, this,
            [this](int row) { run([this, row] { screen_.clickNumber(row); }); });
    connect(list_, &PagedListView::cellDoubleClicked, this, [this](int row, int column) {
        if (column == 1) run([this, row] { screen_.doubleClickName(row); });
    });

    screen_.load();
    refresh();
    nx_->setFocus();
}

void SuppliersWindow::collect() {
    screen_.nx = fromQt(nx_->text());
    screen_.rg = fromQt(rg_->text());
    for (int i = 0; i < 11; ++i) screen_.rx[i] = fromQt(rx_[i]->text());
    screen_.rm = fromQt(rm_->text());
}

void SuppliersWindow::refresh() {
    showText(nx_, screen_.nx);
    showText(rg_, screen_.rg);
    for (int i = 0; i < 11; ++i) showText(rx_[i], screen_.rx[i]);
    showText(rm_, screen_.rm);
    showText(lf_, screen_.lf);
    showText(mg_, screen_.list.mg);
    list_->show(screen_.list);
}

}  // namespace zandrel
