/*
 * Makes a backup with the current time and, once backUpNow returns, shows its note in a message
 * box, as a warning when no backup was made.
 */
#include "tools/windows/backupwindow.h"

#include <ctime>

#include "common/screenhost.h"
#include "common/windows/messagebox.h"
#include "common/windows/qttext.h"
#include "tools/backup.h"

namespace zandrel {

void runBackupNow(RecordStore& store, QWidget* parent) {
    const BackupResult result = backUpNow(store, backupHomeOf(store), std::time(nullptr));
    showMessageBox(parent, result.made ? QMessageBox::Information : QMessageBox::Warning, toQt(kApplicationTitle),
                   toQt(backupNote(result)), QMessageBox::Ok, QStringLiteral("backupDone"));
}

}  // namespace zandrel
