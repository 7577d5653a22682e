#include "app/program.h"

#include <QApplication>
#include <memory>

#include "app/datafolder.h"
#include "app/mainwindow.h"
#include "shell/mainscreen.h"
#include "shell/windows/loginwindow.h"
#include "common/windows/messagebox.h"
#include "common/windows/screenwindow.h"
#include "store/datafiles.h"
#include "store/hijri.h"

namespace zandrel {
namespace {

void showFailure(const QString& text) {
    showMessageBox(nullptr, QMessageBox::Critical, toQt(kApplicationTitle), text, QMessageBox::Ok,
                   QStringLiteral("startFailure"));
}

}  // namespace

// The wait blocks this thread, so the busy pointer is pushed out at once,
// without handling the user's input meanwhile.
void showLockWait(bool waiting) {
    if (waiting) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

int runProgram(const std::filesystem::path& dataDirectory) {
    std::unique_ptr<RecordStore> store;
    const Status opened = RecordStore::open(dataDirectory, store);
    if (!opened) {
        showFailure(toQt(opened.message()));
        return 1;
    }
    store->setLockWaitObserver(showLockWait);

    WorkContext context;
    MainScreen mainScreen;
    bool loginNeeded = false;
    const Status started = startUp(*store, context, todayDayCount(), loginNeeded);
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
    window.show();
    return QApplication::exec();
}

int startProgram(const std::filesystem::path& programDirectory) {
    const DataFolder folder = chooseDataFolder(currentFolderEnvironment(programDirectory));
    const Status made = makeDataFolder(folder);
    if (!made) {
        showFailure(toQt(made.message()));
        return 1;
    }
    return runProgram(folder.path);
}

}  // namespace zandrel
