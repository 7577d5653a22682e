/*
 * Cuts the connection of a save on a PostgreSQL server at one round trip after another and judges
 * the outcome by bytes. A clean run supplies the bytes before and after the save and the number of
 * its round trips. Further runs start from a new database, cut once through the connection's
 * hooks, and compare what is stored with those two states. The bytes are read through a newly
 * opened store, so a cut connection does not hinder the comparison.
 */
#include "support/serverfaults.h"

#include <gtest/gtest.h>

#include "pgstore/folders.h"
#include "pgstore/pgschema.h"
#include "pgstore/pgstore.h"
#include "support/tempdir.h"
#include "support/testdatabase.h"

namespace zandrel::testing {

FolderBytes databaseBytes(const std::string& conninfo) {
    std::unique_ptr<PgStore> store;
    const Status opened = PgStore::open(conninfo, store);
    EXPECT_TRUE(opened.isOk()) << opened.message();
    // EXPECT_TRUE lets the function go on, so a failed open has to leave here, before the store is
    // dereferenced.
    if (!opened) return {};
    TempDir folder;
    const Status exported = exportFolder(*store, folder.path() / "export");
    EXPECT_TRUE(exported.isOk()) << exported.message();
    // The bytes are collected into the result before the destructor of `folder` removes the
    // export.
    return dataFileBytes(folder.path() / "export");
}

FolderBytes unitBytes(const std::string& conninfo) {
    FolderBytes bytes = databaseBytes(conninfo);
    std::unique_ptr<PgStore> store;
    EXPECT_TRUE(PgStore::open(conninfo, store).isOk());
    if (!store) return bytes;
    // The fixed order by branch keeps two readings of equal rows equal in bytes.
    const pg::Result pending =
        store->connection().run(std::string("SELECT branch, lines FROM ") + pg::kPendingTable + " ORDER BY branch");
    EXPECT_TRUE(pending.ok()) << pending.message();
    // The entry is made even when no row is pending, so readings with and without rows have the
    // same keys.
    auto& lines = bytes[kPendingFileName];
    for (int row = 0; row < pending.rows(); ++row)
        for (int column = 0; column < 2; ++column)
            for (const char c : pending.value(row, column)) lines.push_back(static_cast<std::uint8_t>(c));
    return bytes;
}

namespace {

// The first two strike before a round trip, the last after its statements are sent. A failure's
// trace shows them as 0, 1 and 2.
enum class Break { Terminated, SocketShut, AnswerLost };

// A database with the unit's records, and its store.
struct Prepared {
    // Declared before the store, hence destroyed after it: the store is gone by the time the
    // database is dropped.
    TestDatabase database;
    std::unique_ptr<PgStore> store;
    explicit Prepared(const UnitKind& kind) {
        if (!database.available()) return;
        EXPECT_TRUE(PgStore::open(database.conninfo(), store).isOk());
        if (store) kind.prepare(*store);
    }
};

}  // namespace

void sweepConnectionFaults(const UnitKind& kind) {
    FolderBytes before, after;
    long roundTrips = 0;
    {
        Prepared clean(kind);
        ZANDREL_NEEDS_SERVER(clean.database);
        ASSERT_TRUE(clean.store);
        before = unitBytes(clean.database.conninfo());
        auto save = kind.screen(*clean.store);
        // Counted from here, so that round trips spent on preparing the records and building the
        // screen are left out.
        const long start = clean.store->connection().roundTrips();
        const Status saved = save();
        ASSERT_TRUE(saved.isOk()) << saved.message();
        roundTrips = clean.store->connection().roundTrips() - start;
        after = unitBytes(clean.database.conninfo());
    }
    // With equal states the comparisons below could not tell a lost save from a completed one.
    ASSERT_NE(differing(before, after), "") << "the unit changes nothing";
    ASSERT_GT(roundTrips, 0);

    int settledByToken = 0;  // answers lost after a commit, which the save still reported
    for (const Break how : {Break::Terminated, Break::SocketShut, Break::AnswerLost}) {
        for (long k = 1; k <= roundTrips; ++k) {
            SCOPED_TRACE("break " + std::to_string(static_cast<int>(how)) + " at round trip " + std::to_string(k));
            // A new database for each break, since an earlier run may have left its save in place.
            Prepared run(kind);
            ASSERT_TRUE(run.store);
            auto save = kind.screen(*run.store);
            pg::Connection& connection = run.store->connection();
            long seen = 0;
            bool broken = false;
            const auto breakHere = [&] {
                // One cut per run: the hook after sending may be called again while `seen` still
                // equals k, and a new connection must be left whole.
                if (broken) return;
                broken = true;
                if (how == Break::Terminated)
                    EXPECT_TRUE(run.database.runAsAdmin("SELECT pg_terminate_backend(" +
                                                        std::to_string(connection.serverProcess()) + ", 10000)"));
                else
                    connection.breakConnection();
            };
            connection.setBeforeRoundTrip([&] {
                // Counts for all three kinds of break, as the hook after sending relies on it.
                // With k = 2 and AnswerLost, the second call only raises `seen` to 2, and the send
                // that follows makes the cut.
                if (++seen == k && how != Break::AnswerLost) breakHere();
            });
            connection.setAfterSend([&] {
                if (seen == k && how == Break::AnswerLost) breakHere();
            });
            const Status first = save();
            // Both hooks refer to locals of this run and would go on counting during the second
            // save, so they are removed first.
            connection.setBeforeRoundTrip({});
            connection.setAfterSend({});
            if (!broken) continue;  // the k-th round trip sent no batch of statements
            const FolderBytes now = unitBytes(run.database.conninfo());
            // Before the save's first round trip (a read, or its unit's
            // start) nothing was sent: a new connection mends a break there,
            // and the save goes through at once. (The answers of a first round
            // trip may come before the socket is shut: the break then cuts
            // the unit off after its start.)
            if (k == 1 && how != Break::AnswerLost) {
                EXPECT_TRUE(first.isOk()) << first.message();
            }
            EXPECT_TRUE(now == before || now == after)
                << "before: " << differing(before, now) << " after: " << differing(after, now);
            if (first.isOk()) {
                EXPECT_EQ(differing(after, now), "");
                if (how == Break::AnswerLost) ++settledByToken;
                // A save reported as done is not repeated; the second attempt below is for failed
                // ones.
                continue;
            }
            EXPECT_NE(first.message().find("لم يحفظ شيء"), std::string::npos) << first.message();
            EXPECT_EQ(differing(before, now), "");
            const Status again = save();
            EXPECT_TRUE(again.isOk()) << again.message();
            EXPECT_EQ(differing(after, unitBytes(run.database.conninfo())), "");
        }
    }
    // Summed over the whole sweep: at least one lost answer must have ended in a save reported as
    // done.
    EXPECT_GT(settledByToken, 0) << "no answer was lost after the commit";
}

}  // namespace zandrel::testing
