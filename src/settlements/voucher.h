#pragma once
// The receipt and payment voucher screens (Form22, Form23): money the
// logged-in accountant takes in or pays out, for a reason in words. A save
// moves the accountant's cash total and appends the voucher; the reason stays
// for the next one.

#include <string>

#include "settlements/voucherentry.h"

namespace zandrel {

enum class VoucherKind { Receipt, Payment };

class VoucherScreen : public VoucherEntryScreen {
public:
    VoucherScreen(VoucherKind kind, RecordStore& store, const WorkContext& context, ScreenHost& host);

    // Takes the opener's branch and accountant from `request`, shows the
    // accountant's cash total and fills the list. False when the screen may
    // not open: the message has been shown and the screen closed.
    bool open(const ScreenRequest& request);

    // Enter moves along nx, ge(0), ge(1), dem, td, tm, ty to "حفظ".
    void enterNx();
    void enterGe(int i);
    void enterDem();
    void enterTd();
    void enterTm();
    void enterTy();

    VoucherKind kind() const { return kind_; }

    std::string nx;  // the reason
    // The accountant's cash total: as read at opening, then as each save of
    // this screen leaves it; the next voucher stores it as the balance shown.
    std::string rs;

private:
    std::string recordName() const override { return nx; }
    const std::string& shownBalance() const override { return rs; }
    const char* balanceRefusedMessage() const override;
    Status moveBalances(double amount, VoucherRecord& voucher) override;
    void showMovedBalances() override;

    VoucherKind kind_;
    double cash_ = 0;
};

}  // namespace zandrel
