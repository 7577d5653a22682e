#include "pgstore/pgstore.h"

#include <algorithm>
#include <cstring>

#include "pgstore/pgerrors.h"
#include "store/bytes.h"

namespace zandrel {
namespace {

using pg::Result;
using pg::Statement;
using pg::Value;

// The first key of the session lock that holds a branch's transfer screen;
// the branch is the second.
constexpr std::int32_t kTransferLockKey = 0x5A4E4454;  // "ZNDT"

constexpr const char* kCannotConnect = "تعذر الاتصال بقاعدة البيانات";
constexpr const char* kUnreachable = "تعذر الوصول إلى خادم قاعدة البيانات";
constexpr const char* kNothingSaved = "، لم يحفظ شيء";
constexpr const char* kRefused = "رفض خادم قاعدة البيانات الطلب";
// How many bytes of slots a scan asks for at a time.
constexpr std::size_t kScanBlockBytes = 4 << 20;

Status damaged(DataFile file, std::int32_t number) {
    return Status::error(Status::Code::IoError,
                         "سجل تالف في الجدول \"" + pg::tableOf(file).name + "\" رقم " + std::to_string(number));
}

// Puts row `row` of `result` (its key in column 0, then `pieces`) into `slot`.
bool placeRow(const Result& result, int row, const std::vector<pg::Piece>& pieces, std::uint8_t* slot) {
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const int column = static_cast<int>(p) + 1;
        if (!pg::placePiece(pieces[p], result.value(row, column), result.isNull(row, column), slot)) return false;
    }
    return true;
}

std::string selectFrom(const pg::Table& table, const std::vector<pg::Piece>& pieces) {
    return "SELECT " + table.key + ", " + pg::selectListOf(pieces) + " FROM " + table.name;
}

}  // namespace

PgStore::PgStore(std::unique_ptr<pg::Connection> connection) : connection_(std::move(connection)) {}
PgStore::~PgStore() = default;

Status PgStore::open(const std::string& conninfo, std::unique_ptr<RecordStore>& store) {
    std::unique_ptr<PgStore> opened;
    Status status = open(conninfo, opened);
    store = std::move(opened);
    return status;
}

Status PgStore::open(const std::string& conninfo, std::unique_ptr<PgStore>& store) {
    store.reset();
    std::string error;
    auto connection = pg::Connection::connect(conninfo, error);
    if (!connection)
        return Status::error(
            Status::Code::IoError,
            std::string(kCannotConnect) + ": " + pg::connectReason(pg::withoutPassword(error, conninfo), conninfo));
    std::unique_ptr<PgStore> opened(new PgStore(std::move(connection)));
    if (Status s = opened->prepareSchema(); !s) return s;
    std::array<std::uint64_t, kDataFileCount> lengths{};
    if (Status s = opened->readLengths(lengths); !s) return s;
    for (DataFile file : kAllDataFiles)
        opened->counters_[index(file)] = countOf(lengths[index(file)], dataFileInfo(file).slotLength);
    store = std::move(opened);
    return Status::ok();
}

// A database without the tables gets them, under the units' lock so that two
// copies starting at once make them once.
Status PgStore::prepareSchema() {
    const auto version = [&] { return connection_->run(std::string("SELECT version FROM ") + pg::kVersionTable); };
    Result r = version();
    if (!r.ok() && r.sqlState() == "42P01") {
        const std::string script = "BEGIN; SELECT pg_advisory_xact_lock(" + std::to_string(kUnitLockKey) + "); " +
                                   pg::schemaDefinition() + "COMMIT;";
        Result made = connection_->runScript(script);
        if (!made.ok()) connection_->runScript("ROLLBACK");
        r = version();
    }
    if (!r.ok()) return failure(r, false);
    if (r.rows() != 1 || pg::readInt4(r.value(0, 0)) != pg::kSchemaVersion)
        return Status::error(Status::Code::IoError, "جداول قاعدة البيانات من إصدار لا يعرفه هذا البرنامج");
    // A database made before the pending lines table gets it.
    Result has = connection_->run("SELECT to_regclass($1) IS NOT NULL", {pg::textValue(pg::kPendingTable)});
    if (!has.ok()) return failure(has, false);
    if (has.value(0, 0) == std::string_view("\1", 1)) return Status::ok();
    Result made = connection_->runScript("BEGIN; SELECT pg_advisory_xact_lock(" + std::to_string(kUnitLockKey) + "); " +
                                         pg::pendingTableDefinition() + "COMMIT;");
    if (made.ok()) return Status::ok();
    connection_->runScript("ROLLBACK");
    return failure(made, false);
}

// The names keep left to right inside the Arabic line; a server reached
// through a Unix socket runs on this machine.
std::string PgStore::locationNote() const {
    const std::string host = connection_->host();
    const std::string database = "قاعدة البيانات \"\u200E" + connection_->database() + "\u200E\"";
    if (host.empty() || host.front() == '/') return database + " على خادم هذا الجهاز";
    return database + " على الخادم \"\u200E" + host + "\u200E\"";
}

// Inside a unit a lost connection took the unit's transaction and its turn
// under the units' lock with it: the unit fails, and only its commit makes the
// connection again, to learn whether the commit was made.
bool PgStore::connected() { return !connection_->lost() || (!inUnit_ && connection_->reconnect()); }

// A read outside a unit changes nothing, so one whose connection broke is
// made once more over a new connection; inside a unit the transaction went
// with the connection.
Result PgStore::read(const std::string& sql, const std::vector<Value>& values) {
    Result r = connection_->run(sql, values);
    if (r.ok() || inUnit_ || !pg::connectionFailure(r, *connection_) || !connection_->reconnect()) return r;
    return connection_->run(sql, values);
}

std::vector<Result> PgStore::readAll(const std::vector<Statement>& statements) {
    std::vector<Result> results = connection_->runAll(statements);
    const auto broken = [&] {
        return std::any_of(results.begin(), results.end(),
                           [&](const Result& r) { return !r.ok() && pg::connectionFailure(r, *connection_); });
    };
    if (inUnit_ || !broken() || !connection_->reconnect()) return results;
    return connection_->runAll(statements);
}

Status PgStore::failure(const Result& result, bool saving) const {
    const bool lost = pg::connectionFailure(result, *connection_);
    return Status::error(lost ? Status::Code::Unreachable : Status::Code::IoError,
                         std::string(lost ? kUnreachable : kRefused) + (saving ? kNothingSaved : "") + ": " +
                             pg::statementReason(result, *connection_));
}

Status PgStore::unreachable(bool saving) const {
    return Status::error(Status::Code::Unreachable, std::string(kUnreachable) + (saving ? kNothingSaved : "") + ": " +
                                                        pg::connectReason(connection_->errorText()));
}

// Every file's length in bytes, as takeLengths reads it.
Statement PgStore::lengthsStatement() { return {std::string("SELECT file, byte_length FROM ") + pg::kFilesTable, {}}; }

void PgStore::takeLengths(const Result& r, std::array<std::uint64_t, kDataFileCount>& lengths) {
    lengths.fill(0);
    for (int row = 0; row < r.rows(); ++row) {
        const std::string_view file = r.value(row, 0);  // int2
        const int n =
            file.size() == 2 ? static_cast<std::uint8_t>(file[0]) << 8 | static_cast<std::uint8_t>(file[1]) : 0;
        if (n >= 1 && n <= kDataFileCount)
            lengths[static_cast<std::size_t>(n - 1)] = static_cast<std::uint64_t>(pg::readInt8(r.value(row, 1)));
    }
}

Status PgStore::readLengths(std::array<std::uint64_t, kDataFileCount>& lengths) {
    Result r = connection_->run(lengthsStatement());
    if (!r.ok()) return failure(r, inUnit_);
    takeLengths(r, lengths);
    return Status::ok();
}

std::int32_t PgStore::recordCount(DataFile file) {
    const int i = index(file);
    if (inUnit_) {
        counters_[i] = countOf(fileLength_[i], dataFileInfo(file).slotLength);
        return counters_[i];
    }
    if (!connected()) return counters_[i];
    const Statement length = lengthStatement(file);
    // A count that cannot be read keeps its last value; appends count inside
    // their unit.
    takeCount(file, read(length.sql, length.values));
    return counters_[i];
}

Statement PgStore::lengthStatement(DataFile file) {
    return {std::string("SELECT byte_length FROM ") + pg::kFilesTable + " WHERE file = $1",
            {{21, std::string{0, static_cast<char>(static_cast<int>(file))}}}};
}

void PgStore::takeCount(DataFile file, const Result& length) {
    if (length.ok() && length.rows() == 1)
        counters_[index(file)] =
            countOf(static_cast<std::uint64_t>(pg::readInt8(length.value(0, 0))), dataFileInfo(file).slotLength);
}

// The whole slot of record `number`: the unit's own write, a slot the unit
// read before, or the row; zeros where there is no row.
Status PgStore::slotBytes(DataFile file, std::int32_t number, std::vector<std::uint8_t>& slot) {
    const int i = index(file);
    if (inUnit_) {
        if (auto it = pending_[i].find(number); it != pending_[i].end()) {
            slot = it->second;
            return Status::ok();
        }
        if (auto it = read_[i].find(number); it != read_[i].end()) {
            slot = it->second;
            return Status::ok();
        }
    }
    if (!connected()) return unreachable(inUnit_);
    const pg::Table& table = pg::tableOf(file);
    const auto pieces = pg::wholeRow(table);
    Result r = read(selectFrom(table, pieces) + " WHERE " + table.key + " = $1", {pg::int4Value(number)});
    if (!r.ok()) return failure(r, inUnit_);
    slot.assign(dataFileInfo(file).slotLength, 0);
    if (r.rows() == 1 && !placeRow(r, 0, pieces, slot.data())) return damaged(file, number);
    if (inUnit_) read_[i][number] = slot;
    return Status::ok();
}

void PgStore::readAhead(DataFile file, const std::vector<std::int32_t>& numbers) {
    if (!inUnit_ || !connected()) return;
    const int i = index(file);
    std::vector<std::int32_t> wanted;
    for (std::int32_t n : numbers)
        if (n >= 1 && !pending_[i].count(n) && !read_[i].count(n) &&
            std::find(wanted.begin(), wanted.end(), n) == wanted.end())
            wanted.push_back(n);
    if (wanted.size() < 2) return;
    const pg::Table& table = pg::tableOf(file);
    const auto pieces = pg::wholeRow(table);
    Result r = connection_->run(selectFrom(table, pieces) + " WHERE " + table.key + " = ANY($1)",
                                {pg::int4ArrayValue(wanted)});
    // A failed read-ahead leaves each record to its own read, which reports.
    if (!r.ok()) return;
    const std::size_t slotLength = dataFileInfo(file).slotLength;
    std::map<std::int32_t, std::vector<std::uint8_t>> got;
    for (int row = 0; row < r.rows(); ++row) {
        std::vector<std::uint8_t> slot(slotLength, 0);
        if (!placeRow(r, row, pieces, slot.data())) return;
        got[pg::readInt4(r.value(row, 0))] = std::move(slot);
    }
    for (std::int32_t n : wanted) {
        auto it = got.find(n);
        read_[i][n] = it != got.end() ? std::move(it->second) : std::vector<std::uint8_t>(slotLength, 0);
    }
}

Status PgStore::readRaw(DataFile file, std::int32_t number, std::uint8_t* out, std::size_t size, bool typeFits) {
    if (!typeFits) return wrongType(file);
    if (number < 1) return badNumber(file, number);
    std::vector<std::uint8_t> slot;
    if (Status s = slotBytes(file, number, slot); !s) return s;
    std::memcpy(out, slot.data(), size);
    return Status::ok();
}

Status PgStore::writeSlot(DataFile file, std::int32_t number, std::vector<std::uint8_t> slot) {
    const int i = index(file);
    const std::size_t slotLength = dataFileInfo(file).slotLength;
    const std::uint64_t end = static_cast<std::uint64_t>(number) * slotLength;
    if (inUnit_) {
        pending_[i][number] = std::move(slot);
        fileLength_[i] = std::max(fileLength_[i], end);
        return Status::ok();
    }
    if (!connected()) return unreachable(true);
    const pg::Table& table = pg::tableOf(file);
    // The row and the file's length, in one implicit transaction.
    auto results = connection_->runAll(
        {{table.upsert, pg::rowValues(table, number, slot.data())},
         {std::string("UPDATE ") + pg::kFilesTable + " SET byte_length = GREATEST(byte_length, $2) WHERE file = $1",
          {pg::int4Value(static_cast<int>(file)), pg::int8Value(static_cast<std::int64_t>(end))}}});
    for (const Result& r : results)
        if (!r.ok()) return failure(r, true);
    return Status::ok();
}

Status PgStore::writeRaw(DataFile file, std::int32_t number, const std::uint8_t* in, std::size_t size, bool typeFits) {
    if (!typeFits) return wrongType(file);
    if (number < 1) return badNumber(file, number);
    // A record shorter than its slot (a customer) is written with the whole
    // slot, the rest zero, as in a folder.
    std::vector<std::uint8_t> slot(dataFileInfo(file).slotLength, 0);
    std::memcpy(slot.data(), in, size);
    return writeSlot(file, number, std::move(slot));
}

Status PgStore::readIndexEntry(std::int32_t itemCode, std::int32_t& itemRecordNumber) {
    itemRecordNumber = 0;
    if (itemCode < 1) return badNumber(DataFile::ItemIndex, itemCode);
    std::vector<std::uint8_t> slot;
    if (Status s = slotBytes(DataFile::ItemIndex, itemCode, slot); !s) return s;
    itemRecordNumber = bytes::getI32(slot.data());
    return Status::ok();
}

Status PgStore::writeIndexEntry(std::int32_t itemCode, std::int32_t itemRecordNumber) {
    if (itemCode < 1 || itemCode > kMaxItemCode) return badNumber(DataFile::ItemIndex, itemCode);
    std::vector<std::uint8_t> slot(4);
    bytes::putI32(slot.data(), itemRecordNumber);
    return writeSlot(DataFile::ItemIndex, itemCode, std::move(slot));
}

Status PgStore::readPendingBytes(std::int32_t branch, std::uint8_t* out) {
    if (branch < 1 || branch > kHighestPendingBranch) return badPendingBranch(branch);
    if (inUnit_) {
        if (auto it = pendingLines_.find(branch); it != pendingLines_.end()) {
            std::memcpy(out, it->second.data(), PendingTransfer::kSize);
            return Status::ok();
        }
    }
    if (!connected())
        return Status::error(Status::Code::Unreachable, std::string(kUnreachable) + (inUnit_ ? kNothingSaved : ""));
    const Statement row = pendingRowStatement(branch);
    Result r = read(row.sql, row.values);
    if (!r.ok()) return failure(r, inUnit_);
    const std::vector<std::uint8_t> lines = pendingRow(r);
    std::memcpy(out, lines.data(), lines.size());
    return Status::ok();
}

Statement PgStore::pendingRowStatement(std::int32_t branch) {
    return {std::string("SELECT lines FROM ") + pg::kPendingTable + " WHERE branch = $1", {pg::int4Value(branch)}};
}

std::vector<Statement> PgStore::holdStatements(std::int32_t branch) {
    return {{"SELECT pg_try_advisory_lock($1, $2)", {pg::int4Value(kTransferLockKey), pg::int4Value(branch)}},
            pendingRowStatement(branch)};
}

// A branch's entry from its row: zeros without a row, and a row of another
// length than an entry's all 0xFF, which reads as damaged.
std::vector<std::uint8_t> PgStore::pendingRow(const Result& result) {
    std::vector<std::uint8_t> entry(PendingTransfer::kSize, 0);
    if (result.rows() != 1) return entry;
    const std::string_view lines = result.value(0, 0);
    if (lines.size() != PendingTransfer::kSize) {
        std::fill(entry.begin(), entry.end(), 0xFF);
        return entry;
    }
    std::memcpy(entry.data(), lines.data(), lines.size());
    return entry;
}

// The statement that makes a branch's row hold `lines`: none for an entry
// without lines.
Statement PgStore::pendingStatement(std::int32_t branch, const std::vector<std::uint8_t>& lines) {
    if (std::all_of(lines.begin(), lines.end(), [](std::uint8_t b) { return b == 0; }))
        return {std::string("DELETE FROM ") + pg::kPendingTable + " WHERE branch = $1", {pg::int4Value(branch)}};
    return {std::string("INSERT INTO ") + pg::kPendingTable +
                " (branch, lines) VALUES ($1, $2) ON CONFLICT (branch) DO UPDATE SET lines = EXCLUDED.lines",
            {pg::int4Value(branch), pg::byteaValue(lines.data(), lines.size())}};
}

Status PgStore::writePendingBytes(std::int32_t branch, const std::uint8_t* in) {
    if (branch < 1 || branch > kHighestPendingBranch) return badPendingBranch(branch);
    if (Status s = keepHold(branch); !s) return s;
    std::vector<std::uint8_t> lines(in, in + PendingTransfer::kSize);
    if (inUnit_) {
        pendingLines_[branch] = std::move(lines);
        return Status::ok();
    }
    if (!connected()) return Status::error(Status::Code::Unreachable, std::string(kUnreachable) + kNothingSaved);
    Result r = connection_->run(pendingStatement(branch, lines));
    if (!r.ok()) return failure(r, true);
    if (auto it = holds_.find(branch); it != holds_.end()) it->second.lines = std::move(lines);
    return Status::ok();
}

Status PgStore::holdTransferBranch(std::int32_t branch) {
    if (branch < 1 || branch > kHighestPendingBranch) return badPendingBranch(branch);
    if (!connected()) return Status::error(Status::Code::Unreachable, kUnreachable);
    const auto results = connection_->runAll(holdStatements(branch));
    for (const Result& r : results)
        if (!r.ok()) return failure(r, false);
    if (results[0].value(0, 0) != std::string_view("\1", 1))
        return Status::error(Status::Code::Busy, kTransferBranchHeldMessage);
    holds_[branch] = {connection_->reconnects(), pendingRow(results[1]), false};
    return Status::ok();
}

// A connection made again since the lock was taken holds it no more: it is
// asked for again, and the row must still be as this copy left it. The
// round trip runs inside the unit's transaction when there is one; the lock
// is the session's and outlives a unit rolled back.
Status PgStore::keepHold(std::int32_t branch) {
    const auto it = holds_.find(branch);
    if (it == holds_.end()) return Status::ok();
    BranchHold& hold = it->second;
    if (!hold.forfeited) {
        if (!connected()) return unreachable(true);
        if (hold.reconnects == connection_->reconnects()) return Status::ok();
        const auto results = connection_->runAll(holdStatements(branch));
        for (const Result& r : results)
            if (!r.ok()) return failure(r, true);
        const bool locked = results[0].value(0, 0) == std::string_view("\1", 1);
        if (locked) hold.reconnects = connection_->reconnects();
        hold.forfeited = !locked || pendingRow(results[1]) != hold.lines;
        if (!hold.forfeited) return Status::ok();
    }
    return Status::error(Status::Code::HoldLost, kTransferBranchLostMessage);
}

void PgStore::releaseTransferBranch(std::int32_t branch) {
    const auto it = holds_.find(branch);
    // The lock is this session's only while no connection was made since it
    // was taken.
    const bool held = it == holds_.end() || it->second.reconnects == connection_->reconnects();
    if (it != holds_.end()) holds_.erase(it);
    if (!held || connection_->lost()) return;
    connection_->run("SELECT pg_advisory_unlock($1, $2)", {pg::int4Value(kTransferLockKey), pg::int4Value(branch)});
}

Status PgStore::scanSlots(DataFile file, std::int32_t first, std::int32_t last, const SlotVisitor& visit,
                          const SlotParts& parts) {
    if (first < 1) return badNumber(file, first);
    if (inUnit_) return scan(file, first, std::min(last, recordCount(file)), visit, parts, false);
    return scan(file, first, last, visit, parts, true);
}

Status PgStore::scanRows(DataFile file, std::int32_t first, std::int32_t last, const SlotVisitor& visit,
                         const SlotParts& parts) {
    return scan(file, first, last, visit, parts, false);
}

// With `toCount`, the file's record count comes in the same round trip as the
// first block, which may reach past it, and `last` is clamped to it: a short
// scan, a list's page, is one round trip.
Status PgStore::scan(DataFile file, std::int32_t first, std::int32_t last, const SlotVisitor& visit,
                     const SlotParts& parts, bool toCount) {
    if (last < first) return Status::ok();
    if (!connected()) return unreachable(inUnit_);
    const pg::Table& table = pg::tableOf(file);
    const auto pieces = pg::piecesFor(table, parts);
    std::size_t rowBytes = 0;
    for (const auto& p : pieces)
        rowBytes += p.width * static_cast<std::size_t>(p.rows ? p.rows * (p.cols ? p.cols : 1) : 1);
    const std::int64_t perBlock =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(kScanBlockBytes / std::max<std::size_t>(rowBytes, 1)));
    const std::string sql =
        selectFrom(table, pieces) + " WHERE " + table.key + " BETWEEN $1 AND $2 ORDER BY " + table.key;
    const std::size_t slotLength = dataFileInfo(file).slotLength;
    const auto& pending = pending_[index(file)];
    std::vector<std::uint8_t> slot(slotLength);
    for (std::int64_t start = first; start <= last; start += perBlock) {
        auto end = static_cast<std::int32_t>(std::min<std::int64_t>(last, start + perBlock - 1));
        const std::vector<Value> range{pg::int4Value(static_cast<std::int32_t>(start)), pg::int4Value(end)};
        Result r;
        if (toCount) {
            toCount = false;
            auto both = readAll({lengthStatement(file), {sql, range}});
            for (const Result& one : both)
                if (!one.ok()) return failure(one, inUnit_);
            takeCount(file, both[0]);
            last = std::min(last, counters_[index(file)]);
            end = std::min(end, last);
            r = std::move(both[1]);
        } else {
            r = read(sql, range);
        }
        if (!r.ok()) return failure(r, inUnit_);
        int row = 0;
        for (auto n = static_cast<std::int32_t>(start); n <= end; ++n) {
            while (row < r.rows() && pg::readInt4(r.value(row, 0)) < n) ++row;
            if (auto it = inUnit_ ? pending.find(n) : pending.end(); it != pending.end()) {
                slot = it->second;
            } else {
                std::fill(slot.begin(), slot.end(), 0);
                if (row < r.rows() && pg::readInt4(r.value(row, 0)) == n && !placeRow(r, row, pieces, slot.data()))
                    return damaged(file, n);
            }
            if (!visit(n, slot.data())) return Status::ok();
        }
    }
    return Status::ok();
}

}  // namespace zandrel
