#include "common/windows/look.h"

#include <QApplication>

#include "common/windows/screenstyle.h"
#include "common/windows/spokenfocus.h"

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
    // A box the user can type in is framed in the palette's text colour, which
    // stands out from every background at 4.5:1 or more; a box the user cannot
    // type in is shaded as the grey labels are, with a faint frame, so that
    // the two differ plainly under a light and a dark desktop alike. The
    // focused box's frame takes the highlight colour.
    application.setStyleSheet(
        QStringLiteral("QLineEdit { border: 2px solid palette(text); padding: 1px; background: palette(base); }"
                       "QLineEdit[readOnly=\"true\"] { border: 1px solid palette(mid); padding: 2px;"
                       " background: palette(midlight); }"
                       "QLineEdit:disabled { border: 1px solid palette(mid); padding: 2px; }"
                       "QLineEdit:focus { border: 2px solid palette(highlight); }"));
    announceEmptyBoxesOnTab(application);
}

}  // namespace zandrel
