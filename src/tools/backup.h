#pragma once
// Backups of the fourteen data files, each a folder of its own inside the data
// folder: backups/<yyyy-mm-dd-hhmm>/ with the files under their own names.
// A backup is taken inside a unit of work, under the folder's lock and after
// any rollback, so it never holds half of a save. Folders are made 0770 and
// files 0660, for the owner and the group that share the data folder; every
// name is created new (O_EXCL) and opened without following a link, so
// nothing planted in the folder is written through. The newest kBackupsKept
// are kept, older ones removed.
//
// To restore one: close every copy of the program, copy the fourteen files of
// the backup folder back into the data folder, start the program again.

#include <ctime>
#include <filesystem>
#include <string>

#include "store/datafiles.h"

namespace zandrel {

inline constexpr int kBackupsKept = 30;

struct BackupResult {
    bool made = false;
    std::string folder;   // "backups/2026-12-25-0800", when made
    std::string message;  // what went wrong, when not made and not skipped
};

// The folder name of a backup taken at `now`, local time: "2026-12-25-0800".
std::string backupName(std::time_t now);

// Takes a backup of the data folder `folder` of `store` now, then removes
// the oldest beyond kBackupsKept.
BackupResult backUpNow(RecordStore& store, const std::filesystem::path& folder, std::time_t now);

// At the first start of a working day: a backup when the folder holds none of
// the day of `now`; nothing (made false, no message) when it does.
BackupResult dailyBackup(RecordStore& store, const std::filesystem::path& folder, std::time_t now);

// The line a start or the menu entry shows for `result`.
std::string backupNote(const BackupResult& result);

}  // namespace zandrel
