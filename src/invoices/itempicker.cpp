/*
 * Builds an in-memory list of the items by category and runs the screen that pages, searches and
 * picks from it. Opening reads the categories and then fills the lists in one pass over the items
 * and one over the item index; paging and searching afterwards work from memory alone. Column 0
 * holds every listed item and column c those of category record c, so a position in the category
 * box is also a column number. `vValue` is the number of places scrolled past and `marked` the row
 * within the page, and together they give the marked item. Whatever changes either the list or the
 * scroll position redraws through `showPage`.
 */
#include "invoices/itempicker.h"

#include <algorithm>
#include <cstring>

#include "store/bytes.h"
#include "store/layouts.h"
#include "store/number.h"
#include "store/text.h"

namespace zandrel {
namespace {

const char* const kChooseCategory = "حدد الفئه";

// The view is given the array's full length, so a name that fills all 40 bytes needs no
// terminator.
std::string shownAsStored(const std::array<std::uint8_t, 40>& raw) {
    return fromWindows1256(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
}

// The bytes of an item's slot that the picker reads: its code, category,
// first name, and the current branch's stock and sale price.
SlotParts pickerParts(std::int32_t branch) {
    SlotParts parts{{itemLayout::kItemCode, sizeof(std::int32_t)},
                    {itemLayout::kCategoryRecord, sizeof(std::int16_t)},
                    {itemLayout::kNames, kWidth<FixedText<40>>}};
    // A negative branch leaves the two figures out of the read, because their offsets are computed
    // from the branch number and would point outside its columns.
    if (branch >= 0) {
        parts.push_back({itemLayout::figure(kStock, branch), sizeof(double)});
        parts.push_back({itemLayout::figure(kSalePrice, branch), sizeof(double)});
    }
    return parts;
}

}  // namespace

// Turns a place in a column, counted from 1, into the item's entry, or null when the column or the
// place does not exist. The accessors below depend on that null to answer 0 or an empty text for
// places past the end.
const PickerLists::Entry* PickerLists::entry(std::int32_t slot, std::int32_t column) const {
    if (column < 0 || column > categoryCount_ || slot < 1 || slot > pickerCount(column)) return nullptr;
    const std::int32_t record = columnRecords_[static_cast<std::size_t>(columnStart_[column] + slot - 1)];
    return &entries_[static_cast<std::size_t>(record)];
}

std::int32_t PickerLists::pickerCode(std::int32_t slot, std::int32_t column) const {
    const Entry* e = entry(slot, column);
    return e ? e->code : 0;
}

std::string PickerLists::pickerName(std::int32_t slot, std::int32_t column) const {
    const Entry* e = entry(slot, column);
    return e ? shownAsStored(e->name) : std::string();
}

double PickerLists::pickerStock(std::int32_t slot, std::int32_t column) const {
    const Entry* e = entry(slot, column);
    return e ? e->stock : 0.0;
}

double PickerLists::pickerPrice(std::int32_t slot, std::int32_t column) const {
    const Entry* e = entry(slot, column);
    return e ? e->price : 0.0;
}

std::int32_t PickerLists::pickerCount(std::int32_t column) const {
    // The empty test covers lists that were never filled or were reset after a failed read. The
    // upper bound may equal `categoryCount_`, since `columnStart_` has one more element that
    // closes the last column.
    if (column < 0 || column > categoryCount_ || columnStart_.empty()) return 0;
    return columnStart_[column + 1] - columnStart_[column];
}

// Counts capacity rather than size, so memory reserved but not in use is included.
std::size_t PickerLists::bytesHeld() const {
    return entries_.capacity() * sizeof(Entry) + columnStart_.capacity() * sizeof(std::int32_t) +
           columnRecords_.capacity() * sizeof(std::int32_t);
}

// Searches column 0, hence every category, and returns places in that column rather than record
// numbers. Both sides go through the same folding, so they are compared in one form. Empty `bytes`
// would match every name; `searchChanged` ends the search before that can happen.
std::vector<std::int32_t> PickerLists::slotsWhoseNameHolds(std::string_view bytes) const {
    const std::string wanted = foldedForSearch(bytes);
    std::vector<std::int32_t> slots;
    for (std::int32_t slot = 1; slot <= pickerCount(0); ++slot) {
        const auto& name = entry(slot, 0)->name;
        const std::string stored =
            foldedForSearch(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
        if (stored.find(wanted) != std::string::npos) slots.push_back(slot);
    }
    return slots;
}

// Works in local vectors and moves them into `lists` at the very end. As `lists` is emptied first,
// a failed scan leaves it empty, never half filled.
Status fillPickerLists(RecordStore& store, std::int32_t branch, PickerLists& lists) {
    lists = PickerLists{};
    const std::int32_t categoryCount = store.recordCount(DataFile::Categories);
    const std::int32_t itemCount = store.recordCount(DataFile::Items);
    const bool branchFits = branch >= 0 && branch < kBranchColumns;

    // One element more than there are items, so that record numbers, which start at 1, index it
    // directly; element 0 stays unused.
    std::vector<PickerLists::Entry> entries(static_cast<std::size_t>(itemCount) + 1);
    Status status = store.scanSlots(
        DataFile::Items, 1, itemCount,
        [&](std::int32_t number, const std::uint8_t* slot) {
            PickerLists::Entry& e = entries[static_cast<std::size_t>(number)];
            e.code = bytes::getI32(slot + itemLayout::kItemCode);
            e.categoryRecord = bytes::getI16(slot + itemLayout::kCategoryRecord);
            std::memcpy(e.name.data(), slot + itemLayout::kNames, e.name.size());  // names[0]
            // Must match the branch passed to `pickerParts` below: without a fitting branch the
            // figures are not among the parts requested, so they may not be read from the slot.
            if (branchFits) {
                e.stock = bytes::getF64(slot + itemLayout::figure(kStock, branch));
                e.price = bytes::getF64(slot + itemLayout::figure(kSalePrice, branch));
            }
            return true;
        },
        pickerParts(branchFits ? branch : -1));
    // A record is listed when the index entry of its code names it.
    std::vector<bool> listed(static_cast<std::size_t>(itemCount) + 1, false);
    const std::size_t entrySize = dataFileInfo(DataFile::ItemIndex).slotLength;
    if (status)
        status = store.scanBlocks(
            DataFile::ItemIndex, 1, store.recordCount(DataFile::ItemIndex),
            [&](std::int32_t firstCode, std::int32_t count, const std::uint8_t* slots) {
                for (std::int32_t k = 0; k < count; ++k) {
                    const std::int32_t r = bytes::getI32(slots + static_cast<std::size_t>(k) * entrySize);
                    // The place in the index is the item code and its content the record number.
                    // If place 500 holds 7, record 7 is listed only when its own code is 500. Of
                    // two records with the same code, just the one the index names appears; the
                    // range test comes first because `r` is used as a subscript.
                    if (r >= 1 && r <= itemCount && entries[static_cast<std::size_t>(r)].code == firstCode + k)
                        listed[static_cast<std::size_t>(r)] = true;
                }
                return true;
            });
    if (!status) return status;

    // Counted first, then placed: column c's records are columnRecords[start[c] ..
    // start[c + 1]), in record order; column 0 holds every record listed.
    const auto column = [&](std::int32_t r) -> std::int32_t {
        const std::int16_t c = entries[static_cast<std::size_t>(r)].categoryRecord;
        // An item whose category number matches no category record gets -1 and appears in column 0
        // only.
        return c >= 1 && c <= categoryCount ? c : -1;
    };
    // Counts are stored one element ahead, so that the running sum turns them into start
    // positions. With two categories and listed records 1, 2 and 3 in categories 1, 2 and 1, the
    // counts 0, 3, 2, 1 become 0, 3, 5, 6: column 0 takes places 0 to 2, column 1 places 3 and 4,
    // column 2 place 5.
    std::vector<std::int32_t> start(static_cast<std::size_t>(categoryCount) + 2, 0);
    for (std::int32_t r = 1; r <= itemCount; ++r) {
        if (!listed[static_cast<std::size_t>(r)]) continue;
        ++start[1];
        if (const std::int32_t c = column(r); c > 0) ++start[static_cast<std::size_t>(c) + 1];
    }
    for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    std::vector<std::int32_t> records(static_cast<std::size_t>(start.back()));
    // The next free place of each column, without the closing element. In the same example the
    // records are placed as 1, 2, 3, then 1, 3, then 2.
    std::vector<std::int32_t> next(start.begin(), start.end() - 1);
    for (std::int32_t r = 1; r <= itemCount; ++r) {
        if (!listed[static_cast<std::size_t>(r)]) continue;
        records[static_cast<std::size_t>(next[0]++)] = r;
        if (const std::int32_t c = column(r); c > 0) records[static_cast<std::size_t>(next[c]++)] = r;
    }

    lists.itemCount_ = itemCount;
    lists.categoryCount_ = categoryCount;
    lists.entries_ = std::move(entries);
    lists.columnStart_ = std::move(start);
    lists.columnRecords_ = std::move(records);
    return Status::ok();
}

ItemPickerScreen::ItemPickerScreen(RecordStore& store, const WorkContext& context, ScreenHost& host)
    : store_(store), context_(context), host_(host) {}

void ItemPickerScreen::openPicker(std::string_view callerCategoryText) {
    // Entry 0 is the prompt, so category record k stands at `co[k]` but its code at
    // `categoryCodes_[k - 1]`.
    co.assign(1, kChooseCategory);
    categoryCodes_.clear();
    const std::int32_t categoryCount = store_.recordCount(DataFile::Categories);
    Status status =
        store_.scanSlots(DataFile::Categories, 1, categoryCount, [&](std::int32_t, const std::uint8_t* slot) {
            CategoryRecord category;
            decode(slot, category);
            co.push_back(shownAsStored(category.name.bytes));
            categoryCodes_.push_back(category.categoryCode);
            return true;
        });
    if (status) status = fillPickerLists(store_, context_.branchNumber, lists_);
    if (host_.reportFailure(status)) {
        // After a failed read the picker lists nothing.
        co.assign(1, kChooseCategory);
        categoryCodes_.clear();
        lists_ = PickerLists{};
    }

    vMaximum = lists_.pickerCount(0) + 1;
    vValue = 0;

    int position = 0;
    const double wanted = boxValue(callerCategoryText);
    if (wanted > 0) {
        const auto found = std::find_if(categoryCodes_.begin(), categoryCodes_.end(),
                                        [&](std::int32_t code) { return code == wanted; });
        // Adds 1 to step over the prompt: a code found in the third category record selects
        // position 3. When codes repeat the first match wins, and an unknown code leaves the
        // prompt selected, which lists all items.
        if (found != categoryCodes_.end()) position = static_cast<int>(found - categoryCodes_.begin()) + 1;
    }
    chooseCategory(position);
    // The list takes the focus, so that the keys choose at once.
    focusMarkedRow();
}

void ItemPickerScreen::chooseCategory(int position) {
    if (position < 0 || position >= static_cast<int>(co.size())) return;
    // A category chosen ends the search and lists that category again.
    if (searching_) {
        // The text is cleared before the call because `searchChanged` decides from `ns` that the
        // search is over. It also restores the scroll position from before the search, which a
        // change of category otherwise leaves as it is.
        ns.clear();
        searchChanged();
    }
    coIndex = position;
    marked = 0;
    showPage();
}

void ItemPickerScreen::scrollTo(int value) {
    // `marked` keeps its row, so scrolling with the bar moves the mark to another item.
    vValue = std::clamp(value, 0, vMaximum);
    showPage();
}

void ItemPickerScreen::showPage() {
    for (int r = 0; r < kPickerRows; ++r) {
        nx[r].clear();
        nx1[r].clear();
        nx2[r].clear();
        nx3[r].clear();
    }
    if (searching_) {
        for (int r = 0; r < kPickerRows; ++r) {
            // Places found count from 0 here, but the values in `found_` are places of column 0,
            // so the lookups use column 0 and not the chosen category.
            const std::size_t at = static_cast<std::size_t>(vValue + r);
            if (at >= found_.size()) break;
            const std::int32_t slot = found_[at];
            nx1[r] = std::to_string(lists_.pickerCode(slot, 0));
            nx[r] = lists_.pickerName(slot, 0);
            nx2[r] = plainForm(lists_.pickerStock(slot, 0));
            nx3[r] = plainForm(lists_.pickerPrice(slot, 0));
        }
        return;
    }
    for (int r = 0; r < kPickerRows; ++r) {
        // The limit is the length of column 0 even when a shorter category is shown. With 10 items
        // listed and 3 in the category, the places after the third show code 0, no name and zero
        // figures, up to place 11.
        if (vValue + r > lists_.pickerCount(0)) break;
        const std::int32_t slot = vValue + r + 1;
        nx1[r] = std::to_string(lists_.pickerCode(slot, coIndex));
        nx[r] = lists_.pickerName(slot, coIndex);
        nx2[r] = plainForm(lists_.pickerStock(slot, coIndex));
        nx3[r] = plainForm(lists_.pickerPrice(slot, coIndex));
    }
}

void ItemPickerScreen::searchChanged() {
    // Names are held in their stored Windows-1256 bytes, so the typed text is converted before
    // comparing. Blanks alone count as no search.
    const std::string typed = toWindows1256(trimBlanks(ns));
    if (typed.empty()) {
        if (!searching_) return;
        searching_ = false;
        found_.clear();
        vMaximum = lists_.pickerCount(0) + 1;
        vValue = pageValue_;
        showPage();
        return;
    }
    // Saved only when a search begins; a further keystroke would otherwise overwrite the list's
    // position with one from the search results.
    if (!searching_) pageValue_ = vValue;
    searching_ = true;
    found_ = lists_.slotsWhoseNameHolds(typed);
    // Lets the last item found scroll up to the top row, and stays at 0 when nothing is found.
    vMaximum = std::max(0, static_cast<int>(found_.size()) - 1);
    vValue = 0;
    marked = 0;
    showPage();
}

int ItemPickerScreen::listedCount() const {
    return searching_ ? static_cast<int>(found_.size()) : lists_.pickerCount(coIndex);
}

// Moves the mark by place in the whole list first, then chooses the page that shows it. An empty
// list leaves everything as it is.
void ItemPickerScreen::moveMark(MarkMove move) {
    const int listed = listedCount();
    if (listed == 0) return;
    // Places count from 1: the marked item's, and the one it moves to.
    const int at = vValue + marked + 1;
    int to = at;
    int top = vValue;
    switch (move) {
        case MarkMove::Up: to = at - 1; break;
        case MarkMove::Down: to = at + 1; break;
        case MarkMove::PageUp:
            to = at - kPickerRows;
            top -= kPickerRows;
            break;
        case MarkMove::PageDown:
            to = at + kPickerRows;
            top += kPickerRows;
            break;
        case MarkMove::Home:
            to = 1;
            top = 0;
            break;
        case MarkMove::End:
            to = listed;
            top = listed - kPickerRows;
            break;
    }
    to = std::clamp(to, 1, listed);
    // A page the bar left below the last full one stays; the keys scroll no
    // further down than that.
    top = std::min(top, std::max(vValue, listed - kPickerRows));
    // Keeps the target within the page: `top` may be at most `to - 1`, which puts it in the first
    // row, and at least `to - kPickerRows`, which puts it in the last. Down from the last row of
    // the first page, with more items below, gives `to` = kPickerRows + 1, so `top` becomes 1 and
    // the mark stays in the last row.
    top = std::max(0, std::clamp(top, to - kPickerRows, to - 1));
    vValue = top;
    marked = to - top - 1;
    showPage();
}

void ItemPickerScreen::markRow(int row) {
    // Only records the row; neither the page nor the focus changes, and a row off the page is
    // ignored.
    if (row >= 0 && row < kPickerRows) marked = row;
}

void ItemPickerScreen::enterNs() { focusMarkedRow(); }

void ItemPickerScreen::focusMarkedRow() { host_.moveFocus("nx(" + std::to_string(marked) + ")"); }

void ItemPickerScreen::chooseItem(int row) {
    if (row < 0 || row >= kPickerRows) return;
    // Below the items found a row holds nothing to choose.
    if (searching_ && nx1[row].empty()) return;
    // The answer is the code as the row shows it, so the caller receives text, not a number.
    host_.answer(nx1[row]);
    host_.closeScreen();
}

}  // namespace zandrel
