#pragma once
// The item picker: the items of one category at a time, twenty rows a page,
// each with its code, name, stock and sale price in the current branch. A
// double-click on a row hands the row's code to the invoice screen that opened
// the picker; so does Enter on the row the keys marked. The picker writes no
// file and shows no message.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/screenhost.h"
#include "store/datafiles.h"
#include "store/workcontext.h"

namespace zandrel {

inline constexpr int kPickerRows = 20;

// The keys that move the marked row of the picker's list.
enum class MarkMove { Up, Down, PageUp, PageDown, Home, End };

// The picker's lists, rebuilt by fillPickerLists. Each item is listed once,
// from the record its index entry names; the older records a save on the item
// card leaves behind are not listed. Column 0 holds every item so listed, from
// slot 1 on and in record order; column c (1 to the category count) holds, in
// the same way, the items whose `categoryRecord` is c. A slot that holds no
// item reads as code 0, an empty name and zero figures.
//
// The columns are kept as lists of record numbers into one entry per record,
// so the memory held grows with the number of item records, not with item
// records times categories.
class PickerLists {
public:
    std::int32_t itemCount() const { return itemCount_; }
    std::int32_t categoryCount() const { return categoryCount_; }

    std::int32_t pickerCode(std::int32_t slot, std::int32_t column) const;
    // `names[0]` as stored: decoded, not trimmed.
    std::string pickerName(std::int32_t slot, std::int32_t column) const;
    double pickerStock(std::int32_t slot, std::int32_t column) const;
    double pickerPrice(std::int32_t slot, std::int32_t column) const;
    // The number of items listed in a column; column 0 lists every item.
    std::int32_t pickerCount(std::int32_t column) const;

    // The bytes the lists hold on the heap.
    std::size_t bytesHeld() const;

    // The slots of column 0, in order, whose stored name (`names[0]`, its
    // Windows-1256 bytes) holds `bytes`, both compared in their folded form
    // (foldedForSearch).
    std::vector<std::int32_t> slotsWhoseNameHolds(std::string_view bytes) const;

private:
    friend Status fillPickerLists(RecordStore& store, std::int32_t branch, PickerLists& lists);

    struct Entry {
        std::int32_t code = 0;
        std::int16_t categoryRecord = 0;
        std::array<std::uint8_t, 40> name{};
        double stock = 0;
        double price = 0;
    };
    // The entry at `slot` of `column`, or null when the slot holds no item.
    const Entry* entry(std::int32_t slot, std::int32_t column) const;

    std::int32_t itemCount_ = 0;
    std::int32_t categoryCount_ = 0;
    std::vector<Entry> entries_;               // [record number]; element 0 unused
    std::vector<std::int32_t> columnStart_;    // [column, 0 included]; column c's records start here
    std::vector<std::int32_t> columnRecords_;  // record numbers, column after column
};

// Recomputes the counts of the categories and items files and rebuilds the
// lists with one block scan of the items file, keeping of each record only its
// code, category record, name and the stock and sale price of `branch`, and
// one block scan of the item index, which says which record of each code is
// listed.
// A branch outside the 51 columns of the figures lists zero figures.
[[nodiscard]] Status fillPickerLists(RecordStore& store, std::int32_t branch, PickerLists& lists);

class ItemPickerScreen {
public:
    ItemPickerScreen(RecordStore& store, const WorkContext& context, ScreenHost& host);

    // The picker opens: the category list `co`, the lists, the scroll range,
    // and the category preselected from the calling screen's `fa(19)` text.
    void openPicker(std::string_view callerCategoryText);
    // A choice in `co`.
    void chooseCategory(int position);
    // A change of the value of `V`.
    void scrollTo(int value);
    // A double-click on `nx(row)`: hands the row's code to the opener, closes.
    void chooseItem(int row);
    // Enter on the list: chooses the marked row as a double-click does.
    void chooseMarked() { chooseItem(marked); }
    // A key moves the mark over the items listed, one row, a page, or to the
    // first or last item. The page scrolls with it as `V` does, a row or a
    // page at a time, never further down than the page that ends with the
    // last item, and always so far that the marked item is on the page.
    void moveMark(MarkMove move);
    // A click on a row marks it.
    void markRow(int row);
    // Enter in the search box: the list takes the focus, its mark where it is.
    void enterNs();
    // Fills the twenty rows from the selected column and the scroll value,
    // or, while a search is on, from the items found.
    void showPage();
    // A change of the search box `ns`: the page lists the items of every
    // category whose name holds the typed text, both folded as a search
    // compares them; an empty box restores the category's page where it stood.
    void searchChanged();
    bool searching() const { return searching_; }

    const PickerLists& lists() const { return lists_; }

    // What the screen shows.
    std::vector<std::string> co;               // position 0 "حدد الفئه", then the category names
    int coIndex = 0;                           // the selected position: the column shown
    std::array<std::string, kPickerRows> nx;   // name
    std::array<std::string, kPickerRows> nx1;  // code
    std::array<std::string, kPickerRows> nx2;  // stock
    std::array<std::string, kPickerRows> nx3;  // sale price
    int vMaximum = 0;                          // `V` runs from 0 to the item count + 1
    int vValue = 0;
    std::string lf;  // the caller flag: "1" sales, "2" purchases
    std::string ns;  // the search box: part of an item name
    int marked = 0;  // the row the keys marked, 0 to 19; back to 0 at each new list

private:
    // How many items the page can list: the column's, or the items found.
    int listedCount() const;
    void focusMarkedRow();

    RecordStore& store_;
    const WorkContext& context_;
    ScreenHost& host_;
    PickerLists lists_;
    std::vector<std::int32_t> categoryCodes_;  // [record number - 1]
    bool searching_ = false;
    std::vector<std::int32_t> found_;  // the slots of column 0 found
    int pageValue_ = 0;                // `V` of the category's page while a search is on
};

}  // namespace zandrel
