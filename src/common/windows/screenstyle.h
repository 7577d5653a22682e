#pragma once
// The program's style: the desktop's own, with the focused control plainly
// marked however the focus got there (Tab, a click, or a screen moving it on
// Enter; Qt's styles mark focus only after a Tab, and then faintly), option
// buttons whose checked one shows as plainly under a dark palette as under a
// light one (a dark theme's own dot is faint), and message boxes' buttons
// without icons, whose right-to-left layout would push the caption off the
// button's edge.

#include <QProxyStyle>

namespace zandrel {

class ScreenStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    static void drawOptionIndicator(const QStyleOption* option, QPainter* painter);
};

}  // namespace zandrel
