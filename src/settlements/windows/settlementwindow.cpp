#include "settlements/windows/settlementwindow.h"

#include <QGridLayout>

namespace zandrel {

SettlementWindow::SettlementWindow(RecordStore& store, WorkContext& context, SettlementKind kind,
                                   const ScreenRequest& request, ScreenOpener opener, QWidget* parent)
    : VoucherEntryWindow(kind == SettlementKind::Supplier ? QStringLiteral("Form18") : QStringLiteral("Form20"),
                         kind == SettlementKind::Supplier ? QStringLiteral("تسديد اجل الموردين")
                                                          : QStringLiteral("تسديد اجل العملاء"),
                         screen_, std::move(opener), parent),
      screen_(kind, store, context, *this) {
    const QString nameCaption =
        kind == SettlementKind::Supplier ? QStringLiteral("اسم المورد") : QStringLiteral("اسم العميل");
    build(request, nameCaption, QStringLiteral("الاجل"), [&](QGridLayout* form) {
        nx_ = makeValueLabel("nx", this);
        form->addWidget(new QLabel(nameCaption, this), 0, 0);
        form->addWidget(nx_, 0, 1, 1, 2);
        no_ = addNumber(form, 0, 3, "no");
        gl_ = addValue(form, 1, 0, "gl", QStringLiteral("اجل"));
        l2_8_ = addValue(form, 1, 2, "l2(8)", QStringLiteral("الباقي"));
        return 2;
    });
    run([this, &request] { opened(screen_.open(request)); });
    ge_[0]->setFocus();
}

void SettlementWindow::refresh() {
    VoucherEntryWindow::refresh();
    showText(no_, screen_.no);
    showText(nx_, screen_.nx);
    showText(gl_, screen_.gl);
    showText(l2_8_, screen_.l2_8);
}

}  // namespace zandrel
