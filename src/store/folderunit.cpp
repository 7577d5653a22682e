// The folder store's unit of work: the lock, the held-back writes and their
// commit through the journal.

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cassert>

#include "store/datafiles.h"
#include "store/errortext.h"
#include "store/folderio.h"
#include "store/journal.h"

namespace zandrel {

using namespace folderio;

namespace {

constexpr const char* kBusyMessage = "نسخة أخرى من البرنامج تحفظ في مجلد البيانات، لم يحفظ شيء، حاول مرة أخرى";

// How many times a lock taken on a lock file that its name no longer leads
// to is given up for the file the name leads to now, before the unit fails.
constexpr int kLockReopenTries = 8;

}  // namespace

// The lock is taken on the lock file that the folder's name leads to now. A
// lock file removed (as a leftover, say) or replaced while this copy held it
// open would otherwise leave this copy locking a file that copies started
// since never lock, and their saves would no longer take turns with this
// copy's.
int FolderStore::takeLock() {
    LockWaiter* const waiter = lockWaiter();
    const auto deadline = std::chrono::steady_clock::now() + lockWaitLimit_;
    for (int attempt = 0;; ++attempt) {
        const auto left =
            std::max(std::chrono::milliseconds(0),
                     std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
        bool waited = false;
        int error = lockFile_->lock(left, [&](std::chrono::milliseconds remaining) {
            waited = true;
            return !waiter || waiter->keepWaiting(remaining);
        });
        if (waited && waiter) waiter->waitEnded();
        if (error) return error;
        bool same = false;
        error = lockFile_->isNamedBy(directory_ / kLockFileName, same);
        if (!error && same) return 0;
        lockFile_->unlock();
        if (error) return error;
        if (attempt == kLockReopenTries) return ESTALE;
        std::unique_ptr<File> named;
        if (int openError = fileSystem_.open(directory_ / kLockFileName, FileSystem::Open::OrCreate, named))
            return openError;
        lockFile_ = std::move(named);
    }
}

Status FolderStore::lockFailure(int error) const {
    return error == kNotRegularFile ? openFailure(directory_, kLockFileName, error)
                                    : ioError(kLockFileName, kCannotLock, error);
}

// A file that its name in the folder no longer leads to (removed, or another
// put in its place, as a restore made while this copy runs may do): what this
// copy would write there no other copy reads, and it goes when this copy ends.
Status FolderStore::checkFilesNamed() {
    for (const auto& info : kFiles) {
        bool same = false;
        if (int error = files_[index(info.file)]->isNamedBy(directory_ / info.name, same))
            return ioError(info.file, kCannotRead, error);
        if (!same)
            return Status::error(Status::Code::IoError, "الملف \"" + isolated(info.name) +
                                                            "\" حذف او وضع ملف اخر مكانه بعد بدء البرنامج، لم يحفظ "
                                                            "شيء: اغلق البرنامج ثم شغله مرة اخرى");
    }
    return Status::ok();
}

Status FolderStore::runUnit(const std::function<Status()>& body) {
    if (inUnit_) return body();
    if (int error = takeLock()) {
        if (error == ETIMEDOUT) return Status::error(Status::Code::Busy, kBusyMessage);
        if (error == ECANCELED) return Status::error(Status::Code::GivenUp, kWaitGivenUpMessage);
        return lockFailure(error);
    }
    // Whatever happens below, the unit ends with nothing held back, fresh
    // counters and the lock released.
    struct End {
        FolderStore& store;
        ~End() {
            store.inUnit_ = false;
            for (auto& pending : store.pending_) pending.clear();
            for (const auto& info : kFiles) store.recordCount(info.file);
            store.lockFile_->unlock();
        }
    } end{*this};

    if (Status s = checkFilesNamed(); !s) return s;
    if (Status s = recoverJournal(); !s) return s;
    for (const auto& info : kFiles)
        if (Status s = refreshLength(info.file); !s) return s;
    inUnit_ = true;
    if (Status s = body(); !s) return s;
    return commitUnit();
}

// Writes the journal whole, into a file of its own that it creates, and puts
// it and its name on the disk. On failure no data file has been touched, and
// the journal it created is removed again.
Status FolderStore::writeJournal(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() > kMaxJournalBytes)
        return Status::error(Status::Code::IoError,
                             "الحفظ اكبر مما يسعه \"" + std::string(kJournalFileName) + "\"، لم يحفظ شيء");
    std::unique_ptr<File> journal;
    // A name already there was put there by someone else while this unit held
    // the lock: it is left alone, and nothing is written.
    if (int error = fileSystem_.open(directory_ / kJournalFileName, FileSystem::Open::CreateNew, journal))
        return error == EEXIST ? ioError(kJournalFileName, kCannotWrite, error)
                               : openFailure(directory_, kJournalFileName, error);
    int error = journal->writeAt(0, bytes.data(), bytes.size());
    // The journal's bytes and its name, both on the disk before any data
    // write.
    std::size_t failed = 0;
    if (!error) error = fileSystem_.syncAll({journal.get()}, failed, directory_);
    journal.reset();
    if (!error) return Status::ok();
    discardJournal();
    return ioError(kJournalFileName, kCannotWrite, error);
}

void FolderStore::discardJournal() {
    if (fileSystem_.remove(directory_ / kJournalFileName) == 0) fileSystem_.syncDirectory(directory_);
}

namespace {

// The first index from `from` on where `a` and `b` differ, or `size`.
std::size_t nextDifference(const std::uint8_t* a, const std::uint8_t* b, std::size_t from, std::size_t size) {
    constexpr std::size_t kBlock = 64;
    while (from + kBlock <= size && std::memcmp(a + from, b + from, kBlock) == 0) from += kBlock;
    while (from < size && a[from] == b[from]) ++from;
    return from;
}

// Journals the bytes of a slot that the unit changes: the runs where the old
// and the new bytes differ, runs less than a run's own header apart taken as
// one. A slot rewritten whole keeps its other bytes as they were, so these
// runs are all that a rollback must put back.
void journalChanges(Journal& journal, int file, std::uint64_t offset, const std::vector<std::uint8_t>& old,
                    const std::vector<std::uint8_t>& now) {
    constexpr std::size_t kJoinGap = 16;
    const std::size_t size = old.size();
    std::size_t at = nextDifference(old.data(), now.data(), 0, size);
    while (at < size) {
        std::size_t end = at + 1;  // past the run's last differing byte
        std::size_t next = nextDifference(old.data(), now.data(), end, size);
        while (next < size && next - end <= kJoinGap) {
            end = next + 1;
            next = nextDifference(old.data(), now.data(), end, size);
        }
        journal.slots.push_back(
            {file,
             offset + at,
             {old.begin() + static_cast<std::ptrdiff_t>(at), old.begin() + static_cast<std::ptrdiff_t>(end)}});
        at = next;
    }
}

}  // namespace

Status FolderStore::commitUnit() {
    Journal journal;
    // The slots to write: those whose bytes change, and those past the old end.
    std::vector<std::pair<int, const std::pair<const std::int32_t, std::vector<std::uint8_t>>*>> writes;
    std::vector<std::uint8_t> old;
    for (const auto& info : kFiles) {
        const int i = index(info.file);
        if (pending_[i].empty()) continue;
        const std::uint64_t oldLength = lengthBeforeUnit_[i];
        const std::size_t slotsBefore = journal.slots.size();
        bool grows = false;
        for (const auto& entry : pending_[i]) {
            const std::uint64_t offset = slotOffset(entry.first, info.slotLength);
            // A held-back slot is whole and lies inside the length the unit
            // gave its file.
            assert(entry.second.size() == info.slotLength && offset + info.slotLength <= fileLength_[i]);
            const std::size_t kept =
                offset >= oldLength
                    ? 0
                    : static_cast<std::size_t>(std::min<std::uint64_t>(info.slotLength, oldLength - offset));
            old.resize(kept);
            std::size_t got = 0;
            if (int error = files_[i]->readAt(offset, old.data(), kept, got))
                return ioError(info.file, kCannotRead, error);
            std::fill(old.begin() + static_cast<std::ptrdiff_t>(got), old.end(), 0);
            const std::size_t changesBefore = journal.slots.size();
            journalChanges(journal, static_cast<int>(info.file), offset, old, entry.second);
            if (kept < info.slotLength) grows = true;
            if (kept < info.slotLength || journal.slots.size() != changesBefore) writes.emplace_back(i, &entry);
        }
        if (grows || journal.slots.size() != slotsBefore)
            journal.lengths.push_back({static_cast<int>(info.file), oldLength});
    }
    if (writes.empty()) return Status::ok();
    // What the journal puts back lies inside the files as they were before
    // the unit, so a rollback never writes past them.
    assert(journalFitsFiles(journal, std::vector<std::uint64_t>(lengthBeforeUnit_.begin(), lengthBeforeUnit_.end())));
    if (Status s = writeJournal(encodeJournal(journal)); !s) return s;

    Status outcome = Status::ok();
    for (const auto& [i, entry] : writes) {
        const DataFileInfo& info = kFiles[static_cast<std::size_t>(i)];
        const int error =
            files_[i]->writeAt(slotOffset(entry->first, info.slotLength), entry->second.data(), entry->second.size());
        if (error) {
            outcome = ioError(info.file, kCannotWrite, error);
            break;
        }
    }
    if (outcome) {
        std::vector<File*> changed;
        for (const auto& length : journal.lengths) changed.push_back(files_[length.file - 1].get());
        std::size_t failed = 0;
        if (int error = fileSystem_.syncAll(changed, failed))
            outcome = ioError(static_cast<DataFile>(journal.lengths[failed].file), kCannotWrite, error);
    }
    if (outcome) {
        const int error = fileSystem_.remove(directory_ / kJournalFileName);
        if (!error) {
            // The unit is whole on the disk from the moment its journal is
            // gone; a failed sync of the folder can only lose that removal in
            // a power cut, and the unit must not be posted twice.
            fileSystem_.syncDirectory(directory_);
            return Status::ok();
        }
        outcome = ioError(kJournalFileName, kCannotRemove, error);
    }
    rollBack(journal);
    return outcome;
}

}  // namespace zandrel
