#pragma once
// What the program takes from the desktop it runs on and gives to it: Qt's own
// Arabic texts for the standard buttons, and the program's icon.

#include <QIcon>

class QApplication;

namespace zandrel {

// Loads Qt's Arabic translation (qtbase_ar.qm from Qt's translations folder)
// into the application, so that the standard buttons read "نعم" and "لا", and
// OK reads "موافق"; the boxes' context menus are Arabic too. False when the
// translation is not installed: the buttons then stay in English.
bool loadQtArabic(QApplication& application);

// The program's icon, drawn as SVG and kept in the program itself.
QIcon programIcon();

}  // namespace zandrel
