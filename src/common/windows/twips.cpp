/*
 * Converts right-edge twips into Qt's left-based pixel geometry.
 */
#include "common/windows/twips.h"

#include <QWidget>

namespace zandrel {

void TwipsArea::place(QWidget* widget, int right, int top, int widgetWidth, int height) const {
    // With width 9000, right 300 and widgetWidth 1200, x is 7500 twips, 500 pixels.
    widget->setGeometry(twips(width - right - widgetWidth), twips(top), twips(widgetWidth),
                        twips(height > 0 ? height : rowHeight));
}

}  // namespace zandrel
