#pragma once
// The grid of document lines that the invoice and transfer screens share:
// twenty rows of controls, row 19 the entry row drawn on top, rows 0 to 18 the
// display rows that page through the 51 line slots of an InvoiceRecord under
// the scroll bar `V`. A slot below `linesEntered` is a stored line; the slots
// beyond hold zeros. LineGrid holds the state every such screen has; the
// functions beside it are the rules it and the screens apply.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "common/screenhost.h"
#include "store/datafiles.h"
#include "store/records.h"

namespace zandrel {

inline constexpr int kGridRows = 20;
inline constexpr int kEntryRow = 19;
inline constexpr int kDisplayRows = 19;
inline constexpr int kScrollMaximum = 30;

// The message when every line slot holds a stored line.
inline constexpr const char* kInvoiceFullMessage = "الفاتوره ممتلئه لايمكن اضافة صنف";

// The slot of the line shown in the entry row: the number in `nl(19)` minus 1.
int entryLineSlot(const std::string& nl19);

// Whether `slot` is one of a record's line slots. When it is not, every slot
// holds a line already: says so through `host`.
bool roomForLine(int slot, ScreenHost& host);

// Whether `value`, a quantity or a price typed for a line, may stand on it:
// a figure a user may type, above 0. When it is not, says so through `host`:
// one past the bound (or not finite) is a bad value, any other shows itself.
bool acceptLineFigure(double value, ScreenHost& host);

// An item looked up through the items' index by the code typed in the entry
// row.
struct IndexedItem {
    std::int32_t record = 0;  // 0: the index names no item for the code
    ItemRecord item;
    // The record holds another code, or lies past the items file's records:
    // the index is out of step with the file.
    bool misplaced = false;
};

// Reads the index entry of `code` and the item record it names into `found`.
// No code, or one past the index's range, names no item.
[[nodiscard]] Status findIndexedItem(RecordStore& store, std::optional<std::int32_t> code, IndexedItem& found);

// The record a line's changes go to: `record`, the one its lookup found,
// unless the index names another record that holds the same item code now.
// That happens when another copy's item card saved the item since the lookup,
// since the card appends the item as a new record; following it keeps the
// change on the item's current record instead of an old copy nobody reads.
[[nodiscard]] Status followItemRecord(RecordStore& store, std::int32_t code, std::int32_t& record);

// The scroll position after a line in `slot` was committed or removed: slots
// 19 to 48 put `V` at slot - 17 (at most 30), so the line stays in view with
// one or two empty rows under it; other slots keep `position`.
int scrollToShowLine(int slot, int position);

// A column of the display rows and the element of `lineFigures` it shows.
struct FigureColumn {
    std::array<std::string, kGridRows>& cells;
    int figure;
};

// Shows stored line `slot` in `row`: its code, name and figures in plain
// form.
void showLine(const InvoiceRecord& record, int slot, int row, std::array<std::string, kGridRows>& no,
              std::array<std::string, kGridRows>& nx, std::span<const FigureColumn> figures);

// Fills display rows 0 to 18 from the slot at scroll position `position`:
// every row's number into `nl`, then, for each slot that holds a line (an
// item code above 0), its code, name and figures in plain form; the other
// cells of the display rows are emptied. The lines end at the first slot
// that holds none. The entry row is not touched.
void showLineRows(const InvoiceRecord& record, int position, std::array<std::string, kGridRows>& nl,
                  std::array<std::string, kGridRows>& no, std::array<std::string, kGridRows>& nx,
                  std::span<const FigureColumn> figures);

// Empties line slot `slot`: code 0, empty texts, zero figures.
void clearLine(InvoiceRecord& record, int slot);

// Removes stored line `slot` (below `linesEntered`): every later stored line
// moves up one slot with all its line fields and its item record number, the
// freed last slot becomes empty (item record 0), and `linesEntered` goes down
// by one.
void removeLine(InvoiceRecord& record, std::array<std::int32_t, kInvoiceLines>& lineItemRecord, int slot,
                std::int16_t& linesEntered);

// The line state of a screen built around the grid: the columns every such
// screen shows, the scroll position, the item count and the stored lines'
// counters. Each screen keeps its own record of the lines, says which line
// figure each column shows, and adds its own columns and checks.
class LineGrid {
public:
    LineGrid(const LineGrid&) = delete;
    LineGrid& operator=(const LineGrid&) = delete;

    // The controls of the twenty rows, indexed by row; row 19 is the entry row.
    std::array<std::string, kGridRows> nl;  // the line number (slot + 1) a row shows
    std::array<std::string, kGridRows> no;  // the item code
    std::array<std::string, kGridRows> nx;  // the item's name
    // The four figures of a line that each screen names.
    std::array<std::string, kGridRows> nx1, nx2, nx3, nx4;
    std::array<std::string, kGridRows> km;  // the quantity
    bool km19Enabled = false;               // the entry row's quantity box takes input
    int scrollPosition = 0;                 // the value of `V`, the slot shown in display row 0
    std::string asn = "0";                  // the number of stored lines

    std::int16_t linesEntered = 0;                             // the count of stored lines
    std::array<std::int32_t, kInvoiceLines> lineItemRecord{};  // each slot's item record

    // Only the entry row's boxes are typed into; the display rows show the
    // stored lines.
    static bool isTypedRow(int row) { return row == kEntryRow; }

    // The slot shown in the entry row: `nl(19)` minus 1.
    int currentLine() const;

    void scrollTo(int value);  // a change of `V`
    void showLines();

protected:
    LineGrid() = default;
    virtual ~LineGrid() = default;

    // No stored line, the entry row empty on slot 0, the rows scrolled to the
    // top.
    void resetLines();
    // Empties the entry row's name and figure cells and closes its quantity
    // box; the item code stays.
    void emptyEntryCells();
    // After slot `line` was stored or removed: the entry row on the slot after
    // the stored lines, their count, and the display rows scrolled so that
    // `line` stays in view.
    void showChangedLines(int line);
    // Shows stored line `slot`, numbered as display row `row`, in the entry
    // row, with its quantity box open.
    void takeIntoEntryRow(int row, int slot);

private:
    // The record whose line slots the grid shows.
    virtual InvoiceRecord& lineRecord() = 0;
    // The line figure each figure column shows.
    virtual std::span<const FigureColumn> figureColumns() const = 0;
};

}  // namespace zandrel
