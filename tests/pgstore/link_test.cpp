// The link to the server: every connection notices a cut link within about
// half a minute on both of its ends, unless the user's connection string says
// otherwise; and, across network namespaces (tests/support/namespaces.sh with
// a delay), a save over a link that is cut under it ends saying that nothing
// was saved or that it is not known, and the server frees the copy's branch
// hold for another copy.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "pgstore/pgstore.h"
#include "store/records.h"
#include "support/netns.h"
#include "support/scopedenv.h"
#include "support/testdatabase.h"

namespace zandrel {
namespace {

using Settings = std::map<std::string, std::string>;

// The server's value of `name` for the store's session, and where it came
// from ("session" when the program set it, "client" from the string's
// options). Over a Unix socket the server reads every keepalive setting as 0.
std::pair<std::string, std::string> serverSetting(PgStore& store, const std::string& name) {
    const pg::Result r =
        store.connection().run("SELECT setting, source FROM pg_settings WHERE name = $1", {pg::textValue(name)});
    if (!r.ok() || r.rows() != 1) return {};
    return {std::string(r.value(0, 0)), std::string(r.value(0, 1))};
}

void expectLink(PgStore& store, const Settings& client, const Settings& server) {
    for (const auto& [keyword, value] : client)
        EXPECT_EQ(store.connection().parameter(keyword.c_str()), value) << keyword;
    const std::string host = store.connection().host();
    const bool overTcp = !host.empty() && host.front() != '/';
    for (const auto& [name, value] : server) {
        const auto [setting, source] = serverSetting(store, name);
        const bool own = value.front() == '=';
        EXPECT_EQ(source, own ? "session" : "client") << name;
        if (overTcp) {
            EXPECT_EQ(setting, own ? value.substr(1) : value) << name;
        }
    }
}

TEST(ServerLink, EveryConnectionNoticesACutLinkUnlessTheStringSetsItsOwnLimits) {
    testing::TestDatabase database;
    ZANDREL_NEEDS_SERVER(database);
    const Settings ownClient{{"keepalives", "1"},       {"keepalives_idle", "10"},     {"keepalives_interval", "5"},
                             {"keepalives_count", "4"}, {"tcp_user_timeout", "30000"}, {"connect_timeout", "30"}};
    // "=N": the program's own value; otherwise the string's.
    const Settings ownServer{{"tcp_keepalives_idle", "=10"},
                             {"tcp_keepalives_interval", "=5"},
                             {"tcp_keepalives_count", "=4"},
                             {"tcp_user_timeout", "=30000"}};
    const auto with = [](Settings settings, const Settings& changes) {
        for (const auto& [k, v] : changes) settings[k] = v;
        return settings;
    };
    const struct Case {
        const char* what;
        std::string extra;
        const char* connectTimeoutVariable;  // PGCONNECT_TIMEOUT, or null
        Settings client;
        Settings server;
    } cases[] = {
        {"the program's limits", "", nullptr, ownClient, ownServer},
        {"the string's own client limits", " keepalives_idle=77 tcp_user_timeout=5000 connect_timeout=7", nullptr,
         with(ownClient, {{"keepalives_idle", "77"}, {"tcp_user_timeout", "5000"}, {"connect_timeout", "7"}}),
         ownServer},
        {"keepalives turned off by the string", " keepalives=0", nullptr, with(ownClient, {{"keepalives", "0"}}),
         ownServer},
        {"the string's own server settings", " options='-c tcp_keepalives_idle=77 -c tcp_user_timeout=9000'", nullptr,
         ownClient, with(ownServer, {{"tcp_keepalives_idle", "77"}, {"tcp_user_timeout", "9000"}})},
        {"the environment's connect timeout", "", "12", with(ownClient, {{"connect_timeout", "12"}}), ownServer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ScopedEnvironment environment;
        if (c.connectTimeoutVariable) environment.set("PGCONNECT_TIMEOUT", c.connectTimeoutVariable);
        std::unique_ptr<PgStore> store;
        const Status opened = PgStore::open(database.conninfo() + c.extra, store);
        ASSERT_TRUE(opened.isOk()) << opened.message();
        expectLink(*store, c.client, c.server);
        // A connection made again runs with the same limits.
        store->connection().breakConnection();
        ASSERT_TRUE(store->connection().reconnect());
        expectLink(*store, c.client, c.server);
    }
}

// Over TCP: another copy holds the units' lock for longer than the link's
// limits, and neither a save that waits its turn (asking again and again) nor
// a statement that blocks on the lock (as a commit's check does) is taken for
// a cut link.
TEST(ServerLink, AWaitForAnotherCopysLockIsNoCutLink) {
    testing::TestDatabase database;
    ZANDREL_NEEDS_SERVER(database);
    std::unique_ptr<PgStore> store, blocked;
    ASSERT_TRUE(PgStore::open(database.conninfo(), store).isOk());
    ASSERT_TRUE(PgStore::open(database.conninfo(), blocked).isOk());
    const std::string host = store->connection().host();
    if (host.empty() || host.front() == '/') GTEST_SKIP() << "the server is reached through a Unix socket";
    std::string error;
    auto other = pg::Connection::connect(database.conninfo(), error);
    ASSERT_TRUE(other) << error;
    ASSERT_TRUE(
        other->runScript("BEGIN; SELECT pg_advisory_xact_lock(" + std::to_string(PgStore::kUnitLockKey) + ")").ok());
    // Past the 30 s after which a statement left unanswered, or a silent
    // link, would be given up.
    std::thread holder([&] {
        std::this_thread::sleep_for(std::chrono::seconds(45));
        other->runScript("COMMIT");
    });
    auto blocking = std::async(std::launch::async, [&] {
        return blocked->connection()
            .runScript("BEGIN; SELECT pg_advisory_xact_lock(" + std::to_string(PgStore::kUnitLockKey) + "); COMMIT")
            .ok();
    });
    store->setLockWaitLimit(std::chrono::minutes(3));
    const Status saved = store->runUnit([&] {
        CategoryRecord category;
        category.categoryCode = 7;
        return store->writeRecord(DataFile::Categories, 1, category);
    });
    holder.join();
    EXPECT_TRUE(saved.isOk()) << saved.message();
    EXPECT_TRUE(blocking.get()) << blocked->connection().errorText();
    EXPECT_EQ(database.queryValue("SELECT category_code FROM categories WHERE slot = 1"), "7");
}

// The category record 1 of `store`'s database, its code or -1.
std::int32_t categoryCode(RecordStore& store) {
    CategoryRecord category;
    return store.readRecord(DataFile::Categories, 1, category).isOk() ? category.categoryCode : -1;
}

// This thread stands for the second copy, in the second namespace; the first
// copy runs in a thread of its own in the first, saves once, holds the
// transfer screen of branch 1, and saves again, its link cut before the
// save's commit is sent.
TEST(ServerLink, ASaveOverACutLinkEndsUnsavedAndTheServerFreesTheBranch) {
    const char* cut = std::getenv("ZANDREL_CUT_LINK");
    if (!cut || !*cut) GTEST_SKIP() << "no link to cut (namespaces.sh with a delay sets ZANDREL_CUT_LINK)";
    ASSERT_TRUE(testing::joinNetworkNamespace(1));
    testing::TestDatabase database;
    ZANDREL_NEEDS_SERVER(database);
    constexpr std::int32_t kBranch = 1;

    std::promise<void> held, go;
    auto first = std::async(std::launch::async, [&]() -> Status {
        if (!testing::joinNetworkNamespace(0)) return Status::error(Status::Code::IoError, "no first namespace");
        std::unique_ptr<PgStore> store;
        if (Status s = PgStore::open(database.conninfo(), store); !s) return s;
        const auto saveCategory = [&](std::int32_t code, bool cutFirst) {
            return store->runUnit([&] {
                CategoryRecord category;
                category.categoryCode = code;
                if (Status s = store->writeRecord(DataFile::Categories, 1, category); !s) return s;
                if (cutFirst && std::system(cut) != 0)
                    return Status::error(Status::Code::IoError, "the link was not cut");
                return Status::ok();
            });
        };
        if (Status s = saveCategory(5, false); !s) return s;
        if (Status s = store->holdTransferBranch(kBranch); !s) return s;
        held.set_value();
        go.get_future().wait();
        return saveCategory(6, true);
    });
    ASSERT_EQ(held.get_future().wait_for(std::chrono::minutes(2)), std::future_status::ready);

    std::unique_ptr<PgStore> second;
    ASSERT_TRUE(PgStore::open(database.conninfo(), second).isOk());
    const Status refused = second->holdTransferBranch(kBranch);
    EXPECT_EQ(refused.code(), Status::Code::Busy) << refused.message();
    go.set_value();

    // The server ends the cut-off session, and its hold with it, while the
    // save may still wait for its answer.
    const auto cutAt = std::chrono::steady_clock::now();
    const auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - cutAt).count(); };
    Status hold = second->holdTransferBranch(kBranch);
    for (int i = 0; i < 180 && hold.code() == Status::Code::Busy; ++i) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        hold = second->holdTransferBranch(kBranch);
    }
    std::printf("the branch was free %.0f s after the cut\n", since());
    EXPECT_TRUE(hold.isOk()) << hold.message();

    if (first.wait_for(std::chrono::minutes(4)) != std::future_status::ready) {
        ADD_FAILURE() << "the save over the cut link never ended";
        std::_Exit(1);
    }
    const Status saved = first.get();
    std::printf("the save over the cut link ended %.0f s after the cut: %s\n", since(), saved.message().c_str());
    EXPECT_EQ(saved.code(), Status::Code::Unreachable) << saved.message();
    const std::string& message = saved.message();
    EXPECT_TRUE(message.find("لم يحفظ شيء") != std::string::npos ||
                message.find("ولم يعرف أحفظ أم لا") != std::string::npos)
        << message;
    EXPECT_EQ(categoryCode(*second), 5);
    EXPECT_EQ(second->recordCount(DataFile::Categories), 1);
}

}  // namespace
}  // namespace zandrel
