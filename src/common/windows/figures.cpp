#include "common/windows/figures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>

namespace zandrel {
namespace {

constexpr char kFigureTip[] = "zandrelFigureTip";

// The label's alignment as drawn, left and right fixed.
Qt::Alignment drawnAlignment(const QLabel* label) {
    return QStyle::visualAlignment(label->layoutDirection(), label->alignment()) | Qt::AlignAbsolute;
}

// QLineEdit keeps two pixels between its contents' edges and its text.
constexpr int kInnerMargin = 2;

// The rectangle a box draws its text in.
QRect boxTextRect(const QLineEdit* box) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.state |= QStyle::State_Sunken;
    if (box->isReadOnly()) option.state |= QStyle::State_ReadOnly;
    return box->style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, box)
        .marginsRemoved(box->textMargins())
        .adjusted(kInnerMargin, 0, -kInnerMargin, 0);
}

// Draws "…" over the end of a box's figure that does not fit, after the box
// drew itself, unless the box has the focus (the user then sees where the
// cursor is); the box shows the figure's start, from its left edge.
class FigureBoxEnd : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QLineEdit*>(watched);
        if (box && event->type() == QEvent::Resize) fitFigure(box);
        if (!box || event->type() != QEvent::Paint || box->hasFocus() || showsWhole(box)) return false;
        box->removeEventFilter(this);
        QCoreApplication::sendEvent(box, event);
        box->installEventFilter(this);
        const QRect text = boxTextRect(box);
        QPainter painter(box);
        const QPalette::ColorGroup group = box->isEnabled() ? QPalette::Active : QPalette::Disabled;
        // Over the box's own background, as the program's style shades it,
        // the figure's start and "…" where the box drew the figure.
        painter.fillRect(text.adjusted(-kInnerMargin, 0, kInnerMargin, 0),
                         box->palette().color(group, box->isReadOnly() ? QPalette::Midlight : QPalette::Base));
        painter.setPen(box->palette().color(group, QPalette::Text));
        painter.setFont(box->font());
        painter.setLayoutDirection(Qt::LeftToRight);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter,
                         box->fontMetrics().elidedText(box->text(), Qt::ElideRight, text.width()));
        return true;
    }
};

}  // namespace

bool isFigure(const QString& text) {
    static const QRegularExpression figure(QStringLiteral("^-?[0-9]+(?:[,.][0-9]+)*(?:[eE][-+]?[0-9]+)?$"));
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

namespace {

// The whole text as tooltip while `widget` does not show it whole; the
// tooltip it gave goes once it does.
void tipWhole(QWidget* widget, bool whole, const QString& text) {
    if (!whole) {
        widget->setToolTip(text);
        widget->setProperty(kFigureTip, true);
    } else if (widget->property(kFigureTip).toBool()) {
        widget->setToolTip({});
        widget->setProperty(kFigureTip, false);
    }
}

}  // namespace

void fitFigure(QLabel* label) {
    if (auto* figure = dynamic_cast<FigureLabel*>(label)) tipWhole(label, figure->showsWhole(), label->text());
}

void fitFigure(QLineEdit* box) { tipWhole(box, showsWhole(box), box->text()); }

bool showsWhole(const QLineEdit* box) {
    return !isFigure(box->text()) || box->fontMetrics().horizontalAdvance(box->text()) <= boxTextRect(box).width();
}

void keepFiguresWhole(QLineEdit* box) {
    static FigureBoxEnd* const end = new FigureBoxEnd(qApp);
    box->installEventFilter(end);
    QObject::connect(box, &QLineEdit::textChanged, box, [box] { fitFigure(box); });
    fitFigure(box);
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
