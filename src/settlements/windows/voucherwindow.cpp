/*
 * Sets up one window class for receipt and payment vouchers, with `kind` choosing the form name,
 * title and reason caption. Beyond the shared layout it adds an editable reason and a cash total,
 * and routes Enter in each entry box to the screen logic.
 */
#include "settlements/windows/voucherwindow.h"

namespace zandrel {

VoucherWindow::VoucherWindow(RecordStore& store, WorkContext& context, VoucherKind kind, const ScreenRequest& request,
                             ScreenOpener opener, QWidget* parent)
    : VoucherEntryWindow(kind == VoucherKind::Receipt ? QStringLiteral("Form22") : QStringLiteral("Form23"),
                         kind == VoucherKind::Receipt ? QStringLiteral("سند قبض") : QStringLiteral("سند صرف"),
                         std::move(opener), parent),
      screen_(kind, store, context, *this) {
    build(request, QStringLiteral("السبب"), QStringLiteral("الرصيد "), [&](QGridLayout* form) {
        // The reason is limited to 40 characters and spans the form's columns 1 to 3.
        nx_ = addBox(form, 0, 0,
                     kind == VoucherKind::Receipt ? QStringLiteral("سبب القبض") : QStringLiteral("سبب الصرف"), 40, 3);
        rs_ = addValue(form, 1, 0, QStringLiteral("الرصيد"));
        return 2;
    });
    bind({
        {nx_, screen_.nx, "nx"},
        {rs_, screen_.rs, "rs"},
    });

    onEnter(nx_, screen_, &VoucherScreen::enterNx);
    // Both ge boxes share one handler; the last argument tells it which box Enter was pressed in.
    onEnter(ge_[0], screen_, &VoucherScreen::enterGe, 0);
    onEnter(ge_[1], screen_, &VoucherScreen::enterGe, 1);
    onEnter(dem_, screen_, &VoucherScreen::enterDem);
    onEnter(td_, screen_, &VoucherScreen::enterTd);
    onEnter(tm_, screen_, &VoucherScreen::enterTm);
    onEnter(ty_, screen_, &VoucherScreen::enterTy);

    open([&] { return screen_.open(request); });
    nx_->setFocus();
}

}  // namespace zandrel
