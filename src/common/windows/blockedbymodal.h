#pragma once
// Whether a control's window lies under the modal window that is open. Qt
// keeps keys and mouse clicks from such a window, but a screen reader's
// actions ("press" on a button, a menu entry or a label) reach its controls
// directly: the places where presses arrive ask this first and do nothing
// while it holds, so that no screen opens over another and no save starts
// inside a save or under its own message box.

class QWidget;

namespace zandrel {

// True while a modal window is open and `widget` is neither in it nor in a
// window opened over it (whose parents lead to it).
bool isBlockedByModal(const QWidget* widget);

}  // namespace zandrel
