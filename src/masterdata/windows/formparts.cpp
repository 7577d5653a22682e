/*
 * Small builders for form boxes and captions, plus a setter that leaves an unchanged box alone.
 */
#include "masterdata/windows/formparts.h"

#include <QLabel>

#include "shell/windows/screenwindow.h"

namespace zandrel {

QLineEdit* makeBox(const std::string& controlName, const QString& accessibleName, QWidget* parent,
                   int maxLength) {
    auto* box = new QLineEdit(parent);
    nameControl(box, controlName, accessibleName);
    // A maxLength of 0 keeps Qt's own limit on the box.
    if (maxLength > 0) box->setMaxLength(maxLength);
    return box;
}

QLabel* makeCaption(const QString& caption, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

void showText(QLineEdit* box, const std::string& text) {
    const QString shown = toQt(text);
    // Even with equal text, setText would clear the selection and the undo history.
    if (box->text() != shown) box->setText(shown);
}

}  // namespace zandrel
