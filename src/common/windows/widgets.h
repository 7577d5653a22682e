#pragma once
// Widget factories every window shares: control names, buttons that Enter in
// a box never presses, boxes, captions, value labels, and the rows several
// screens repeat. Controls a binding table binds are named by the table; the
// factories name only what no table binds.

#include <QString>
#include <initializer_list>
#include <string>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zandrel {

// Gives a widget its control name, as the screen names it ("no(19)", "mh"):
// the objectName becomes "no_19", the accessible description "no(19)". A box
// also gets `accessibleName`, the caption a screen reader says.
void nameControl(QWidget* widget, const std::string& controlName, const QString& accessibleName = {});

// The control name of element `index` of a control array: "no(19)".
std::string indexed(const std::string& array, int index);

// A push button that Enter in a box never presses (no default, no auto
// default); Enter presses it while it has the focus.
QPushButton* makeButton(const QString& caption, const std::string& controlName, QWidget* parent);

// A checkable button drawn as a toggle, which Enter in a box never presses
// either; a binding table names it and shows its state.
QPushButton* makeToggle(const QString& caption, QWidget* parent);

// A box with the caption a screen reader says, at most `maxLength`
// characters when given, its text aligned as given.
QLineEdit* makeBox(const QString& accessibleName, QWidget* parent, int maxLength = 0,
                   Qt::Alignment alignment = {});

// A caption label that names `buddy`.
QLabel* makeCaption(const QString& caption, QWidget* buddy, QWidget* parent);

// A label with a border that shows a value (its text stays its accessible
// name), for screens laid out by layouts.
QLabel* makeValueLabel(QWidget* parent);

// A grey, bordered label that shows a value or a column's caption, for the
// screens placed in twips.
QLabel* makeGreyLabel(QWidget* parent, Qt::Alignment alignment = Qt::AlignCenter);

// A box whose characters show as "*".
void setPasswordBox(QLineEdit* box);

// The row of the branch and accountant labels `fra` and `mh` with their
// captions "الفرع" and "المحاسب", showing the given names.
QHBoxLayout* makeBranchAndAccountantRow(QWidget* parent, const std::string& fra, const std::string& mh);

// The row under a list: the count label (returned in `mg`, for the table to
// bind as "mg") beside "المجموع", then the screen's buttons in their order.
QHBoxLayout* makeListFooter(QWidget* parent, QLabel*& mg, std::initializer_list<QPushButton*> buttons);

}  // namespace zandrel
