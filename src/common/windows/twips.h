#pragma once
// Placement in twips, as the screens were drawn: every position is measured
// from the right edge of the client area, since the screens read right to left.

class QWidget;

namespace zandrel {

// Twips of the original screens to pixels: 15 twips a pixel.
constexpr int twips(int value) { return value / 15; }

// A client area `width` twips wide whose controls are `rowHeight` twips high
// unless a height is given.
struct TwipsArea {
    int width;
    int rowHeight;

    // Places `widget` with its right edge `right` twips from the area's.
    void place(QWidget* widget, int right, int top, int widgetWidth, int height = 0) const;
};

// Places widgets side by side from a right edge leftwards, `gap` twips apart,
// as a line of the screen reads.
class TwipsBand {
public:
    TwipsBand(const TwipsArea& area, int top, int right, int gap) : area_(area), top_(top), right_(right), gap_(gap) {}

    template <class W>
    W* put(W* widget, int width) {
        area_.place(widget, right_, top_, width);
        right_ += width + gap_;
        return widget;
    }
    void skip(int width) { right_ += width; }

private:
    const TwipsArea& area_;
    int top_;
    int right_;
    int gap_;
};

}  // namespace zandrel
