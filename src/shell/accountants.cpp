#include "shell/accountants.h"

#include "store/number.h"
#include "store/text.h"

namespace zandrel {
namespace {

bool fillAccountantRow(const AccountantRecord& record, ListRow& row) {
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
        "الاصناف", "الموردين", "فاتورة الشراء", "عرض الفواتير", "المحاسبين", "فاتورة بيع", "عرض المبيعات", "العملاء",
    };
    return captions;
}

AccountantsScreen::AccountantsScreen(RecordStore& store, const WorkContext& context, ScreenHost& host)
    : list(store, DataFile::Accountants, 6, kPermissionBoxes, PagedList::recordRows(fillAccountantRow)), store_(store),
      context_(context), host_(host) {}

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
    shown_.remember(number, typedBoxes());
    host_.moveFocus("nx");
}

std::vector<std::string> AccountantsScreen::typedBoxes() const {
    std::vector<std::string> boxes{nx, rx, pas};
    for (std::int16_t permission : o) boxes.push_back(std::to_string(permission));
    return boxes;
}

void AccountantsScreen::setPermission(int index, bool checked) {
    if (index < 0 || index >= kPermissionBoxes) return;
    o[static_cast<std::size_t>(index)] = checked ? 1 : 0;
}

void AccountantsScreen::save() {
    // A number beyond the count the screen last saw is a new accountant: it is
    // appended at the count read inside the unit, so that an accountant
    // another copy added meanwhile is not overwritten. A chosen accountant's
    // record is read inside the unit too, with the balances postings change.
    const std::int32_t chosen = toInt32(boxValue(list.lf)).value_or(0);
    // The login compares the typed text with the password as stored, so the
    // field must hold the password as typed: cut to the field, or with a
    // character the code page lacks stored as "?", it would be another
    // password than the one chosen, and "?" would match any such character.
    const std::string password = trimBlanks(pas);
    using Password = decltype(AccountantRecord::password);
    if (toWindows1256(password).size() > sizeof(Password::bytes) || !windows1256Holds(password)) {
        host_.showMessage(kPasswordNotStorableMessage);
        host_.moveFocus("pas");
        return;
    }
    if (host_.refuseUnkeptText({{"nx", nx}, {"rx", rx}})) return;
    const bool adding = chosen == 0 || chosen > list.count();
    std::int32_t saved = 0;  // the record number the unit writes
    const Status status = store_.runUnit([&]() -> Status {
        const std::int32_t count = store_.recordCount(DataFile::Accountants);
        const std::int32_t target = adding ? count + 1 : chosen;
        saved = target;
        AccountantRecord record;
        if (target <= count) {
            if (Status s = store_.readRecord(DataFile::Accountants, target, record); !s) return s;
        }
        // Only the boxes changed since the accountant was chosen: a password
        // or a permission another copy saved meanwhile stays.
        const std::vector<std::string> boxes = typedBoxes();
        const auto typed = [&](std::size_t k) { return target > count || shown_.typed(target, k, boxes[k]); };
        record.recordNumber = target;
        if (typed(0)) record.name.set(trimBlanks(nx));
        if (typed(1)) record.info.set(trimBlanks(rx));
        if (typed(2)) record.password.set(password);
        for (std::size_t i = 0; i < kPermissionBoxes; ++i)
            if (typed(3 + i)) record.permissions[i] = o[i];
        stampSave(record, context_);
        return store_.writeRecord(DataFile::Accountants, target, record);
    });
    if (host_.reportFailure(status)) return;
    list.refreshCount();
    list.lf = cellNumber(0);
    clearEntry();
    host_.moveFocus("nx");
    list.showRecord(saved);
}

void AccountantsScreen::cancel() { host_.closeScreen(); }

void AccountantsScreen::clearEntry() {
    shown_.forget();
    rx.clear();
    nx.clear();
    pas.clear();
    o.fill(0);
}

}  // namespace zandrel
