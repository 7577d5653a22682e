#pragma once
// Texts between the logic's UTF-8 strings and Qt's widgets.

#include <QString>
#include <string>

class QLabel;
class QLineEdit;

namespace zandrel {

QString toQt(const std::string& utf8);
std::string fromQt(const QString& text);

// Limits what the user may type into `box` to `length` characters.
void setTypedLength(QLineEdit* box, int length);

// Shows `text` in a box or label, leaving it (and a box's cursor) alone when
// the text is unchanged; a box given a new text shows its start, with the
// cursor there. A box never cuts what the logic shows: its limit grows to a
// longer text and returns to the typed length with a shorter one, so that the
// figure read back from it is the figure shown. A label shows the text as
// plain text, never as markup.
void showText(QLineEdit* box, const std::string& text);
void showText(QLabel* label, const std::string& text);

}  // namespace zandrel
