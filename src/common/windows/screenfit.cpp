#include "common/windows/screenfit.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include "common/windows/widgets.h"

namespace zandrel {
namespace {

// What a desktop's frame takes around a window before the window shows and
// the real frame is known: a title bar of a large theme, and the borders.
constexpr int kTitleBar = 36;
constexpr int kBorders = 8;
// The room kept beside a control the focus scrolls into view.
constexpr int kFocusMargin = 8;

constexpr const char* kAreaName = "screenScroll";

// The scroll area of fitWithin around `control`, or null.
QScrollArea* areaAround(const QWidget* control) {
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(w);
        if (area && area->objectName() == QLatin1String(kAreaName)) return area;
        if (w->isWindow()) break;
    }
    return nullptr;
}

// Where a view `view` long, now starting at `first`, starts to show the span
// from `from`, `size` long, with `margin` beside it: as it is when it shows
// it already, the span's middle in the view's when the span is longer.
int firstShown(int first, int view, int from, int size, int margin) {
    if (size + 2 * margin > view) return from + size / 2 - view / 2;
    if (from + size + margin > first + view) return from + size + margin - view;
    if (from - margin < first) return from - margin;
    return first;
}

void bringIntoView(QScrollArea* area, QWidget* control, int margin) {
    QWidget* contents = area->widget();
    const QRect place(control->mapTo(contents, QPoint(0, 0)), control->size());
    const QSize view = area->viewport()->size();
    const int left = firstShown(-contents->x(), view.width(), place.x(), place.width(), margin);
    const int top = firstShown(-contents->y(), view.height(), place.y(), place.height(), margin);
    // Right to left, the bar's value counts from the right edge.
    QScrollBar* across = area->horizontalScrollBar();
    across->setValue(area->isRightToLeft() ? across->maximum() - left : left);
    area->verticalScrollBar()->setValue(top);
}

// Keeps the focused control in view as the area takes its size: the focus a
// window gives before it shows, and a window made larger or smaller.
class FocusKeeper : public QObject {
public:
    explicit FocusKeeper(QScrollArea* area) : QObject(area), area_(area) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            QWidget* focused = area_->window()->focusWidget();
            if (focused && areaAround(focused) == area_) bringIntoView(area_, focused, kFocusMargin);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QScrollArea* area_;
};

// The scroll area that shows `contents`, with the window's own background
// (the gradient a window paints) behind it, following the focus.
QScrollArea* makeScrollArea(QWidget* window, QWidget* contents) {
    auto* area = new QScrollArea(window);
    area->setObjectName(QLatin1String(kAreaName));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setWidget(contents);
    contents->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    // Named as every other scroll bar is, for a screen reader and for tools.
    nameControl(area->verticalScrollBar(), "scrollDown", QStringLiteral("تمرير عمودي"));
    nameControl(area->horizontalScrollBar(), "scrollAcross", QStringLiteral("تمرير افقي"));
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        if (now && areaAround(now) == area) bringIntoView(area, now, kFocusMargin);
    });
    area->viewport()->installEventFilter(new FocusKeeper(area));
    return area;
}

// The size of a window whose contents need `needed`, shown in `area` within
// `room`: each scroll bar it needs takes its breadth from the other
// direction, and may make that one scroll too. A pixel more for each, which
// a scaled screen's rounding may take.
QSize scrolledSize(const QScrollArea* area, QSize needed, QSize room) {
    const int downBar = area->verticalScrollBar()->sizeHint().width() + 1;
    const int acrossBar = area->horizontalScrollBar()->sizeHint().height() + 1;
    bool down = needed.height() > room.height();
    bool across = needed.width() > room.width() || (down && needed.width() + downBar > room.width());
    down = down || (across && needed.height() + acrossBar > room.height());
    across = across || (down && needed.width() + downBar > room.width());
    return QSize(needed.width() + (down ? downBar : 0), needed.height() + (across ? acrossBar : 0)).boundedTo(room);
}

bool fits(QSize needed, QSize room) { return needed.width() <= room.width() && needed.height() <= room.height(); }

bool fitMainWindow(QMainWindow* window, QSize room) {
    const QSize needed = (window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint())
                             .expandedTo(window->minimumSizeHint());
    QWidget* central = window->centralWidget();
    if (fits(needed, room) || !central) return false;
    QWidget* focused = window->focusWidget();
    central->setMinimumSize(central->minimumSizeHint());
    window->takeCentralWidget();
    QScrollArea* area = makeScrollArea(window, central);
    window->setCentralWidget(area);
    if (focused) focused->setFocus();
    window->resize(scrolledSize(area, needed, room));
    return true;
}

}  // namespace

QSize roomOnScreen(const QWidget* window) {
    const QWidget* opener = window->parentWidget() ? window->parentWidget()->window() : window;
    QScreen* screen = opener->screen() ? opener->screen() : QGuiApplication::primaryScreen();
    // A pixel less: a scaled screen's size in logical pixels is rounded.
    QSize room = screen->availableGeometry().size() - QSize(1, 1);
    if (!(window->windowFlags() & Qt::FramelessWindowHint)) room -= QSize(kBorders, kTitleBar);
    return room;
}

bool fitWithin(QWidget* window, QSize room) {
    if (window->findChild<QScrollArea*>(QLatin1String(kAreaName), Qt::FindDirectChildrenOnly)) return true;
    if (auto* main = qobject_cast<QMainWindow*>(window)) return fitMainWindow(main, room);

    const QSize needed = (window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint())
                             .expandedTo(window->minimumSizeHint())
                             .expandedTo(window->minimumSize());
    if (fits(needed, room)) return false;
    const bool fixed = window->minimumSize() == window->maximumSize();
    const QList<QWidget*> placed = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QWidget* focused = window->focusWidget();
    // The contents are made inside the window first, so that moving the
    // controls into them keeps the window's Tab order.
    auto* contents = new QWidget(window);
    QScrollArea* area = makeScrollArea(window, contents);
    if (QLayout* layout = window->layout()) contents->setLayout(layout);
    for (QWidget* child : placed)
        if (!child->isWindow() && child->parentWidget() == window) child->setParent(contents);
    // Moving a control takes the focus from it.
    if (focused) focused->setFocus();
    contents->setMinimumSize(needed);
    if (fixed) contents->setMaximumSize(needed);
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    auto* frame = new QVBoxLayout(window);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(area);
    window->resize(scrolledSize(area, needed, room));
    return true;
}

void scrollIntoView(QWidget* control) {
    if (QScrollArea* area = areaAround(control)) bringIntoView(area, control, 0);
}

}  // namespace zandrel
