#pragma once
// The program's message boxes: right to left, their buttons captioned in the
// program's own words, wide enough for their whole title, and centred over the window that shows them (over the screen
// when no window does), frameless windows included.

#include <QMessageBox>
#include <QString>

class QWidget;

namespace zandrel {

// The buttons' captions, the program's own words: not Qt's translation nor
// the desktop's, which say "حسنًا" or "إلغاء" where one box or another of the
// program would then say "موافق" or "الغاء".
inline constexpr const char* kOkCaption = "موافق";
inline constexpr const char* kYesCaption = "نعم";
inline constexpr const char* kNoCaption = "لا";
inline constexpr const char* kCancelCaption = "الغاء";

// Shows a modal box over `over` (null: over the screen) and returns the
// button pressed. `objectName` names the box for outside drivers.
QMessageBox::StandardButton showMessageBox(QWidget* over, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons,
                                           const QString& objectName = {});

}  // namespace zandrel
