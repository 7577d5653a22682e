#include "common/windows/look.h"

#include <QApplication>

#include "common/windows/screenstyle.h"

namespace zandrel {

QFont screenFont(int pointSize, bool bold) {
    QFont font(QStringLiteral("Noto Sans Arabic UI"), pointSize);
    font.setBold(bold);
    return font;
}

void applyScreenLook(QApplication& application) {
    application.setLayoutDirection(Qt::RightToLeft);
    application.setFont(screenFont());
    application.setStyle(new ScreenStyle());
    // A box the user cannot type in looks so: shaded as the grey labels are,
    // in the palette's colours, so that a dark desktop keeps its text readable.
    application.setStyleSheet(QStringLiteral("QLineEdit[readOnly=\"true\"] { background: palette(midlight); }"));
}

}  // namespace zandrel
