// The wait for another copy of the program as the user sees it: while a save
// or the start waits for the other copy's lock (held by a second process), a
// small window says so with the seconds left, the other windows repaint, and
// "الغاء" gives the wait up at once: nothing is written, the screen keeps what
// was typed, and a start that gives up ends without a window. On the
// accessibility bus, a screen reader's "press" on the window underneath is
// refused while the save waits.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/mainwindow.h"
#include "app/program.h"
#include "app/typedpurchase_support.h"
#include "common/screenid.h"
#include "common/windows/lockwaitwindow.h"
#include "invoices/invoicefixture_support.h"
#include "invoices/windows/invoicewindow.h"
#include "support/accessibilitybus.h"
#include "support/faultfs.h"
#include "support/guiapp.h"
#include "support/guikeys.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

using namespace std::chrono_literals;
using testing::AccessibilityBus;
using testing::dataFileBytes;
using testing::findControl;
using testing::LockHolder;
using testing::typeAndEnter;

// The waiting window, when one is shown.
QWidget* waitingWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->objectName() == "lockWait") return top;
    return nullptr;
}

// What the waiting window showed, seen from inside the wait.
struct Seen {
    bool shown = false;
    std::string text;
    std::string left;
    bool busyPointer = false;
    bool modal = false;
    std::vector<std::string> otherWindows;  // the other top-level windows shown
};

// Every `interval` while it lives: once the waiting window shows, keeps what
// it shows and runs `then` with it, once.
class WhileWaiting {
public:
    explicit WhileWaiting(std::function<void(QWidget* window)> then) {
        QObject::connect(&timer_, &QTimer::timeout, [this, then] {
            QWidget* window = waitingWindow();
            if (!window || seen.shown) return;
            seen.shown = true;
            seen.text = findControl<QLabel>(*window, "waitText")->text().toStdString();
            seen.left = findControl<QLabel>(*window, "waitLeft")->text().toStdString();
            const QCursor* cursor = QApplication::overrideCursor();
            seen.busyPointer = cursor && cursor->shape() == Qt::BusyCursor;
            seen.modal = QApplication::activeModalWidget() == window;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top != window && top->isVisible()) seen.otherWindows.push_back(top->objectName().toStdString());
            then(window);
        });
        timer_.start(20);
    }
    Seen seen;

private:
    QTimer timer_;
};

void giveUp(QWidget* window) { findControl<QPushButton>(*window, "cancelWait")->click(); }

// "باقي N ثانية" with N from 1 to 30.
void expectSecondsLeft(const std::string& left) {
    int seconds = 0;
    ASSERT_EQ(std::sscanf(left.c_str(), "باقي %d ثانية", &seconds), 1) << left;
    EXPECT_GE(seconds, 1);
    EXPECT_LE(seconds, 30);
}

TEST(SecondsLeft, TheSecondsLeftAreCountedUpAndSaidAsArabicCountsThem) {
    const struct {
        std::chrono::milliseconds left;
        const char* said;
    } cases[] = {
        {30000ms, "باقي 30 ثانية"}, {29001ms, "باقي 30 ثانية"}, {11000ms, "باقي 11 ثانية"}, {10000ms, "باقي 10 ثوان"},
        {2500ms, "باقي 3 ثوان"},    {2000ms, "باقي ثانيتان"},   {1ms, "باقي ثانية واحدة"},
    };
    for (const auto& c : cases) EXPECT_EQ(secondsLeftText(c.left).toStdString(), c.said) << c.left.count();
}

// An empty folder's store, whose waits the waiting window shows.
class LockWaitWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RecordStore::open(dir.path(), store).isOk());
        store->setLockWaiter(&waiting);
    }
    testing::TempDir dir;
    std::unique_ptr<RecordStore> store;
    LockWaitWindow waiting;
};

TEST_F(LockWaitWindowTest, AWaitThatEndsShowsTheWindowWithABusyPointerAndLeavesNothingBehind) {
    WhileWaiting watch([](QWidget*) {});
    // Another copy holds the folder's lock for a moment.
    const LockHolder other(dir.path(), 600ms);
    ASSERT_TRUE(other.holding());
    EXPECT_TRUE(store->runUnit([] { return Status::ok(); }).isOk());
    EXPECT_TRUE(watch.seen.shown);
    EXPECT_EQ(watch.seen.text, kWaitingText);
    expectSecondsLeft(watch.seen.left);
    EXPECT_TRUE(watch.seen.busyPointer);
    EXPECT_TRUE(watch.seen.modal);
    EXPECT_EQ(waitingWindow(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A wait left by an exception thrown from an event handled meanwhile: the
// window underneath takes input again, with its focus, and the waiting window
// and the busy pointer are gone.
TEST_F(LockWaitWindowTest, AWaitLeftByAnExceptionGivesTheWindowsBackTheirInput) {
    QWidget underneath;
    auto* box = new QLineEdit(&underneath);
    underneath.show();
    ASSERT_NO_FATAL_FAILURE(testing::activate(underneath));
    box->setFocus();
    struct Thrown {};
    bool disabledWhileWaiting = false;
    WhileWaiting watch([&](QWidget*) {
        disabledWhileWaiting = !underneath.isEnabled();
        throw Thrown{};
    });
    const LockHolder other(dir.path(), 60s);
    ASSERT_TRUE(other.holding());
    EXPECT_THROW((void)store->runUnit([] { return Status::ok(); }), Thrown);
    EXPECT_TRUE(watch.seen.shown);
    EXPECT_TRUE(disabledWhileWaiting);
    EXPECT_TRUE(underneath.isEnabled());
    EXPECT_EQ(underneath.focusWidget(), box);
    EXPECT_EQ(waitingWindow(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A screen reader's press on a menu entry of the main window underneath, as
// on "تصدير", is refused while a save waits and runs again after it.
TEST_F(LockWaitWindowTest, AMenuEntryOfTheWindowUnderneathRefusesItsPressWhileAWaitGoesOn) {
    WorkContext context;
    MainScreen mainScreen;
    MainWindow main(*store, context, mainScreen);
    main.show();
    QAction* entry = main.menuEntry("export");
    // What the entry runs is only counted here.
    QObject::disconnect(entry, &QAction::triggered, &main, nullptr);
    int runs = 0;
    QObject::connect(entry, &QAction::triggered, [&] { ++runs; });
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(entry);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    const auto press = [&] { accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); };

    bool disabledWhileWaiting = false;
    WhileWaiting watch([&](QWidget*) {
        disabledWhileWaiting = accessible->state().disabled;
        press();
    });
    const LockHolder other(dir.path(), 600ms);
    ASSERT_TRUE(other.holding());
    EXPECT_TRUE(store->runUnit([] { return Status::ok(); }).isOk());
    QApplication::processEvents();
    EXPECT_TRUE(watch.seen.shown);
    EXPECT_TRUE(disabledWhileWaiting);
    EXPECT_EQ(runs, 0);

    EXPECT_FALSE(accessible->state().disabled);
    press();
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

// A purchase of one line (2 × 3 of item 101, 10 in stock) typed into the
// purchase window, whose saves wait through a waiting window.
class TypedPurchaseTest : public ::testing::Test, protected testing::TypedPurchase {
protected:
    void SetUp() override {
        files.store->setLockWaiter(&waiting);
        ASSERT_NO_FATAL_FAILURE(showTyped());
    }
    void TearDown() override { files.store->setLockWaiter(nullptr); }

    QPushButton* save() { return findControl<QPushButton>(window, "Command1"); }
    double stock() { return files.read<ItemRecord>(DataFile::Items, 1).figure(kStock, testing::InvoiceFiles::kBranch); }

    LockWaitWindow waiting;
};

// "الغاء" gives the save up, the files stay as they were and the screen keeps
// the invoice, which saves once the other copy is done.
TEST_F(TypedPurchaseTest, GivingUpASaveWritesNothingAndTheScreenKeepsTheInvoice) {
    const auto before = dataFileBytes(files.dir.path());

    LockHolder other(files.dir.path(), 60s);
    ASSERT_TRUE(other.holding());
    testing::MessageBoxCloser closer;
    // The invoice window repaints while the save waits.
    int paintsWhileWaiting = 0;
    struct PaintCounter : QObject {
        int* count;
        explicit PaintCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint && waitingWindow()) ++*count;
            return false;
        }
    } counter(&paintsWhileWaiting);
    window.installEventFilter(&counter);
    WhileWaiting watch([&](QWidget* shown) {
        window.update();
        // The repaint is handled while the wait goes on; then the user gives up.
        QTimer::singleShot(200, shown, [shown] { giveUp(shown); });
    });
    save()->click();
    window.removeEventFilter(&counter);

    EXPECT_TRUE(watch.seen.shown);
    EXPECT_EQ(watch.seen.text, kWaitingText);
    expectSecondsLeft(watch.seen.left);
    EXPECT_TRUE(watch.seen.modal);
    EXPECT_EQ(watch.seen.otherWindows, std::vector<std::string>{"Form8"});
    EXPECT_GT(paintsWhileWaiting, 0);
    EXPECT_EQ(waitingWindow(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !closer.texts.empty(); }, 2000));
    EXPECT_EQ(closer.texts, std::vector<std::string>{kWaitGivenUpMessage});
    EXPECT_EQ(testing::differing(before, dataFileBytes(files.dir.path())), "");
    EXPECT_EQ(findControl<QLabel>(window, "nx4_0")->text(), "6");
    EXPECT_EQ(findControl<QLabel>(window, "asn")->text(), "1");

    // The other copy is done: the same invoice saves.
    other.letGo();
    closer.texts.clear();
    save()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !closer.texts.empty(); }, 2000));
    EXPECT_EQ(closer.texts, std::vector<std::string>{"تم الحفظ"});
    EXPECT_EQ(stock(), 12);
}

// While the save waits, a screen reader presses "حفظ" again over the bus.
// The press is refused: the wait given up writes nothing, and the wait that
// ends saves the invoice once; a press after the wait saves.
TEST_F(TypedPurchaseTest, AScreenReadersPressOnTheWindowUnderneathIsRefusedWhileASaveWaits) {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "no accessibility bus on this platform";
    AccessibilityBus bus;
    ASSERT_TRUE(bus.found()) << "the program is not on the accessibility bus";
    const int press = AccessibilityBus::pressIndex(save());
    ASSERT_GE(press, 0);
    QWidget* const focused = window.focusWidget();
    ASSERT_NE(focused, nullptr);
    const auto before = dataFileBytes(files.dir.path());
    testing::MessageBoxCloser closer;

    // Given up.
    {
        LockHolder other(files.dir.path(), 60s);
        ASSERT_TRUE(other.holding());
        QString answered;
        WhileWaiting watch([&](QWidget* shown) {
            answered = bus.press(save(), press);
            // Long enough for a press that was not refused to have run.
            QTimer::singleShot(500, shown, [shown] { giveUp(shown); });
        });
        save()->click();
        EXPECT_TRUE(watch.seen.shown);
        EXPECT_FALSE(answered.isEmpty()) << "the press did not reach the program";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !closer.texts.empty(); }, 2000));
        QTest::qWait(300);
        EXPECT_EQ(closer.texts, std::vector<std::string>{kWaitGivenUpMessage});
        EXPECT_EQ(testing::differing(before, dataFileBytes(files.dir.path())), "");
        EXPECT_TRUE(window.isEnabled());
        EXPECT_EQ(window.focusWidget(), focused) << "the screen did not keep its focus";
    }

    // The other copy is done during the wait.
    closer.texts.clear();
    {
        LockHolder other(files.dir.path(), 60s);
        ASSERT_TRUE(other.holding());
        WhileWaiting watch([&](QWidget* shown) {
            EXPECT_FALSE(bus.press(save(), press).isEmpty()) << "the press did not reach the program";
            QTimer::singleShot(500, shown, [&] { other.letGo(); });
        });
        save()->click();
        EXPECT_TRUE(watch.seen.shown);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !closer.texts.empty(); }, 2000));
        QTest::qWait(500);
        EXPECT_EQ(closer.texts, std::vector<std::string>{"تم الحفظ"});
        EXPECT_EQ(files.store->recordCount(DataFile::PurchaseInvoices), 1);
        EXPECT_EQ(stock(), 12);
        EXPECT_TRUE(window.isEnabled());
    }

    // With no wait, the same press runs the save: on the emptied screen it
    // says why it saves nothing.
    closer.texts.clear();
    EXPECT_EQ(bus.press(save(), press).toStdString(), "(true,)");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !closer.texts.empty(); }, 2000)) << "the press did nothing";
    EXPECT_EQ(files.store->recordCount(DataFile::PurchaseInvoices), 1);
}

class StartWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder a first start made: its files and its fifty branches.
        std::unique_ptr<RecordStore> store;
        ASSERT_TRUE(RecordStore::open(dir.path(), store).isOk());
        for (std::int32_t n = 1; n <= 50; ++n)
            ASSERT_TRUE(store->writeRecord(DataFile::Branches, n, BranchRecord{}).isOk());
    }
    testing::TempDir dir;
};

TEST_F(StartWaitTest, AStartWhileAnotherCopyHoldsTheLockShowsTheWaitAndGivingUpEndsIt) {
    const auto before = testing::folderBytes(dir.path());
    LockHolder other(dir.path(), 60s);
    ASSERT_TRUE(other.holding());
    testing::MessageBoxCloser closer;
    WhileWaiting watch(giveUp);
    EXPECT_EQ(runProgram({dir.path()}), 1);
    EXPECT_TRUE(watch.seen.shown);
    EXPECT_EQ(watch.seen.text, kWaitingText);
    expectSecondsLeft(watch.seen.left);
    EXPECT_EQ(watch.seen.otherWindows, std::vector<std::string>{}) << "the wait comes before any other window";
    EXPECT_EQ(closer.texts, std::vector<std::string>{});
    EXPECT_EQ(testing::differing(before, testing::folderBytes(dir.path())), "");
}

TEST_F(StartWaitTest, AStartGoesOnOnceTheOtherCopyIsDone) {
    LockHolder other(dir.path(), 60s);
    ASSERT_TRUE(other.holding());
    WhileWaiting watch([&](QWidget*) { other.letGo(); });
    bool mainWindowShown = false;
    QTimer closeMain;
    QObject::connect(&closeMain, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->objectName() == "Form1") {
                mainWindowShown = true;
                top->close();
            }
        }
    });
    closeMain.start(20);
    EXPECT_EQ(runProgram({dir.path()}), 0);
    EXPECT_TRUE(watch.seen.shown);
    EXPECT_TRUE(mainWindowShown);
    EXPECT_EQ(waitingWindow(), nullptr);
}

}  // namespace
}  // namespace zandrel
