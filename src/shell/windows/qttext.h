#pragma once
// Texts between the logic's UTF-8 strings and Qt's widgets.

#include <QString>
#include <string>

class QLabel;
class QLineEdit;

namespace zandrel {

QString toQt(const std::string& utf8);
std::string fromQt(const QString& text);

// Shows `text` in a box or label, leaving it (and a box's cursor) alone when
// the text is unchanged; a box given a new text shows its start, with the
// cursor there.
void showText(QLineEdit* box, const std::string& text);
void showText(QLabel* label, const std::string& text);

}  // namespace zandrel
