/*
 * Creates a database for one object's lifetime and drops it afterwards, opening a separate libpq
 * connection for every statement. Creating and dropping go through the server's own connection
 * string, queries through that of the new database.
 */
#include "support/testdatabase.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace zandrel::testing {
namespace {

std::atomic<int> made{0};

// Runs `sql` over `conninfo`; the first value of its result, or "" and false.
bool run(const std::string& conninfo, const std::string& sql, std::string* value = nullptr) {
    // Even a failed connection yields an object that PQfinish must free.
    PGconn* c = PQconnectdb(conninfo.c_str());
    bool ok = PQstatus(c) == CONNECTION_OK;
    if (ok) {
        PGresult* r = PQexec(c, sql.c_str());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        if (ok && value) *value = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
    }
    PQfinish(c);
    return ok;
}

}  // namespace

TestDatabase::TestDatabase() {
    const char* server = std::getenv("ZANDREL_TEST_DATABASE");
    if (!server || !*server) return;
    server_ = server;
    // The process number separates parallel test processes, the counter the databases within one:
    // process 812 makes zandrel_test_812_0, then zandrel_test_812_1.
    name_ = "zandrel_test_" + std::to_string(getpid()) + "_" + std::to_string(made++);
    if (!run(server_, "CREATE DATABASE " + name_ + " ENCODING 'UTF8' TEMPLATE template0")) return;
    // Set only after creation succeeded; available() and the destructor go by it.
    conninfo_ = server_ + " dbname=" + name_;
}

TestDatabase::~TestDatabase() {
    if (conninfo_.empty()) return;
    run(server_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
}

bool TestDatabase::runAsAdmin(const std::string& sql) const { return run(server_, sql); }

std::string TestDatabase::queryValue(const std::string& sql) const {
    std::string value;
    run(conninfo_, sql, &value);
    return value;
}

}  // namespace zandrel::testing
