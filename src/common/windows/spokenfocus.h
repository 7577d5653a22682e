#pragma once
// The focus as a screen reader hears it.

class QApplication;

namespace zandrel {

// An empty box that Tab brings the focus to does not select its (empty) text.
// Selecting it moves the cursor, and a screen reader that hears of the cursor
// before it hears of the focus takes the box as focused already and never
// says its caption: an empty password box reached by Tab stayed silent.
void announceEmptyBoxesOnTab(QApplication& application);

}  // namespace zandrel
