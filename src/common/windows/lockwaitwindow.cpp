#include "common/windows/lockwaitwindow.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/screenhost.h"
#include "common/windows/look.h"
#include "common/windows/qttext.h"
#include "common/windows/widgets.h"

namespace zandrel {
namespace {

// How long the window's events are handled between two tries of the lock: a
// lock freed meanwhile is taken that much later at the most.
constexpr std::chrono::milliseconds kAnswerSlice{250};

}  // namespace

QString secondsLeftText(std::chrono::milliseconds left) {
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(left).count();
    if (seconds == 1) return QStringLiteral("باقي ثانية واحدة");
    if (seconds == 2) return QStringLiteral("باقي ثانيتان");
    if (seconds >= 3 && seconds <= 10) return QStringLiteral("باقي %1 ثوان").arg(seconds);
    return QStringLiteral("باقي %1 ثانية").arg(seconds);
}

LockWaitWindow::LockWaitWindow() = default;

LockWaitWindow::~LockWaitWindow() { waitEnded(); }

void LockWaitWindow::open() {
    QWidget* over = QApplication::activeModalWidget();
    if (!over) over = QApplication::activeWindow();
    window_ = std::make_unique<QDialog>(over);
    window_->setObjectName(QStringLiteral("lockWait"));
    window_->setWindowTitle(toQt(kApplicationTitle));
    window_->setLayoutDirection(Qt::RightToLeft);
    window_->setFont(screenFont());
    window_->setWindowModality(Qt::ApplicationModal);
    // A title and a close box, which gives the wait up as "الغاء" does.
    window_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(window_.get());
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* text = new QLabel(toQt(kWaitingText), window_.get());
    nameControl(text, "waitText");
    left_ = new QLabel(window_.get());
    nameControl(left_, "waitLeft");
    QPushButton* cancel = makeButton(QStringLiteral("الغاء"), "cancelWait", window_.get());
    layout->addWidget(text);
    layout->addWidget(left_);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    // The button, Escape and the close box give the wait up alike.
    QObject::connect(cancel, &QPushButton::clicked, window_.get(), [this] { giveUp(); });
    QObject::connect(window_.get(), &QDialog::rejected, window_.get(), [this] { giveUp(); });

    // Every action on a disabled control is refused, whoever asks for it.
    // The small window, a child of one of them, is enabled again on its own.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->isEnabled()) held_.push_back({top, top->focusWidget()});
    for (const Held& held : held_) held.window->setEnabled(false);
    window_->setEnabled(true);

    QApplication::setOverrideCursor(Qt::BusyCursor);
    window_->show();
    window_->raise();
    window_->activateWindow();
    cancel->setFocus(Qt::OtherFocusReason);
}

bool LockWaitWindow::keepWaiting(std::chrono::milliseconds left) {
    // A wait left by an exception (from an event handled meanwhile) is not
    // ended by the store: it ends here, so that no window stays disabled.
    try {
        if (!window_) {
            givenUp_ = false;
            open();
        }
        left_->setText(secondsLeftText(left));
        // The program answers between two tries of the lock only: handling
        // what came once a try left a screen reader a tenth of a second for
        // each of its questions, so it fell behind and never said the
        // window while the wait lasted. The window's events are handled for
        // a while, until the wait is given up, before the next try.
        QEventLoop slice;
        slice_ = &slice;
        QTimer::singleShot(kAnswerSlice, &slice, &QEventLoop::quit);
        if (!givenUp_) slice.exec();
        slice_ = nullptr;
    } catch (...) {
        slice_ = nullptr;
        waitEnded();
        throw;
    }
    return !givenUp_;
}

void LockWaitWindow::giveUp() {
    givenUp_ = true;
    if (slice_) slice_->quit();
}

void LockWaitWindow::waitEnded() {
    if (!window_) return;
    window_.reset();
    left_ = nullptr;
    // A disabled control loses the focus; it gets it back, so that a wait
    // given up leaves the screen as it was.
    for (const Held& held : held_)
        if (held.window) held.window->setEnabled(true);
    for (const Held& held : held_)
        if (held.focus) held.focus->setFocus(Qt::OtherFocusReason);
    held_.clear();
    QApplication::restoreOverrideCursor();
}

}  // namespace zandrel
