/*
 * Finds one branch's items to reorder in a single pass over the items file, then drops rows a
 * later record replaced and sorts the rest. The screen class keeps the result: load() fills the
 * list, and cells(), count() and document() read it, so they show an empty list until load() has
 * run. Table and printout share the text cells() makes.
 */
#include "tools/reorderlist.h"

#include <algorithm>
#include <unordered_map>

#include "store/bytes.h"
#include "store/hijri.h"
#include "store/layouts.h"
#include "store/number.h"

namespace zandrel {

const std::vector<std::string>& reorderCaptions() {
    static const std::vector<std::string> captions{"الكود", "الصنف", "الفئه", "الموجود", "حد الطلب", "اخر تكلفه"};
    return captions;
}

Status fillReorderList(RecordStore& store, std::int32_t branch, std::vector<ReorderItem>& items) {
    items.clear();
    if (branch < 0 || branch >= kBranchColumns) return Status::ok();
    // Per code, the newest record met so far and where its row stands in
    // `items` (-1 when it is not at or below its level).
    struct Newest {
        std::int32_t record;
        std::ptrdiff_t row;
    };
    std::unordered_map<std::int32_t, Newest> newest;
    // One flag per row of `items`, pushed together with the row, so both stay the same length and
    // share indexes.
    std::vector<bool> superseded;
    ItemRecord record;
    const Status status = store.scanSlots(
        DataFile::Items, 1, store.recordCount(DataFile::Items), [&](std::int32_t number, const std::uint8_t* slot) {
            // The code, the stock and the level straight from the slot; only
            // an item that is listed is decoded.
            const std::int32_t code = bytes::getI32(slot + itemLayout::kItemCode);
            if (code < 1) return true;
            const auto [at, first] = newest.try_emplace(code, Newest{number, -1});
            // The record met last wins, which relies on the scan running upwards. Say code 7 has
            // stock 2 and level 5 in record 3 and takes row 0; if record 9 then gives it stock 8,
            // row 0 is flagged and code 7 is not listed.
            if (!first) {
                if (at->second.row >= 0) superseded[static_cast<std::size_t>(at->second.row)] = true;
                at->second = {number, -1};
            }
            const double stock = bytes::getF64(slot + itemLayout::figure(kStock, branch));
            const double level = bytes::getF64(slot + itemLayout::figure(kReorderLevel, branch));
            // Equality counts, so an item with stock 0 and level 0 is listed.
            if (stock <= level) {
                decode(slot, record);
                // Taken before the push, when the size is still the new row's index.
                at->second.row = static_cast<std::ptrdiff_t>(items.size());
                items.push_back({record.itemCode, record.names[0].shown(), record.categoryCode,
                                 record.categoryName.shown(), stock, level, record.figure(kLastCost, branch)});
                superseded.push_back(false);
            }
            return true;
        });
    // A scan that failed midway may have left rows; a partial list is never returned.
    if (!status) {
        items.clear();
        return status;
    }
    // Closes the gaps in place: with flags 0, 1, 0, row 2 moves to row 1 and the size becomes 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (superseded[i]) continue;
        if (kept != i) items[kept] = std::move(items[i]);
        ++kept;
    }
    items.resize(kept);
    std::stable_sort(items.begin(), items.end(), [](const ReorderItem& a, const ReorderItem& b) {
        return a.categoryCode != b.categoryCode ? a.categoryCode < b.categoryCode : a.itemCode < b.itemCode;
    });
    return Status::ok();
}

ReorderListScreen::ReorderListScreen(RecordStore& store, const WorkContext& context, ScreenHost& host)
    : store_(store), context_(context), host_(host) {}

void ReorderListScreen::load() { host_.reportFailure(fillReorderList(store_, context_.branchNumber, items_)); }

std::vector<std::string> ReorderListScreen::cells(std::size_t row) const {
    // at() throws for a row outside the list. The cells below must keep the order of
    // reorderCaptions().
    const ReorderItem& item = items_.at(row);
    return {std::to_string(item.itemCode),
            item.name,
            item.categoryName,
            plainForm(item.stock),
            plainForm(item.reorderLevel),
            moneyForm(item.lastCost)};
}

PrintedDocument ReorderListScreen::document() const {
    PrintedDocument document;
    document.title = "الاصناف تحت حد الطلب";
    document.header = {
        {"الفرع", fra},
        {"التاريخ", hijriWithGregorian(context_.dateText)},
        {"المحاسب", mh},
        {"عدد الاصناف", count()},
    };
    const auto& captions = reorderCaptions();
    // One width per caption, in the same order.
    const int widths[kReorderColumns] = {2, 6, 4, 2, 2, 3};
    for (int c = 0; c < kReorderColumns; ++c)
        document.columns.push_back({captions[static_cast<std::size_t>(c)], widths[c], isReorderFigureColumn(c)});
    for (std::size_t r = 0; r < items_.size(); ++r) document.rows.push_back(cells(r));
    return document;
}

}  // namespace zandrel
