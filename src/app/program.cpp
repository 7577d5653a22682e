#include "app/program.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "app/datafolder.h"
#include "app/mainwindow.h"
#include "common/windows/lockwaitwindow.h"
#include "common/windows/messagebox.h"
#include "common/windows/screenwindow.h"
#include "pgstore/folders.h"
#include "pgstore/pgstore.h"
#include "shell/mainscreen.h"
#include "shell/windows/loginwindow.h"
#include "store/datafiles.h"
#include "store/hijri.h"
#include "tools/backup.h"

namespace zandrel {
namespace {

void showFailure(const QString& text) {
    showMessageBox(nullptr, QMessageBox::Critical, toQt(kApplicationTitle), text, QMessageBox::Ok,
                   QStringLiteral("startFailure"));
}

}  // namespace

namespace {

const char* databaseConnection() {
    const char* database = std::getenv(kDatabaseVariable);
    return database && *database ? database : nullptr;
}

// The books on the server of ZANDREL_DATABASE, backed up into `folder`, or in
// `folder`; `waiter` is told of every wait for another copy's turn.
Status openStore(const DataFolder& folder, std::unique_ptr<RecordStore>& store, LockWaiter& waiter) {
    if (const char* database = databaseConnection()) {
        std::unique_ptr<PgStore> server;
        const Status opened = PgStore::open(database, server);
        if (server) {
            server->setBackupFolder(folder);
            server->setLockWaiter(&waiter);
        }
        store = std::move(server);
        return opened;
    }
    return RecordStore::open(folder.path, store, &waiter);
}

}  // namespace

int runProgram(const DataFolder& dataFolder) {
    // Outlives the store, which tells it of every wait.
    LockWaitWindow lockWait;
    std::unique_ptr<RecordStore> store;
    const Status opened = openStore(dataFolder, store, lockWait);
    // A wait for another copy given up ends the start; the user asked for it.
    if (opened.code() == Status::Code::GivenUp) return 1;
    if (!opened) {
        showFailure(toQt(opened.message()));
        return 1;
    }
    // A journal set aside: the program works on, and the user is told once
    // what to check and which backup restores the files.
    if (!store->damagedJournalNote().empty())
        showMessageBox(nullptr, QMessageBox::Warning, toQt(kApplicationTitle), toQt(store->damagedJournalNote()),
                       QMessageBox::Ok, QStringLiteral("damagedJournal"));

    WorkContext context;
    MainScreen mainScreen;
    bool loginNeeded = false;
    const Status started = startUp(*store, context, todayDayCount(), loginNeeded);
    if (started.code() == Status::Code::GivenUp) return 1;
    if (!started) {
        showFailure(QStringLiteral("تعذر تهيئة ملف الفروع\n") + toQt(started.message()));
        return 1;
    }

    if (loginNeeded) {
        LoginWindow login(*store, context, mainScreen, nullptr);
        login.exec();
        if (!context.loggedIn()) return 0;
    }

    MainWindow window(*store, context, mainScreen);
    // The first start of a working day backs the books up; a backup that
    // cannot be made is said in the status bar and never stops the start.
    window.showBackupNote(backupNote(dailyBackup(*store, backupHomeOf(*store), std::time(nullptr))));
    window.show();
    return QApplication::exec();
}

int startProgram(const std::filesystem::path& programDirectory) {
    const DataFolder folder = chooseDataFolder(currentFolderEnvironment(programDirectory));
    // Books on a server need the folder only for a backup, which makes it.
    if (!databaseConnection()) {
        if (const Status made = makeDataFolder(folder); !made) {
            showFailure(toQt(made.message()));
            return 1;
        }
    }
    return runProgram(folder);
}

int runFolderCommand(int argc, char* argv[]) {
    if (argc != 3) return -1;
    const std::string command = argv[1];
    if (command != "--import-folder" && command != "--export-folder") return -1;
    const char* database = databaseConnection();
    if (!database) {
        std::fprintf(stderr, "%s\n", "ضع في ZANDREL_DATABASE عنوان قاعدة البيانات أولا");
        return 2;
    }
    std::unique_ptr<PgStore> store;
    Status status = PgStore::open(database, store);
    if (status) status = command == "--import-folder" ? importFolder(*store, argv[2]) : exportFolder(*store, argv[2]);
    if (!status) {
        std::fprintf(stderr, "%s\n", status.message().c_str());
        return 1;
    }
    std::printf("%s\n", command == "--import-folder" ? "تم الاستيراد" : "تم التصدير");
    return 0;
}

}  // namespace zandrel
