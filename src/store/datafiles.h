#pragma once
// The record store: the fourteen data files, their records read and written
// whole by record number, and every screen action that writes run as one unit
// of work (runUnit). The records live in the files of one folder (FolderStore)
// or on a database server (src/pgstore).

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "store/fileaccess.h"
#include "store/pendingtransfer.h"
#include "store/records.h"

namespace zandrel {

enum class DataFile : int {
    Items = 1,
    PurchaseInvoices = 2,
    Suppliers = 3,
    ItemIndex = 4,
    Accountants = 5,
    Customers = 6,
    SalesInvoices = 7,
    Transfers = 8,
    SupplierSettlements = 9,
    CustomerSettlements = 10,
    ReceiptVouchers = 11,
    PaymentVouchers = 12,
    Branches = 13,
    Categories = 14,
};

inline constexpr int kDataFileCount = 14;
inline constexpr DataFile kAllDataFiles[kDataFileCount] = {
    DataFile::Items,
    DataFile::PurchaseInvoices,
    DataFile::Suppliers,
    DataFile::ItemIndex,
    DataFile::Accountants,
    DataFile::Customers,
    DataFile::SalesInvoices,
    DataFile::Transfers,
    DataFile::SupplierSettlements,
    DataFile::CustomerSettlements,
    DataFile::ReceiptVouchers,
    DataFile::PaymentVouchers,
    DataFile::Branches,
    DataFile::Categories,
};

struct DataFileInfo {
    DataFile file;
    const char* name;        // UTF-8; the names are binding, blanks included
    std::size_t slotLength;  // distance between the starts of two records
};

const DataFileInfo& dataFileInfo(DataFile file);

// The outcome of a store operation: ok, or what went wrong, said plainly.
class Status {
public:
    // Refused: a check inside a unit refused the action; the message is the
    //          screen's own text, and nothing the unit wrote reaches a file.
    // Busy:    another copy of the program held the folder's lock for the whole
    //          wait; nothing was written.
    // GivenUp: the user gave up the wait for another copy's turn; nothing was
    //          written.
    // HoldLost: what this copy held for a screen (a branch's transfer screen)
    //          went with a lost connection and another copy had it meanwhile:
    //          the screen's own copy of what it held is stale, and the screen
    //          closes without acting on it; nothing was written.
    // Unreachable: the database server holding the books could not be
    //          reached, or the connection to it broke; the message says what
    //          the action wrote (nothing, or, for a commit whose answer was
    //          lost, that it is not known). A folder never gives it.
    enum class Code { Ok, BadRecordNumber, WrongRecordType, IoError, Refused, Busy, GivenUp, HoldLost, Unreachable };

    static Status ok() { return Status(Code::Ok, {}); }
    static Status error(Code code, std::string message) { return Status(code, std::move(message)); }
    static Status refused(std::string message) { return Status(Code::Refused, std::move(message)); }

    bool isOk() const { return code_ == Code::Ok; }
    explicit operator bool() const { return isOk(); }
    Code code() const { return code_; }
    const std::string& message() const { return message_; }

private:
    Status(Code code, std::string message) : code_(code), message_(std::move(message)) {}
    Code code_;
    std::string message_;
};

// The files the store adds to the data folder: the lock file and the pending
// transfers file, which stay, and the journal, which exists only while a unit
// commits or after a copy died while committing. The pending transfers file
// holds one PendingTransfer entry per branch, entry n at (n - 1) x its size;
// the journal covers it as file number kPendingFileNumber.
inline constexpr const char* kLockFileName = "zandrel.lock";
inline constexpr const char* kJournalFileName = "zandrel.journal";
inline constexpr const char* kPendingFileName = "zandrel.pending";
inline constexpr int kPendingFileNumber = kDataFileCount + 1;
// The branches that keep pending transfer lines: those of an item's columns.
inline constexpr std::int32_t kHighestPendingBranch = kBranchColumns - 1;

// Backups of the fourteen files, one folder each, "backups/2026-12-25-0800",
// inside the data folder.
inline constexpr const char* kBackupFolderName = "backups";
// Whether `name` is a backup folder's name: "yyyy-mm-dd-hhmm".
bool isBackupName(const std::string& name);
// The newest backup of `directory`, "backups/2026-12-25-0800", or empty.
std::string newestBackup(const std::filesystem::path& directory);
// What a start says of a journal set aside as `asideName`, damaged for the
// reason `why`: the save before it may be half written, and which backup
// restores the files.
std::string damagedJournalText(const std::string& why, const std::string& asideName,
                               const std::filesystem::path& directory);

// How long a unit waits for another copy's lock before it gives up.
inline constexpr std::chrono::milliseconds kLockWaitLimit{30000};
// What a unit whose wait the user gave up says.
inline constexpr const char* kWaitGivenUpMessage = "ألغي الانتظار، لم يحفظ شيء";

// Told of each wait for another copy's turn, so that the program can show the
// wait and let the user give it up. The store asks it between its attempts to
// take the turn, on the thread that waits.
class LockWaiter {
public:
    virtual ~LockWaiter() = default;
    // The wait has begun or goes on, `left` before the store gives up; asked
    // when it begins and then a few times a second. False gives it up at
    // once: the unit writes nothing and says kWaitGivenUpMessage.
    virtual bool keepWaiting(std::chrono::milliseconds left) = 0;
    // The wait is over: the turn came, the time ran out, or it was given up.
    virtual void waitEnded() = 0;
};

// What opening did to files that let other users read or write them: the
// files it closed to others, and those whose mode the system refused to
// change, each with the system's reason. Such files stay in use either way.
struct AccessReport {
    std::vector<std::string> tightened;  // file names
    std::vector<std::string> refused;    // "name: reason"
};

// A record number below 1, and a record type that is not the file's.
Status badNumber(DataFile file, std::int32_t number);
Status wrongType(DataFile file);
// A branch outside 1 to kHighestPendingBranch, which keeps no pending lines.
Status badPendingBranch(std::int32_t branch);
// Another copy has the transfer screen of the branch open.
inline constexpr const char* kTransferBranchHeldMessage =
    "شاشة التحويل مفتوحة في هذا الفرع في نسخة اخرى من البرنامج، اغلقها هناك ثم افتحها هنا";
// A length in slots, an exact half to the even neighbour: a file's record
// count.
std::int32_t countOf(std::uint64_t length, std::size_t slotLength);

// The bytes of a slot that a scan's visitor reads, at their offsets in the
// slot; an empty list means the whole slot.
struct SlotPart {
    std::size_t offset;
    std::size_t size;
};
using SlotParts = std::vector<SlotPart>;

// What the screens call, whether the records live in the fourteen files of a
// folder (FolderStore) or on a database server.
class RecordStore {
public:
    // Opens the folder store of `directory` (FolderStore::open); `waiter`,
    // when given, is told of the opening's wait already.
    [[nodiscard]] static Status open(const std::filesystem::path& directory, std::unique_ptr<RecordStore>& store,
                                     LockWaiter* waiter = nullptr);
    // The same over `files`, which must outlive the store.
    [[nodiscard]] static Status open(const std::filesystem::path& directory, FileSystem& files,
                                     std::unique_ptr<RecordStore>& store);
    virtual ~RecordStore() = default;
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Where the records live, for the status bar; empty for the folder, which
    // the program's own place names.
    virtual std::string locationNote() const { return {}; }
    // What opening did to the permissions of the folder's files.
    virtual const AccessReport& accessReport() const;
    // What the opening said of a journal it set aside as damaged, or empty.
    virtual std::string damagedJournalNote() const { return {}; }

    // Runs `body` as one unit of work: the units of all copies of the program
    // take turns, the body's reads see what the others committed before it
    // and its own writes, and its writes are kept all together or not at all,
    // ok coming back only once they are kept. A runUnit called by a body joins
    // the unit that runs.
    [[nodiscard]] virtual Status runUnit(const std::function<Status()>& body) = 0;
    virtual bool inUnit() const = 0;

    // Told of every wait for another copy's turn from now on; it must outlive
    // the store or be taken back (null).
    void setLockWaiter(LockWaiter* waiter) { lockWaiter_ = waiter; }
    LockWaiter* lockWaiter() const { return lockWaiter_; }
    // kLockWaitLimit unless set otherwise; Busy after it.
    virtual void setLockWaitLimit(std::chrono::milliseconds limit) = 0;

    // Recomputes the counter of one file from its length (length / slot, an
    // exact half to the even neighbour) and returns it. Inside a unit the
    // length counts the unit's own writes.
    virtual std::int32_t recordCount(DataFile file) = 0;
    // The counter as last recomputed.
    std::int32_t counter(DataFile file) const { return counters_[static_cast<int>(file) - 1]; }

    // Reads record `number` (1 or more). Past the end of the file the record
    // reads as all zeros and the file is not grown. Outside a unit a read
    // may see a moment-old state, or a unit of another copy while it commits.
    template <class R>
    [[nodiscard]] Status readRecord(DataFile file, std::int32_t number, R& record) {
        std::array<std::uint8_t, R::kSize> raw;
        Status status = readRaw(file, number, raw.data(), R::kSize, recordTypeFits<R>(file));
        if (status) decode(raw.data(), record);
        return status;
    }

    // The bytes of record `number` as readRecord reads them, undecoded, for a
    // screen that shows a few fields of each of many records.
    template <class R>
    [[nodiscard]] Status readRecordBytes(DataFile file, std::int32_t number, std::array<std::uint8_t, R::kSize>& raw) {
        return readRaw(file, number, raw.data(), R::kSize, recordTypeFits<R>(file));
    }

    // The bytes of record `number` as readRecordBytes reads them, for a screen
    // that shows only the records from 1 to the count: `counted` tells whether
    // `number` is one of them, and the bytes and any failure to read them
    // matter only when it is.
    template <class R>
    [[nodiscard]] Status readCountedRecordBytes(DataFile file, std::int32_t number,
                                                std::array<std::uint8_t, R::kSize>& raw, bool& counted) {
        return readCountedRaw(file, number, raw.data(), R::kSize, recordTypeFits<R>(file), counted);
    }

    // Writes record `number` (1 or more) into its slot; a customer record is
    // written with its whole slot. Past the end the file grows, and the slots
    // in between read as zeros. Screens write inside a unit only; outside one
    // the write goes to the store at once, on its own (for test fixtures).
    template <class R>
    [[nodiscard]] Status writeRecord(DataFile file, std::int32_t number, const R& record) {
        std::array<std::uint8_t, R::kSize> raw{};
        encode(record, raw.data());
        return writeRaw(file, number, raw.data(), R::kSize, recordTypeFits<R>(file));
    }

    // The item index: entry `itemCode` holds the item's record number in the
    // items file; 0 means no item. A code beyond the end reads as 0. Only codes
    // 1 to kMaxItemCode are written.
    [[nodiscard]] virtual Status readIndexEntry(std::int32_t itemCode, std::int32_t& itemRecordNumber) = 0;
    [[nodiscard]] virtual Status writeIndexEntry(std::int32_t itemCode, std::int32_t itemRecordNumber) = 0;

    // Calls `visit` with the number and the slot bytes of every record from
    // `first` to `last` (clamped to the file's length), reading in large
    // blocks. Stops early when `visit` returns false. With `parts`, the
    // visitor reads those bytes of each slot alone, and a store may leave the
    // others zero.
    using SlotVisitor = std::function<bool(std::int32_t number, const std::uint8_t* slot)>;
    [[nodiscard]] virtual Status scanSlots(DataFile file, std::int32_t first, std::int32_t last,
                                           const SlotVisitor& visit, const SlotParts& parts = {}) = 0;
    // The same a block at a time, for scans over millions of small slots:
    // `visit` gets the number of the block's first record, how many records
    // it holds and their slots, one after another. Unless a store reads in
    // blocks of its own, each block is one slot of scanSlots.
    using BlockVisitor = std::function<bool(std::int32_t firstNumber, std::int32_t count, const std::uint8_t* slots)>;
    [[nodiscard]] virtual Status scanBlocks(DataFile file, std::int32_t first, std::int32_t last,
                                            const BlockVisitor& visit, const SlotParts& parts = {});
    // Calls `visit` with each of `numbers` (1 or more) and its record's whole
    // slot, read as readRecordBytes reads the record, in turn: for a screen
    // that shows a few fields of each record of a page. Stops at the first
    // that cannot be read, with its failure, or when `visit` returns false.
    [[nodiscard]] virtual Status visitRecords(DataFile file, std::span<const std::int32_t> numbers,
                                              const SlotVisitor& visit);

    // The confirmed lines of a transfer not yet saved in `branch` (1 to
    // kHighestPendingBranch): PendingTransfer::kSize bytes, all zero when
    // there are none. Screens write them inside a unit only, with the stock
    // moves they describe; outside one the write goes to the store at once.
    [[nodiscard]] virtual Status readPendingBytes(std::int32_t branch, std::uint8_t* out) = 0;
    [[nodiscard]] virtual Status writePendingBytes(std::int32_t branch, const std::uint8_t* in) = 0;
    // The same through their encoding; `read` says what the bytes held, and
    // damaged ones give an empty `lines`.
    [[nodiscard]] Status readPendingTransfer(std::int32_t branch, PendingTransfer& lines, PendingRead& read);
    [[nodiscard]] Status writePendingTransfer(std::int32_t branch, const PendingTransfer& lines);
    // Holds the transfer screen of `branch` for this copy, so that no other
    // copy takes its pending lines for those of a copy that died: Busy when
    // another copy holds it. The hold goes with the release, or with the copy.
    [[nodiscard]] virtual Status holdTransferBranch(std::int32_t branch) = 0;
    virtual void releaseTransferBranch(std::int32_t branch) = 0;

    // Tells the store that the unit is about to read these records of `file`
    // (item codes for the item index), so that a store whose records are
    // across a network fetches them together. The folder reads each one when
    // it is asked for.
    virtual void readAhead(DataFile file, const std::vector<std::int32_t>& numbers) {
        (void)file;
        (void)numbers;
    }

protected:
    RecordStore() = default;

    template <class R>
    static bool recordTypeFits(DataFile file) {
        switch (file) {
            case DataFile::Items: return std::is_same_v<R, ItemRecord>;
            case DataFile::PurchaseInvoices:
            case DataFile::SalesInvoices:
            case DataFile::Transfers: return std::is_same_v<R, InvoiceRecord>;
            case DataFile::Suppliers:
            case DataFile::Customers: return std::is_same_v<R, PartyRecord>;
            case DataFile::ItemIndex: return false;
            case DataFile::Accountants: return std::is_same_v<R, AccountantRecord>;
            case DataFile::SupplierSettlements:
            case DataFile::CustomerSettlements:
            case DataFile::ReceiptVouchers:
            case DataFile::PaymentVouchers: return std::is_same_v<R, VoucherRecord>;
            case DataFile::Branches: return std::is_same_v<R, BranchRecord>;
            case DataFile::Categories: return std::is_same_v<R, CategoryRecord>;
        }
        return false;
    }

    // Read and write `size` bytes at the start of slot `number`.
    virtual Status readRaw(DataFile file, std::int32_t number, std::uint8_t* out, std::size_t size, bool typeFits) = 0;
    virtual Status writeRaw(DataFile file, std::int32_t number, const std::uint8_t* in, std::size_t size,
                            bool typeFits) = 0;
    // readRaw of a record only when it is from 1 to the count, which is
    // recomputed first; a store whose read tells that a record is there may
    // read first and recompute the count only when the read does not.
    virtual Status readCountedRaw(DataFile file, std::int32_t number, std::uint8_t* out, std::size_t size,
                                  bool typeFits, bool& counted);

    std::array<std::int32_t, kDataFileCount> counters_{};

private:
    LockWaiter* lockWaiter_ = nullptr;
};

struct Journal;

// The store of one data folder: its fourteen files, opened once and kept open.
// Records are read and written whole, by record number, with one positioned
// read or write each; there is no cache, so what one screen writes the next
// read of any screen sees.
//
// A unit holds the folder's lock file from its first read to its last write,
// so several copies of the program, on one machine or on several machines
// sharing the folder, save one after the other; its writes reach the files all
// together or not at all, through a journal that exists only while the unit
// commits.
class FolderStore final : public RecordStore {
public:
    // Opens the fourteen files of `directory` in the order of their numbers,
    // and the pending transfers file, creating a missing one empty with
    // exactly kDataFileMode, takes every permission of other users off a file
    // that has one, opens (or creates) the lock file, rolls back a journal left by a copy that died while committing
    // (before any record is read), and sets every counter. A journal that
    // cannot be trusted is set aside instead (damagedJournalNote); a unit that
    // meets one sets it aside and is refused with the same text. On failure
    // `store` stays empty and the status names the file and the system's
    // reason. While another copy holds the lock the opening waits for it as a
    // unit does, telling `waiter`, which the store keeps; a wait given up
    // fails the opening (GivenUp).
    [[nodiscard]] static Status open(const std::filesystem::path& directory, FileSystem& files,
                                     std::unique_ptr<RecordStore>& store, LockWaiter* waiter = nullptr);
    ~FolderStore() override;

    const std::filesystem::path& directory() const { return directory_; }
    const AccessReport& accessReport() const override { return accessReport_; }
    std::string damagedJournalNote() const override { return damagedJournalNote_; }

    // Takes the folder's lock (waiting for another copy for the wait limit at
    // the most, Busy then), rolls back a journal left by a copy that died,
    // recomputes every counter, and runs `body`, which reads what it changes
    // and writes through writeRecord and writeIndexEntry as usual: inside the
    // unit those writes are held back and later reads of the unit see them.
    // When `body` returns ok, the old bytes of every changed slot and the old
    // length of every changed file go to the journal, which is synced; then
    // the data is written and synced and the journal removed, and only then is
    // ok returned. When `body` returns an error nothing is written; when a
    // write or sync fails, every file is put back before runUnit returns the
    // error.
    [[nodiscard]] Status runUnit(const std::function<Status()>& body) override;
    bool inUnit() const override { return inUnit_; }

    void setLockWaitLimit(std::chrono::milliseconds limit) override { lockWaitLimit_ = limit; }

    std::int32_t recordCount(DataFile file) override;

    [[nodiscard]] Status readIndexEntry(std::int32_t itemCode, std::int32_t& itemRecordNumber) override;
    [[nodiscard]] Status writeIndexEntry(std::int32_t itemCode, std::int32_t itemRecordNumber) override;

    // Read whole slots whatever `parts` names.
    [[nodiscard]] Status scanSlots(DataFile file, std::int32_t first, std::int32_t last, const SlotVisitor& visit,
                                   const SlotParts& parts) override;
    [[nodiscard]] Status scanBlocks(DataFile file, std::int32_t first, std::int32_t last, const BlockVisitor& visit,
                                    const SlotParts& parts) override;
    // Outside a unit each slot goes from its file to `visit` with nothing
    // between.
    [[nodiscard]] Status visitRecords(DataFile file, std::span<const std::int32_t> numbers,
                                      const SlotVisitor& visit) override;

    // Entry `branch` of the pending transfers file.
    [[nodiscard]] Status readPendingBytes(std::int32_t branch, std::uint8_t* out) override;
    [[nodiscard]] Status writePendingBytes(std::int32_t branch, const std::uint8_t* in) override;
    // A lock on byte `branch` of the pending transfers file, which goes when
    // the store closes it or the copy ends.
    [[nodiscard]] Status holdTransferBranch(std::int32_t branch) override;
    void releaseTransferBranch(std::int32_t branch) override;

private:
    // The fourteen data files and, as number kPendingFileNumber, the pending
    // transfers file: the files a unit writes and its journal covers.
    static constexpr int kStoreFileCount = kPendingFileNumber;
    using Files = std::array<std::unique_ptr<File>, kStoreFileCount>;
    FolderStore(std::filesystem::path directory, FileSystem& files, Files data, std::unique_ptr<File> lock);
    static int index(DataFile file) { return static_cast<int>(file) - 1; }

    Status readRaw(DataFile file, std::int32_t number, std::uint8_t* out, std::size_t size, bool typeFits) override;
    Status writeRaw(DataFile file, std::int32_t number, const std::uint8_t* in, std::size_t size,
                    bool typeFits) override;
    Status readCountedRaw(DataFile file, std::int32_t number, std::uint8_t* out, std::size_t size, bool typeFits,
                          bool& counted) override;

    // Takes the lock file's lock for the wait limit at the most, telling the
    // lock waiter of a wait: 0, ETIMEDOUT, ECANCELED (given up) or the
    // system's error.
    int takeLock();
    // The status of a lock that could not be taken (takeLock's error).
    Status lockFailure(int error) const;
    Status checkFilesNamed();
    int readAt(DataFile file, std::uint64_t offset, std::uint8_t* out, std::size_t size);
    Status writeSlot(DataFile file, std::int32_t number, const std::uint8_t* in, std::size_t size);
    Status refreshLength(DataFile file);
    void setCounter(DataFile file, std::uint64_t length);
    Status commitUnit();
    Status writeJournal(const std::vector<std::uint8_t>& bytes);
    void discardJournal();
    Status rollBack(const Journal& journal);
    Status recoverJournal();
    Status setJournalAside(const char* why);

    std::filesystem::path directory_;
    FileSystem& fileSystem_;
    Files files_;
    std::unique_ptr<File> lockFile_;
    AccessReport accessReport_;
    std::string damagedJournalNote_;
    std::chrono::milliseconds lockWaitLimit_ = kLockWaitLimit;

    // While a unit runs: each file's length, its own writes counted, and the
    // slots it wrote (by record number, whole slots), not yet in the files.
    bool inUnit_ = false;
    std::array<std::uint64_t, kStoreFileCount> fileLength_{};
    std::array<std::uint64_t, kStoreFileCount> lengthBeforeUnit_{};
    std::array<std::map<std::int32_t, std::vector<std::uint8_t>>, kStoreFileCount> pending_;
};

}  // namespace zandrel
