#pragma once
// Windows that fit the screen they show on. A window whose contents need
// more room than the screen's work area leaves (less the desktop's title bar
// and borders) shows them in a scroll area, as large as the screen allows, so
// that every control stays reachable; the control that takes the focus, by
// Tab, Enter or the program, scrolls into view. A window that fits is left as
// it is.

#include <QSize>

class QWidget;

namespace zandrel {

// The room for `window`, its frame left out, on the screen it will show on.
QSize roomOnScreen(const QWidget* window);

// Fits `window` within `room` before it first shows: a main window scrolls
// its central widget, any other window its whole contents, laid out or placed
// by hand. True when the contents now scroll.
bool fitWithin(QWidget* window, QSize room);

// Scrolls the scroll area that fitWithin put around `control`, if any, so
// that the control shows whole, or as much of it as the area holds; left to
// right and right to left alike (Qt's own ensureWidgetVisible scrolls the
// wrong way in a right-to-left window).
void scrollIntoView(QWidget* control);

}  // namespace zandrel
