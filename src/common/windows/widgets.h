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
class QObject;
class QPushButton;
class QWidget;

namespace zandrel {

// True when the environment variable ZANDREL_CONTROL_NAMES is "1": every
// control then carries its control name as accessible description, so that
// tools that drive the program find it. Otherwise descriptions are empty or
// a short hint, and a screen reader never says a control name.
bool controlNamesShown();

// Gives a widget its control name, as the screen names it ("no(19)", "mh"):
// the objectName becomes "no_19", the property controlName() reads "no(19)",
// and so does the accessible description while controlNamesShown(). A box
// also gets `accessibleName`, the caption a screen reader says.
void nameControl(QWidget* widget, const std::string& controlName, const QString& accessibleName = {});

// The control name nameControl (or setControlName) gave `object`; empty
// when it gave none.
QString controlName(const QObject* object);
// Gives `object` (a menu entry, say) its control name and nothing else.
void setControlName(QObject* object, const QString& controlName);

// The accessible description of a control when control names are not shown:
// a short hint, where the caption alone does not say what the control does.
void setHint(QWidget* widget, const QString& hint);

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
QLineEdit* makeBox(const QString& accessibleName, QWidget* parent, int maxLength = 0, Qt::Alignment alignment = {});

// A caption label that names `buddy`.
QLabel* makeCaption(const QString& caption, QWidget* buddy, QWidget* parent);

// A label with a border that shows a value (its text stays its accessible
// name), for screens laid out by layouts.
QLabel* makeValueLabel(QWidget* parent);

// A grey, bordered label that shows a value or a column's caption, for the
// screens placed in twips.
QLabel* makeGreyLabel(QWidget* parent, Qt::Alignment alignment = Qt::AlignCenter);

// The row of the branch and accountant labels `fra` and `mh` with their
// captions "الفرع" and "المحاسب", showing the given names.
QHBoxLayout* makeBranchAndAccountantRow(QWidget* parent, const std::string& fra, const std::string& mh);

// The row under a list: the count label (returned in `mg`, for the table to
// bind as "mg") beside "المجموع", then the screen's buttons in their order.
QHBoxLayout* makeListFooter(QWidget* parent, QLabel*& mg, std::initializer_list<QPushButton*> buttons);

}  // namespace zandrel
