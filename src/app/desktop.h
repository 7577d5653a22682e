#pragma once
// What the program takes from the desktop it runs on and gives to it: Qt's own
// Arabic texts for the standard buttons, and the program's icon.

#include <QIcon>

class QApplication;

namespace zandrel {

// Loads Qt's Arabic translation (qtbase_ar.qm from Qt's translations folder)
// into the application, so that Qt's own dialogs (the file and print
// dialogs, the kinds a file chooser's list shows) and the context menus of
// boxes are Arabic, with OK read "موافق".
// The program's message boxes caption their buttons themselves
// (common/windows/messagebox.h). False when the translation is not
// installed: Qt's own texts then stay in English.
bool loadQtArabic(QApplication& application);

// The program's icon, drawn as SVG and kept in the program itself.
QIcon programIcon();

}  // namespace zandrel
