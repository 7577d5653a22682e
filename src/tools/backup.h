#pragma once
// Backups of the fourteen data files, each a folder of its own inside the data
// folder: backups/<yyyy-mm-dd-hhmm>/ with the files under their own names.
// A backup of a folder is taken inside a unit of work, under the folder's lock
// and after any rollback, so it never holds half of a save. Books on a server
// are exported into the backup folder from one view of the database, which
// holds each unit whole or not at all; the backups are this machine's own, in
// the data folder the program would use without a server. Folders are made 0770 and
// files 0660, for the owner and the group that share the data folder; every
// name is created new (O_EXCL) and opened without following a link, so
// nothing planted in the folder is written through. A backup is filled under
// its name and ".part" and renamed once whole, so a folder under a backup's
// name is always a whole backup. The newest kBackupsKept are kept, older ones
// removed.
//
// To restore one: close every copy of the program, copy the fourteen files of
// the backup folder back into the data folder, start the program again.

#include <ctime>
#include <filesystem>
#include <string>

#include "store/datafiles.h"
#include "store/localfolder.h"

namespace zandrel {

inline constexpr int kBackupsKept = 30;

struct BackupResult {
    bool made = false;
    // "backups/2026-12-25-0800" inside the data folder, when made; the whole
    // path for books on a server.
    std::string folder;
    std::string message;  // what went wrong, when not made and not skipped
};

// The folder name of a backup taken at `now`, local time: "2026-12-25-0800".
std::string backupName(std::time_t now);

// The folder whose "backups" holds the backups of `store`: its data folder, or
// for books on a server the folder the program gave it
// (PgStore::setBackupFolder). An empty path when there is none.
DataFolder backupHomeOf(RecordStore& store);

// Takes a backup of the books of `store` into "backups" of `home` now, then
// removes the oldest beyond kBackupsKept. A missing `home` is made first
// (makeDataFolder).
BackupResult backUpNow(RecordStore& store, const DataFolder& home, std::time_t now);

// At the first start of a working day: a backup when `home` holds none of the
// day of `now`; nothing (made false, no message) when it does.
BackupResult dailyBackup(RecordStore& store, const DataFolder& home, std::time_t now);

// The line a start or the menu entry shows for `result`.
std::string backupNote(const BackupResult& result);

}  // namespace zandrel
