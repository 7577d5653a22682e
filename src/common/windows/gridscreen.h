#pragma once
// The layout that the screens built around a grid of document lines share
// (invoice entry, invoice browser, transfer), in twips as they were drawn:
// three header bands, the column captions, the entry row (a browser's first
// line), the display rows below it and the footer band; with the captions and
// boxes placed on them. Each screen keeps its own width and columns.

#include <QString>
#include <array>
#include <cstddef>

#include "common/linegrid.h"
#include "common/windows/bindings.h"
#include "common/windows/twips.h"
#include "common/windows/widgets.h"

class QEvent;
class QLabel;
class QLineEdit;
class QObject;
class QScrollBar;
class QWidget;

namespace zandrel::gridscreen {

inline constexpr int kHeight = 9840;
inline constexpr int kMargin = 120;
inline constexpr int kGap = 60;
inline constexpr int kRowHeight = 375;
inline constexpr int kHeaderTops[3] = {120, 540, 960};
inline constexpr int kCaptionTop = 1425;
inline constexpr int kEntryTop = 1800;
// Display row r at kDisplayTop + kDisplayStep × r.
inline constexpr int kDisplayTop = 2280;
inline constexpr int kDisplayStep = 360;
inline constexpr int kFooterTop = 9300;
inline constexpr int kBarWidth = 255;

// The widths of the grid's columns that the screens share.
inline constexpr int kLineNumberWidth = 495;
inline constexpr int kItemNumberWidth = 1335;
inline constexpr int kItemNameWidth = 2535;
// A figure shown, and a figure typed (the quantity, the price): wide enough,
// in the screens' font, for any figure up to "-999,999,999.99" whole.
inline constexpr int kFigureWidth = 1620;
inline constexpr int kFigureBoxWidth = 1620;

// A band of the screen at `top`, from the right margin leftwards.
inline TwipsBand band(const TwipsArea& area, int top) { return TwipsBand(area, top, kMargin, kGap); }

// One line of the grid at `top`: its cells side by side from `right`
// leftwards, with no gap between them.
inline TwipsBand gridLine(const TwipsArea& area, int top, int right) { return TwipsBand(area, top, right, 0); }

// An entry screen's grid starts right of the scroll bar `V`.
inline constexpr int kEntryGridRight = kMargin + kBarWidth;

// The top of row r of an entry screen's grid: the entry row stands alone
// above the display rows.
constexpr int rowTop(int row) { return row == kEntryRow ? kEntryTop : kDisplayTop + kDisplayStep * row; }

// The line of row r of an entry screen's grid, and the line of its captions.
inline TwipsBand entryRowLine(const TwipsArea& area, int row) { return gridLine(area, rowTop(row), kEntryGridRight); }
inline TwipsBand entryCaptionLine(const TwipsArea& area) { return gridLine(area, kCaptionTop, kEntryGridRight); }

// How many characters a grid box takes: the entry row's up to eight, a
// display row's what its stored line shows.
constexpr int boxLength(int row) { return row == kEntryRow ? 8 : 0; }

// A caption centred in its place.
QLabel* caption(QWidget* parent, const QString& text);

// A box whose text keeps to the right edge whatever the text's direction.
QLineEdit* box(QWidget* parent, const QString& accessibleName = {}, int maxLength = 0);

// The cells in which every grid screen's line shows its item, right to left:
// the item's number `no`, its name `nx` and two figures `nx1` and `nx2`.
struct ItemCells {
    QLineEdit* no = nullptr;
    QLabel *nx = nullptr, *nx1 = nullptr, *nx2 = nullptr;
};

// Puts the captions of the item's number and name on the captions' line.
void putItemCaptions(TwipsBand& captions, QWidget* parent);

// Puts `number` (a box as the screen makes it) and the name and figure
// labels on `line`, into `cells`.
void putItemCells(TwipsBand& line, QWidget* parent, QLineEdit* number, ItemCells& cells);

// The bindings of row r's item cells to the logic's columns of the same
// names.
template <class Logic>
std::array<Binding, 4> itemCellBindings(const ItemCells& cells, Logic& logic, int r) {
    return {Binding(cells.no, logic.no[r], indexed("no", r)), Binding(cells.nx, logic.nx[r], indexed("nx", r)),
            Binding(cells.nx1, logic.nx1[r], indexed("nx1", r)), Binding(cells.nx2, logic.nx2[r], indexed("nx2", r))};
}

// A line number `nl(r)`: a grey label that the user clicks (or an assistive
// tool presses) to act on its line; `window` filters its events.
QLabel* lineNumberCell(QWidget* window);

// The scroll bar `V` of an entry screen, right of the display rows and as
// high as they are, over the scroll positions 0 to kScrollMaximum.
QScrollBar* linesBar(QWidget* parent, const TwipsArea& area);

bool isMousePress(const QEvent* event);

// The row whose line number `watched` is, when `event` presses it; -1 for
// any other object or event.
template <class Row, std::size_t N>
int pressedRow(const QObject* watched, const QEvent* event, const std::array<Row, N>& rows) {
    if (!isMousePress(event)) return -1;
    for (std::size_t r = 0; r < N; ++r)
        if (watched == rows[r].nl) return static_cast<int>(r);
    return -1;
}

}  // namespace zandrel::gridscreen
