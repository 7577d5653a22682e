#include "tools/windows/backupwindow.h"

#include <ctime>

#include "common/screenhost.h"
#include "common/windows/messagebox.h"
#include "common/windows/qttext.h"
#include "tools/backup.h"

namespace zandrel {

void runBackupNow(RecordStore& store, QWidget* parent) {
    // Books on a database server are backed up by the server's own tools.
    const auto* folder = dynamic_cast<FolderStore*>(&store);
    const BackupResult result = folder ? backUpNow(store, folder->directory(), std::time(nullptr))
                                       : BackupResult{false, {}, "البيانات في قاعدة بيانات، تنسخها ادوات خادمها"};
    showMessageBox(parent, result.made ? QMessageBox::Information : QMessageBox::Warning, toQt(kApplicationTitle),
                   toQt(backupNote(result)), QMessageBox::Ok, QStringLiteral("backupDone"));
}

}  // namespace zandrel
