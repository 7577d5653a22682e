// Putting a folder back: the rollback of a journal, at the end of a failed
// unit or at the next start, and a damaged journal set aside.

#include <cerrno>

#include <array>
#include <ctime>

#include "store/datafiles.h"
#include "store/folderio.h"
#include "store/journal.h"

namespace zandrel {

using namespace folderio;

namespace {

// Removes the journal of `directory`, which may be gone already, and puts the
// removal on the disk.
Status removeJournal(FileSystem& files, const std::filesystem::path& directory) {
    if (int error = files.remove(directory / kJournalFileName); error && error != ENOENT)
        return ioError(kJournalFileName, kCannotRemove, error);
    files.syncDirectory(directory);
    return Status::ok();
}

}  // namespace

// Puts back every slot and length the journal holds, syncs the files and
// removes the journal. When a file cannot be put back the journal stays, for
// the next unit or the next start to try again.
Status FolderStore::rollBack(const Journal& journal) {
    for (const auto& slot : journal.slots) {
        if (int error = files_[slot.file - 1]->writeAt(slot.offset, slot.oldBytes.data(), slot.oldBytes.size()))
            return ioError(static_cast<DataFile>(slot.file), kCannotWrite, error);
    }
    for (const auto& length : journal.lengths) {
        File& file = *files_[length.file - 1];
        int error = file.setLength(length.oldLength);
        if (!error) error = file.sync();
        if (error) return ioError(static_cast<DataFile>(length.file), kCannotWrite, error);
    }
    return removeJournal(fileSystem_, directory_);
}

namespace {

// "zandrel.journal.damaged-2026-12-25-143012", in local time.
std::string damagedJournalName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    return std::string(kJournalFileName) + ".damaged-" + stamp;
}

}  // namespace

// Moves a journal that cannot be trusted aside, under a name of its own, so
// that nobody loses it and no copy rolls it back. Refused, with the text a
// start shows: the unit the journal belonged to may be half written.
Status FolderStore::setJournalAside(const char* why) {
    std::string aside = damagedJournalName();
    int error = fileSystem_.rename(directory_ / kJournalFileName, directory_ / aside);
    for (int n = 2; error == EEXIST && n < 100; ++n)
        error = fileSystem_.rename(directory_ / kJournalFileName,
                                   directory_ / (aside = damagedJournalName() + "-" + std::to_string(n)));
    if (error) return ioError(kJournalFileName, "تعذر نقل", error);
    fileSystem_.syncDirectory(directory_);
    return Status::refused(damagedJournalText(why, aside, directory_));
}

// Called with the lock held: a journal on the disk now was left by a copy
// that died while committing (or by this copy when it could not roll back).
// It is read only when its header shows a journal of its own length within
// the bound, and rolled back only when it is whole and every entry fits the
// files; a journal cut short before its sync is removed (no data write had
// started), and any other is set aside.
Status FolderStore::recoverJournal() {
    std::unique_ptr<File> file;
    const int openError = fileSystem_.open(directory_ / kJournalFileName, FileSystem::Open::Existing, file);
    if (openError == ENOENT) return Status::ok();
    if (openError) return openFailure(directory_, kJournalFileName, openError);
    std::uint64_t length = 0;
    if (int error = file->length(length)) return ioError(kJournalFileName, kCannotRead, error);
    std::array<std::uint8_t, kJournalHeaderSize> header{};
    std::size_t got = 0;
    if (int error = file->readAt(0, header.data(), header.size(), got))
        return ioError(kJournalFileName, kCannotRead, error);
    switch (readJournalHeader(header.data(), got < header.size() ? got : length)) {
        case JournalHeader::Torn: file.reset(); return removeJournal(fileSystem_, directory_);
        case JournalHeader::Damaged: file.reset(); return setJournalAside("طوله او بدايته غير صحيحة");
        case JournalHeader::Whole: break;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (int error = file->readAt(0, bytes.data(), bytes.size(), got))
        return ioError(kJournalFileName, kCannotRead, error);
    file.reset();
    // Shorter now than a moment ago: cut while it is read, by someone else.
    if (got != bytes.size()) return setJournalAside("طوله او بدايته غير صحيحة");
    Journal journal;
    if (!decodeJournal(bytes, journal)) return setJournalAside("مجموع التحقق غير صحيح");
    std::vector<std::uint64_t> lengths(kStoreFileCount);
    for (int i = 0; i < kStoreFileCount; ++i)
        if (int error = files_[i]->length(lengths[i])) return ioError(kFiles[i].file, kCannotRead, error);
    if (!journalFitsFiles(journal, lengths)) return setJournalAside("يذكر مواضع خارج ملفات البيانات");
    return rollBack(journal);
}

}  // namespace zandrel
