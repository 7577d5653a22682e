// The server's and libpq's failures as the screens say them: the reason in
// Arabic, then the server's own text isolated in parentheses, and never a
// password, whatever the connection string.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "pgstore/pgerrors.h"
#include "pgstore/pgstore.h"
#include "support/tempdir.h"
#include "support/testdatabase.h"

namespace zandrel {
namespace {

constexpr const char* kLeftToRight = "\xE2\x81\xA6";  // U+2066, the start of the server's own text

std::string openFailure(const std::string& conninfo) {
    std::unique_ptr<PgStore> store;
    const Status opened = PgStore::open(conninfo, store);
    EXPECT_FALSE(opened.isOk());
    EXPECT_EQ(store, nullptr);
    return opened.message();
}

// A role of the test's own, dropped at the end.
struct TestRole {
    const testing::TestDatabase& database;
    std::string name;
    TestRole(const testing::TestDatabase& db, const std::string& options) : database(db), name(db.name() + "_role") {
        EXPECT_TRUE(database.runAsAdmin("CREATE ROLE " + name + " " + options));
    }
    ~TestRole() { database.runAsAdmin("DROP ROLE IF EXISTS " + name); }
};

TEST(ServerErrors, AConnectionThatCannotBeMadeSaysWhyInArabic) {
    testing::TestDatabase database;
    ZANDREL_NEEDS_SERVER(database);
    {
        std::unique_ptr<PgStore> tables;  // the tables, made by their owner
        ASSERT_TRUE(PgStore::open(database.conninfo(), tables).isOk());
    }
    testing::TempDir noServer;
    const struct Case {
        const char* what;
        std::string roleOptions;  // a role of the test's own, and its options; empty: none
        std::string conninfo;     // "ROLE" stands for the role's name
        const char* reason;
    } cases[] = {
        {"no server at the address", "", "host=" + noServer.path().string() + " dbname=books",
         "لا يجيب الخادم على عنوانه"},
        {"a connection string libpq cannot read", "", "host=" + noServer.path().string() + " dbname",
         "عنوان قاعدة البيانات في ZANDREL_DATABASE غير صحيح"},
        {"a value libpq does not take", "", "host=" + noServer.path().string() + " sslmode=sometimes",
         "عنوان قاعدة البيانات في ZANDREL_DATABASE غير صحيح"},
        {"a host name nobody knows", "", "host=zandrel-books.invalid connect_timeout=5 dbname=books",
         "اسم الخادم غير معروف"},
        {"a database that does not exist", "", database.conninfo() + " dbname=" + database.name() + "_missing",
         "قاعدة البيانات غير موجودة على الخادم"},
        {"a user that does not exist", "", database.conninfo() + " user=" + database.name() + "_nobody",
         "رفض الخادم اسم المستخدم أو كلمة المرور"},
        {"a role that may not log in", "NOLOGIN", database.conninfo() + " user=ROLE",
         "رفض الخادم اسم المستخدم أو كلمة المرور"},
        {"a role without the right to connect", "LOGIN", database.conninfo() + " user=ROLE",
         "لا صلاحية لهذا المستخدم في قاعدة البيانات"},
        {"a role without the right to read the tables", "LOGIN", database.conninfo() + " user=ROLE",
         "لا صلاحية لهذا المستخدم في قاعدة البيانات"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TestRole> role;
        std::string conninfo = c.conninfo;
        if (!c.roleOptions.empty()) {
            role = std::make_unique<TestRole>(database, c.roleOptions);
            conninfo.replace(conninfo.find("ROLE"), 4, role->name);
        }
        if (std::string(c.what) == "a role without the right to connect") {
            ASSERT_TRUE(database.runAsAdmin("REVOKE CONNECT ON DATABASE " + database.name() + " FROM PUBLIC"));
        }
        const std::string message = openFailure(conninfo);
        database.runAsAdmin("GRANT CONNECT ON DATABASE " + database.name() + " TO PUBLIC");
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        // The server's own text follows, left to right in parentheses.
        EXPECT_NE(message.find(std::string(" (") + kLeftToRight), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

TEST(ServerErrors, NoPasswordOfTheConnectionStringIsEverShown) {
    testing::TempDir noServer;
    const std::string host = noServer.path().string();
    const std::string secret = "Zq7SecretPw";
    const std::string cases[] = {
        "host=" + host + " user=postgres password=" + secret + " dbname=books",
        "host=" + host + " password='" + secret + " with a blank' dbname=books",
        "postgresql://postgres:" + secret + "@/books?host=" + host,
        "postgresql://postgres:" + secret + "@/books?bogus=1",
        "postgresql://postgres:" + secret + "%zz@/books",
        "host=" + host + " password " + secret,
        "host=" + host + " password='" + secret,
        "host=" + host + " password=" + secret + " sslmode=sometimes",
    };
    for (const std::string& conninfo : cases) {
        SCOPED_TRACE(conninfo);
        const std::string message = openFailure(conninfo);
        EXPECT_EQ(message.find("Zq7Secret"), std::string::npos) << message;
        EXPECT_NE(message.find("تعذر الاتصال بقاعدة البيانات"), std::string::npos) << message;
    }
}

// Errors the server raises with their SQLSTATE, as a statement of a unit
// meets them.
TEST(ServerErrors, AStatementRefusedByTheServerSaysWhyInArabic) {
    testing::TestDatabase database;
    ZANDREL_NEEDS_SERVER(database);
    std::string error;
    auto connection = pg::Connection::connect(database.conninfo(), error);
    ASSERT_TRUE(connection) << error;
    const struct Case {
        const char* state;
        const char* reason;  // empty: the server's text alone
    } cases[] = {
        {"53100", "لا توجد مساحة كافية على قرص الخادم"},
        {"55P03", "انتهت مهلة انتظار قفل في قاعدة البيانات"},
        {"42501", "لا صلاحية لهذا المستخدم في قاعدة البيانات"},
        {"57P01", "أوقف الخادم أو أنهى الاتصال"},
        {"22012", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const pg::Result r = connection->run(std::string("DO $$BEGIN RAISE EXCEPTION 'raised by the test' USING "
                                                         "ERRCODE = '") +
                                             c.state + "'; END$$");
        ASSERT_FALSE(r.ok());
        const std::string said = pg::statementReason(r, *connection);
        const std::string own = std::string(kLeftToRight) + "raised by the test\xE2\x81\xA9";
        EXPECT_EQ(said, *c.reason ? std::string(c.reason) + " (" + own + ")" : own);
    }
}

// Inside a unit: a lock held by another session past the wait limit, and the
// connection ended by the server or broken; each says that nothing was saved
// and why.
TEST(ServerErrors, AUnitCutOffSaysWhyAndThatNothingWasSaved) {
    testing::TestDatabase database;
    ZANDREL_NEEDS_SERVER(database);
    std::unique_ptr<PgStore> store;
    ASSERT_TRUE(PgStore::open(database.conninfo(), store).isOk());
    std::string error;
    auto other = pg::Connection::connect(database.conninfo(), error);
    ASSERT_TRUE(other) << error;
    const struct Case {
        const char* what;
        std::function<void()> cut;
        const char* reasons[2];  // either
    } cases[] = {
        {"a lock held too long",
         [&] { ASSERT_TRUE(other->runScript("BEGIN; LOCK TABLE categories IN ACCESS EXCLUSIVE MODE").ok()); },
         {"انتهت مهلة انتظار قفل في قاعدة البيانات", nullptr}},
        {"the session ended by the server",
         [&] {
             ASSERT_TRUE(database.runAsAdmin("SELECT pg_terminate_backend(" +
                                             std::to_string(store->connection().serverProcess()) + ", 10000)"));
         },
         {"أوقف الخادم أو أنهى الاتصال", "انقطع الاتصال بالخادم"}},
        {"the connection broken", [&] { store->connection().breakConnection(); }, {"انقطع الاتصال بالخادم", nullptr}},
        // A read-ahead that fails leaves each record to its own read; the
        // transaction and the units' lock went with the connection, so that
        // read must not make the connection again and go on outside them.
        {"the connection broken under a read-ahead",
         [&] {
             store->connection().breakConnection();
             store->readAhead(DataFile::Categories, {1, 2});
         },
         {"انقطع الاتصال بالخادم", nullptr}},
    };
    store->setLockWaitLimit(std::chrono::milliseconds(200));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Status saved = store->runUnit([&] {
            c.cut();
            CategoryRecord category;
            if (Status s = store->readRecord(DataFile::Categories, 1, category); !s) return s;
            return store->writeRecord(DataFile::Categories, 1, category);
        });
        other->runScript("ROLLBACK");
        ASSERT_FALSE(saved.isOk());
        const std::string& message = saved.message();
        EXPECT_NE(message.find("لم يحفظ شيء"), std::string::npos) << message;
        const bool reasonSaid = message.find(c.reasons[0]) != std::string::npos ||
                                (c.reasons[1] && message.find(c.reasons[1]) != std::string::npos);
        EXPECT_TRUE(reasonSaid) << message;
        EXPECT_EQ(store->recordCount(DataFile::Categories), 0);
    }
}

// A unit that finds its connection broken before it has sent anything (the
// server ended the session while the copy waited for the user, or the
// network dropped it) has lost nothing: it makes the connection again and
// saves, the first time. Only a server that takes no connection leaves it
// unsaved, saying so.
TEST(ServerErrors, AUnitWhoseConnectionBrokeBeforeItBeganSavesOverANewOne) {
    testing::TestDatabase database;
    ZANDREL_NEEDS_SERVER(database);
    std::unique_ptr<PgStore> store;
    ASSERT_TRUE(PgStore::open(database.conninfo(), store).isOk());
    const std::string allow = "ALTER DATABASE " + database.name() + " ALLOW_CONNECTIONS ";
    const auto terminate = [&] {
        ASSERT_TRUE(database.runAsAdmin("SELECT pg_terminate_backend(" +
                                        std::to_string(store->connection().serverProcess()) + ", 10000)"));
    };
    const struct Case {
        const char* what;
        std::function<void()> cut;
        bool saves;
    } cases[] = {
        {"the session ended by the server", terminate, true},
        {"the connection broken", [&] { store->connection().breakConnection(); }, true},
        {"the session ended, the server taking no connection",
         [&] {
             ASSERT_TRUE(database.runAsAdmin(allow + "false"));
             terminate();
         },
         false},
    };
    std::int32_t saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.cut();
        const int reconnects = store->connection().reconnects();
        const Status status = store->runUnit([&] {
            CategoryRecord category;
            category.categoryCode = saved + 1;
            return store->writeRecord(DataFile::Categories, saved + 1, category);
        });
        if (c.saves) {
            ASSERT_TRUE(status.isOk()) << status.message();
            ++saved;
            EXPECT_EQ(store->connection().reconnects(), reconnects + 1);
        } else {
            EXPECT_EQ(status.code(), Status::Code::Unreachable);
            EXPECT_NE(status.message().find("تعذر الوصول إلى خادم قاعدة البيانات، لم يحفظ شيء"), std::string::npos)
                << status.message();
        }
        ASSERT_TRUE(database.runAsAdmin(allow + "true"));
        EXPECT_EQ(database.queryValue("SELECT count(*) FROM categories"), std::to_string(saved));
    }
    EXPECT_EQ(store->recordCount(DataFile::Categories), 2);
}

}  // namespace
}  // namespace zandrel
