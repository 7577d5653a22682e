// The fourteen files of the store, the errors that name them, and the
// backups beside them.

#include "store/datafiles.h"

#include <climits>

#include <algorithm>

#include "store/errortext.h"
#include "store/folderio.h"

namespace zandrel {

namespace folderio {

Status ioError(const char* name, const char* what, int error) {
    return Status::error(Status::Code::IoError,
                         std::string(what) + " \"" + isolated(name) + "\": " + systemReason(error));
}

Status ioError(DataFile file, const char* what, int error) { return ioError(dataFileInfo(file).name, what, error); }

// A file of the folder that could not be opened; one that is no regular file
// is named with what it is.
Status openFailure(const std::filesystem::path& directory, const char* name, int error) {
    // Tested before the general case because this code has its own text: what the path turned out
    // to be, and that nothing was written.
    if (error == kNotRegularFile)
        return Status::error(Status::Code::IoError, notRegularFileText(name, directory / name) + "، لم يكتب شيء");
    return ioError(name, kCannotOpen, error);
}

}  // namespace folderio

using folderio::kFiles;

// Carries the rejected number in the message; the file's display name comes from dataFileInfo, so
// `file` must be a real DataFile value.
Status badNumber(DataFile file, std::int32_t number) {
    return Status::error(Status::Code::BadRecordNumber, "رقم سجل غير صحيح " + std::to_string(number) + " في \"" +
                                                            isolated(dataFileInfo(file).name) + "\"");
}

Status wrongType(DataFile file) {
    return Status::error(Status::Code::WrongRecordType,
                         std::string("نوع سجل لا يخص \"") + isolated(dataFileInfo(file).name) + "\"");
}

// Rounds in integers by comparing twice the remainder with the slot. With slots of 100 bytes, 250
// gives 2 (a half, 2 is even), 350 gives 4 and 260 gives 3, so a torn tail longer than half a slot
// counts as a record. `slotLength` must not be 0, since it divides.
std::int32_t countOf(std::uint64_t length, std::size_t slotLength) {
    const auto slot = static_cast<std::uint64_t>(slotLength);
    const std::uint64_t whole = length / slot;
    const std::uint64_t twiceRest = 2 * (length % slot);
    std::uint64_t count = whole;
    if (twiceRest > slot || (twiceRest == slot && whole % 2 == 1)) ++count;
    // Caps the count at the largest record number an int32 can hold, so the cast cannot turn it
    // negative.
    return static_cast<std::int32_t>(std::min<std::uint64_t>(count, INT32_MAX));
}

// DataFile starts at 1 and the table at 0, so kFiles must keep the order of the enum. The index is
// not range-checked.
const DataFileInfo& dataFileInfo(DataFile file) { return kFiles[static_cast<int>(file) - 1]; }

// Plain text comparison finds the latest backup, because isBackupName admits only fixed-width
// names with the year first. A missing or unreadable backups folder sets `error`, the loop never
// starts and the result is empty.
std::string newestBackup(const std::filesystem::path& directory) {
    std::error_code error;
    std::string newest;
    for (std::filesystem::directory_iterator it(directory / kBackupFolderName, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // symlink_status does not follow links, so a link to a folder is not taken for a backup.
        if (isBackupName(name) && it->symlink_status(error).type() == std::filesystem::file_type::directory &&
            name > newest)
            newest = name;
    }
    return newest.empty() ? newest : std::string(kBackupFolderName) + "/" + newest;
}

// In the pattern `d` stands for one digit and a dash for itself. Only the shape is checked:
// "2026-99-99-9999" passes too.
bool isBackupName(const std::string& name) {
    static constexpr char kPattern[] = "dddd-dd-dd-dddd";
    if (name.size() != sizeof kPattern - 1) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (kPattern[i] == 'd' ? (name[i] < '0' || name[i] > '9') : name[i] != kPattern[i]) return false;
    return true;
}

// Looks for the newest backup at the moment of the call; with none, the text says so instead of
// telling how to restore one.
std::string damagedJournalText(const std::string& why, const std::string& asideName,
                               const std::filesystem::path& directory) {
    const std::string backup = newestBackup(directory);
    return "سجل الحفظ \"" + isolated(kJournalFileName) + "\" تالف (" + why + ") فنقل الى \"" + isolated(asideName) +
           "\". قد يكون اخر حفظ قبله نصف مكتوب: " +
           (backup.empty() ? std::string("راجع ما حفظ قبل ذلك، فلا توجد نسخة احتياطية")
                           : "راجع ما حفظ قبل ذلك، او استرجع النسخة الاحتياطية \"" + isolated(backup) +
                                 "\" (اغلق كل نسخ البرنامج ثم انسخ ملفاتها الى مجلد البيانات)");
}

Status RecordStore::open(const std::filesystem::path& directory, std::unique_ptr<RecordStore>& store,
                         LockWaiter* waiter) {
    return FolderStore::open(directory, posixFileSystem(), store, waiter);
}

Status RecordStore::open(const std::filesystem::path& directory, FileSystem& files,
                         std::unique_ptr<RecordStore>& store) {
    return FolderStore::open(directory, files, store);
}

// Wraps each slot as a block of one record, so a `visit` that returns false ends the underlying
// scan as well.
Status RecordStore::scanBlocks(DataFile file, std::int32_t first, std::int32_t last, const BlockVisitor& visit,
                               const SlotParts& parts) {
    return scanSlots(
        file, first, last, [&](std::int32_t number, const std::uint8_t* slot) { return visit(number, 1, slot); },
        parts);
}

// One buffer serves every record, so the slot pointer holds its bytes only until `visit` returns.
// The type check is passed as true because whole slots are read without naming a record type.
Status RecordStore::visitRecords(DataFile file, std::span<const std::int32_t> numbers, const SlotVisitor& visit) {
    std::vector<std::uint8_t> slot(dataFileInfo(file).slotLength);
    for (const std::int32_t number : numbers) {
        if (Status status = readRaw(file, number, slot.data(), slot.size(), true); !status) return status;
        if (!visit(number, slot.data())) break;
    }
    return Status::ok();
}

// A number outside 1 to the fresh count is no error: the result is ok, `counted` is false and
// `out` stays untouched, so callers must test `counted` before using the bytes.
Status RecordStore::readCountedRaw(DataFile file, std::int32_t number, std::uint8_t* out, std::size_t size,
                                   bool typeFits, bool& counted) {
    counted = number >= 1 && number <= recordCount(file);
    return counted ? readRaw(file, number, out, size, typeFits) : Status::ok();
}

// The empty report is static so that the returned reference outlives the call.
const AccessReport& RecordStore::accessReport() const {
    static const AccessReport none;
    return none;
}

}  // namespace zandrel
