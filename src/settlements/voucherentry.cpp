/*
 * Checks the typed boxes of a voucher, moves the balances it affects and appends it to the voucher
 * file. The save runs takeBoxes first, then post inside one store unit, and touches the shown list
 * count, balances and boxes after that unit has succeeded. Derived screens plug in through virtual
 * functions: recordName and shownBalance feed the record, moveBalances works inside the unit, and
 * showMovedBalances runs after it.
 */
#include "settlements/voucherentry.h"

#include <optional>

#include "common/dateboxes.h"
#include "common/messages.h"
#include "store/number.h"

namespace zandrel {

// Cells 1 to 5 follow the order of columns l1 to l5; cell 0, the number column, is not set here.
bool fillVoucherRow(const VoucherRecord& record, ListRow& row) {
    row.cells[1] = record.name.shown();
    row.cells[2] = cellNumber(record.balanceShown);
    row.cells[3] = cellNumber(record.amount);
    row.cells[4] = cellNumber(record.voucherNumber);
    row.cells[5] = cellDate(record.day, record.month, record.year);
    return true;
}

VoucherEntryScreen::VoucherEntryScreen(DataFile voucherFile, RecordStore& store, const WorkContext& context,
                                       ScreenHost& host)
    : list(store, voucherFile, kVoucherColumns, 0, PagedList::recordRows(fillVoucherRow)), voucherFile_(voucherFile),
      store_(store), context_(context), host_(host) {}

bool VoucherEntryScreen::mayOpen() {
    return opens(context_.loggedIn() ? Status::ok() : Status::refused(kLoginFirstMessage));
}

// reportFailure answers true for a failed status, so the screen closes after the failure has been
// reported.
bool VoucherEntryScreen::opens(const Status& status) {
    if (!host_.reportFailure(status)) return true;
    host_.closeScreen();
    return false;
}

void VoucherEntryScreen::loadList() {
    list.load();
    // lf is a copy of the list's text, so it has to be taken again whenever the list recounts, as
    // save does.
    lf = list.lf;
    showWorkingDate(context_, td, tm, ty);
}

bool VoucherEntryScreen::takeBoxes(double& amount, VoucherRecord& voucher) {
    const auto refuse = [this](const char* message, const char* control) {
        host_.showMessage(message);
        if (*control != '\0') host_.moveFocus(control);
        return false;
    };
    // An amount whose rounding fits the 32-bit field is finite, and
    // keeps every finite balance it moves finite.
    amount = boxValue(ge[0]);
    const std::optional<std::int32_t> stored = toInt32(amount);
    if (!stored) return refuse(kBadValueMessage, "ge(0)");
    const std::optional<std::int32_t> number = toInt32(boxValue(ge[1]));
    if (!number) return refuse(kVoucherNumberRefusedMessage, "ge(1)");
    DateBox refused = DateBox::Day;
    const std::optional<BoxedDate> date = readDateBoxes(td, tm, ty, DateRule::Real, &refused);
    if (!date) {
        const char* box = refused == DateBox::Day ? "td" : refused == DateBox::Month ? "tm" : "ty";
        return refuse(kBadDateMessage, box);
    }
    const std::string name = recordName();
    if (host_.refuseUnkeptText({{"nx", name}, {"dem", dem}})) return false;
    const std::optional<std::int32_t> balance = toInt32(boxValue(shownBalance()));
    // The shown balance is no entry box of this class, so the empty control name leaves the focus
    // where it is.
    if (!balance) return refuse(balanceRefusedMessage(), "");

    voucher = VoucherRecord{};
    voucher.day = date->day;
    voucher.month = date->month;
    voucher.year = date->year;
    voucher.name.set(trimBlanks(recordName()));
    voucher.amount = *stored;
    voucher.voucherNumber = *number;
    voucher.balanceShown = *balance;
    voucher.notes.set(trimBlanks(dem));
    stampSave(voucher, context_);
    return true;
}

// The voucher comes by value and goes to moveBalances by reference, so whatever that sets in this
// copy is written with the record. With 7 vouchers stored, the new one becomes record 8.
Status VoucherEntryScreen::post(double amount, VoucherRecord voucher) {
    // Inside the unit: the balances are read under the folder's lock, and the
    // count sees what another copy appended before it.
    const std::int32_t count = store_.recordCount(voucherFile_);
    if (Status moved = moveBalances(amount, voucher); !moved) return moved;
    voucher.recordNumber = count + 1;
    return store_.writeRecord(voucherFile_, count + 1, voucher);
}

void VoucherEntryScreen::clearBoxes() {
    for (auto& box : ge) box.clear();
    dem.clear();
    showWorkingDate(context_, td, tm, ty);
}

void VoucherEntryScreen::save() {
    double amount = 0;
    VoucherRecord voucher;
    if (!takeBoxes(amount, voucher)) return;
    // On failure the boxes keep what was typed, so the user can save again without retyping.
    if (host_.reportFailure(store_.runUnit([&] { return post(amount, voucher); }))) return;
    // The list is not refilled: the new voucher shows when the scroll bar
    // moves or the screen opens again.
    list.refreshCount();
    lf = list.lf;
    showMovedBalances();
    clearBoxes();
    host_.moveFocus("ge(0)");
    host_.showMessage(kSavedMessage);
}

void VoucherEntryScreen::cancel() { host_.closeScreen(); }

void VoucherEntryScreen::scrolled(int value) { list.scrollTo(value); }

}  // namespace zandrel
