#pragma once
// The record store on a PostgreSQL server: the fourteen data files as the
// tables of pgschema.h, one row a record. A unit of work is one transaction:
// it takes the database's advisory lock (so the units of all copies take
// turns, as the lock file makes them in a folder), reads inside the
// transaction, holds its writes back and sends them all at its commit, in one
// round trip; ok comes back only after the commit returned with
// synchronous_commit on. A unit whose connection breaks or whose statement
// the server refuses is rolled back, and says that nothing was saved.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pgstore/pgconnection.h"
#include "store/datafiles.h"
#include "store/localfolder.h"

namespace zandrel {

// This copy's hold on a branch's transfer screen went with a lost connection,
// and before this copy had it again another copy opened the screen, or the
// branch's pending lines are no longer those this screen shows.
inline constexpr const char* kTransferBranchLostMessage =
    "انقطع الاتصال بخادم قاعدة البيانات وتغير ما حفظ من اصناف التحويل في هذا الفرع او فتحت شاشته في نسخة اخرى من "
    "البرنامج، لم يحفظ شيء وتغلق هذه الشاشة؛ افتحها من جديد لترى ما حفظ";

class PgStore final : public RecordStore {
public:
    // The key of the advisory lock that every unit of every copy takes.
    static constexpr std::int64_t kUnitLockKey = 0x5A414E4452454C;  // "ZANDREL"

    // Connects to the database `conninfo` names (a libpq connection string or
    // URI), makes its tables when it has none, and sets every counter.
    [[nodiscard]] static Status open(const std::string& conninfo, std::unique_ptr<PgStore>& store);
    [[nodiscard]] static Status open(const std::string& conninfo, std::unique_ptr<RecordStore>& store);
    ~PgStore() override;

    // The server and the database, never the password.
    std::string locationNote() const override;

    [[nodiscard]] Status runUnit(const std::function<Status()>& body) override;
    bool inUnit() const override { return inUnit_; }
    void setLockWaitLimit(std::chrono::milliseconds limit) override { lockWaitLimit_ = limit; }

    std::int32_t recordCount(DataFile file) override;
    [[nodiscard]] Status readIndexEntry(std::int32_t itemCode, std::int32_t& itemRecordNumber) override;
    [[nodiscard]] Status writeIndexEntry(std::int32_t itemCode, std::int32_t itemRecordNumber) override;
    // Reads only the columns, or the elements of array columns, that `parts`
    // names; the rest of each slot is zero.
    [[nodiscard]] Status scanSlots(DataFile file, std::int32_t first, std::int32_t last, const SlotVisitor& visit,
                                   const SlotParts& parts) override;
    // Inside a unit, fetches the records not yet read in one query.
    void readAhead(DataFile file, const std::vector<std::int32_t>& numbers) override;

    // A branch's row of the pending lines table; a row of another length than
    // an entry's reads as a damaged entry.
    [[nodiscard]] Status readPendingBytes(std::int32_t branch, std::uint8_t* out) override;
    [[nodiscard]] Status writePendingBytes(std::int32_t branch, const std::uint8_t* in) override;
    // A session's advisory lock per branch, which goes with the connection:
    // after the connection is made again, a write of the branch's pending
    // lines takes it again first, and is refused (HoldLost, with
    // kTransferBranchLostMessage) when another copy took it meanwhile.
    [[nodiscard]] Status holdTransferBranch(std::int32_t branch) override;
    void releaseTransferBranch(std::int32_t branch) override;

    // Slots `first` to `last` as scanSlots gives them, past the record count
    // too (the last slot of a file cut short).
    [[nodiscard]] Status scanRows(DataFile file, std::int32_t first, std::int32_t last, const SlotVisitor& visit,
                                  const SlotParts& parts = {});

    pg::Connection& connection() { return *connection_; }

    // The folder of this machine whose "backups" holds this copy's backups of
    // the database (the data folder it would use without a server); empty
    // until the program gives one.
    void setBackupFolder(DataFolder folder) { backupFolder_ = std::move(folder); }
    const DataFolder& backupFolder() const { return backupFolder_; }

private:
    explicit PgStore(std::unique_ptr<pg::Connection> connection);
    static int index(DataFile file) { return static_cast<int>(file) - 1; }

    Status readRaw(DataFile file, std::int32_t number, std::uint8_t* out, std::size_t size, bool typeFits) override;
    Status writeRaw(DataFile file, std::int32_t number, const std::uint8_t* in, std::size_t size,
                    bool typeFits) override;

    Status prepareSchema();
    Status readLengths(std::array<std::uint64_t, kDataFileCount>& lengths);
    Status beginUnit();
    Status commitUnit();
    void rollBackQuietly();
    Status slotBytes(DataFile file, std::int32_t number, std::vector<std::uint8_t>& slot);
    Status writeSlot(DataFile file, std::int32_t number, std::vector<std::uint8_t> slot);
    // The failure of a statement: the server out of reach, or its refusal.
    Status failure(const pg::Result& result, bool saving) const;
    // The server out of reach when the connection could not be made again.
    Status unreachable(bool saving) const;
    // Whether the connection is there, made again when it was lost outside a
    // unit.
    bool connected();
    pg::Result read(const std::string& sql, const std::vector<pg::Value>& values);
    // The same for statements sent in one round trip.
    std::vector<pg::Result> readAll(const std::vector<pg::Statement>& statements);
    static pg::Statement lengthStatement(DataFile file);
    // Every file's length, and the lengths it reads into `lengths`.
    static pg::Statement lengthsStatement();
    static void takeLengths(const pg::Result& result, std::array<std::uint64_t, kDataFileCount>& lengths);
    // The statement that makes `branch`'s pending row hold `lines`.
    static pg::Statement pendingStatement(std::int32_t branch, const std::vector<std::uint8_t>& lines);
    // Reads `branch`'s pending row; with the session's lock of `branch` taken
    // first in the same round trip.
    static pg::Statement pendingRowStatement(std::int32_t branch);
    static std::vector<pg::Statement> holdStatements(std::int32_t branch);
    static std::vector<std::uint8_t> pendingRow(const pg::Result& result);
    // Before a write of `branch`'s pending lines: the hold taken again when
    // the connection was made again since it was taken.
    Status keepHold(std::int32_t branch);
    // Sets the counter of `file` from a lengthStatement's result; keeps it
    // when the result holds none.
    void takeCount(DataFile file, const pg::Result& length);
    Status scan(DataFile file, std::int32_t first, std::int32_t last, const SlotVisitor& visit, const SlotParts& parts,
                bool toCount);

    std::unique_ptr<pg::Connection> connection_;
    std::chrono::milliseconds lockWaitLimit_ = kLockWaitLimit;
    DataFolder backupFolder_;

    // While a unit runs: each file's length, its own writes counted, the
    // slots it read (all other copies wait for its turn, so they cannot
    // change), and those it wrote, to be sent at the commit.
    bool inUnit_ = false;
    bool transactionOpen_ = false;
    std::array<std::uint64_t, kDataFileCount> fileLength_{};
    std::array<std::uint64_t, kDataFileCount> lengthBeforeUnit_{};
    std::array<std::map<std::int32_t, std::vector<std::uint8_t>>, kDataFileCount> read_;
    std::array<std::map<std::int32_t, std::vector<std::uint8_t>>, kDataFileCount> pending_;
    // The pending transfer entries the unit wrote, by branch.
    std::map<std::int32_t, std::vector<std::uint8_t>> pendingLines_;

    // A branch whose transfer screen this copy holds: the connection's
    // reconnect count when the session took the lock, and the pending row as
    // this copy last saw it. Another copy that had the screen meanwhile may
    // have acted on the lines (cancelled or saved them) and let go again, so a
    // row that changed forfeits the hold as surely as a lock taken by another.
    struct BranchHold {
        int reconnects = 0;
        std::vector<std::uint8_t> lines;
        bool forfeited = false;
    };
    std::map<std::int32_t, BranchHold> holds_;
};

}  // namespace zandrel
