// Every window of the program on a real X server (on_xvfb.sh), with the font
// the program asks for and a window manager's frames: at 100% each window
// fits a 1366×768 screen beside a task bar, its menu, status bar and title
// bar included, with every control in view; at 150% (QT_SCALE_FACTOR=1.5)
// each still fits the screen, and what the screen cannot hold at once
// scrolls, so that every control can be brought into view, by the focus
// where it takes the focus.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QComboBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <string>
#include <vector>

#include "common/windows/screenfit.h"
#include "looks_support.h"
#include "support/guiapp.h"
#include "support/storefixture.h"
#include "tools/backup.h"

namespace zandrel {
namespace {

using testing::describe;
using testing::ProgramWindows;

bool scaled() { return QGuiApplication::primaryScreen()->devicePixelRatio() > 1.2; }

// The part of `control` that its window shows, in the window's coordinates:
// its rectangle cut by each of its ancestors'.
QRect shownPart(const QWidget* control, const QWidget* window) {
    QRect part = control->rect();
    for (const QWidget* w = control; w != window; w = w->parentWidget()) {
        part.translate(w->pos());
        part &= w->parentWidget()->rect();
    }
    return part;
}

// The scroll area that holds `control` inside `window`, or null.
QScrollArea* scrollingAround(QWidget* control, QWidget* window) {
    for (QWidget* w = control->parentWidget(); w && w != window; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
    return nullptr;
}

// What a user works with: buttons, boxes, lists, labels and scroll bars,
// except the scroll bars of the scroll area the window may put around them.
std::vector<QWidget*> controlsOf(QWidget* window) {
    std::vector<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow()) continue;
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QLabel*>(w) ||
                             qobject_cast<QAbstractSlider*>(w) || qobject_cast<QAbstractItemView*>(w);
        if (!control) continue;
        if (qobject_cast<QAbstractSlider*>(w) && qobject_cast<QScrollArea*>(w->parentWidget()->parentWidget()))
            continue;
        controls.push_back(w);
    }
    return controls;
}

std::string size(QSize s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

class FitsScreen : public ::testing::Test {
protected:
    // Every window, the main window with the longest notes of its status
    // bar: a failed backup's, and the first start's over an empty folder.
    std::vector<testing::ProgramWindow> windows() {
        std::vector<testing::ProgramWindow> all = program.all();
        for (auto& window : all) {
            if (window.name != "Form1") continue;
            window.make = [this] {
                auto main =
                    std::make_unique<MainWindow>(*program.files.store, program.files.context, program.mainScreen);
                main->showBackupNote(backupNote(
                    {false, "",
                     "تعذر الكتابة في \"backups/2026-12-25-0800/الاصناف.mdb\": لا توجد مساحة كافية على القرص "
                     "(No space left on device)"}));
                return std::unique_ptr<QWidget>(std::move(main));
            };
        }
        all.push_back({"Form1 at the first start",
                       [this] { return std::make_unique<MainWindow>(*firstStart.store, firstContext, firstScreen); }});
        return all;
    }

    // Shown as the program shows it, once the window manager has framed it.
    std::unique_ptr<QWidget> shown(const testing::ProgramWindow& made) {
        std::unique_ptr<QWidget> window = made.make();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get())) << made.name;
        QApplication::processEvents();
        return window;
    }

    // The window with its frame, in the screen's own pixels, as the window
    // manager has it: the frame's extents are its property of the window
    // (left, right, top, bottom), set once it has framed the window.
    static QRect framedOnScreen(QWidget* window) {
        QMargins extents;
        const bool framed = !(window->windowFlags() & Qt::FramelessWindowHint);
        const bool known = QTest::qWaitFor(
            [&] {
                QProcess xprop;
                xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                                      QStringLiteral("_NET_FRAME_EXTENTS")});
                xprop.waitForFinished();
                const QString said = QString::fromLatin1(xprop.readAllStandardOutput());
                const QStringList values = said.section(QLatin1Char('='), 1).split(QLatin1Char(','));
                if (values.size() != 4) return false;
                extents = QMargins(values[0].trimmed().toInt(), values[2].trimmed().toInt(),
                                   values[1].trimmed().toInt(), values[3].trimmed().toInt());
                return !framed || extents.top() > 0;
            },
            10000);
        EXPECT_TRUE(known || !framed) << "the window manager never framed " << window->objectName().toStdString();
        const qreal ratio = window->devicePixelRatio();
        const QRect geometry = window->geometry();
        const QRect client(QPoint(qRound(geometry.x() * ratio), qRound(geometry.y() * ratio)),
                           QSize(qRound(geometry.width() * ratio), qRound(geometry.height() * ratio)));
        return client.marginsAdded(extents);
    }

    ProgramWindows program;
    testing::StoreFixture firstStart;
    WorkContext firstContext;
    MainScreen firstScreen;
};

TEST_F(FitsScreen, TheWindowsShowTheNotoArabicFont) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const auto& made : program.all()) {
        std::unique_ptr<QWidget> window = made.make();
        EXPECT_EQ(QFontInfo(window->font()).family().toStdString(), "Noto Sans Arabic UI") << made.name;
    }
}

TEST_F(FitsScreen, EveryWindowFitsBesideTheTaskBarAndEveryControlComesIntoView) {
    // 1366×768 less the task bar, in the screen's own pixels.
    const QRect room(0, 0, 1366, 736);
    QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_NEAR(screen->availableGeometry().height() * screen->devicePixelRatio(), room.height(), 1);
    std::vector<std::string> faults;
    for (const auto& made : windows()) {
        std::unique_ptr<QWidget> window = shown(made);
        const QRect frame = framedOnScreen(window.get());
        std::printf("%s %s frame %s\n", scaled() ? "150%" : "100%", made.name.c_str(), size(frame.size()).c_str());
        if (!room.contains(frame))
            faults.push_back(made.name + " needs " + size(frame.size()) + " on " + size(room.size()));
        for (QWidget* control : controlsOf(window.get())) {
            // Whole, or as much as the scroll area's view holds of a control
            // larger than it (the invoice grid's scroll bar at 150%).
            QScrollArea* area = scrollingAround(control, window.get());
            const QSize whole = area ? control->size().boundedTo(area->viewport()->size()) : control->size();
            if (shownPart(control, window.get()).size() == whole) continue;
            if (scaled() && area) {
                // The focus brings a control that takes it into view; the
                // scroll bars bring the rest.
                if (control->isEnabled() && (control->focusPolicy() & Qt::TabFocus)) {
                    control->clearFocus();
                    control->setFocus(Qt::TabFocusReason);
                } else
                    scrollIntoView(control);
                QApplication::processEvents();
            }
            if (shownPart(control, window.get()).size() != whole)
                faults.push_back(made.name + " " + describe(control) + " out of view: " +
                                 size(shownPart(control, window.get()).size()) + " of " + size(whole));
        }
        window->hide();
    }
    EXPECT_TRUE(faults.empty()) << testing::faultLines(faults);
}

}  // namespace
}  // namespace zandrel
