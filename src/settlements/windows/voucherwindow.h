#pragma once
// The receipt and payment voucher windows (Form22, Form23): the reason and
// the accountant's cash total above the voucher boxes and the list of stored
// vouchers. Enter moves along the boxes to "حفظ".

#include "settlements/voucher.h"
#include "settlements/windows/voucherentrywindow.h"
#include "store/workcontext.h"

namespace zandrel {

class VoucherWindow : public VoucherEntryWindow {
    Q_OBJECT
public:
    VoucherWindow(RecordStore& store, WorkContext& context, VoucherKind kind, const ScreenRequest& request,
                  ScreenOpener opener, QWidget* parent);

private:
    VoucherScreen& logic() override { return screen_; }

    VoucherScreen screen_;
    QLineEdit* nx_ = nullptr;  // the reason
    QLabel* rs_ = nullptr;     // the accountant's cash total
};

}  // namespace zandrel
