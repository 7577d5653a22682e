#include "masterdata/categories.h"

#include "masterdata/storedtext.h"
#include "store/number.h"

namespace zandrel {
namespace {

constexpr const char* kNumberExists = "الرقم موجود";

bool fillCategoryRow(const CategoryRecord& record, ListRow& row) {
    row.cells[1] = record.name.shown();
    row.cells[2] = cellNumber(record.categoryCode);
    row.tooltip = cellDayCount(record.savedOn);
    return true;
}

}  // namespace

CategoriesScreen::CategoriesScreen(RecordStore& store, const WorkContext& context, ScreenHost& host)
    : list(store, DataFile::Categories, kColumns, 0, PagedList::recordRows(fillCategoryRow)), store_(store),
      context_(context), host_(host) {}

void CategoriesScreen::load() {
    list.load();
    lf = list.lf;
}

Status CategoriesScreen::findCode(std::int32_t code, std::int32_t last, std::int32_t& found) {
    found = 0;
    if (last < 1) return Status::ok();
    CategoryRecord record;
    return store_.scanSlots(DataFile::Categories, 1, last, [&](std::int32_t k, const std::uint8_t* slot) {
        decode(slot, record);
        if (code == record.categoryCode) found = k;
        return found == 0;
    });
}

void CategoriesScreen::enterFa() {
    // The code is compared as the whole number the save stores, so "5.4" finds
    // category 5.
    const std::optional<std::int32_t> code = toInt32(boxValue(fa));
    if (!code) {
        host_.showMessage(kBadValueMessage);
        return;
    }
    std::int32_t found = 0;
    if (host_.reportFailure(findCode(*code, list.count(), found))) return;
    if (found > 0) {
        host_.showMessage(kNumberExists);
        return;
    }
    host_.moveFocus("nx");
}

void CategoriesScreen::enterNx() { host_.moveFocus("Command4"); }

void CategoriesScreen::doubleClickNumber(int row) {
    if (row < 0 || row >= kListRows) return;
    const double number = boxValue(list.rows[static_cast<std::size_t>(row)].cells[2]);
    if (!(number > 0) || list.count() < 1) return;
    // Every record is visited: when several hold the number, the last wins.
    CategoryRecord record;
    const Status status =
        store_.scanSlots(DataFile::Categories, 1, list.count(), [&](std::int32_t k, const std::uint8_t* slot) {
            decode(slot, record);
            if (number == record.categoryCode) {
                fa = cellNumber(record.categoryCode);
                nx = storedText(record.name);
                lf = cellNumber(k);
                shown_.remember(k, {fa, nx});
            }
            return true;
        });
    host_.reportFailure(status);
}

void CategoriesScreen::save() {
    const std::optional<std::int32_t> storedCode = toInt32(boxValue(fa));
    if (!storedCode) {
        host_.showMessage(kBadValueMessage);
        host_.moveFocus("fa");
        return;
    }
    if (host_.refuseUnkeptText({{"nx", nx}})) return;
    // A number beyond the count the screen last saw is a new category: its
    // code is looked for, and it is appended, at the count read inside the
    // unit, so that a category another copy added meanwhile is neither
    // overwritten nor given the same code.
    const bool adding = boxValue(lf) > list.count();
    bool codeTaken = false;
    std::int32_t saved = 0;  // the record number the unit writes
    const Status status = store_.runUnit([&]() -> Status {
        const std::int32_t count = store_.recordCount(DataFile::Categories);
        std::int32_t n = 0;
        if (adding) {
            std::int32_t found = 0;
            if (Status s = findCode(*storedCode, count, found); !s) return s;
            if (found > 0) {
                codeTaken = true;
                return Status::refused(kNumberExists);
            }
            n = count + 1;
        } else {
            n = toInt32(boxValue(lf)).value_or(0);
        }
        saved = n;
        // A category brought up is changed only in the boxes typed since: a
        // name or number another copy saved meanwhile stays where this user
        // left its box alone.
        CategoryRecord record;
        if (!adding && n >= 1 && n <= count) {
            if (Status s = store_.readRecord(DataFile::Categories, n, record); !s) return s;
        }
        record.recordNumber = n;
        if (adding || shown_.typed(n, 1, nx)) record.name.set(trimBlanks(nx));
        if (adding || shown_.typed(n, 0, fa)) record.categoryCode = *storedCode;
        stampSave(record, context_);
        return store_.writeRecord(DataFile::Categories, n, record);
    });
    if (host_.reportFailure(status)) {
        if (codeTaken) host_.moveFocus("fa");
        return;
    }
    list.refreshCount();
    lf = list.lf;
    shown_.forget();
    nx.clear();
    fa.clear();
    host_.moveFocus("fa");
    list.showRecord(saved);
}

void CategoriesScreen::cancel() { host_.closeScreen(); }

void CategoriesScreen::scrolled(int value) { list.scrollTo(value); }

}  // namespace zandrel
