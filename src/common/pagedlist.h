#pragma once
// The seven-row list over one data file beside a vertical scroll bar: row i
// shows record (scroll value + i). Every fill reads the file again, at most
// seven records in one scan (one query on a server), whatever the file's size.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/datafiles.h"

namespace zandrel {

inline constexpr int kListRows = 7;

struct ListRow {
    // cells[0] is `l` (the record number), cells[c] is `l<c>`.
    std::vector<std::string> cells;
    // The tooltip of `l1` (the categories list shows a date there).
    std::string tooltip;
    // Picture columns (the accountants' permissions): -1 cleared, 0 not
    // granted, 1 granted.
    std::vector<int> marks;
};

// Cell formats of the lists.
std::string cellNumber(std::int64_t value);
std::string cellAmount(double value);                                           // shortest form: 1500, 12.5, 0
std::string cellDate(std::int16_t day, std::int16_t month, std::int16_t year);  // 1426/3/7
std::string cellDayCount(double dayCount);                                      // 1426/03/07

class PagedList {
public:
    // Fills columns 1 and onwards (and tooltip and marks) of one row from the
    // slot bytes of record `number`; column 0 is set by the list. Returns
    // false when the record cannot be shown, which ends the fill.
    using RowFiller = std::function<bool(std::int32_t number, const std::uint8_t* slot, ListRow& row)>;
    // A filler that decodes each slot as a record of type R for `fill`.
    template <class R>
    static RowFiller recordRows(bool (*fill)(const R& record, ListRow& row)) {
        return [fill](std::int32_t, const std::uint8_t* slot, ListRow& row) {
            R record;
            decode(slot, record);
            return fill(record, row);
        };
    }

    PagedList(RecordStore& store, DataFile file, int columns, int markColumns, RowFiller filler);

    // When the screen loads: count, `lf` := count + 1, `mg` := count, the
    // scroll bar's maximum; filled from the scroll value when the file holds
    // records and `fillOnLoad` is set.
    void load(bool fillOnLoad = true);
    // After a save: count, `lf`, `mg` and the maximum (the value stays).
    void refreshCount();
    // Fills the seven rows from record `first`.
    void fillListPage(std::int32_t first);
    // Moves the scroll bar to `number` and fills the page from it: record
    // `number` stands in row 0, and the bar, standing where the page starts,
    // still reaches every record before it.
    void showRecord(std::int32_t number);
    // The scroll bar's value changed (by a step or a drag).
    void scrollTo(int value);

    std::int32_t count() const { return count_; }
    // The record number shown in row i, 0 when the row is empty.
    std::int32_t rowNumber(int row) const;

    std::array<ListRow, kListRows> rows;
    int vMinimum = 1;
    int vMaximum = 1;
    int vValue = 1;
    std::string mg;
    std::string lf;

private:
    void clearRow(ListRow& row) const;
    void clearRows();

    RecordStore& store_;
    DataFile file_;
    int columns_;
    int markColumns_;
    RowFiller filler_;
    std::int32_t count_ = 0;
};

}  // namespace zandrel
