// The program started over two accountants: the login is typed into the real
// widgets, and the main screen then shows the names and the buttons that the
// accountant's permissions allow.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>

#include "app/program.h"
#include "store/datafiles.h"
#include "support/guiapp.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

// Runs the whole program inside the test and works its windows from a timer. Each test starts the
// timer before runProgram, which returns only when the program ends, so the clicks and keys come
// from timer calls made while the program's own event loops run. What those calls see is copied
// into the test's locals and checked after runProgram has returned. The timer calls must therefore
// also end the program, by closing the main window or leaving the login, or the test would never
// get to its checks.
class LoginThroughTheProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // A local, so the store is released when SetUp returns, before the program is started on
        // the same folder.
        std::unique_ptr<RecordStore> store;
        ASSERT_TRUE(RecordStore::open(dir.path(), store).isOk());
        AccountantRecord first;
        first.recordNumber = 1;
        first.name.set("سالم");
        first.password.set("111");
        first.permissions[0] = 1;
        ASSERT_TRUE(store->writeRecord(DataFile::Accountants, 1, first).isOk());
        AccountantRecord second;
        second.recordNumber = 2;
        second.name.set("نور");
        second.password.set("Abc");
        second.permissions[1] = 1;
        second.permissions[2] = 1;
        second.permissions[3] = 2;  // only the value 1 enables
        second.permissions[7] = 1;
        ASSERT_TRUE(store->writeRecord(DataFile::Accountants, 2, second).isOk());
    }

    testing::TempDir dir;
};

TEST_F(LoginThroughTheProgram, TheSecondAccountantLogsInByTypingAndSeesHisButtons) {
    bool typed = false;
    bool wrongPasswordSaid = false;
    QString fr, mh;
    std::map<std::string, bool> enabled;

    auto* timer = new QTimer();
    QObject::connect(timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Looked for first because a message box over the login is then the active modal widget;
        // Return answers it, which lets the typing that waits below go on.
        if (modal && modal->inherits("QMessageBox")) {
            // The first attempt carries one character too many.
            wrongPasswordSaid = true;
            QTest::keyClick(modal, Qt::Key_Return);
            return;
        }
        if (modal && modal->objectName() == "Form11" && !typed) {
            // Set before the typing is queued: the timer fires every 30 ms, and a later tick that
            // finds the login still open must not type again.
            typed = true;
            // Typed outside the timer's own call, so that the timer goes on
            // firing while a message box waits.
            QTimer::singleShot(0, [modal] {
                modal->activateWindow();
                modal->findChild<QWidget*>("co")->setFocus();
                // Choosing an accountant moves the focus to the password, so
                // the second name takes a second visit to the list.
                QTest::keyClick(modal->windowHandle(), Qt::Key_Down);
                modal->findChild<QWidget*>("co")->setFocus();
                QTest::keyClick(modal->windowHandle(), Qt::Key_Down);
                // One character more than the stored "Abc", so the first Return is refused; the
                // Backspace further down takes off the "d" and the second Return logs in.
                QTest::keyClicks(QApplication::focusWidget(), "Abcd");
                QTest::keyClick(modal->windowHandle(), Qt::Key_Return);
                modal->activateWindow();
                if (!QTest::qWaitForWindowActive(modal)) ADD_FAILURE() << "the login did not come back";
                QTest::keyClick(modal->windowHandle(), Qt::Key_Backspace);
                QTest::keyClick(modal->windowHandle(), Qt::Key_Return);
            });
            return;
        }
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top->objectName() != "Form1") continue;
            // Copied now, since the labels and buttons may be gone once runProgram returns.
            fr = top->findChild<QLabel*>("fr")->text();
            mh = top->findChild<QLabel*>("mh")->text();
            for (auto* button : top->findChildren<QPushButton*>())
                enabled[button->objectName().toStdString()] = button->isEnabled();
            timer->stop();
            top->close();
        }
    });
    timer->start(30);

    EXPECT_EQ(runProgram({dir.path()}), 0);
    delete timer;

    EXPECT_TRUE(wrongPasswordSaid);
    EXPECT_EQ(mh.toStdString(), "نور");
    EXPECT_EQ(fr.toStdString(), "الفرع الرئيسي");
    // Entry n of the permissions goes with button n + 1: entries 1, 2 and 7 hold 1, so Command2,
    // Command3 and Command8 are enabled, while entry 3 holds 2 and leaves Command4 disabled.
    // Command1 is enabled only for the first accountant's entry 0, so its false also shows whose
    // permissions were used.
    const std::map<std::string, bool> expected{
        {"Command1", false}, {"Command2", true},  {"Command3", true},  {"Command4", false}, {"Command5", false},
        {"Command6", false}, {"Command7", false}, {"Command8", true},  {"Command10", true}, {"Command12", true},
        {"Command14", true}, {"Command15", true}, {"Command16", true},
    };
    for (const auto& [control, state] : expected) EXPECT_EQ(enabled[control], state) << control;
}

TEST_F(LoginThroughTheProgram, LeavingTheLoginEndsTheProgramWithoutTheMainScreen) {
    bool mainShown = false;
    auto* timer = new QTimer();
    QObject::connect(timer, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == "Form1") {
                mainShown = true;
                // Closed even though it should not appear, so that a failing run ends and reports
                // instead of hanging.
                top->close();
            }
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == "Form11") {
            QTest::mouseClick(modal->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        }
    });
    timer->start(30);
    EXPECT_EQ(runProgram({dir.path()}), 0);
    delete timer;
    EXPECT_FALSE(mainShown);
}

}  // namespace
}  // namespace zandrel
