/*
 * Makes centred captions and right-aligned boxes for the grid screens.
 */
#include "shell/windows/gridscreen.h"

#include <QLabel>
#include <QLineEdit>

#include "shell/windows/widgets.h"

namespace zandrel::gridscreen {

QLabel* caption(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLineEdit* box(QWidget* parent, const QString& accessibleName, int maxLength) {
    // Without AlignAbsolute, Qt would turn AlignRight into the left edge in a right-to-left
    // layout.
    return makeBox(accessibleName, parent, maxLength, Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
}

}  // namespace zandrel::gridscreen
