// A durable posting of a 51-line purchase invoice (one unit of work: the
// folder's lock, the journal synced, the data written and synced, the journal
// removed), beside the same posting without the journal (the writes straight
// to the files, nothing synced), and beside SQLite making the same changes:
// 51 item rows, the party, the accountant and the branch held as blobs of the
// records' sizes, read and updated, and the invoice inserted, in one
// transaction with journal_mode=DELETE and synchronous=FULL. The three take
// turns within one loop, so that each meets the same load of the disk; prints
// both ratios of the medians.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "benchmain.h"
#include "invoices/posting.h"
#include "postingfixture.h"
#include "store/datafiles.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

using bench::kLines;

class Database {
public:
    explicit Database(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) std::abort();
        exec("PRAGMA journal_mode=DELETE");
        exec("PRAGMA synchronous=FULL");
        exec("CREATE TABLE records (id INTEGER PRIMARY KEY, data BLOB NOT NULL)");
        exec("CREATE TABLE invoices (id INTEGER PRIMARY KEY, data BLOB NOT NULL)");
        select_ = prepare("SELECT data FROM records WHERE id = ?");
        update_ = prepare("INSERT OR REPLACE INTO records (id, data) VALUES (?, ?)");
        insert_ = prepare("INSERT INTO invoices (data) VALUES (?)");
        exec("BEGIN");
        // Rows 1 to 51 the items, 101 the party, 102 the accountant, 103 the branch.
        for (int i = 1; i <= kLines; ++i) put(i, std::vector<std::uint8_t>(ItemRecord::kSize, 1));
        put(101, std::vector<std::uint8_t>(PartyRecord::kSize, 1));
        put(102, std::vector<std::uint8_t>(AccountantRecord::kSize, 1));
        put(103, std::vector<std::uint8_t>(BranchRecord::kSize, 1));
        exec("COMMIT");
    }
    ~Database() {
        for (sqlite3_stmt* s : {select_, update_, insert_}) sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    // Reads each row, changes a few bytes, writes it back; appends the invoice.
    void post(std::uint8_t mark) {
        exec("BEGIN IMMEDIATE");
        for (int i = 1; i <= kLines; ++i) change(i, mark);
        for (int id : {101, 102, 103}) change(id, mark);
        std::vector<std::uint8_t> invoice(InvoiceRecord::kSize, mark);
        sqlite3_bind_blob(insert_, 1, invoice.data(), static_cast<int>(invoice.size()), SQLITE_STATIC);
        step(insert_);
        exec("COMMIT");
    }

private:
    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) std::abort();
        return s;
    }
    static void step(sqlite3_stmt* s) {
        if (sqlite3_step(s) != SQLITE_DONE) std::abort();
        sqlite3_reset(s);
    }
    void put(int id, const std::vector<std::uint8_t>& data) {
        sqlite3_bind_int(update_, 1, id);
        sqlite3_bind_blob(update_, 2, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
        step(update_);
    }
    void change(int id, std::uint8_t mark) {
        sqlite3_bind_int(select_, 1, id);
        if (sqlite3_step(select_) != SQLITE_ROW) std::abort();
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(select_, 0));
        std::vector<std::uint8_t> data(bytes, bytes + sqlite3_column_bytes(select_, 0));
        sqlite3_reset(select_);
        for (std::size_t at = 0; at < data.size(); at += 997) data[at] = mark;
        put(id, data);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* update_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

// The three postings take turns, so that each meets the same load of the
// machine's disk; the medians of their times are compared.
std::vector<double> durableTimes, unjournalledTimes, sqliteTimes;

void BM_DurableBesideWithoutJournalAndSQLite(benchmark::State& state) {
    bench::PostingFixture& f = bench::postingFixture();
    f.reset();
    testing::TempDir dir;
    Database db(dir.path() / "bench.db");
    std::uint8_t mark = 0;
    for (auto _ : state) {
        f.makeRoomFor(2);
        Status durable = Status::ok();
        Status plain = Status::ok();
        durableTimes.push_back(bench::secondsOf([&] { durable = f.store->runUnit([&] { return f.post(); }); }));
        unjournalledTimes.push_back(bench::secondsOf([&] { plain = f.post(); }));
        sqliteTimes.push_back(bench::secondsOf([&] { db.post(++mark); }));
        if (!durable || !plain) return bench::fail(state, (durable ? plain : durable).message());
    }
    state.counters["durable_ms"] = bench::median(durableTimes) * 1e3;
    state.counters["without_journal_ms"] = bench::median(unjournalledTimes) * 1e3;
    state.counters["sqlite_ms"] = bench::median(sqliteTimes) * 1e3;
}

bool report() {
    const double durable = bench::median(durableTimes);
    const double plain = bench::median(unjournalledTimes);
    const double sqlite = bench::median(sqliteTimes);
    if (durable <= 0 || plain <= 0 || sqlite <= 0) return false;
    std::printf("medians of %zu postings each\n", durableTimes.size());
    std::printf("durable posting / posting without the journal: %.2f (%.2f ms / %.2f ms)\n", durable / plain,
                durable * 1e3, plain * 1e3);
    std::printf("durable posting / SQLite (DELETE journal, synchronous FULL): %.2f (%.2f ms / %.2f ms)\n",
                durable / sqlite, durable * 1e3, sqlite * 1e3);
    return true;
}

}  // namespace
}  // namespace zandrel

int main(int argc, char** argv) {
    using namespace zandrel;
    return bench::runBenchmarks(
        argc, argv,
        [] {
            benchmark::RegisterBenchmark("BM_DurableBesideWithoutJournalAndSQLite",
                                         BM_DurableBesideWithoutJournalAndSQLite)
                ->Iterations(bench::turns(300))
                ->Unit(benchmark::kMillisecond);
        },
        report);
}
