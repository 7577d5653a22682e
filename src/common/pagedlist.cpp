/*
 * Shows a window of consecutive records from one data file, with the scroll value as the first
 * record's number. Loading, scrolling and jumping to a record all end in fillListPage, which scans
 * the file and lets the screen's filler write each row. The record count is cached, so
 * refreshCount must run after records are added, before a fill can reach them.
 */
#include "common/pagedlist.h"

#include <algorithm>
#include <climits>

#include "store/hijri.h"
#include "store/number.h"

namespace zandrel {

std::string cellNumber(std::int64_t value) { return std::to_string(value); }

std::string cellAmount(double value) { return plainForm(value); }

std::string cellDate(std::int16_t day, std::int16_t month, std::int16_t year) {
    return std::to_string(year) + "/" + std::to_string(month) + "/" + std::to_string(day);
}

std::string cellDayCount(double dayCount) { return dateText(dayCount); }

PagedList::PagedList(RecordStore& store, DataFile file, int columns, int markColumns, RowFiller filler)
    : store_(store), file_(file), columns_(columns), markColumns_(markColumns), filler_(std::move(filler)) {
    clearRows();
}

void PagedList::clearRow(ListRow& row) const {
    row.cells.assign(static_cast<std::size_t>(columns_), std::string());
    row.tooltip.clear();
    row.marks.assign(static_cast<std::size_t>(markColumns_), -1);
}

void PagedList::clearRows() {
    for (auto& row : rows) clearRow(row);
}

void PagedList::refreshCount() {
    count_ = store_.recordCount(file_);
    lf = cellNumber(std::int64_t{count_} + 1);
    mg = cellNumber(count_);
    // The scroll bar holds signed 16-bit values.
    vMaximum = count_ < 1 ? 1 : std::min<std::int32_t>(count_, SHRT_MAX);
    // The maximum is at least 1 even for an empty file, so the clamp's bounds stay in order.
    vValue = std::clamp(vValue, vMinimum, vMaximum);
}

void PagedList::load(bool fillOnLoad) {
    refreshCount();
    if (count_ >= 1 && fillOnLoad) fillListPage(vValue);
}

void PagedList::fillListPage(std::int32_t first) {
    clearRows();
    if (first < 1 || first > count_) return;
    // Summed in 64 bits so a high `first` cannot overflow; with 10 records, first 8 gives last 10
    // and fills three rows.
    const auto last = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{first} + kListRows - 1, count_));
    std::size_t i = 0;
    const Status read = store_.scanSlots(file_, first, last, [&](std::int32_t number, const std::uint8_t* slot) {
        ListRow& row = rows[i];
        // A refused record is wiped, as the filler may have written part of it; the rows before it
        // stay.
        if (!filler_(number, slot, row)) {
            clearRow(row);
            return false;
        }
        // Set after the filler succeeds; rowNumber reads the record number back from this cell.
        row.cells[0] = cellNumber(number);
        ++i;
        return true;
    });
    // A page that cannot be read shows nothing rather than a part of it.
    if (!read) clearRows();
}

void PagedList::showRecord(std::int32_t number) { scrollTo(std::clamp<std::int32_t>(number, vMinimum, vMaximum)); }

void PagedList::scrollTo(int value) {
    vValue = std::clamp(value, vMinimum, vMaximum);
    fillListPage(vValue);
}

std::int32_t PagedList::rowNumber(int row) const {
    if (row < 0 || row >= kListRows) return 0;
    const double number = boxValue(rows[static_cast<std::size_t>(row)].cells[0]);
    return number >= 1 ? static_cast<std::int32_t>(number) : 0;
}

}  // namespace zandrel
