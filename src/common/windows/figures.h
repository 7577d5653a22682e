#pragma once
// Figures as every window shows them: left to right inside the right-to-left
// screens, so that a negative figure reads "-43" and never "43-", and never
// cut silently: a figure too wide for its place shows its start and "…",
// with its whole value in its tooltip, while its text (what a screen reader
// says and what a test or a tool reads) stays the whole figure.

#include <QLabel>
#include <QString>
#include <QStyledItemDelegate>

class QLineEdit;

namespace zandrel {

// Whether `text` is a figure as the screens write them: an optional minus
// sign, digits with "," and "." between them, and an optional exponent,
// nothing around them (a stored text of digits and blanks stays a text).
bool isFigure(const QString& text);

// The widest figure a place for figures must show whole.
inline constexpr char kWidestFigure[] = "-999,999,999.99";

// The width in pixels a label of `font`, framed, needs to show any figure up
// to kWidestFigure whole.
int figureLabelWidth(const QFont& font);

// A label whose figure is drawn left to right, and shortened to its start and
// "…" when it does not fit; any other text is drawn as a QLabel draws it.
class FigureLabel : public QLabel {
public:
    using QLabel::QLabel;

    // The width the label's text has to be drawn in.
    int textRoom() const;
    // Whether the label shows its text whole.
    bool showsWhole() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// Gives `label` or `box`, after its text or its size changed, the tooltip
// its figure needs: the whole figure while it does not fit, none once it
// does.
void fitFigure(QLabel* label);
void fitFigure(QLineEdit* box);

// Keeps a box's figure from being cut silently: while the box has not the
// focus and its figure does not fit, the box ends in "…" and its tooltip
// holds the whole figure. Its text, what it reads back, is never changed.
void keepFiguresWhole(QLineEdit* box);
// Whether `box` shows its text whole.
bool showsWhole(const QLineEdit* box);

// A list view's cells: a figure drawn left to right, shortened to its start
// and "…" when it does not fit, with its whole value as tooltip then.
class FigureDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

}  // namespace zandrel
