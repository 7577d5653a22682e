#pragma once
// The program's look: the Arabic font and the application-wide style.

#include <QFont>

class QApplication;

namespace zandrel {

// The font every window uses.
QFont screenFont(int pointSize = 10, bool bold = false);

// Right to left, the Arabic font, the focused control marked (and heard by a
// screen reader) and read-only boxes shaded, for the whole application. Colours come from the desktop's
// palette, light or dark; a window that fixes a background fixes its text
// colour with it.
void applyScreenLook(QApplication& application);

}  // namespace zandrel
