// The unit of work on the server: one transaction under the units' advisory
// lock, its writes sent together with the commit.

#include "pgstore/pgstore.h"

#include <algorithm>
#include <random>
#include <thread>

#include "pgstore/pgerrors.h"

namespace zandrel {
namespace {

using pg::Result;
using pg::Statement;

constexpr const char* kOutcomeUnknown =
    "انقطع الاتصال بخادم قاعدة البيانات أثناء الحفظ، ولم يعرف أحفظ أم لا؛ راجع آخر ما حفظ قبل أن تحفظ مرة أخرى";
constexpr const char* kBusyMessage = "نسخة أخرى من البرنامج تحفظ في قاعدة البيانات، لم يحفظ شيء، حاول مرة أخرى";

std::string unitToken() {
    std::random_device random;
    std::string token;
    static const char* hex = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) token += hex[random() & 15];
    return token;
}

}  // namespace

void PgStore::rollBackQuietly() {
    if (transactionOpen_ && !connection_->lost()) connection_->runScript("ROLLBACK");
    transactionOpen_ = false;
}

// Opens the unit's transaction and takes its turn: at once when no other copy
// holds the lock, otherwise waiting for the wait limit at the most.
Status PgStore::beginUnit() {
    const std::string lockTimeout = std::to_string(lockWaitLimit_.count()) + "ms";
    const std::vector<Statement> begin{{"BEGIN", {}},
                                       {"SELECT set_config('lock_timeout', $1, true)", {pg::textValue(lockTimeout)}},
                                       {"SELECT pg_try_advisory_xact_lock($1)", {pg::int8Value(kUnitLockKey)}},
                                       lengthsStatement()};
    auto begun = connection_->runAll(begin);
    const auto lost = [&] {
        return connection_->lost() || std::any_of(begun.begin(), begun.end(), [&](const Result& r) {
                   return !r.ok() && pg::connectionFailure(r, *connection_);
               });
    };
    // A connection found broken here, or broken once the start's answers
    // came (the server ended the session while the copy waited for the user,
    // say), took nothing of the unit with it: the transaction it may have
    // begun, and its turn, end with the session, and the unit has neither
    // read nor written. So the unit starts once more over a new connection.
    // A branch's hold is taken again and checked at the unit's first write of
    // the branch's lines (keepHold).
    if (lost()) {
        transactionOpen_ = false;
        if (!connection_->reconnect()) return unreachable(true);
        begun = connection_->runAll(begin);
    }
    transactionOpen_ = begun[0].ok();
    for (const Result& r : begun)
        if (!r.ok()) return failure(r, true);
    // The lengths read in the same round trip came after the lock was taken.
    if (begun[2].value(0, 0) == std::string_view("\1", 1)) {
        takeLengths(begun[3], fileLength_);
        return Status::ok();
    }
    // Another copy holds the lock: asked for again every poll interval, so
    // that the lock waiter can show the wait and give it up between two asks.
    LockWaiter* const waiter = lockWaiter();
    struct WaitEnd {
        LockWaiter* waiter;
        ~WaitEnd() {
            if (waiter) waiter->waitEnded();
        }
    } waitEnd{waiter};
    const auto deadline = std::chrono::steady_clock::now() + lockWaitLimit_;
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return Status::error(Status::Code::Busy, kBusyMessage);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        if (waiter && !waiter->keepWaiting(left)) return Status::error(Status::Code::GivenUp, kWaitGivenUpMessage);
        std::this_thread::sleep_for(std::min(left, kLockPollInterval));
        Result tried = connection_->run("SELECT pg_try_advisory_xact_lock($1)", {pg::int8Value(kUnitLockKey)});
        if (!tried.ok()) return failure(tried, true);
        if (tried.value(0, 0) == std::string_view("\1", 1)) break;
    }
    return readLengths(fileLength_);
}

Status PgStore::runUnit(const std::function<Status()>& body) {
    if (inUnit_) return body();
    if (!connected()) return unreachable(true);
    // Whatever happens below, the unit ends with its transaction closed and
    // nothing held back; the counters are those of the lengths it kept: the
    // unit's own once it committed, those it began with when it did not.
    struct End {
        PgStore& store;
        const std::array<std::uint64_t, kDataFileCount>* lengths = nullptr;
        ~End() {
            store.rollBackQuietly();
            store.inUnit_ = false;
            for (auto& slots : store.pending_) slots.clear();
            for (auto& slots : store.read_) slots.clear();
            store.pendingLines_.clear();
            if (!lengths) return;
            for (DataFile file : kAllDataFiles)
                store.counters_[index(file)] = countOf((*lengths)[index(file)], dataFileInfo(file).slotLength);
        }
    } end{*this};
    inUnit_ = true;
    if (Status s = beginUnit(); !s) return s;
    lengthBeforeUnit_ = fileLength_;
    end.lengths = &lengthBeforeUnit_;
    if (Status s = body(); !s) return s;
    const Status committed = commitUnit();
    if (!committed) return committed;
    end.lengths = &fileLength_;
    for (const auto& [branch, lines] : pendingLines_)
        if (auto hold = holds_.find(branch); hold != holds_.end()) hold->second.lines = lines;
    return committed;
}

// Sends every write of the unit, the files' new lengths, the unit's token and
// the commit in one round trip. When the connection breaks on the way, the
// token says whether the commit was made.
Status PgStore::commitUnit() {
    std::vector<Statement> statements;
    for (DataFile file : kAllDataFiles) {
        const int i = index(file);
        const pg::Table& table = pg::tableOf(file);
        for (const auto& [number, slot] : pending_[i]) {
            // A slot written back unchanged needs no statement.
            if (auto it = read_[i].find(number); it != read_[i].end() && it->second == slot) continue;
            statements.push_back({table.upsert, pg::rowValues(table, number, slot.data())});
        }
        if (fileLength_[i] != lengthBeforeUnit_[i])
            statements.push_back(
                {std::string("UPDATE ") + pg::kFilesTable + " SET byte_length = $2 WHERE file = $1",
                 {pg::int4Value(static_cast<int>(file)), pg::int8Value(static_cast<std::int64_t>(fileLength_[i]))}});
    }
    for (const auto& [branch, lines] : pendingLines_) statements.push_back(pendingStatement(branch, lines));
    if (statements.empty()) return Status::ok();
    const std::string token = unitToken();
    statements.push_back(
        {std::string("INSERT INTO ") + pg::kUnitsTable + " (token) VALUES ($1)", {pg::textValue(token)}});
    statements.push_back(
        {std::string("DELETE FROM ") + pg::kUnitsTable + " WHERE committed_at < now() - interval '30 days'", {}});
    statements.push_back({"COMMIT", {}});
    const auto results = connection_->runAll(statements);
    const auto failed = std::find_if(results.begin(), results.end(), [](const Result& r) { return !r.ok(); });
    if (failed == results.end()) {
        transactionOpen_ = false;
        return Status::ok();
    }
    const Status notSaved = failure(*failed, true);
    if (!pg::connectionFailure(*failed, *connection_)) return notSaved;
    // The commit may have reached the server before the connection broke.
    transactionOpen_ = false;
    if (!connection_->reconnect()) return Status::error(Status::Code::Unreachable, kOutcomeUnknown);
    // The lost session holds the units' lock until its transaction ends, so
    // the token is looked for once the lock is free.
    const auto check = connection_->runAll(
        {{"BEGIN", {}},
         {"SELECT set_config('lock_timeout', $1, true)",
          {pg::textValue(std::to_string(lockWaitLimit_.count()) + "ms")}},
         {"SELECT pg_advisory_xact_lock($1)", {pg::int8Value(kUnitLockKey)}},
         {std::string("SELECT 1 FROM ") + pg::kUnitsTable + " WHERE token = $1", {pg::textValue(token)}},
         {"COMMIT", {}}});
    const bool known = std::all_of(check.begin(), check.end(), [](const Result& r) { return r.ok(); });
    if (!known) {
        if (!connection_->lost()) connection_->runScript("ROLLBACK");
        return Status::error(Status::Code::Unreachable, kOutcomeUnknown);
    }
    if (check[3].rows() == 1) return Status::ok();
    return notSaved;
}

}  // namespace zandrel
