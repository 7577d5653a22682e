#pragma once
// Whether a control's window lies under the modal window that is open. Qt
// keeps keys and mouse clicks from such a window, but a screen reader's
// actions reach its controls directly, through their accessible interfaces:
// presses (a button, a menu entry, a label), text set or typed into a box, a
// value set on a scroll bar, a row chosen in a list, the focus moved. The
// places where presses arrive ask this first and do nothing while it holds,
// so that no screen opens over another and no save starts inside a save or
// under its own message box; every other change is refused once for all the
// program's controls (refuseChangesUnderModal).

class QWidget;

namespace zandrel {

// True while a modal window is open and `widget` is neither in it nor in a
// window opened over it (whose parents lead to it).
bool isBlockedByModal(const QWidget* widget);

// From the first call on, every control's accessible interface is Qt's own
// behind a guard: what a screen reader reads (names, texts, values, states,
// rows) reads through unchanged, and whatever it would change (text, caret,
// selection, value, chosen rows, an action, the focus) does nothing while the
// control is blocked by a modal window. Nothing is drawn differently.
void refuseChangesUnderModal();

}  // namespace zandrel
