#pragma once
// What the settlement and the voucher screens share: the boxes of one
// voucher, the checks that turn them into a VoucherRecord, the list of the
// stored vouchers, and the save. A save is one unit of work: the balances it
// moves and the voucher it appends are written together or not at all, and
// every typed value is checked before the first write, so that no balance
// moves without its record.

#include <array>
#include <cstdint>
#include <string>

#include "common/messages.h"
#include "common/pagedlist.h"
#include "common/screenhost.h"
#include "store/datafiles.h"
#include "store/workcontext.h"

namespace zandrel {

inline constexpr const char* kVoucherNumberRefusedMessage = "رقم السند غير صحيح";

// List columns: l "الرقم", l1 the name or reason, l2 the balance before,
// l3 "الدفوع" the amount, l4 "رقم السند", l5 "التاريخ".
inline constexpr int kVoucherColumns = 6;
bool fillVoucherRow(const VoucherRecord& record, ListRow& row);

class VoucherEntryScreen {
public:
    virtual ~VoucherEntryScreen() = default;
    VoucherEntryScreen(const VoucherEntryScreen&) = delete;
    VoucherEntryScreen& operator=(const VoucherEntryScreen&) = delete;

    // "حفظ".
    void save();
    // "تراجع": closes the screen.
    void cancel();
    // The scroll bar `v` moved.
    void scrolled(int value);

    std::array<std::string, 2> ge;  // ge(0) the amount "القيمه", ge(1) the voucher number "رقم السند"
    std::string dem;                // notes "ملاحظات"
    std::string td, tm, ty;         // day, month and year as typed
    std::string lf;                 // the number the next voucher gets
    std::string fra, mh;
    PagedList list;

protected:
    VoucherEntryScreen(DataFile voucherFile, RecordStore& store, const WorkContext& context, ScreenHost& host);

    // Before a login there is no accountant whose balances a save could move:
    // says so and closes the screen. True when the screen may open.
    bool mayOpen();
    // True when `status` is ok; otherwise says it and closes the screen.
    bool opens(const Status& status);
    // The list, `lf` and the working date in the date boxes, as the screen
    // loads.
    void loadList();

    // The name the record stores (the party's name or the reason) and the
    // shown balance it stores as `balanceShown`.
    virtual std::string recordName() const = 0;
    virtual const std::string& shownBalance() const = 0;
    // The message when the shown balance does not fit `balanceShown`.
    virtual const char* balanceRefusedMessage() const = 0;
    // Inside the unit, before the voucher is appended: reads the records the
    // save moves, moves them by `amount` as typed and writes them back. What
    // it keeps for showMovedBalances is shown only once the unit committed.
    virtual Status moveBalances(double amount, VoucherRecord& voucher) = 0;
    // After the unit succeeded: what the screen shows of the moved balances.
    virtual void showMovedBalances() = 0;

    DataFile voucherFile_;
    RecordStore& store_;
    const WorkContext& context_;
    ScreenHost& host_;

private:
    // The typed boxes as the record's fields; false after the refusal's
    // message, with the focus on the box at fault.
    bool takeBoxes(double& amount, VoucherRecord& voucher);
    Status post(double amount, VoucherRecord voucher);
    void clearBoxes();
};

}  // namespace zandrel
