#pragma once
// The program's style: the desktop's own, with the focused control plainly
// marked however the focus got there (Tab, a click, or a screen moving it on
// Enter). Qt's styles mark focus only after a Tab, and then faintly.

#include <QProxyStyle>

namespace zandrel {

class FocusMarkStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

}  // namespace zandrel
