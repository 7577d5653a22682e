#include "common/windows/screenstyle.h"

#include <QPainter>
#include <QStyleOption>
#include <algorithm>

namespace zandrel {

int ScreenStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void ScreenStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    if (element == PE_IndicatorRadioButton) {
        drawOptionIndicator(option, painter);
        return;
    }
    if (element != PE_FrameFocusRect) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Two pixels of the highlight colour inside the control's edge: against
    // the control's own face, so that it shows on any background.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    QPen pen(option->palette.color(QPalette::Highlight), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
    painter->restore();
}

void ScreenStyle::drawOptionIndicator(const QStyleOption* option, QPainter* painter) {
    // A ring in the text colour around the box colour, and for the checked
    // option a dot of the text colour half the ring's width: as plain on a
    // light as on a dark palette as a box's text is on its box.
    const QColor ink = option->palette.color(QPalette::Text);
    const QRectF area = QRectF(option->rect).adjusted(1, 1, -1, -1);
    const qreal side = std::min(area.width(), area.height());
    const QRectF ring(area.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(ink, 1.5));
    painter->setBrush(option->palette.base());
    painter->drawEllipse(ring.adjusted(0.75, 0.75, -0.75, -0.75));
    if (option->state & State_On) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(ink);
        painter->drawEllipse(ring.center(), side / 4, side / 4);
    }
    painter->restore();
}

void ScreenStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    // A push button draws no focus frame of its own unless the focus came by
    // key.
    if (element == CE_PushButton && (option->state & State_HasFocus)) {
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(*option);
        frame.rect = proxy()->subElementRect(SE_PushButtonFocusRect, option, widget);
        drawPrimitive(PE_FrameFocusRect, &frame, painter, widget);
    }
}

void ScreenStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const {
    // A drop-down list outlines itself in the highlight colour when it has the
    // focus and the focus came by key; here whenever it has the focus.
    if (control == CC_ComboBox && (option->state & State_HasFocus)) {
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            QStyleOptionComboBox marked(*combo);
            marked.state |= State_KeyboardFocusChange;
            QProxyStyle::drawComplexControl(control, &marked, painter, widget);
            QStyleOptionFocusRect frame;
            frame.QStyleOption::operator=(*option);
            frame.rect = option->rect;
            drawPrimitive(PE_FrameFocusRect, &frame, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

}  // namespace zandrel
