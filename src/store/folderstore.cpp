// The folder store: opening the fourteen files, reading and writing their
// slots, and the scans.

#include <cerrno>
#include <cstring>

#include <algorithm>

#include "store/bytes.h"
#include "store/datafiles.h"
#include "store/errortext.h"
#include "store/folderio.h"

namespace zandrel {

using namespace folderio;

namespace {

// Scans read this many bytes at a time at the most.
constexpr std::size_t kScanBlockBytes = 4 << 20;

}  // namespace

// Opens every data file, then the lock file, and only then builds the store and recovers under the
// lock. The caller gets the store on the last step alone, so any error return leaves `store` empty
// and closes whatever was opened on the way.
Status FolderStore::open(const std::filesystem::path& directory, FileSystem& files, std::unique_ptr<RecordStore>& store,
                         LockWaiter* waiter) {
    store.reset();
    Files data;
    AccessReport report;
    // A file's place in `kFiles` becomes its place in `files_`, and the rest of the class finds it
    // there through `index(file)`, the rollback through the file's number less one. The three
    // orders must stay the same.
    for (std::size_t i = 0; i < kFiles.size(); ++i) {
        if (int error = files.open(directory / kFiles[i].name, FileSystem::Open::OrCreate, data[i]))
            return openFailure(directory, kFiles[i].name, error);
        bool closed = false;
        // A file whose access cannot be tightened is still used: the reason goes into the report
        // and the opening goes on.
        if (int error = data[i]->closeToOthers(closed)) {
            report.refused.push_back(isolated(kFiles[i].name) + ": " + systemReason(error));
        } else if (closed) {
            report.tightened.emplace_back(kFiles[i].name);
        }
    }
    std::unique_ptr<File> lock;
    if (int error = files.open(directory / kLockFileName, FileSystem::Open::OrCreate, lock))
        return openFailure(directory, kLockFileName, error);

    std::unique_ptr<FolderStore> opened(new FolderStore(directory, files, std::move(data), std::move(lock)));
    opened->accessReport_ = std::move(report);
    opened->setLockWaiter(waiter);
    // A copy that holds the lock for the whole wait is alive, and a journal
    // beside it is its own: the next unit rolls back whatever it leaves.
    const int lockError = opened->takeLock();
    // A wait that was given up ends the opening, while one that ran out (ETIMEDOUT) falls through
    // to the counters and opens the store without touching the journal.
    if (lockError == ECANCELED) return Status::error(Status::Code::GivenUp, kWaitGivenUpMessage);
    if (lockError == 0) {
        const Status recovered = opened->recoverJournal();
        opened->lockFile_->unlock();
        // Refused is what `setJournalAside` answers once the damaged journal has been moved away.
        // The folder can be opened then, so the text is kept as a note; any other failure may
        // leave the journal in place and ends the opening.
        if (recovered.code() == Status::Code::Refused) {
            opened->damagedJournalNote_ = recovered.message();
        } else if (!recovered) {
            return recovered;
        }
    } else if (lockError != ETIMEDOUT) {
        return opened->lockFailure(lockError);
    }
    // Called for its side effect: each call fills the file's entry in `counters_`.
    for (const auto& info : kFiles) opened->recordCount(info.file);
    store = std::move(opened);
    return Status::ok();
}

FolderStore::FolderStore(std::filesystem::path directory, FileSystem& files, Files data, std::unique_ptr<File> lock)
    : directory_(std::move(directory)), fileSystem_(files), files_(std::move(data)), lockFile_(std::move(lock)) {}

FolderStore::~FolderStore() = default;

void FolderStore::setCounter(DataFile file, std::uint64_t length) {
    // The pending transfers file has no record counter.
    if (file == kPendingFile) return;
    counters_[index(file)] = countOf(length, dataFileInfo(file).slotLength);
}

// Inside a unit the count comes from `fileLength_`, which already includes slots held back but not
// yet written. Outside one the file is asked each time, so records added by another copy are seen.
std::int32_t FolderStore::recordCount(DataFile file) {
    if (file == kPendingFile) return 0;
    if (inUnit_) {
        setCounter(file, fileLength_[index(file)]);
    } else {
        std::uint64_t length = 0;
        // There is no way to report an error from here, so a file whose length cannot be read
        // counts as empty.
        if (files_[index(file)]->length(length) != 0) length = 0;
        setCounter(file, length);
    }
    return counters_[index(file)];
}

// Run by `runUnit` for each file once the lock is held and any journal is dealt with. Both lengths
// start equal; `writeSlot` then moves only `fileLength_`, while `lengthBeforeUnit_` stays as the
// old end that `commitUnit` journals and a rollback restores.
Status FolderStore::refreshLength(DataFile file) {
    std::uint64_t length = 0;
    if (int error = files_[index(file)]->length(length)) return ioError(file, kCannotRead, error);
    fileLength_[index(file)] = length;
    lengthBeforeUnit_[index(file)] = length;
    setCounter(file, length);
    return Status::ok();
}

// Reads `size` bytes at `offset`, zeros past the end of the file, and inside a
// unit the unit's own writes over what the file holds.
int FolderStore::readAt(DataFile file, std::uint64_t offset, std::uint8_t* out, std::size_t size) {
    std::size_t got = 0;
    if (int error = files_[index(file)]->readAt(offset, out, size, got)) return error;
    std::memset(out + got, 0, size - got);
    if (!inUnit_) return 0;
    const auto& pending = pending_[index(file)];
    if (pending.empty()) return 0;
    const std::size_t slotLength = dataFileInfo(file).slotLength;
    // Slot numbers start at 1. With slots of 100 bytes, a read of 100 bytes at offset 250 touches
    // slots 250/100+1 = 3 to 349/100+1 = 4: slot 3 supplies bytes 250 to 299 and slot 4 bytes 300
    // to 349.
    const auto first = static_cast<std::int32_t>(offset / slotLength + 1);
    const auto last = static_cast<std::int32_t>((offset + size - 1) / slotLength + 1);
    for (auto it = pending.lower_bound(first); it != pending.end() && it->first <= last; ++it) {
        const std::uint64_t slotStart = slotOffset(it->first, slotLength);
        const std::uint64_t from = std::max(slotStart, offset);
        const std::uint64_t to = std::min(slotStart + slotLength, offset + size);
        std::memcpy(out + (from - offset), it->second.data() + (from - slotStart), to - from);
    }
    return 0;
}

// A number past the end of the file is no error here: `readAt` fills the record with zeros. A
// caller that must tell such a record from a stored one uses `readCountedRaw`.
Status FolderStore::readRaw(DataFile file, std::int32_t number, std::uint8_t* out, std::size_t size, bool typeFits) {
    if (!typeFits) return wrongType(file);
    if (number < 1) return badNumber(file, number);
    const int error = readAt(file, slotOffset(number, dataFileInfo(file).slotLength), out, size);
    return error ? ioError(file, kCannotRead, error) : Status::ok();
}

// Outside a unit a slot read whole lies within the count, the file's length
// reaching the slot's end, so the length is asked for only when the read
// comes back short or fails.
Status FolderStore::readCountedRaw(DataFile file, std::int32_t number, std::uint8_t* out, std::size_t size,
                                   bool typeFits, bool& counted) {
    const std::size_t slotLength = dataFileInfo(file).slotLength;
    // The shortcut needs a read of exactly one slot straight from the file. A shorter record
    // proves nothing about the slot's end, and inside a unit the held-back slots count too, so
    // those cases go to the base class.
    if (!typeFits || number < 1 || inUnit_ || size != slotLength)
        return RecordStore::readCountedRaw(file, number, out, size, typeFits, counted);
    std::size_t got = 0;
    const int error = files_[index(file)]->readAt(slotOffset(number, slotLength), out, size, got);
    // The order matters: a full read settles the question and `recordCount` is not called. A
    // failed read is reported only if the number turns out to be counted; otherwise the answer is
    // simply "not counted".
    counted = (error == 0 && got == size) || number <= recordCount(file);
    if (!counted) return Status::ok();
    if (error) return ioError(file, kCannotRead, error);
    std::memset(out + got, 0, size - got);
    return Status::ok();
}

// Writes one whole slot: at once outside a unit, held back inside one.
Status FolderStore::writeSlot(DataFile file, std::int32_t number, const std::uint8_t* in, std::size_t size) {
    const std::size_t slotLength = dataFileInfo(file).slotLength;
    if (inUnit_) {
        // A second write to the same slot in one unit replaces the first, so the commit sees only
        // the last bytes.
        auto& slot = pending_[index(file)][number];
        slot.assign(in, in + size);
        slot.resize(slotLength, 0);
        auto& length = fileLength_[index(file)];
        // The length only grows. With slots of 100 bytes and a length of 300, writing slot 5 gives
        // 500; slot 4, never written, then counts as a record and reads as zeros.
        length = std::max(length, slotOffset(number, slotLength) + slotLength);
        return Status::ok();
    }
    // Only writes made inside `runUnit` get the journal and its rollback; this one goes straight
    // to the file.
    const int error = files_[index(file)]->writeAt(slotOffset(number, slotLength), in, size);
    return error ? ioError(file, kCannotWrite, error) : Status::ok();
}

Status FolderStore::writeRaw(DataFile file, std::int32_t number, const std::uint8_t* in, std::size_t size,
                             bool typeFits) {
    if (!typeFits) return wrongType(file);
    if (number < 1) return badNumber(file, number);
    const std::size_t slotLength = dataFileInfo(file).slotLength;
    if (size == slotLength) return writeSlot(file, number, in, size);
    // A record shorter than its slot (a customer) is written with the whole
    // slot, the rest zero, so the file stays a whole number of slots.
    std::vector<std::uint8_t> slot(slotLength, 0);
    // `size` must not exceed `slotLength`, as the buffer holds just one slot.
    std::memcpy(slot.data(), in, size);
    return writeSlot(file, number, slot.data(), slotLength);
}

// The item code is itself the slot number in the index. A code past the end of the file reads as
// 0, the same value the output holds after an error.
Status FolderStore::readIndexEntry(std::int32_t itemCode, std::int32_t& itemRecordNumber) {
    itemRecordNumber = 0;
    if (itemCode < 1) return badNumber(DataFile::ItemIndex, itemCode);
    std::uint8_t raw[kIndexEntrySize];
    if (int error = readAt(DataFile::ItemIndex, slotOffset(itemCode, kIndexEntrySize), raw, kIndexEntrySize))
        return ioError(DataFile::ItemIndex, kCannotRead, error);
    itemRecordNumber = bytes::getI32(raw);
    return Status::ok();
}

Status FolderStore::writeIndexEntry(std::int32_t itemCode, std::int32_t itemRecordNumber) {
    // Writing has an upper bound that reading lacks, because a write at a high code stretches the
    // file as far as that slot.
    if (itemCode < 1 || itemCode > kMaxItemCode) return badNumber(DataFile::ItemIndex, itemCode);
    std::uint8_t raw[kIndexEntrySize];
    bytes::putI32(raw, itemRecordNumber);
    return writeSlot(DataFile::ItemIndex, itemCode, raw, kIndexEntrySize);
}

// Walks the blocks of `scanBlocks` slot by slot. A visitor that returns false stops the current
// block and, through the lambda's result, the whole scan.
Status FolderStore::scanSlots(DataFile file, std::int32_t first, std::int32_t last, const SlotVisitor& visit,
                              const SlotParts& parts) {
    const std::size_t slotLength = dataFileInfo(file).slotLength;
    return scanBlocks(
        file, first, last,
        [&](std::int32_t firstNumber, std::int32_t count, const std::uint8_t* slots) {
            for (std::int32_t i = 0; i < count; ++i)
                if (!visit(firstNumber + i, slots + static_cast<std::size_t>(i) * slotLength)) return false;
            return true;
        },
        parts);
}

Status FolderStore::scanBlocks(DataFile file, std::int32_t first, std::int32_t last, const BlockVisitor& visit,
                               const SlotParts&) {
    if (first < 1) return badNumber(file, first);
    // The count is taken once, so records added during the scan are not visited. If `last` ends up
    // below `first`, nothing is visited and the result is ok.
    last = std::min(last, recordCount(file));
    const std::size_t slotLength = dataFileInfo(file).slotLength;
    // Slots of 100 bytes give 4194304/100 = 41943 slots a block; a slot larger than the block
    // limit would give 0, hence the minimum of 1.
    const std::int64_t perBlock = std::max<std::int64_t>(1, static_cast<std::int64_t>(kScanBlockBytes / slotLength));
    std::vector<std::uint8_t> block;
    // 64-bit, so that adding `perBlock` near the highest record number cannot overflow. Records 1
    // to 100000 at 41943 a block start at 1, 41944 and 83887, the last block holding 16114.
    for (std::int64_t start = first; start <= last; start += perBlock) {
        const std::int64_t n = std::min<std::int64_t>(perBlock, last - start + 1);
        block.resize(static_cast<std::size_t>(n) * slotLength);
        if (int error =
                readAt(file, slotOffset(static_cast<std::int32_t>(start), slotLength), block.data(), block.size()))
            return ioError(file, kCannotRead, error);
        // A visitor that stops early is a success, not an error. The buffer is reused for the next
        // block, so the pointer holds only during the call.
        if (!visit(static_cast<std::int32_t>(start), static_cast<std::int32_t>(n), block.data())) return Status::ok();
    }
    return Status::ok();
}

// Visits the numbers in the order given, repeats included, without checking them against the
// count: one past the end arrives as zeros. A number below 1 ends the visit with an error after
// the earlier ones were already handed over.
Status FolderStore::visitRecords(DataFile file, std::span<const std::int32_t> numbers, const SlotVisitor& visit) {
    if (inUnit_) return RecordStore::visitRecords(file, numbers, visit);
    const std::size_t slotLength = dataFileInfo(file).slotLength;
    std::vector<std::uint8_t> slot(slotLength);
    File& data = *files_[index(file)];
    for (const std::int32_t number : numbers) {
        if (number < 1) return badNumber(file, number);
        std::size_t got = 0;
        if (int error = data.readAt(slotOffset(number, slotLength), slot.data(), slotLength, got))
            return ioError(file, kCannotRead, error);
        // The buffer still holds the previous record, so a short read must have its tail cleared.
        if (got < slotLength) std::memset(slot.data() + got, 0, slotLength - got);
        if (!visit(number, slot.data())) break;
    }
    return Status::ok();
}

Status FolderStore::readPendingBytes(std::int32_t branch, std::uint8_t* out) {
    if (branch < 1 || branch > kHighestPendingBranch) return badPendingBranch(branch);
    const int error = readAt(kPendingFile, slotOffset(branch, PendingTransfer::kSize), out, PendingTransfer::kSize);
    return error ? ioError(kPendingFile, kCannotRead, error) : Status::ok();
}

Status FolderStore::writePendingBytes(std::int32_t branch, const std::uint8_t* in) {
    if (branch < 1 || branch > kHighestPendingBranch) return badPendingBranch(branch);
    return writeSlot(kPendingFile, branch, in, PendingTransfer::kSize);
}

Status FolderStore::holdTransferBranch(std::int32_t branch) {
    if (branch < 1 || branch > kHighestPendingBranch) return badPendingBranch(branch);
    // The branch number serves as the byte to lock, not as the offset of its slot, so different
    // branches do not block each other. A branch already held is answered at once with Busy,
    // without waiting.
    const int error = files_[index(kPendingFile)]->tryLockByte(static_cast<std::uint64_t>(branch));
    if (error == EAGAIN) return Status::error(Status::Code::Busy, kTransferBranchHeldMessage);
    return error ? ioError(kPendingFile, kCannotLock, error) : Status::ok();
}

void FolderStore::releaseTransferBranch(std::int32_t branch) {
    // A number that `holdTransferBranch` would have refused was never locked, so it is ignored.
    if (branch >= 1 && branch <= kHighestPendingBranch)
        files_[index(kPendingFile)]->unlockByte(static_cast<std::uint64_t>(branch));
}

}  // namespace zandrel
