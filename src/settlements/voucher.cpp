#include "settlements/voucher.h"

#include <cmath>

#include "store/number.h"

namespace zandrel {

VoucherScreen::VoucherScreen(VoucherKind kind, RecordStore& store, const WorkContext& context, ScreenHost& host)
    : VoucherEntryScreen(kind == VoucherKind::Receipt ? DataFile::ReceiptVouchers : DataFile::PaymentVouchers, store,
                         context, host),
      kind_(kind) {}

const char* VoucherScreen::balanceRefusedMessage() const { return "الرصيد غير صحيح"; }

bool VoucherScreen::open(const ScreenRequest& request) {
    if (!mayOpen()) return false;
    fra = request.fra;
    mh = request.mh;
    AccountantRecord accountant;
    if (!opens(store_.readRecord(DataFile::Accountants, context_.accountantNumber, accountant))) return false;
    rs = plainForm(accountant.balances[0]);
    loadList();
    return true;
}

void VoucherScreen::enterNx() { host_.moveFocus("ge(0)"); }

void VoucherScreen::enterGe(int i) {
    if (i == 0)
        host_.moveFocus("ge(1)");
    else if (i == 1)
        host_.moveFocus("dem");
}

void VoucherScreen::enterDem() { host_.moveFocus("td"); }

void VoucherScreen::enterTd() { host_.moveFocus("tm"); }

void VoucherScreen::enterTm() { host_.moveFocus("ty"); }

void VoucherScreen::enterTy() { host_.moveFocus("Command4"); }

Status VoucherScreen::moveBalances(double amount, VoucherRecord&) {
    AccountantRecord accountant;
    if (Status read = store_.readRecord(DataFile::Accountants, context_.accountantNumber, accountant); !read)
        return read;
    // A damaged file may hold a cash total that is not finite, which the
    // shown `rs` ("inf", "nan") does not betray, or one so large it would
    // swallow the amount: the save is refused and the unit writes nothing.
    const double change = kind_ == VoucherKind::Receipt ? amount : -amount;
    if (!addsExactly(accountant.balances[0], change)) return Status::refused(kBadValueMessage);
    accountant.balances[0] += change;
    if (Status written = store_.writeRecord(DataFile::Accountants, context_.accountantNumber, accountant); !written)
        return written;
    cash_ = accountant.balances[0];
    return Status::ok();
}

void VoucherScreen::showMovedBalances() { rs = plainForm(cash_); }

}  // namespace zandrel
