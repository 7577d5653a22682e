/*
 * Makes the captions, boxes, labels and scroll bar that the grid screens have in common. Cells go
 * through a TwipsBand, which gives each the next place leftwards, so the order of the put calls is
 * the order of the columns.
 */
#include "common/windows/gridscreen.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "common/windows/pressable.h"
#include "common/windows/widgets.h"

namespace zandrel::gridscreen {

QLabel* caption(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLineEdit* box(QWidget* parent, const QString& accessibleName, int maxLength) {
    return makeBox(accessibleName, parent, maxLength, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
}

void putItemCaptions(TwipsBand& captions, QWidget* parent) {
    captions.put(caption(parent, QStringLiteral("رقم  الصنف   ")), kItemNumberWidth);
    captions.put(caption(parent, QStringLiteral("اسم")), kItemNameWidth);
}

// The captions' line must start with the same two widths in the same order, or the captions would
// not stand over their cells.
void putItemCells(TwipsBand& line, QWidget* parent, QLineEdit* number, ItemCells& cells) {
    cells.no = line.put(number, kItemNumberWidth);
    cells.nx = line.put(makeGreyLabel(parent), kItemNameWidth);
    cells.nx1 = line.put(makeGreyLabel(parent), kFigureWidth);
    cells.nx2 = line.put(makeGreyLabel(parent), kFigureWidth);
}

QLabel* lineNumberCell(QWidget* window) {
    QLabel* label = makeGreyLabel(window);
    label->setCursor(Qt::PointingHandCursor);
    // The label's events reach the window's event filter first, where pressedRow can tell which
    // row was pressed.
    label->installEventFilter(window);
    makePressable(label);
    return label;
}

QScrollBar* linesBar(QWidget* parent, const TwipsArea& area) {
    auto* bar = new QScrollBar(Qt::Vertical, parent);
    bar->setAccessibleName(QStringLiteral("الاسطر"));
    bar->setRange(0, kScrollMaximum);
    bar->setPageStep(1);
    // Rows start one step apart but the last keeps its full height: 10 rows would give 360 × 9 +
    // 375 = 3615.
    area.place(bar, kMargin, kDisplayTop, kBarWidth, kDisplayStep * (kDisplayRows - 1) + kRowHeight);
    return bar;
}

bool isMousePress(const QEvent* event) { return event->type() == QEvent::MouseButtonPress; }

}  // namespace zandrel::gridscreen
