#pragma once
// The supplier and customer settlement screens (Form18, Form20): a payment
// of part of one party's credit. A save moves the amount, in the party's
// record, from the credit total to the cash total, changes the logged-in
// accountant's totals, and appends the settlement, in that order. The party
// is fixed when the screen opens; several settlements may follow one another.

#include <string>

#include "settlements/voucherentry.h"

namespace zandrel {

enum class SettlementKind { Supplier, Customer };

class SettlementScreen : public VoucherEntryScreen {
public:
    SettlementScreen(SettlementKind kind, RecordStore& store, const WorkContext& context, ScreenHost& host);

    // Takes the party's number and name and the opener's branch and
    // accountant from `request`, reads the party's credit total and fills the
    // list. False when the screen may not open: the message has been shown
    // and the screen closed.
    bool open(const ScreenRequest& request);

    SettlementKind kind() const { return kind_; }

    std::string no;  // the party's record number
    std::string nx;  // the party's name
    // The party's credit total read when the screen opened; every settlement
    // of this opening stores it as the balance shown.
    std::string gl;
    // "الباقي": the party's credit total after the last save of this opening;
    // empty before the first.
    std::string l2_8;

private:
    std::string recordName() const override { return nx; }
    const std::string& shownBalance() const override { return gl; }
    const char* balanceRefusedMessage() const override;
    Status moveBalances(double amount, VoucherRecord& voucher) override;
    void showMovedBalances() override;

    DataFile partyFile() const;

    SettlementKind kind_;
    std::int32_t party_ = 0;
    double remaining_ = 0;
};

}  // namespace zandrel
