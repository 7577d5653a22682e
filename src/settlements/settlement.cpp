#include "settlements/settlement.h"

#include <cmath>

#include "store/number.h"

namespace zandrel {

SettlementScreen::SettlementScreen(SettlementKind kind, RecordStore& store, const WorkContext& context,
                                   ScreenHost& host)
    : VoucherEntryScreen(
          kind == SettlementKind::Supplier ? DataFile::SupplierSettlements : DataFile::CustomerSettlements, store,
          context, host),
      kind_(kind) {}

DataFile SettlementScreen::partyFile() const {
    return kind_ == SettlementKind::Supplier ? DataFile::Suppliers : DataFile::Customers;
}

const char* SettlementScreen::balanceRefusedMessage() const { return "الاجل غير صحيح"; }

bool SettlementScreen::open(const ScreenRequest& request) {
    if (!mayOpen()) return false;
    party_ = request.number;
    no = cellNumber(party_);
    nx = request.text;
    fra = request.fra;
    mh = request.mh;
    // Read afresh rather than taken from the opener's list, which another
    // copy of the program may have overtaken since it was filled.
    PartyRecord party;
    if (!opens(store_.readRecord(partyFile(), party_, party))) return false;
    gl = plainForm(party.balances[1]);
    loadList();
    return true;
}

Status SettlementScreen::moveBalances(double amount, VoucherRecord& voucher) {
    PartyRecord party;
    if (Status read = store_.readRecord(partyFile(), party_, party); !read) return read;
    // A damaged file may hold a total that is not finite, and a total so
    // large would swallow the amount: the save is refused and the unit
    // writes nothing.
    if (!addsExactly(party.balances[0], amount) || !addsExactly(party.balances[1], -amount))
        return Status::refused(kBadValueMessage);
    party.balances[0] += amount;
    party.balances[1] -= amount;
    if (Status written = store_.writeRecord(partyFile(), party_, party); !written) return written;

    AccountantRecord accountant;
    if (Status read = store_.readRecord(DataFile::Accountants, context_.accountantNumber, accountant); !read)
        return read;
    double& credit = accountant.balances[kind_ == SettlementKind::Supplier ? 1 : 2];
    const double cashChange = kind_ == SettlementKind::Supplier ? -amount : amount;
    if (!addsExactly(accountant.balances[0], cashChange) || !addsExactly(credit, -cashChange))
        return Status::refused(kBadValueMessage);
    accountant.balances[0] += cashChange;
    credit -= cashChange;
    if (Status written = store_.writeRecord(DataFile::Accountants, context_.accountantNumber, accountant); !written)
        return written;

    voucher.partyNumber = party_;
    remaining_ = party.balances[1];
    return Status::ok();
}

void SettlementScreen::showMovedBalances() { l2_8 = plainForm(remaining_); }

}  // namespace zandrel
