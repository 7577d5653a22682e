#include "shell/accountants.h"

#include "store/number.h"
#include "store/text.h"

namespace zandrel {
namespace {

bool fillAccountantRow(RecordStore& store, std::int32_t number, ListRow& row) {
    AccountantRecord record;
    if (!store.readRecord(DataFile::Accountants, number, record)) return false;
    row.cells[1] = record.name.shown();
    row.cells[2] = record.info.shown();
    row.cells[3] = cellAmount(record.balances[0]);
    row.cells[4] = cellAmount(record.balances[1]);
    row.cells[5] = cellAmount(record.balances[2]);
    for (int k = 0; k < kPermissionBoxes; ++k)
        row.marks[static_cast<std::size_t>(k)] = record.permissions[static_cast<std::size_t>(k)] < 1 ? 0 : 1;
    return true;
}

}  // namespace

const std::array<const char*, kPermissionBoxes>& permissionCaptions() {
    static const std::array<const char*, kPermissionBoxes> captions{
        "الاصناف", "الموردين", "فاتورة الشراء", "عرض الفواتير",
        "المحاسبين", "فاتورة بيع", "عرض المبيعات", "العملاء",
    };
    return captions;
}

AccountantsScreen::AccountantsScreen(RecordStore& store, const WorkContext& context, ScreenHost& host)
    : list(store, DataFile::Accountants, 6, kPermissionBoxes, fillAccountantRow),
      store_(store), context_(context), host_(host) {}

void AccountantsScreen::load() { list.load(false); }

void AccountantsScreen::scrolled(int value) { list.scrollTo(value); }

void AccountantsScreen::enterInName() { host_.moveFocus("rx"); }

void AccountantsScreen::enterInInfo() { host_.moveFocus("pas"); }

void AccountantsScreen::enterInPassword() { host_.moveFocus("Command4"); }

void AccountantsScreen::clickNumber(int row) {
    const std::int32_t number = list.rowNumber(row);
    if (number < 1) return;
    AccountantRecord record;
    Status status = store_.readRecord(DataFile::Accountants, number, record);
    if (host_.reportFailure(status)) return;
    list.lf = cellNumber(number);
    nx = record.name.shown();
    rx = record.info.shown();
    pas = record.password.shown();
    for (int i = 0; i < kPermissionBoxes; ++i)
        o[static_cast<std::size_t>(i)] = record.permissions[static_cast<std::size_t>(i)];
    host_.moveFocus("nx");
}

void AccountantsScreen::setPermission(int index, bool checked) {
    if (index < 0 || index >= kPermissionBoxes) return;
    o[static_cast<std::size_t>(index)] = checked ? 1 : 0;
}

void AccountantsScreen::save() {
    const std::int32_t count = store_.recordCount(DataFile::Accountants);
    const std::int32_t chosen = toInt32(boxValue(list.lf)).value_or(0);
    const std::int32_t target = chosen != 0 ? chosen : count + 1;
    AccountantRecord record;
    if (target <= count) {
        Status status = store_.readRecord(DataFile::Accountants, target, record);
        if (host_.reportFailure(status)) return;
    }
    record.recordNumber = target;
    record.name.set(trimBlanks(nx));
    record.info.set(trimBlanks(rx));
    record.password.set(trimBlanks(pas));
    for (int i = 0; i < kPermissionBoxes; ++i)
        record.permissions[static_cast<std::size_t>(i)] = o[static_cast<std::size_t>(i)];
    record.savedBy = context_.accountantNumber;
    record.savedInBranch = context_.branchNumber;
    record.savedOn = workingDayCount(context_);
    Status status = store_.writeRecord(DataFile::Accountants, target, record);
    if (host_.reportFailure(status)) return;
    list.refreshCount();
    list.lf = cellNumber(0);
    clearEntry();
    host_.moveFocus("nx");
    list.fillListPage(list.count());
}

void AccountantsScreen::cancel() { host_.closeScreen(); }

void AccountantsScreen::clearEntry() {
    rx.clear();
    nx.clear();
    pas.clear();
    o.fill(0);
}

}  // namespace zandrel
