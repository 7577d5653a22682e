/*
 * Sets up one window class for both supplier and customer settlements: `kind` picks the form name,
 * the title and the name caption, and is passed on to the screen logic. The constructor lays out
 * the widgets, binds them to the screen's strings and then opens the screen.
 */
#include "settlements/windows/settlementwindow.h"

namespace zandrel {

SettlementWindow::SettlementWindow(RecordStore& store, WorkContext& context, SettlementKind kind,
                                   const ScreenRequest& request, ScreenOpener opener, QWidget* parent)
    : VoucherEntryWindow(
          kind == SettlementKind::Supplier ? QStringLiteral("Form18") : QStringLiteral("Form20"),
          kind == SettlementKind::Supplier ? QStringLiteral("تسديد اجل الموردين") : QStringLiteral("تسديد اجل العملاء"),
          std::move(opener), parent),
      screen_(kind, store, context, *this) {
    const QString nameCaption =
        kind == SettlementKind::Supplier ? QStringLiteral("اسم المورد") : QStringLiteral("اسم العميل");
    build(request, nameCaption, QStringLiteral("الاجل"), [&](QGridLayout* form) {
        nx_ = makeValueLabel(this);
        form->addWidget(new QLabel(nameCaption, this), 0, 0);
        form->addWidget(nx_, 0, 1, 1, 2);
        no_ = addNumber(form, 0, 3);
        gl_ = addValue(form, 1, 0, QStringLiteral("اجل"));
        l2_8_ = addValue(form, 1, 2, QStringLiteral("الباقي"));
        // The party's own widgets fill rows 0 and 1, so the shared boxes start at row 2.
        return 2;
    });
    bind({
        {no_, screen_.no, "no"},
        {nx_, screen_.nx, "nx"},
        {gl_, screen_.gl, "gl"},
        {l2_8_, screen_.l2_8, "l2(8)"},
    });

    open([&] { return screen_.open(request); });
    // The party is shown in labels, so typing starts at the amount.
    ge_[0]->setFocus();
}

}  // namespace zandrel
