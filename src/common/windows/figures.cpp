#include "common/windows/figures.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QToolTip>

namespace zandrel {
namespace {

constexpr char kFigureTip[] = "zandrelFigureTip";

// The label's alignment as drawn, left and right fixed.
Qt::Alignment drawnAlignment(const QLabel* label) {
    return QStyle::visualAlignment(label->layoutDirection(), label->alignment()) | Qt::AlignAbsolute;
}

}  // namespace

bool isFigure(const QString& text) {
    static const QRegularExpression figure(QStringLiteral("^\\s*-?[0-9]+(?:[,.][0-9]+)*(?:[eE][-+]?[0-9]+)?\\s*$"));
    return figure.match(text).hasMatch();
}

int figureLabelWidth(const QFont& font) {
    // The frame and a few pixels of air on each side.
    return QFontMetrics(font).horizontalAdvance(QString::fromLatin1(kWidestFigure)) + 8;
}

int FigureLabel::textRoom() const {
    int room = contentsRect().width() - 2 * margin();
    // A framed label keeps half an "x" between the frame and a text aligned
    // to its left or right edge, as QLabel draws it.
    int indent = this->indent();
    if (indent < 0) indent = frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    if (alignment() & (Qt::AlignLeft | Qt::AlignRight)) room -= indent;
    return room;
}

bool FigureLabel::showsWhole() const {
    return !isFigure(text()) || fontMetrics().horizontalAdvance(text()) <= textRoom();
}

void FigureLabel::paintEvent(QPaintEvent* event) {
    if (textFormat() != Qt::PlainText || !isFigure(text())) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const Qt::Alignment alignment = drawnAlignment(this);
    QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int indent = contentsRect().width() - 2 * margin() - textRoom();
    if (alignment & Qt::AlignLeft) room.setLeft(room.left() + indent);
    if (alignment & Qt::AlignRight) room.setRight(room.right() - indent);
    // Left to right whatever the screen's direction: the minus sign stands
    // before the digits.
    painter.setLayoutDirection(Qt::LeftToRight);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, static_cast<int>(alignment), palette(), isEnabled(), shown, foregroundRole());
}

void FigureLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fitFigure(this);
}

void fitFigure(QLabel* label) {
    auto* figure = dynamic_cast<FigureLabel*>(label);
    if (!figure) return;
    const bool tipped = label->property(kFigureTip).toBool();
    if (!figure->showsWhole()) {
        label->setToolTip(label->text());
        label->setProperty(kFigureTip, true);
    } else if (tipped) {
        label->setToolTip({});
        label->setProperty(kFigureTip, false);
    }
}

void FigureDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!isFigure(option->text)) return;
    option->displayAlignment = QStyle::visualAlignment(option->direction, option->displayAlignment) | Qt::AlignAbsolute;
    option->direction = Qt::LeftToRight;
    option->textElideMode = Qt::ElideRight;
}

bool FigureDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip) {
        QStyleOptionViewItem shown(option);
        initStyleOption(&shown, index);
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        if (isFigure(shown.text) &&
            shown.fontMetrics.horizontalAdvance(shown.text) > option.rect.width() - 2 * margin) {
            QToolTip::showText(event->globalPos(), shown.text, view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

}  // namespace zandrel
