// The whole program over a data directory: the first start, a second start,
// a start where a data file cannot be opened, and the data folder the program
// chooses for itself.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>

#include "store/datafiles.h"

#include "app/program.h"
#include "support/faultfs.h"
#include "support/filebytes.h"
#include "support/guiapp.h"
#include "support/scopedenv.h"
#include "support/serverfaults.h"
#include "support/storefixture.h"
#include "support/tempdir.h"
#include "support/testdatabase.h"

namespace zandrel {
namespace {

namespace fs = std::filesystem;

// Both entry points, runProgram and startProgram, return only once the program has ended, so a
// test arms its window handler first, then starts the program, and checks the results afterwards.
// The handler runs inside the program's own event loop and closes the window, which is what lets
// the call return.
class ProgramTest : public ::testing::Test {
protected:
    // Runs `inspect` on the first window that shows up and closes it.
    static void whenShown(std::function<bool(QWidget*)> inspect) {
        // The timer has no parent and outlives this function, so it deletes itself once `inspect`
        // has accepted a window.
        auto* timer = new QTimer();
        // `inspect` is captured by value because whenShown returns before the first tick. What a
        // caller's lambda captures by reference must stay alive until the program has returned.
        QObject::connect(timer, &QTimer::timeout, [timer, inspect] {
            // A modal window goes first, so a message box or the login is found here. The fallback
            // accepts only a visible Form1.
            QWidget* window = QApplication::activeModalWidget();
            if (!window) {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (top->isVisible() && top->objectName() == "Form1") window = top;
            }
            // A false answer leaves the window open and the timer running, so the same or a later
            // window is tried again at the next tick. The timer stops before the close, so one
            // acceptance closes one window.
            if (window && inspect(window)) {
                timer->stop();
                timer->deleteLater();
                window->close();
            }
        });
        timer->start(20);
    }
    // Keeps the text of the first message box that shows up, and closes it.
    static void whenMessageShown(QString& text) {
        // Windows other than message boxes are refused and stay open. `text` keeps its old value
        // if no box is accepted.
        whenShown([&text](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (!box) return false;
            text = box->text();
            return true;
        });
    }

    testing::TempDir dir;
};

// This overload of file_size throws on a missing file, so an absent file cannot pass for an empty
// one.
std::uintmax_t sizeOf(const fs::path& p) { return fs::file_size(p); }

TEST_F(ProgramTest, FirstStartCreatesTheFilesAndTheBranchesAndAStartAgainWritesNothing) {
    bool sawMainWindow = false;
    whenShown([&](QWidget* window) {
        sawMainWindow = window->objectName() == "Form1";
        return true;
    });
    EXPECT_EQ(runProgram({dir.path()}), 0);
    EXPECT_TRUE(sawMainWindow);

    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        // The day's backup, taken after the branches were written.
        if (entry.path().filename() == "backups") {
            // Exactly one entry is required before the next line dereferences a fresh iterator;
            // dereferencing the end iterator of an empty folder would be undefined.
            ASSERT_EQ(std::distance(fs::directory_iterator(entry.path()), fs::directory_iterator()), 1);
            const fs::path backup = fs::directory_iterator(entry.path())->path();
            EXPECT_EQ(sizeOf(backup / "الفروع.mdb"), 4400u);
            // The backup folder is left out of the count and of the size check below.
            continue;
        }
        ++files;
        // Only the branch file has content after a first start; the other files exist with zero
        // bytes.
        const bool branches = entry.path().filename() == "الفروع.mdb";
        EXPECT_EQ(sizeOf(entry.path()), branches ? 4400u : 0u) << entry.path();
    }
    // The fourteen data files, the lock file and the (empty) pending
    // transfers file; no journal is left.
    EXPECT_EQ(files, 16);
    EXPECT_TRUE(fs::exists(dir.path() / "zandrel.lock"));
    EXPECT_TRUE(fs::exists(dir.path() / "zandrel.pending"));

    // A mark in the branch file survives a second start: nothing rewrites it.
    const fs::path branchFile = dir.path() / "الفروع.mdb";
    {
        // "r+b" updates in place without truncating. Offset 100 lies inside the 4400 bytes, so the
        // mark replaces one byte and the length stays the same.
        FILE* f = std::fopen(branchFile.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fseek(f, 100, SEEK_SET);
        std::fputc(0x55, f);
        std::fclose(f);
    }
    // The first handler went away after its one window, so the second run needs its own.
    whenShown([](QWidget*) { return true; });
    EXPECT_EQ(runProgram({dir.path()}), 0);
    EXPECT_EQ(sizeOf(branchFile), 4400u);
    // The size alone would not show a rewrite with the same number of bytes; the surviving mark
    // does.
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
            // isVisibleTo leaves out buttons that would stay hidden even with the window shown,
            // such as those in a hidden container.
            if (!button->isVisibleTo(window)) continue;
            ++visibleButtons;
            if (!button->isEnabled()) disabled.push_back(button->objectName().toStdString());
        }
        return true;
    });
    EXPECT_EQ(runProgram({dir.path()}), 0);
    // The exact count also keeps the next check from passing merely because no button was found.
    EXPECT_EQ(visibleButtons, 13);
    EXPECT_TRUE(disabled.empty());
}

TEST_F(ProgramTest, AFileThatCannotBeOpenedIsSaidAndTheProgramEndsWritingNothing) {
    // A directory under a data file's name makes opening it as a file fail whatever the user's
    // rights, which permission bits would not do for root.
    fs::create_directory(dir.path() / "الكاش.mdb");
    QString message;
    whenMessageShown(message);
    EXPECT_EQ(runProgram({dir.path()}), 1);
    EXPECT_TRUE(message.contains(QStringLiteral("الكاش.mdb"))) << message.toStdString();
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        // The blocking directory is skipped. Files made before the failure may remain, but only
        // empty.
        if (entry.is_regular_file()) {
            EXPECT_EQ(sizeOf(entry.path()), 0u) << entry.path();
        }
    }
    EXPECT_FALSE(fs::exists(dir.path() / "الفروع.mdb"));
}

TEST_F(ProgramTest, StartedWithZandrelHomeItOpensTheFilesOfThatFolderAndWritesNothingBesideItself) {
    // The files of an earlier start: the fifty branches and one accountant.
    testing::StoreFixture books;
    for (std::int32_t branch = 1; branch <= 50; ++branch) books.write(DataFile::Branches, branch, BranchRecord{});
    books.addAccountant({"سالم", "111", {1}, {}, ""});
    // The fixture's store is released before the snapshot and the run, so the bytes compared later
    // are those the program finds on disk.
    books.store.reset();
    const auto before = books.allFiles();
    testing::ScopedEnvironment environment;
    environment.set("ZANDREL_HOME", books.dir.path().string());

    QStringList accountants;
    whenShown([&](QWidget* window) {
        if (window->objectName() != "Form11") return false;
        // A missing combo box leaves the list empty, so the comparison below fails instead of the
        // test crashing.
        auto* co = window->findChild<QComboBox*>("co");
        for (int i = 0; co && i < co->count(); ++i) accountants << co->itemText(i).trimmed();
        return true;
    });
    // Leaving the login ends the program.
    EXPECT_EQ(startProgram(dir.path()), 0);
    EXPECT_EQ(accountants, QStringList{QStringLiteral("سالم")});
    EXPECT_EQ(books.allFiles(), before);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(ProgramTest, InstalledInABinFolderItKeepsItsDataInTheUsersDataFolderAndSaysWhich) {
    testing::ScopedEnvironment environment;
    // A ZANDREL_HOME inherited from the shell would decide the folder instead of XDG_DATA_HOME.
    environment.unset("ZANDREL_HOME");
    environment.set("XDG_DATA_HOME", (dir.path() / "data").string());
    fs::create_directory(dir.path() / "bin");
    // The umask belongs to the whole process, so the old one is kept and put back after the run.
    // With 022 a plain creation would lose the group's write bit: 0770 would become 0750 and 0660
    // would become 0640. The modes expected below therefore hold only if the program sets them
    // regardless of the umask.
    const mode_t umask = ::umask(022);

    QString shown;
    whenShown([&](QWidget* window) {
        if (window->objectName() != "Form1") return false;
        if (auto* folder = window->findChild<QLabel*>("dataFolder")) shown = folder->text();
        return true;
    });
    EXPECT_EQ(startProgram(dir.path() / "bin"), 0);
    ::umask(umask);

    const fs::path folder = dir.path() / "data/zandrel";
    EXPECT_TRUE(shown.contains(QString::fromStdString(folder.string()))) << shown.toStdString();
    EXPECT_EQ(testing::fileMode(folder), 0770u);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Other files the program keeps in the folder are neither counted nor checked for their
        // mode.
        if (entry.path().extension() != ".mdb") continue;
        ++files;
        EXPECT_EQ(testing::fileMode(entry.path()), 0660u) << entry.path();
    }
    EXPECT_EQ(files, kDataFileCount);
    EXPECT_TRUE(fs::is_empty(dir.path() / "bin"));
}

TEST_F(ProgramTest, AZandrelHomeThatCannotBeMadeIsSaidAndTheProgramEnds) {
    testing::ScopedEnvironment environment;
    // The parent `missing` does not exist either, and the empty folder at the end shows that
    // neither level was made.
    const fs::path folder = dir.path() / "missing/books";
    environment.set("ZANDREL_HOME", folder.string());
    QString message;
    whenMessageShown(message);
    EXPECT_EQ(startProgram(dir.path()), 1);
    EXPECT_TRUE(message.contains(QString::fromStdString(folder.string()))) << message.toStdString();
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// With the books on a server the data folder is not made for them: the day's
// backup makes it, holding that backup alone, and a backup that cannot make it
// is said in the status bar while the program works on.
TEST_F(ProgramTest, WithTheBooksOnAServerTheDataFolderHoldsOnlyTheBackupsAndIsMadeOnlyForOne) {
    testing::TestDatabase database;
    ZANDREL_NEEDS_SERVER(database);
    fs::create_directory(dir.path() / "bin");
    // The cases share one database and one `bin` folder and run in this order; `made` selects
    // which checks follow the run.
    const struct Case {
        const char* what;
        const char* zandrelHome;  // relative to the test's folder; empty: unset
        const char* folder;       // where the backups go
        bool made;
    } cases[] = {
        {"the user's data folder", "", "data/zandrel", true},
        {"ZANDREL_HOME under a missing folder", "missing/books", "missing/books", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ScopedEnvironment environment;
        environment.set("ZANDREL_DATABASE", database.conninfo());
        environment.set("XDG_DATA_HOME", (dir.path() / "data").string());
        if (*c.zandrelHome)
            environment.set("ZANDREL_HOME", (dir.path() / c.zandrelHome).string());
        else
            environment.unset("ZANDREL_HOME");
        const fs::path folder = dir.path() / c.folder;
        QString note;
        // Kept apart from `note`, so a main window that did not appear can be told from one
        // without a backup note.
        bool shown = false;
        whenShown([&](QWidget* window) {
            if (window->objectName() != "Form1") return false;
            shown = true;
            if (auto* label = window->findChild<QLabel*>("backupNote")) note = label->text();
            return true;
        });
        // Zero is expected in both cases: a failed backup does not end the program, unlike the
        // unusable ZANDREL_HOME without a server, which returns 1.
        EXPECT_EQ(startProgram(dir.path() / "bin"), 0);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(fs::is_empty(dir.path() / "bin"));
        if (!c.made) {
            EXPECT_TRUE(note.contains(QStringLiteral("تعذرت النسخة الاحتياطية"))) << note.toStdString();
            // Checking the parent shows that no part of the path was made. The remaining checks
            // need the folder, hence the `continue`.
            EXPECT_FALSE(fs::exists(dir.path() / "missing"));
            continue;
        }
        EXPECT_TRUE(note.contains(QString::fromStdString((folder / "backups").string()))) << note.toStdString();
        EXPECT_EQ(testing::fileMode(folder), 0770u);
        // The single entry is `backups`, so no data file or lock file lies beside it.
        ASSERT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
        ASSERT_EQ(std::distance(fs::directory_iterator(folder / "backups"), fs::directory_iterator()), 1);
        const fs::path backup = fs::directory_iterator(folder / "backups")->path();
        // The backup must match the server's content byte for byte, read after the program has
        // ended.
        EXPECT_EQ(testing::dataFileBytes(backup), testing::databaseBytes(database.conninfo()));
        EXPECT_EQ(fs::file_size(backup / "الفروع.mdb"), 4400u);
    }
}

}  // namespace
}  // namespace zandrel
