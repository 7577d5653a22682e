/*
 * Copies a whole data set between a folder of record files and the PostgreSQL database, in either
 * direction, refusing to mix it with data already there. An import is one transaction under the
 * program's lock: the empty check, each data file, then the pending transfer lines, so a failure
 * before the commit leaves the database as it was. An export reads lengths and rows in one
 * read-only snapshot and writes new files only. The byte length of each file is stored apart from
 * its rows, which lets a partly filled last record come back at its old size.
 */
#include "pgstore/folders.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "pgstore/pgerrors.h"
#include "store/fileaccess.h"

namespace zandrel {
namespace {

using pg::Result;
using pg::Statement;

// Statements sent in one round trip while importing.
constexpr std::size_t kImportBatch = 256;
constexpr std::size_t kReadBlockBytes = 4 << 20;

Status failed(const std::string& what, const Result& r, const pg::Connection& c) {
    return Status::error(Status::Code::IoError, what + ": " + pg::statementReason(r, c));
}

Status fileError(const char* what, const std::filesystem::path& path, int error) {
    // This code has its own text, so it never reaches strerror.
    if (error == kNotRegularFile)
        return Status::error(Status::Code::IoError, notRegularFileText(path.filename().string(), path));
    return Status::error(Status::Code::IoError,
                         std::string(what) + " \"" + path.filename().string() + "\": " + std::strerror(error));
}

bool allZero(const std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

// Whether any file of the database has a record or a length.
Status checkEmpty(pg::Connection& c) {
    // One query joins the tests with AND, so it yields a single row. The recorded lengths count
    // too: a file can have a length without rows, such as an index of zero entries only.
    std::string sql = std::string("SELECT (SELECT coalesce(sum(byte_length), 0) FROM ") + pg::kFilesTable + ") = 0";
    for (DataFile file : kAllDataFiles) sql += " AND NOT EXISTS (SELECT 1 FROM " + pg::tableOf(file).name + ")";
    Result r = c.run(sql);
    if (!r.ok()) return failed("تعذر فحص قاعدة البيانات", r, c);
    // The value is compared in binary form, where true is the single byte 1.
    if (r.value(0, 0) != std::string_view("\1", 1))
        return Status::refused("قاعدة البيانات فيها سجلات، لم يستورد شيء: الاستيراد يكون إلى قاعدة بيانات فارغة");
    return Status::ok();
}

// Empties the batch whatever the outcome, so the caller can go on filling it, and reports the
// first statement that failed. Undoing the ones before it is left to importFolder's rollback.
Status sendBatch(pg::Connection& c, std::vector<Statement>& batch) {
    const auto results = c.runAll(batch);
    batch.clear();
    for (const Result& r : results)
        if (!r.ok()) return failed("تعذر الاستيراد، لم يستورد شيء", r, c);
    return Status::ok();
}

Status importFile(pg::Connection& c, const std::filesystem::path& folder, DataFile file) {
    const DataFileInfo& info = dataFileInfo(file);
    const std::filesystem::path path = folder / info.name;
    std::unique_ptr<File> f;
    std::uint64_t length = 0;
    // A missing file counts as empty: length stays 0, the loop below reads nothing through the
    // null f, and a byte length of 0 is recorded.
    if (int error = posixFileSystem().open(path, FileSystem::Open::Existing, f); error && error != ENOENT) {
        return fileError("تعذر فتح", path, error);
    } else if (!error) {
        if (int e = f->length(length)) return fileError("تعذر القراءة من", path, e);
    }
    const pg::Table& table = pg::tableOf(file);
    const std::size_t slot = info.slotLength;
    // Rounded up, so a partial last record gets a row. With 300-byte slots and 1000 bytes this
    // gives 4 slots, the last holding 100 bytes of the file and 200 zeros.
    const std::uint64_t slots = (length + slot - 1) / slot;
    // At least one record a block, even when a slot is longer than the block size.
    const std::uint64_t perBlock = std::max<std::uint64_t>(1, kReadBlockBytes / slot);
    std::vector<std::uint8_t> block;
    std::vector<Statement> batch;
    for (std::uint64_t start = 0; start < slots; start += perBlock) {
        const std::uint64_t n = std::min(perBlock, slots - start);
        // Cleared before each read, so that bytes past the end of the file are zeros and not
        // leftovers of the previous block.
        block.assign(n * slot, 0);
        std::size_t got = 0;
        if (int e = f->readAt(start * slot, block.data(), block.size(), got))
            return fileError("تعذر القراءة من", path, e);
        for (std::uint64_t k = 0; k < n; ++k) {
            const std::uint8_t* bytes = block.data() + k * slot;
            // The index is sparse: an entry of 0 is no row, and reads as 0.
            if (file == DataFile::ItemIndex && allZero(bytes, slot)) continue;
            // Record numbers start at 1 and count skipped slots as well: k = 2 in a block starting
            // at 500 is record 503.
            batch.push_back({table.upsert, pg::rowValues(table, static_cast<std::int32_t>(start + k + 1), bytes)});
            if (batch.size() == kImportBatch)
                if (Status s = sendBatch(c, batch); !s) return s;
        }
    }
    // Sent with the last rows, and also when there are none. The length is kept because the row
    // count alone cannot tell where a partial last record ended.
    batch.push_back({std::string("UPDATE ") + pg::kFilesTable + " SET byte_length = $2 WHERE file = $1",
                     {pg::int4Value(static_cast<int>(file)), pg::int8Value(static_cast<std::int64_t>(length))}});
    return sendBatch(c, batch);
}

Status exportFile(PgStore& store, const std::filesystem::path& folder, DataFile file, std::uint64_t length) {
    const DataFileInfo& info = dataFileInfo(file);
    const std::filesystem::path path = folder / info.name;
    std::unique_ptr<File> f;
    // A name that another user put there since the check is never written.
    if (int error = posixFileSystem().open(path, FileSystem::Open::CreateNew, f))
        return fileError("تعذر فتح", path, error);
    const std::size_t slot = info.slotLength;
    const auto slots = static_cast<std::int32_t>((length + slot - 1) / slot);
    int writeError = 0;
    Status status = store.scanRows(file, 1, slots, [&](std::int32_t n, const std::uint8_t* bytes) {
        // The index's rows are few: runs of zero entries are left to the
        // file's length.
        if (file == DataFile::ItemIndex && allZero(bytes, slot)) return true;
        // The inverse of the import: record 4 of 300 bytes goes to offset 900, and with a length
        // of 1000 only 100 of its bytes are written. The rows asked for end at slots, so length -
        // at stays above zero.
        const std::uint64_t at = static_cast<std::uint64_t>(n - 1) * slot;
        writeError = f->writeAt(at, bytes, static_cast<std::size_t>(std::min<std::uint64_t>(slot, length - at)));
        return writeError == 0;
    });
    if (!status) return status;
    // Gives the file the end that left-out zero entries would have reached, before the sync that
    // makes data and length durable.
    if (!writeError) writeError = f->setLength(length);
    if (!writeError) writeError = f->sync();
    return writeError ? fileError("تعذر الكتابة في", path, writeError) : Status::ok();
}

// The confirmed lines of transfers not yet saved, kept as the folder keeps
// them (one entry a branch): they go with the stock they moved.
Status importPending(pg::Connection& c, const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kPendingFileName;
    std::unique_ptr<File> f;
    std::uint64_t length = 0;
    if (int error = posixFileSystem().open(path, FileSystem::Open::Existing, f); error == ENOENT) {
        return Status::ok();
    } else if (error) {
        return fileError("تعذر فتح", path, error);
    }
    if (int e = f->length(length)) return fileError("تعذر القراءة من", path, e);
    std::vector<std::uint8_t> entry(PendingTransfer::kSize);
    std::vector<Statement> batch;
    for (std::int32_t branch = 1; branch <= kHighestPendingBranch; ++branch) {
        const std::uint64_t at = static_cast<std::uint64_t>(branch - 1) * entry.size();
        // The file may end before the highest branch; the later branches then have nothing
        // pending.
        if (at >= length) break;
        std::fill(entry.begin(), entry.end(), 0);
        std::size_t got = 0;
        if (int e = f->readAt(at, entry.data(), entry.size(), got)) return fileError("تعذر القراءة من", path, e);
        if (allZero(entry.data(), entry.size())) continue;
        batch.push_back({std::string("INSERT INTO ") + pg::kPendingTable + " (branch, lines) VALUES ($1, $2)",
                         {pg::int4Value(branch), pg::byteaValue(entry.data(), entry.size())}});
    }
    return sendBatch(c, batch);
}

// The pending lines of every branch into the folder's own file; a row of
// another length is written as the damaged entry the store reads it as.
Status exportPending(pg::Connection& c, const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kPendingFileName;
    std::unique_ptr<File> f;
    if (int error = posixFileSystem().open(path, FileSystem::Open::CreateNew, f))
        return fileError("تعذر فتح", path, error);
    Result rows = c.run(std::string("SELECT branch, lines FROM ") + pg::kPendingTable + " ORDER BY branch");
    if (!rows.ok()) return failed("تعذر قراءة اصناف التحويل التي لم تحفظ", rows, c);
    std::vector<std::uint8_t> entry(PendingTransfer::kSize);
    int writeError = 0;
    for (int row = 0; row < rows.rows() && !writeError; ++row) {
        const std::int32_t branch = pg::readInt4(rows.value(row, 0));
        if (branch < 1 || branch > kHighestPendingBranch) continue;
        const std::string_view lines = rows.value(row, 1);
        if (lines.size() == entry.size())
            std::memcpy(entry.data(), lines.data(), lines.size());
        else
            std::fill(entry.begin(), entry.end(), 0xFF);
        // Offsets follow the branch and not the row, so a branch without a row before a later one
        // leaves zeros, which importPending skips.
        writeError = f->writeAt(static_cast<std::uint64_t>(branch - 1) * entry.size(), entry.data(), entry.size());
    }
    if (!writeError) writeError = f->sync();
    return writeError ? fileError("تعذر الكتابة في", path, writeError) : Status::ok();
}

}  // namespace

Status importFolder(PgStore& store, const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return Status::refused("لا يوجد مجلد بيانات في \"" + folder.string() + "\"");
    // A journal left behind means the last save is incomplete, so the data files alone may not
    // hold a consistent state.
    if (std::filesystem::exists(folder / kJournalFileName, ec))
        return Status::refused("آخر حفظ في المجلد لم يكتمل: افتح المجلد بالبرنامج مرة ثم استورده، لم يستورد شيء");
    pg::Connection& c = store.connection();
    Result begun = c.run("BEGIN");
    if (!begun.ok()) return failed("تعذر الوصول إلى خادم قاعدة البيانات", begun, c);
    // The units' lock keeps every copy of the program out until the commit.
    Status status = Status::ok();
    // Taken before the empty check, so that what the check finds still holds at the commit. The
    // lock belongs to the transaction and ends with it, on rollback too.
    Result locked = c.run("SELECT pg_advisory_xact_lock($1)", {pg::int8Value(PgStore::kUnitLockKey)});
    if (!locked.ok()) status = failed("تعذر الاستيراد، لم يستورد شيء", locked, c);
    if (status) status = checkEmpty(c);
    for (DataFile file : kAllDataFiles) {
        if (!status) break;
        status = importFile(c, folder, file);
    }
    if (status) status = importPending(c, folder);
    if (status) {
        Result committed = c.run("COMMIT");
        if (committed.ok()) return Status::ok();
        status = failed("تعذر الاستيراد، لم يستورد شيء", committed, c);
    }
    // Reached on a failure of any step since BEGIN, a failed COMMIT included. With the connection
    // lost there is no session left to send a rollback through.
    if (!c.lost()) c.run("ROLLBACK");
    return status;
}

Status exportFolder(PgStore& store, const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return Status::error(Status::Code::IoError, "تعذر إنشاء المجلد \"" + folder.string() + "\": " + ec.message());
    // The names are checked before the first file is created, so a refusal here leaves the
    // folder's files untouched.
    for (DataFile file : kAllDataFiles)
        if (std::filesystem::exists(folder / dataFileInfo(file).name, ec))
            return Status::refused(std::string("في المجلد ملف \"") + dataFileInfo(file).name +
                                   "\" من قبل، لم يصدر شيء: التصدير يكون إلى مجلد ليس فيه ملفات البيانات");
    if (std::filesystem::exists(folder / kPendingFileName, ec))
        return Status::refused(std::string("في المجلد ملف \"") + kPendingFileName +
                               "\" من قبل، لم يصدر شيء: التصدير يكون إلى مجلد ليس فيه ملفات البيانات");
    pg::Connection& c = store.connection();
    if (c.lost() && !c.reconnect())
        return Status::error(Status::Code::IoError, "تعذر الوصول إلى خادم قاعدة البيانات، لم يصدر شيء");
    // One view of the database for all fourteen files. A connection found
    // broken at its start (the server ended the session while the copy stood
    // idle) has read nothing for the export: it starts over a new one.
    const char* begin = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";
    Result begun = c.run(begin);
    if (!begun.ok() && pg::connectionFailure(begun, c) && c.reconnect()) begun = c.run(begin);
    if (!begun.ok()) return failed("تعذر الوصول إلى خادم قاعدة البيانات", begun, c);
    Status status = Status::ok();
    // Counted after BEGIN, so the reconnect allowed above does not make the export fail at the
    // end.
    const int reconnects = c.reconnects();
    // The order by file number must match kAllDataFiles, because row 0 is taken as its first file,
    // row 1 as its second, and so on. Any other number of rows stops the export before a file is
    // written.
    Result lengths = c.run(std::string("SELECT file, byte_length FROM ") + pg::kFilesTable + " ORDER BY file");
    if (!lengths.ok() || lengths.rows() != kDataFileCount) status = failed("تعذر قراءة أطوال الملفات", lengths, c);
    for (int row = 0; status && row < kDataFileCount; ++row)
        status = exportFile(store, folder, kAllDataFiles[row],
                            static_cast<std::uint64_t>(pg::readInt8(lengths.value(row, 1))));
    if (status) status = exportPending(c, folder);
    // A read made again over a new connection lay outside the one view.
    if (status && c.reconnects() != reconnects)
        status = Status::error(Status::Code::IoError, "انقطع الاتصال بخادم قاعدة البيانات أثناء التصدير، صدّر مرة أخرى");
    // Run after a failure as well: the transaction only read, so there is nothing to undo and this
    // just ends it.
    if (!c.lost()) c.run("COMMIT");
    // Each file was synced on its own; syncing the folder makes their new names durable as well.
    if (status && posixFileSystem().syncDirectory(folder) != 0)
        status = Status::error(Status::Code::IoError, "تعذر حفظ المجلد \"" + folder.string() + "\"");
    return status;
}

}  // namespace zandrel
