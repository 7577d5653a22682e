#pragma once
// The layout that the screens built around a grid of document lines share
// (invoice entry, invoice browser, transfer), in twips as they were drawn:
// three header bands, the column captions, the entry row (a browser's first
// line), the display rows below it and the footer band; with the captions and
// boxes placed on them. Each screen keeps its own width and columns.

#include <QString>
#include <array>
#include <cstddef>

#include "shell/linegrid.h"
#include "shell/windows/twips.h"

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
// A figure shown, and a figure typed (the quantity, the price).
inline constexpr int kFigureWidth = 975;
inline constexpr int kFigureBoxWidth = 855;

// A band of the screen at `top`, from the right margin leftwards.
inline TwipsBand band(const TwipsArea& area, int top) { return TwipsBand(area, top, kMargin, kGap); }

// One line of the grid at `top`: its cells side by side from `right`
// leftwards, with no gap between them.
inline TwipsBand gridLine(const TwipsArea& area, int top, int right) { return TwipsBand(area, top, right, 0); }

// The top of row r of an entry screen's grid: the entry row stands alone
// above the display rows.
constexpr int rowTop(int row) { return row == kEntryRow ? kEntryTop : kDisplayTop + kDisplayStep * row; }

// A caption centred in its place.
QLabel* caption(QWidget* parent, const QString& text);

// A box whose text keeps to the right edge whatever the text's direction.
QLineEdit* box(QWidget* parent, const QString& accessibleName = {}, int maxLength = 0);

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
