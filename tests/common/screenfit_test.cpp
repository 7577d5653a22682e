// A window larger than its screen's room scrolls, right to left as the
// program's windows are: every control comes into view with the focus, the
// focus and the Tab order stay as the window set them; a window that fits is
// left as it was.

#include "common/windows/screenfit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "support/guiapp.h"

namespace zandrel {
namespace {

// The part of `control` its window shows: its rectangle cut by each
// ancestor's.
QRect shownPart(const QWidget* control) {
    QRect part = control->rect();
    for (const QWidget* w = control; !w->isWindow(); w = w->parentWidget()) {
        part.translate(w->pos());
        part &= w->parentWidget()->rect();
    }
    return part;
}

struct Made {
    std::unique_ptr<QWidget> window;
    std::vector<QWidget*> controls;  // in their Tab order
};

// 600×400, with boxes in its four corners and its middle, placed by hand at
// a fixed size as the grid screens are.
Made placedByHand() {
    Made made{std::make_unique<QDialog>(), {}};
    made.window->setLayoutDirection(Qt::RightToLeft);
    made.window->setFixedSize(600, 400);
    const QPoint corners[] = {{10, 10}, {490, 10}, {250, 190}, {10, 370}, {490, 370}};
    for (const QPoint& at : corners) {
        auto* box = new QLineEdit(made.window.get());
        box->setGeometry(QRect(at, QSize(100, 24)));
        made.controls.push_back(box);
    }
    return made;
}

// Twenty boxes and a button in a column, sized by its layout as the record
// screens are.
Made laidOut() {
    Made made{std::make_unique<QDialog>(), {}};
    made.window->setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(made.window.get());
    for (int i = 0; i < 20; ++i) {
        auto* box = new QLineEdit(made.window.get());
        box->setMinimumWidth(240);
        column->addWidget(box);
        made.controls.push_back(box);
    }
    auto* button = new QPushButton(QStringLiteral("حفظ"), made.window.get());
    column->addWidget(button);
    made.controls.push_back(button);
    return made;
}

// A main window whose column of buttons is taller than the room, with its
// menu and status bar.
Made mainWindow() {
    auto main = std::make_unique<QMainWindow>();
    main->setLayoutDirection(Qt::RightToLeft);
    main->menuBar()->addMenu(QStringLiteral("ادوات"));
    main->statusBar()->showMessage(QStringLiteral("مجلد البيانات"));
    auto* central = new QWidget(main.get());
    auto* column = new QVBoxLayout(central);
    Made made{nullptr, {}};
    for (int i = 0; i < 15; ++i) {
        auto* button = new QPushButton(QString::number(i), central);
        button->setMinimumSize(260, 30);
        column->addWidget(button);
        made.controls.push_back(button);
    }
    main->setCentralWidget(central);
    made.window = std::move(main);
    return made;
}

using Maker = Made (*)();
const struct {
    const char* name;
    Maker make;
} kWindows[] = {{"placed by hand", placedByHand}, {"laid out", laidOut}, {"main window", mainWindow}};

TEST(ScreenFit, AWindowLargerThanTheRoomScrollsEveryControlIntoViewWithTheFocus) {
    const QSize room(300, 200);
    for (const auto& kind : kWindows) {
        SCOPED_TRACE(kind.name);
        Made made = kind.make();
        QWidget* window = made.window.get();
        // The control the window focuses first is the last, out of the room.
        made.controls.back()->setFocus();
        ASSERT_TRUE(fitWithin(window, room));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QApplication::processEvents();
        EXPECT_LE(window->width(), room.width());
        EXPECT_LE(window->height(), room.height());
        EXPECT_EQ(QApplication::focusWidget(), made.controls.back());
        EXPECT_EQ(shownPart(made.controls.back()).size(), made.controls.back()->size());
        // Tab from the first control reaches the others in their order, each
        // brought into view.
        made.controls.front()->setFocus();
        QApplication::processEvents();
        for (QWidget* control : made.controls) {
            EXPECT_EQ(QApplication::focusWidget(), control);
            EXPECT_EQ(shownPart(control).size(), control->size()) << control->mapTo(window, QPoint()).x();
            QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
            QApplication::processEvents();
        }
        // A control that takes no focus comes into view through the bars.
        made.controls.front()->setFocusPolicy(Qt::NoFocus);
        made.controls.back()->setFocus();
        QApplication::processEvents();
        ASSERT_NE(shownPart(made.controls.front()).size(), made.controls.front()->size());
        scrollIntoView(made.controls.front());
        EXPECT_EQ(shownPart(made.controls.front()).size(), made.controls.front()->size());
        // Shown again, the window scrolls as before.
        window->hide();
        EXPECT_TRUE(fitWithin(window, room));
        EXPECT_EQ(window->findChildren<QScrollArea*>().size(), 1);
    }
}

TEST(ScreenFit, AWindowThatFitsIsLeftAsItWas) {
    for (const auto& kind : kWindows) {
        SCOPED_TRACE(kind.name);
        Made made = kind.make();
        std::vector<QWidget*> parents;
        for (QWidget* control : made.controls) parents.push_back(control->parentWidget());
        EXPECT_FALSE(fitWithin(made.window.get(), QSize(1366, 736)));
        EXPECT_TRUE(made.window->findChildren<QScrollArea*>().empty());
        for (std::size_t i = 0; i < made.controls.size(); ++i) EXPECT_EQ(made.controls[i]->parentWidget(), parents[i]);
    }
}

}  // namespace
}  // namespace zandrel
