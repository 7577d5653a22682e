// The wait for another copy of the program as the user sees it: while a save
// or the start waits for the other copy's lock (held by a second process), a
// small window says so with the seconds left, the other windows repaint, and
// "الغاء" gives the wait up at once: nothing is written, the screen keeps what
// was typed, and a start that gives up ends without a window.

#include <gtest/gtest.h>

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

#include "app/program.h"
#include "common/screenid.h"
#include "common/windows/lockwaitwindow.h"
#include "invoices/invoicefixture_support.h"
#include "invoices/windows/invoicewindow.h"
#include "support/faultfs.h"
#include "support/guiapp.h"
#include "support/guikeys.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

using namespace std::chrono_literals;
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

TEST(LockWaitWindowTest, AWaitThatEndsShowsTheWindowWithABusyPointerAndLeavesNothingBehind) {
    testing::TempDir dir;
    std::unique_ptr<RecordStore> store;
    ASSERT_TRUE(RecordStore::open(dir.path(), store).isOk());
    LockWaitWindow waiting;
    store->setLockWaiter(&waiting);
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

// A purchase of one line, saved while another copy holds the lock: "الغاء"
// gives the save up, the files stay as they were and the screen keeps the
// invoice, which saves once the other copy is done.
TEST(LockWaitWindowTest, GivingUpASaveWritesNothingAndTheScreenKeepsTheInvoice) {
    testing::InvoiceFiles files;
    const auto category = static_cast<std::int16_t>(files.addCategory(4, "البان"));
    files.addItem(101, "حليب", 4, category, {{kStock, 10}});
    files.addParty(DataFile::Suppliers, "مورد 1", {0, 0, 0});
    LockWaitWindow waiting;
    files.store->setLockWaiter(&waiting);

    InvoiceWindow window(*files.store, files.context, InvoiceKind::Purchase,
                         ScreenRequest{ScreenId::PurchaseInvoice, "الفرع الثاني", "سالم", 0, {}}, {}, nullptr);
    window.show();
    testing::activate(window);
    typeAndEnter(window, "1");
    typeAndEnter(window, "120");
    for (int i = 0; i < 3; ++i) testing::enter(window);
    typeAndEnter(window, "4");
    typeAndEnter(window, "101");
    typeAndEnter(window, "2");
    typeAndEnter(window, "3");
    ASSERT_EQ(findControl<QLabel>(window, "nx4_0")->text(), "6");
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
    findControl<QPushButton>(window, "Command1")->click();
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
    findControl<QPushButton>(window, "Command1")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !closer.texts.empty(); }, 2000));
    EXPECT_EQ(closer.texts, std::vector<std::string>{"تم الحفظ"});
    EXPECT_EQ(files.read<ItemRecord>(DataFile::Items, 1).figure(kStock, testing::InvoiceFiles::kBranch), 12);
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
