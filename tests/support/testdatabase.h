#pragma once
// A fresh database on the tests' private server, whose connection string the
// test command puts in ZANDREL_TEST_DATABASE; dropped again at the end. Without
// that variable there is no server, and tests that need one are skipped.

#include <string>

namespace zandrel::testing {

class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // Whether the tests run with a server, and whether this database was made.
    bool configured() const { return !server_.empty(); }
    bool available() const { return !conninfo_.empty(); }
    // The connection string of this database alone.
    const std::string& conninfo() const { return conninfo_; }
    const std::string& name() const { return name_; }
    // Runs SQL of the test's own on the server's maintenance database
    // (pg_terminate_backend of a copy's connection, say); false on failure.
    bool runAsAdmin(const std::string& sql) const;
    // The first value that a query over this database gives, as text.
    std::string queryValue(const std::string& sql) const;

private:
    std::string server_;
    std::string name_;
    std::string conninfo_;
};

}  // namespace zandrel::testing

// Skips the test when the tests run without a server.
#define ZANDREL_NEEDS_SERVER(database)                                                      \
    if (!(database).configured()) GTEST_SKIP() << "no test server (ZANDREL_TEST_DATABASE)"; \
    ASSERT_TRUE((database).available()) << "the test server made no database"
