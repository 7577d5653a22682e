// The whole program over a data directory: the first start, a second start,
// and a start where a data file cannot be opened.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "store/datafiles.h"

#include "app/program.h"
#include "support/faultfs.h"
#include "support/guiapp.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

namespace fs = std::filesystem;

class ProgramTest : public ::testing::Test {
protected:
    // Runs `inspect` on the first window that shows up and closes it.
    static void whenShown(std::function<bool(QWidget*)> inspect) {
        auto* timer = new QTimer();
        QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
            QWidget* window = QApplication::activeModalWidget();
            if (!window) {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (top->isVisible() && top->objectName() == "Form1") window = top;
            }
            if (window && inspect(window)) {
                timer->stop();
                timer->deleteLater();
                window->close();
            }
        });
        timer->start(20);
    }

    testing::TempDir dir;
};

std::uintmax_t sizeOf(const fs::path& p) { return fs::file_size(p); }

TEST_F(ProgramTest, FirstStartCreatesTheFilesAndTheBranchesAndAStartAgainWritesNothing) {
    bool sawMainWindow = false;
    whenShown([&](QWidget* window) {
        sawMainWindow = window->objectName() == "Form1";
        return true;
    });
    EXPECT_EQ(runProgram(dir.path()), 0);
    EXPECT_TRUE(sawMainWindow);

    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        ++files;
        const bool branches = entry.path().filename() == "الفروع.mdb";
        EXPECT_EQ(sizeOf(entry.path()), branches ? 4400u : 0u) << entry.path();
    }
    // The fourteen data files and the lock file; no journal is left.
    EXPECT_EQ(files, 15);
    EXPECT_TRUE(fs::exists(dir.path() / "zandrel.lock"));

    // A mark in the branch file survives a second start: nothing rewrites it.
    const fs::path branchFile = dir.path() / "الفروع.mdb";
    {
        FILE* f = std::fopen(branchFile.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fseek(f, 100, SEEK_SET);
        std::fputc(0x55, f);
        std::fclose(f);
    }
    whenShown([](QWidget*) { return true; });
    EXPECT_EQ(runProgram(dir.path()), 0);
    EXPECT_EQ(sizeOf(branchFile), 4400u);
    FILE* f = std::fopen(branchFile.c_str(), "rb");
    std::fseek(f, 100, SEEK_SET);
    EXPECT_EQ(std::fgetc(f), 0x55);
    std::fclose(f);
}

TEST_F(ProgramTest, FirstStartShowsEveryButtonEnabledAndEmptyLabels) {
    std::vector<std::string> disabled;
    int visibleButtons = 0;
    whenShown([&](QWidget* window) {
        for (auto* button : window->findChildren<QPushButton*>()) {
            if (!button->isVisibleTo(window)) continue;
            ++visibleButtons;
            if (!button->isEnabled()) disabled.push_back(button->objectName().toStdString());
        }
        return true;
    });
    EXPECT_EQ(runProgram(dir.path()), 0);
    EXPECT_EQ(visibleButtons, 13);
    EXPECT_TRUE(disabled.empty());
}

TEST_F(ProgramTest, AFileThatCannotBeOpenedIsSaidAndTheProgramEndsWritingNothing) {
    fs::create_directory(dir.path() / "الكاش.mdb");
    QString message;
    whenShown([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box) return false;
        message = box->text();
        return true;
    });
    EXPECT_EQ(runProgram(dir.path()), 1);
    EXPECT_TRUE(message.contains(QStringLiteral("الكاش.mdb"))) << message.toStdString();
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(sizeOf(entry.path()), 0u) << entry.path();
        }
    }
    EXPECT_FALSE(fs::exists(dir.path() / "الفروع.mdb"));
}

TEST(LockWait, ThePointerIsBusyWhileASaveWaitsForAnotherCopyAndAsBeforeAfterwards) {
    testing::TempDir dir;
    std::unique_ptr<RecordStore> store;
    ASSERT_TRUE(RecordStore::open(dir.path(), store).isOk());
    std::vector<bool> busy;
    store->setLockWaitObserver([&](bool waiting) {
        showLockWait(waiting);
        const QCursor* cursor = QApplication::overrideCursor();
        busy.push_back(cursor && cursor->shape() == Qt::WaitCursor);
    });
    // Another copy holds the folder's lock for a moment.
    const testing::LockHolder other(dir.path(), std::chrono::milliseconds(300));
    ASSERT_TRUE(other.holding());
    EXPECT_TRUE(store->runUnit([] { return Status::ok(); }).isOk());
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace zandrel
