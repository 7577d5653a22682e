#pragma once
// The program's message boxes: right to left, wide enough for their whole
// title, and centred over the window that shows them (over the screen when no
// window does), frameless windows included.

#include <QMessageBox>
#include <QString>

class QWidget;

namespace zandrel {

// Shows a modal box over `over` (null: over the screen) and returns the
// button pressed. `objectName` names the box for outside drivers.
QMessageBox::StandardButton showMessageBox(QWidget* over, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons,
                                           const QString& objectName = {});

}  // namespace zandrel
