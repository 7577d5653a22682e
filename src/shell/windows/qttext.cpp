#include "shell/windows/qttext.h"

#include <QLabel>
#include <QLineEdit>

namespace zandrel {

QString toQt(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::string fromQt(const QString& text) { return text.toUtf8().toStdString(); }

void showText(QLineEdit* box, const std::string& text) {
    const QString shown = toQt(text);
    if (box->text() == shown) return;
    box->setText(shown);
    // setText leaves the cursor at the end, and a long text would show its
    // end with its start cut off.
    box->setCursorPosition(0);
}

void showText(QLabel* label, const std::string& text) {
    const QString shown = toQt(text);
    if (label->text() != shown) label->setText(shown);
}

}  // namespace zandrel
