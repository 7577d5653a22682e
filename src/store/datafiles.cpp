#include "store/datafiles.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <algorithm>
#include <array>
#include <cassert>
#include <ctime>

#include "store/bytes.h"
#include "store/errortext.h"
#include "store/journal.h"

namespace zandrel {
namespace {

// An index entry is the item's record number.
constexpr std::size_t kIndexEntrySize = sizeof(std::int32_t);
// Customers are parties, each at the start of a slot as long as an item
// record, as existing files hold them.
constexpr std::size_t kCustomerSlotSize = ItemRecord::kSize;

constexpr std::array<DataFileInfo, kDataFileCount> kFiles{{
    {DataFile::Items, "الاصناف.mdb", ItemRecord::kSize},
    {DataFile::PurchaseInvoices, "فاتورة شراء.mdb", InvoiceRecord::kSize},
    {DataFile::Suppliers, "الموردين.mdb", PartyRecord::kSize},
    {DataFile::ItemIndex, "الكاش.mdb", kIndexEntrySize},
    {DataFile::Accountants, "المحاسبين.mdb", AccountantRecord::kSize},
    {DataFile::Customers, "العملا.mdb", kCustomerSlotSize},
    {DataFile::SalesInvoices, "فاتورة بيع.mdb", InvoiceRecord::kSize},
    {DataFile::Transfers, "تحويل اصناف.mdb", InvoiceRecord::kSize},
    {DataFile::SupplierSettlements, "تسديد اجل.mdb", VoucherRecord::kSize},
    {DataFile::CustomerSettlements, "تسديد اجل2.mdb", VoucherRecord::kSize},
    {DataFile::ReceiptVouchers, "سند قبض.mdb", VoucherRecord::kSize},
    {DataFile::PaymentVouchers, "سند صرف.mdb", VoucherRecord::kSize},
    {DataFile::Branches, "الفروع.mdb", BranchRecord::kSize},
    {DataFile::Categories, "الفئات.mdb", CategoryRecord::kSize},
}};

// Scans read this many bytes at a time at the most.
constexpr std::size_t kScanBlockBytes = 4 << 20;

constexpr const char* kBusyMessage = "نسخة أخرى من البرنامج تحفظ في مجلد البيانات، لم يحفظ شيء، حاول مرة أخرى";

constexpr const char* kCannotRead = "تعذر القراءة من";
constexpr const char* kCannotWrite = "تعذر الكتابة في";
constexpr const char* kCannotOpen = "تعذر فتح";
constexpr const char* kCannotLock = "تعذر قفل";
constexpr const char* kCannotRemove = "تعذر حذف";

Status ioError(const char* name, const char* what, int error) {
    return Status::error(Status::Code::IoError,
                         std::string(what) + " \"" + isolated(name) + "\": " + systemReason(error));
}

Status ioError(DataFile file, const char* what, int error) { return ioError(dataFileInfo(file).name, what, error); }

// A file of the folder that could not be opened; one that is no regular file
// is named with what it is.
Status openFailure(const std::filesystem::path& directory, const char* name, int error) {
    if (error == kNotRegularFile)
        return Status::error(Status::Code::IoError, notRegularFileText(name, directory / name) + "، لم يكتب شيء");
    return ioError(name, kCannotOpen, error);
}

std::uint64_t slotOffset(std::int32_t number, std::size_t slotLength) {
    // Every caller has refused a number below 1 with badNumber.
    assert(number >= 1);
    return static_cast<std::uint64_t>(number - 1) * slotLength;
}

}  // namespace

Status badNumber(DataFile file, std::int32_t number) {
    return Status::error(Status::Code::BadRecordNumber, "رقم سجل غير صحيح " + std::to_string(number) + " في \"" +
                                                            isolated(dataFileInfo(file).name) + "\"");
}

Status wrongType(DataFile file) {
    return Status::error(Status::Code::WrongRecordType,
                         std::string("نوع سجل لا يخص \"") + isolated(dataFileInfo(file).name) + "\"");
}

std::int32_t countOf(std::uint64_t length, std::size_t slotLength) {
    const auto slot = static_cast<std::uint64_t>(slotLength);
    const std::uint64_t whole = length / slot;
    const std::uint64_t twiceRest = 2 * (length % slot);
    std::uint64_t count = whole;
    if (twiceRest > slot || (twiceRest == slot && whole % 2 == 1)) ++count;
    return static_cast<std::int32_t>(std::min<std::uint64_t>(count, INT32_MAX));
}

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

const DataFileInfo& dataFileInfo(DataFile file) { return kFiles[static_cast<int>(file) - 1]; }

std::string newestBackup(const std::filesystem::path& directory) {
    std::error_code error;
    std::string newest;
    for (std::filesystem::directory_iterator it(directory / kBackupFolderName, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (isBackupName(name) && it->symlink_status(error).type() == std::filesystem::file_type::directory &&
            name > newest)
            newest = name;
    }
    return newest.empty() ? newest : std::string(kBackupFolderName) + "/" + newest;
}

bool isBackupName(const std::string& name) {
    static constexpr char kPattern[] = "dddd-dd-dd-dddd";
    if (name.size() != sizeof kPattern - 1) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (kPattern[i] == 'd' ? (name[i] < '0' || name[i] > '9') : name[i] != kPattern[i]) return false;
    return true;
}

std::string damagedJournalText(const std::string& why, const std::string& asideName,
                               const std::filesystem::path& directory) {
    const std::string backup = newestBackup(directory);
    return "سجل الحفظ \"" + isolated(kJournalFileName) + "\" تالف (" + why + ") فنقل الى \"" + isolated(asideName) +
           "\". قد يكون اخر حفظ قبله نصف مكتوب: " +
           (backup.empty() ? std::string("راجع ما حفظ قبل ذلك، فلا توجد نسخة احتياطية")
                           : "راجع ما حفظ قبل ذلك، او استرجع النسخة الاحتياطية \"" + isolated(backup) +
                                 "\" (اغلق كل نسخ البرنامج ثم انسخ ملفاتها الى مجلد البيانات)");
}

Status RecordStore::open(const std::filesystem::path& directory, std::unique_ptr<RecordStore>& store) {
    return FolderStore::open(directory, posixFileSystem(), store);
}

Status RecordStore::open(const std::filesystem::path& directory, FileSystem& files,
                         std::unique_ptr<RecordStore>& store) {
    return FolderStore::open(directory, files, store);
}

Status RecordStore::scanBlocks(DataFile file, std::int32_t first, std::int32_t last, const BlockVisitor& visit,
                               const SlotParts& parts) {
    return scanSlots(
        file, first, last, [&](std::int32_t number, const std::uint8_t* slot) { return visit(number, 1, slot); },
        parts);
}

const AccessReport& RecordStore::accessReport() const {
    static const AccessReport none;
    return none;
}

Status FolderStore::open(const std::filesystem::path& directory, FileSystem& files,
                         std::unique_ptr<RecordStore>& store) {
    store.reset();
    Files data;
    AccessReport report;
    for (int i = 0; i < kDataFileCount; ++i) {
        if (int error = files.open(directory / kFiles[i].name, FileSystem::Open::OrCreate, data[i]))
            return openFailure(directory, kFiles[i].name, error);
        bool closed = false;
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
    // A copy that holds the lock for the whole wait is alive, and a journal
    // beside it is its own: the next unit rolls back whatever it leaves.
    const int lockError = opened->lockFile_->lock(opened->lockWaitLimit_, {});
    if (lockError == 0) {
        const Status recovered = opened->recoverJournal();
        opened->lockFile_->unlock();
        if (recovered.code() == Status::Code::Refused) {
            opened->damagedJournalNote_ = recovered.message();
        } else if (!recovered) {
            return recovered;
        }
    } else if (lockError != ETIMEDOUT) {
        return ioError(kLockFileName, kCannotLock, lockError);
    }
    for (const auto& info : kFiles) opened->recordCount(info.file);
    store = std::move(opened);
    return Status::ok();
}

FolderStore::FolderStore(std::filesystem::path directory, FileSystem& files, Files data, std::unique_ptr<File> lock)
    : directory_(std::move(directory)), fileSystem_(files), files_(std::move(data)), lockFile_(std::move(lock)) {}

FolderStore::~FolderStore() = default;

void FolderStore::setCounter(DataFile file, std::uint64_t length) {
    counters_[index(file)] = countOf(length, dataFileInfo(file).slotLength);
}

std::int32_t FolderStore::recordCount(DataFile file) {
    if (inUnit_) {
        setCounter(file, fileLength_[index(file)]);
    } else {
        std::uint64_t length = 0;
        if (files_[index(file)]->length(length) != 0) length = 0;
        setCounter(file, length);
    }
    return counters_[index(file)];
}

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

Status FolderStore::readRaw(DataFile file, std::int32_t number, std::uint8_t* out, std::size_t size, bool typeFits) {
    if (!typeFits) return wrongType(file);
    if (number < 1) return badNumber(file, number);
    const int error = readAt(file, slotOffset(number, dataFileInfo(file).slotLength), out, size);
    return error ? ioError(file, kCannotRead, error) : Status::ok();
}

// Writes one whole slot: at once outside a unit, held back inside one.
Status FolderStore::writeSlot(DataFile file, std::int32_t number, const std::uint8_t* in, std::size_t size) {
    const std::size_t slotLength = dataFileInfo(file).slotLength;
    if (inUnit_) {
        auto& slot = pending_[index(file)][number];
        slot.assign(in, in + size);
        slot.resize(slotLength, 0);
        auto& length = fileLength_[index(file)];
        length = std::max(length, slotOffset(number, slotLength) + slotLength);
        return Status::ok();
    }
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
    std::memcpy(slot.data(), in, size);
    return writeSlot(file, number, slot.data(), slotLength);
}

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
    if (itemCode < 1 || itemCode > kMaxItemCode) return badNumber(DataFile::ItemIndex, itemCode);
    std::uint8_t raw[kIndexEntrySize];
    bytes::putI32(raw, itemRecordNumber);
    return writeSlot(DataFile::ItemIndex, itemCode, raw, kIndexEntrySize);
}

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
    last = std::min(last, recordCount(file));
    const std::size_t slotLength = dataFileInfo(file).slotLength;
    const std::int64_t perBlock = std::max<std::int64_t>(1, static_cast<std::int64_t>(kScanBlockBytes / slotLength));
    std::vector<std::uint8_t> block;
    for (std::int64_t start = first; start <= last; start += perBlock) {
        const std::int64_t n = std::min<std::int64_t>(perBlock, last - start + 1);
        block.resize(static_cast<std::size_t>(n) * slotLength);
        if (int error =
                readAt(file, slotOffset(static_cast<std::int32_t>(start), slotLength), block.data(), block.size()))
            return ioError(file, kCannotRead, error);
        if (!visit(static_cast<std::int32_t>(start), static_cast<std::int32_t>(n), block.data())) return Status::ok();
    }
    return Status::ok();
}

Status FolderStore::runUnit(const std::function<Status()>& body) {
    if (inUnit_) return body();
    if (int error = lockFile_->lock(lockWaitLimit_, lockWaitObserver_)) {
        if (error == ETIMEDOUT) return Status::error(Status::Code::Busy, kBusyMessage);
        return ioError(kLockFileName, kCannotLock, error);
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
    std::vector<std::uint64_t> lengths(kDataFileCount);
    for (int i = 0; i < kDataFileCount; ++i)
        if (int error = files_[i]->length(lengths[i])) return ioError(kFiles[i].file, kCannotRead, error);
    if (!journalFitsFiles(journal, lengths)) return setJournalAside("يذكر مواضع خارج ملفات البيانات");
    return rollBack(journal);
}

}  // namespace zandrel
