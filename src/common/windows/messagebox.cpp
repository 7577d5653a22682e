#include "common/windows/messagebox.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QSpacerItem>
#include <QWidget>

#include "common/windows/widgets.h"

namespace zandrel {
namespace {

// Room the desktop's title bar takes beside the title: the window's icon and
// its close, maximise and minimise buttons, with their margins.
constexpr int kTitleBarButtons = 160;

class ProgramMessageBox : public QMessageBox {
public:
    ProgramMessageBox(QWidget* over, Icon icon, const QString& title, const QString& text, StandardButtons buttons)
        : QMessageBox(icon, title, text, buttons, over), over_(over) {
        setLayoutDirection(Qt::RightToLeft);
        // A message may hold a name as typed; it is shown as text, not markup.
        setTextFormat(Qt::PlainText);
        // The box sizes itself to its layout; a spacer as wide as the title bar
        // needs keeps the whole title readable.
        QFont titleFont = font();
        titleFont.setBold(true);
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
        const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title) + kTitleBarButtons;
        if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
            grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(),
                          0, 1, grid->columnCount());
        }
        // Tools that drive the program by control name find the box's buttons
        // as they find every other button.
        const struct {
            StandardButton button;
            const char* name;
            const char* caption;
        } named[] = {{Ok, "OK", kOkCaption},
                     {Yes, "Yes", kYesCaption},
                     {No, "No", kNoCaption},
                     {Cancel, "Cancel", kCancelCaption}};
        for (const auto& n : named) {
            if (QAbstractButton* b = button(n.button)) {
                b->setText(QString::fromUtf8(n.caption));
                nameControl(b, n.name);
            }
        }
    }

protected:
    // The box takes its final size as it shows; only then does its place over
    // the window follow from it.
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        const QWidget* window = over_ ? over_->window() : nullptr;
        QScreen* shownOn = window ? window->screen() : QGuiApplication::primaryScreen();
        const QRect under = window ? window->frameGeometry() : shownOn->availableGeometry();
        QRect placed(QPoint(), frameGeometry().size());
        placed.moveCenter(under.center());
        // A box stays on the screen even when its window reaches past an edge.
        const QRect screen = shownOn->availableGeometry();
        placed.moveLeft(std::max(screen.left(), std::min(placed.left(), screen.right() - placed.width() + 1)));
        placed.moveTop(std::max(screen.top(), std::min(placed.top(), screen.bottom() - placed.height() + 1)));
        move(placed.topLeft());
    }

private:
    QWidget* over_;
};

}  // namespace

QMessageBox::StandardButton showMessageBox(QWidget* over, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons,
                                           const QString& objectName) {
    ProgramMessageBox box(over, icon, title, text, buttons);
    if (!objectName.isEmpty()) box.setObjectName(objectName);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace zandrel
