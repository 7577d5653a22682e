#include "settlements/windows/voucherwindow.h"

#include <QGridLayout>

namespace zandrel {

VoucherWindow::VoucherWindow(RecordStore& store, WorkContext& context, VoucherKind kind,
                             const ScreenRequest& request, ScreenOpener opener, QWidget* parent)
    : VoucherEntryWindow(kind == VoucherKind::Receipt ? QStringLiteral("Form22") : QStringLiteral("Form23"),
                         kind == VoucherKind::Receipt ? QStringLiteral("سند قبض") : QStringLiteral("سند صرف"),
                         screen_, std::move(opener), parent),
      screen_(kind, store, context, *this) {
    build(request, QStringLiteral("السبب"), QStringLiteral("الرصيد "), [&](QGridLayout* form) {
        nx_ = addBox(form, 0, 0, "nx",
                     kind == VoucherKind::Receipt ? QStringLiteral("سبب القبض") : QStringLiteral("سبب الصرف"), 40, 3);
        rs_ = addValue(form, 1, 0, "rs", QStringLiteral("الرصيد"));
        return 2;
    });
    onEnter(nx_, [this] { run([this] { screen_.enterNx(); }); });
    onEnter(ge_[0], [this] { run([this] { screen_.enterGe(0); }); });
    onEnter(ge_[1], [this] { run([this] { screen_.enterGe(1); }); });
    onEnter(dem_, [this] { run([this] { screen_.enterDem(); }); });
    onEnter(td_, [this] { run([this] { screen_.enterTd(); }); });
    onEnter(tm_, [this] { run([this] { screen_.enterTm(); }); });
    onEnter(ty_, [this] { run([this] { screen_.enterTy(); }); });
    run([this, &request] { opened(screen_.open(request)); });
    nx_->setFocus();
}

void VoucherWindow::collect() {
    VoucherEntryWindow::collect();
    screen_.nx = fromQt(nx_->text());
}

void VoucherWindow::refresh() {
    VoucherEntryWindow::refresh();
    showText(nx_, screen_.nx);
    showText(rs_, screen_.rs);
}

}  // namespace zandrel
