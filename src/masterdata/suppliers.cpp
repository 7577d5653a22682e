#include "masterdata/suppliers.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/messages.h"
#include "common/screenid.h"
#include "masterdata/partylist.h"
#include "masterdata/storedtext.h"
#include "store/number.h"

namespace zandrel {
namespace {

constexpr const char* kQuestionTitle = "رساله";
constexpr const char* kNameExists = " اسم المورد موجود هل تريد اظهاره";
constexpr const char* kNumberExists = " رقم المورد موجود هل تريد اظهاره";

}  // namespace

SuppliersScreen::SuppliersScreen(RecordStore& store, const WorkContext& context, ScreenHost& host)
    : list(partyList(store, DataFile::Suppliers)), store_(store), context_(context), host_(host) {}

void SuppliersScreen::setLf(const std::string& text) {
    lf = text;
    rg = text;
}

void SuppliersScreen::proposeNew() {
    setLf(list.lf);
    broughtUp_ = 0;
    shown_.forget();
}

std::vector<std::string> SuppliersScreen::typedBoxes() const {
    std::vector<std::string> boxes{nx};
    boxes.insert(boxes.end(), rx.begin(), rx.end());
    boxes.push_back(rg);
    boxes.push_back(rm);
    return boxes;
}

void SuppliersScreen::load() {
    list.load();
    proposeNew();
}

void SuppliersScreen::bringUp(std::int32_t k, const PartyRecord& record) {
    setLf(cellNumber(k));
    broughtUp_ = k;
    nx = storedText(record.name);
    for (std::size_t i = 0; i < rx.size(); ++i) rx[i] = storedText(record.details[i]);
    rg = cellNumber(record.partyCode);
    rm = plainForm(record.balances[1]);
    shown_.remember(k, typedBoxes());
}

template <class Match>
bool SuppliersScreen::search(const Match& matches, const std::string& question) {
    const std::int32_t count = store_.recordCount(DataFile::Suppliers);
    if (count < 1) return false;
    std::int32_t found = 0;
    PartyRecord record;
    const Status status =
        store_.scanSlots(DataFile::Suppliers, 1, count, [&](std::int32_t k, const std::uint8_t* slot) {
            decode(slot, record);
            if (matches(record)) found = k;
            return found == 0;
        });
    if (host_.reportFailure(status)) return true;
    if (found == 0) return false;
    if (host_.askYesNo(question, kQuestionTitle)) bringUp(found, record);
    return true;
}

void SuppliersScreen::enterNx() {
    const std::string typed = asStoredForm(nx);
    if (!search([&](const PartyRecord& r) { return r.name.shown() == typed; }, kNameExists)) host_.moveFocus("rg");
}

void SuppliersScreen::enterRg() {
    // The number is looked for as the whole number the save stores, so "12.4"
    // finds supplier 12; one no field holds is refused as the save refuses it.
    const std::optional<std::int32_t> number = toInt32(boxValue(rg));
    if (!number) {
        host_.showMessage(kBadSupplierNumberMessage);
        return;
    }
    if (!search([&](const PartyRecord& r) { return *number == r.partyCode; }, kNumberExists)) host_.moveFocus("rx(0)");
}

void SuppliersScreen::enterRx(int i) {
    if (i >= 0 && i < 10)
        host_.moveFocus("rx(" + std::to_string(i + 1) + ")");
    else if (i == 10)
        host_.moveFocus("rm");
}

void SuppliersScreen::enterRm() { host_.moveFocus("Command4"); }

void SuppliersScreen::doubleClickName(int row) {
    const std::int32_t k = list.rowNumber(row);
    if (k < 1) return;
    PartyRecord record;
    const Status status = store_.readRecord(DataFile::Suppliers, k, record);
    if (host_.reportFailure(status)) return;
    bringUp(k, record);
}

void SuppliersScreen::clickNumber(int row) {
    const std::int32_t k = list.rowNumber(row);
    if (k < 1) return;
    host_.openScreen(ScreenRequest{ScreenId::SupplierSettlement, trimBlanks(fra), trimBlanks(mh), k,
                                   trimBlanks(list.rows[static_cast<std::size_t>(row)].cells[1])});
}

void SuppliersScreen::clearBoxes() {
    for (auto& box : rx) box.clear();
    rm.clear();
    nx.clear();
}

void SuppliersScreen::newSupplier() {
    list.refreshCount();
    proposeNew();
    clearBoxes();
    host_.moveFocus("nx");
    list.showRecord(list.count());
}

void SuppliersScreen::save() {
    const std::optional<std::int32_t> n = toInt32(boxValue(lf));
    const std::optional<std::int32_t> code = toInt32(boxValue(rg));
    if (!n || !code) {
        host_.showMessage(kBadSupplierNumberMessage);
        host_.moveFocus("rg");
        return;
    }
    // A credit the user typed stays below the bound of a typed figure, as an
    // invoice's amounts do; one brought up unchanged needs only be finite.
    const double credit = boxValue(rm);
    if (shown_.typed(*n, kRmBox, rm) ? !typedFigureFits(credit) : !std::isfinite(credit)) {
        host_.showMessage(kBadValueMessage);
        host_.moveFocus("rm");
        return;
    }
    std::vector<TypedText> texts{{"nx", nx}};
    for (std::size_t i = 0; i < rx.size(); ++i) texts.push_back({"rx(" + std::to_string(i) + ")", rx[i]});
    if (host_.refuseUnkeptText(texts)) return;
    // A number beyond the count the screen last saw, and beyond the supplier
    // brought up, is a new supplier, which is appended at the count read
    // inside the unit, so that a supplier another copy added meanwhile is not
    // overwritten; a stored supplier is read inside the unit, with the totals
    // postings change.
    const bool adding = *n > std::max(list.count(), broughtUp_);
    std::int32_t saved = 0;  // the record number the unit writes
    const Status status = store_.runUnit([&]() -> Status {
        const std::int32_t count = store_.recordCount(DataFile::Suppliers);
        const std::int32_t target = adding ? count + 1 : *n;
        saved = target;
        PartyRecord record;
        if (target <= count) {
            if (Status s = store_.readRecord(DataFile::Suppliers, target, record); !s) return s;
        }
        // A box left as the supplier brought up showed it keeps what the
        // file holds now: the credit total a posting of another copy raised
        // meanwhile is not put back.
        const std::vector<std::string> boxes = typedBoxes();
        const auto typed = [&](std::size_t k) { return target > count || shown_.typed(target, k, boxes[k]); };
        record.recordNumber = target;
        if (typed(0)) record.name.set(trimBlanks(nx));
        for (std::size_t i = 0; i < rx.size(); ++i)
            if (typed(1 + i)) record.details[i].set(trimBlanks(rx[i]));
        if (typed(1 + rx.size())) record.partyCode = *code;
        if (typed(kRmBox)) record.balances[1] = credit;
        stampSave(record, context_);
        return store_.writeRecord(DataFile::Suppliers, target, record);
    });
    if (host_.reportFailure(status)) return;
    list.refreshCount();
    proposeNew();
    clearBoxes();
    host_.moveFocus("nx");
    list.showRecord(saved);
}

void SuppliersScreen::cancel() { host_.closeScreen(); }

void SuppliersScreen::scrolled(int value) { list.scrollTo(value); }

}  // namespace zandrel
