#pragma once
// Labels whose mouse clicks run an event (a grid's line numbers, a list's
// cells, the picker's names) can be pressed by assistive tools too: their
// accessible interface offers the press action, which clicks the label, and,
// where the screen acts on a double click, a double-click action. The click
// reaches the window exactly as a mouse click does, so a screen reader's
// press and the user's click run the same event.

class QLabel;

namespace zandrel {

// The name of the action that double-clicks a pressable label.
inline constexpr const char* kDoubleClickAction = "doubleClick";

// Makes `label` pressable; with `doubleClick` it also offers the double-click
// action.
void makePressable(QLabel* label, bool doubleClick = false);

}  // namespace zandrel
