#include "shell/windows/look.h"

#include <QApplication>

namespace zandrel {

QFont screenFont(int pointSize, bool bold) {
    QFont font(QStringLiteral("Noto Sans Arabic UI"), pointSize);
    font.setBold(bold);
    return font;
}

void applyScreenLook(QApplication& application) {
    application.setLayoutDirection(Qt::RightToLeft);
    application.setFont(screenFont());
    // A box the user cannot type in looks so.
    application.setStyleSheet(QStringLiteral("QLineEdit[readOnly=\"true\"] { background: #e6e6e6; }"));
}

}  // namespace zandrel
