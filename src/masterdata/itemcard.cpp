#include "masterdata/itemcard.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/dateboxes.h"
#include "common/enterpath.h"
#include "common/messages.h"
#include "common/screenid.h"
#include "masterdata/storedtext.h"
#include "store/bytes.h"
#include "store/number.h"

namespace zandrel {
namespace {

constexpr const char* kChooseCategory = "اختر الفئه";
constexpr const char* kCategoryPrompt = "حدد الفئه";

std::string digits(std::int64_t value) { return std::to_string(value); }

// The code in `no`, rounded, when it is one the index can hold (1 to
// kMaxItemCode); a larger one would grow the index file to its entry.
std::optional<std::int32_t> typedItemCode(const std::string& no) {
    const double typed = boxValue(no);
    const std::optional<std::int32_t> code = toInt32(typed);
    if (typed < 1 || !code || *code > kMaxItemCode) return std::nullopt;
    return code;
}

}  // namespace

bool ItemCardScreen::isTypedRow(int row) {
    return std::find(kTypedRows.begin(), kTypedRows.end(), row) != kTypedRows.end();
}

ItemCardScreen::ItemCardScreen(RecordStore& store, const WorkContext& context, ScreenHost& host)
    : store_(store), context_(context), host_(host) {}

int ItemCardScreen::branch() const { return std::clamp<int>(context_.branchNumber, 0, kBranchColumns - 1); }

void ItemCardScreen::load() {
    const std::int32_t count = store_.recordCount(DataFile::Categories);
    co.assign(1, kCategoryPrompt);
    coIndex = -1;
    if (count < 1) return;
    CategoryRecord record;
    const Status status = store_.scanSlots(DataFile::Categories, 1, count, [&](std::int32_t, const std::uint8_t* slot) {
        decode(slot, record);
        co.push_back(storedText(record.name));
        return true;
    });
    host_.reportFailure(status);
    coIndex = 0;
}

void ItemCardScreen::enterNo() {
    const double typed = boxValue(no);
    const std::optional<std::int32_t> code = typedItemCode(no);
    if (!code) {
        host_.showMessage(kBadItemCodeMessage);
        return;
    }
    const std::int32_t count = store_.recordCount(DataFile::Items);
    std::int32_t r = 0;
    Status status = store_.readIndexEntry(*code, r);
    if (host_.reportFailure(status)) return;
    if (r < 1) {
        host_.moveFocus("nx(0)");
        return;
    }
    ItemRecord record;
    status = store_.readRecord(DataFile::Items, r, record);
    if (host_.reportFailure(status)) return;
    // The rounded code is what the index was read with, so a typed fraction
    // ("9.4") does not make a sound entry look broken.
    host_.showMessage(itemFoundMessage(record.names[0].shown(), record.itemCode != *code || r > count));
    sn = plainForm(typed);
    fillFrom(record);
}

void ItemCardScreen::fillFrom(const ItemRecord& record) {
    no = digits(record.itemCode);
    dem = storedText(record.notes);
    // An entry the list does not have selects nothing, so the save asks for a
    // category instead of storing one the file does not hold.
    coIndex =
        record.categoryRecord >= 0 && record.categoryRecord < static_cast<int>(co.size()) ? record.categoryRecord : -1;
    for (int row = 0; row < kFigureRows; ++row) gn[row] = plainForm(record.figure(row, branch()));
    for (int k = 0; k < kShownBranches; ++k) gn1[k] = plainForm(record.figure(kStock, k + 1));
    for (int i = 0; i < 4; ++i) {
        ms[i] = storedText(record.supplierNames[i]);
        ms1[i] = digits(record.supplierNumbers[i]);
    }
    for (int i = 0; i < 3; ++i) nx[i] = storedText(record.names[i]);
    td = digits(record.expiryDay[0]);
    tm = digits(record.expiryMonth[0]);
    ty = digits(record.expiryYear[0]);
    shown_.remember(record.itemCode, typedBoxes());
}

std::vector<std::string> ItemCardScreen::typedBoxes() const {
    std::vector<std::string> boxes(nx.begin(), nx.end());
    boxes.push_back(std::to_string(coIndex));
    for (int row : kTypedRows) boxes.push_back(gn[static_cast<std::size_t>(row)]);
    boxes.push_back(ms1[3]);
    boxes.push_back(dem);
    return boxes;
}

void ItemCardScreen::save() {
    const std::optional<CardValues> values = takeCardValues();
    if (!values) return;
    std::int32_t n = 0;
    if (host_.reportFailure(writeCard(*values, n))) return;
    clearCard();
    lf = digits(n);
    host_.moveFocus("no");
}

std::optional<ItemCardScreen::CardValues> ItemCardScreen::takeCardValues() const {
    CardValues values;
    const std::optional<std::int32_t> code = typedItemCode(no);
    if (!code) {
        host_.showMessage(kBadItemCodeMessage);
        return std::nullopt;
    }
    values.code = *code;
    const std::optional<std::int16_t> categoryRecord = coIndex < 1 ? std::nullopt : toInt16(coIndex);
    if (!categoryRecord) {
        host_.showMessage(kChooseCategory);
        return std::nullopt;
    }
    values.categoryRecord = *categoryRecord;
    if (host_.refuseUnkeptText({{"nx(0)", nx[0]}, {"nx(1)", nx[1]}, {"nx(2)", nx[2]}, {"dem", dem}}))
        return std::nullopt;
    // Every number the record takes is checked before the first write, so a
    // refused save writes nothing: whole numbers must fit their fields, and
    // figures must be finite.
    for (int i = 0; i < 4; ++i) {
        const std::optional<std::int32_t> number = toInt32(boxValue(ms1[i]));
        if (!number) {
            host_.showMessage(kBadSupplierNumberMessage);
            return std::nullopt;
        }
        values.supplierNumbers[i] = *number;
    }
    // The expiry date may stay empty: an item without one.
    const std::optional<BoxedDate> date = readDateBoxes(td, tm, ty, DateRule::RealOrNone);
    if (!date) {
        host_.showMessage(kBadDateMessage);
        host_.moveFocus("td(0)");
        return std::nullopt;
    }
    values.day = date->day;
    values.month = date->month;
    values.year = date->year;
    // A figure the user typed stays below the bound of a typed figure: past
    // it a figure holds no cent, and the card would show it after the save
    // as another number. One the file holds already, and the card shows
    // unchanged, needs only be finite.
    for (int row = 0; row < kFigureRows; ++row) {
        values.figures[row] = boxValue(gn[row]);
        const auto at = std::find(kTypedRows.begin(), kTypedRows.end(), row);
        const bool typed =
            at != kTypedRows.end() &&
            shown_.typed(values.code, kFirstFigureBox + static_cast<std::size_t>(at - kTypedRows.begin()), gn[row]);
        if (typed ? !typedFigureFits(values.figures[row]) : !std::isfinite(values.figures[row])) {
            host_.showMessage(kBadValueMessage);
            return std::nullopt;
        }
    }
    return values;
}

Status ItemCardScreen::writeCard(const CardValues& values, std::int32_t& n) {
    // The item's record, the index and the count it appends at are read
    // inside the unit, so that two copies saving at once both land. The
    // record is written before the index; a unit reaches the files whole or
    // not at all, so the index never names a record that was not written.
    return store_.runUnit([&]() -> Status {
        const std::int32_t count = store_.recordCount(DataFile::Items);
        std::int32_t r = 0;
        if (Status s = store_.readIndexEntry(values.code, r); !s) return s;
        ItemRecord working;
        if (r > 0) {
            if (Status s = store_.readRecord(DataFile::Items, r, working); !s) return s;
            if (working.itemCode != values.code || r > count)
                return Status::refused(itemFoundMessage(working.names[0].shown(), true));
        }
        // The category chosen, or when the choice was left alone the one the
        // record holds now; its code and name come from its record as read
        // here.
        const std::int16_t chosen =
            r > 0 && !categoryTyped(values.code) ? working.categoryRecord : values.categoryRecord;
        CategoryRecord category;
        if (chosen >= 1)
            if (Status s = store_.readRecord(DataFile::Categories, chosen, category); !s) return s;

        n = count + 1;
        fillRecord(working, r > 0, values, chosen, category);
        working.recordNumber = n;
        if (Status s = store_.writeRecord(DataFile::Items, n, working); !s) return s;
        return store_.writeIndexEntry(values.code, n);
    });
}

bool ItemCardScreen::categoryTyped(std::int32_t code) const {
    return shown_.typed(code, kCoBox, std::to_string(coIndex));
}

void ItemCardScreen::fillRecord(ItemRecord& working, bool stored, const CardValues& values, std::int16_t categoryRecord,
                                const CategoryRecord& category) const {
    const std::vector<std::string> boxes = typedBoxes();
    // Box k of typedBoxes goes into the record.
    const auto typed = [&](std::size_t k) { return !stored || shown_.typed(values.code, k, boxes[k]); };
    constexpr std::size_t kFirstRow = kFirstFigureBox, kMs13 = kFirstRow + kTypedRows.size(), kDem = kMs13 + 1;
    working.itemCode = values.code;
    if (typed(kDem)) working.notes.set(trimBlanks(dem));
    for (int row = 0; row < kFigureRows; ++row) {
        const auto at = std::find(kTypedRows.begin(), kTypedRows.end(), row);
        const bool write =
            at != kTypedRows.end() ? typed(kFirstRow + static_cast<std::size_t>(at - kTypedRows.begin())) : !stored;
        if (write) working.figure(row, branch()) = values.figures[row];
    }
    for (int i = 0; i < 4; ++i) {
        if (isTypedMs1(i) ? typed(kMs13) : !stored) working.supplierNumbers[i] = values.supplierNumbers[i];
        if (!stored) working.supplierNames[i].set(trimBlanks(ms[i]));
    }
    for (std::size_t i = 0; i < 3; ++i)
        if (typed(i)) working.names[i].set(trimBlanks(nx[i]));
    if (!stored) {
        working.expiryDay[0] = values.day;
        working.expiryMonth[0] = values.month;
        working.expiryYear[0] = values.year;
    }
    working.categoryCode = category.categoryCode;
    working.categoryRecord = categoryRecord;
    working.categoryName.set(trimBlanks(category.name.shown()));
    stampSave(working, context_);
}

void ItemCardScreen::clearCard() {
    shown_.forget();
    for (auto& box : gn1) box.clear();
    no.clear();
    dem.clear();
    for (auto& box : gn) box.clear();
    for (auto& box : ms) box.clear();
    for (auto& box : ms1) box.clear();
    for (auto& box : nx) box.clear();
    td.clear();
    tm.clear();
    ty.clear();
}

void ItemCardScreen::enterIn(const std::string& control) {
    static constexpr EnterStep kPath[] = {
        {"nx(0)", "nx(1)"},   {"nx(1)", "nx(2)"},   {"nx(2)", "gn(0)"},   {"gn(0)", "gn(1)"},   {"gn(1)", "gn(2)"},
        {"gn(2)", "gn(3)"},   {"gn(3)", "gn(4)"},   {"gn(4)", "gn(5)"},   {"gn(5)", "gn(6)"},   {"gn(6)", "gn(7)"},
        {"gn(7)", "gn(8)"},   {"gn(8)", "gn(9)"},   {"gn(9)", "gn(10)"},  {"gn(10)", "gn(11)"}, {"gn(11)", "gn(12)"},
        {"gn(12)", "gn(13)"}, {"gn(13)", "ms1(0)"}, {"td(0)", "tm(0)"},   {"tm(0)", "ty(0)"},   {"ty(0)", "ms1(3)"},
        {"ms1(3)", "gn(14)"}, {"gn(14)", "gn(15)"}, {"gn(15)", "gn(16)"}, {"gn(16)", "dem"},    {"dem", "Command1"},
    };
    followEnterPath(kPath, control, host_);
}

void ItemCardScreen::enterMs1(int i) {
    if (i < 0 || i > 2) return;
    const double x = boxValue(ms1[i]);
    const std::int32_t count = store_.recordCount(DataFile::Suppliers);
    if (x < 1 || x > count) return;
    PartyRecord supplier;
    const Status status = store_.readRecord(DataFile::Suppliers, static_cast<std::int32_t>(roundHalfEven(x)), supplier);
    if (host_.reportFailure(status)) return;
    ms[i] = supplier.name.shown();
    host_.moveFocus(i < 2 ? "ms1(" + digits(i + 1) + ")" : "td(0)");
}

void ItemCardScreen::showCodeList() {
    const std::int32_t count = std::min(store_.recordCount(DataFile::ItemIndex), kMaxItemCode);
    li.clear();
    liVisible = true;
    if (count < 1) return;
    // At most one code an entry; the room not used is never touched.
    li.reserve(static_cast<std::size_t>(count));
    const Status status = store_.scanBlocks(
        DataFile::ItemIndex, 1, count, [&](std::int32_t first, std::int32_t entries, const std::uint8_t* slots) {
            for (std::int32_t i = 0; i < entries; ++i)
                if (bytes::getI32(slots + static_cast<std::size_t>(i) * sizeof(std::int32_t)) > 0)
                    li.push_back(first + i);
            return true;
        });
    host_.reportFailure(status);
}

void ItemCardScreen::clickCode(int line) {
    if (line >= 0 && line < static_cast<int>(li.size())) no = digits(li[static_cast<std::size_t>(line)]);
}

void ItemCardScreen::hideCodeList() { liVisible = false; }

void ItemCardScreen::showMovements() {
    ScreenRequest request{ScreenId::MovementInquiry, {}, {}, toInt32(boxValue(sn)).value_or(0), sn};
    host_.openScreen(request);
}

}  // namespace zandrel
