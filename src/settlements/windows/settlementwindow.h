#pragma once
// The supplier and customer settlement windows (Form18, Form20): the party
// handed over by its list, with its credit total, above the settlement boxes
// and the list of stored settlements. The boxes have no Enter path: Tab moves
// between them.

#include "settlements/settlement.h"
#include "settlements/windows/voucherentrywindow.h"
#include "store/workcontext.h"

namespace zandrel {

class SettlementWindow : public VoucherEntryWindow {
    Q_OBJECT
public:
    SettlementWindow(RecordStore& store, WorkContext& context, SettlementKind kind, const ScreenRequest& request,
                     ScreenOpener opener, QWidget* parent);

private:
    SettlementScreen& logic() override { return screen_; }

    SettlementScreen screen_;
    QLabel* no_ = nullptr;
    QLabel* nx_ = nullptr;
    QLabel* gl_ = nullptr;
    QLabel* l2_8_ = nullptr;  // "الباقي"
};

}  // namespace zandrel
