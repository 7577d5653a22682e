#include "common/windows/qttext.h"

#include "common/windows/figures.h"

#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <algorithm>

namespace zandrel {

QString toQt(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::string fromQt(const QString& text) { return text.toUtf8().toStdString(); }

namespace {

constexpr char kTypedLength[] = "typedLength";

}  // namespace

void setTypedLength(QLineEdit* box, int length) {
    box->setProperty(kTypedLength, length);
    box->setMaxLength(length);
}

void showText(QLineEdit* box, const std::string& text) {
    const QString shown = toQt(text);
    const int typed = box->property(kTypedLength).toInt();
    if (typed > 0) box->setMaxLength(std::max(typed, static_cast<int>(shown.size())));
    if (box->text() == shown) return;
    box->setText(shown);
    // setText leaves the cursor at the end, and a long text would show its
    // end with its start cut off.
    box->setCursorPosition(0);
}

void showText(QLabel* label, const std::string& text) {
    const QString shown = toQt(text);
    // What the logic shows is data (names as typed), never markup: a name
    // such as "<b>x</b>" is shown as it is stored, blanks included.
    label->setTextFormat(Qt::PlainText);
    if (label->text() == shown) return;
    label->setText(shown);
    fitFigure(label);
}

}  // namespace zandrel
