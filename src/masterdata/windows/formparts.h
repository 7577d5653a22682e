#pragma once
// Pieces the master-data windows build their forms from.

#include <QLineEdit>
#include <QString>
#include <string>

class QGridLayout;
class QLabel;
class QWidget;

namespace zandrel {

// A box with its control name and the caption a screen reader says.
QLineEdit* makeBox(const std::string& controlName, const QString& accessibleName, QWidget* parent,
                   int maxLength = 0);

// A caption label that names `buddy`.
QLabel* makeCaption(const QString& caption, QWidget* buddy, QWidget* parent);

// Shows `text` in a box without moving the cursor when the text is unchanged.
void showText(QLineEdit* box, const std::string& text);

}  // namespace zandrel
