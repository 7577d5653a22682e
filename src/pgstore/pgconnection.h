#pragma once
// A connection to a PostgreSQL server through libpq: parameterised statements
// with values in binary form, sent one at a time or many in one round trip
// (libpq's pipeline mode). The connection string goes to libpq alone, which
// takes any password from its own means (~/.pgpass, PGPASSWORD, a service
// file); nothing here keeps, shows or writes it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pgstore/pgschema.h"

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace zandrel::pg {

class Result {
public:
    Result() = default;
    explicit Result(PGresult* result);
    ~Result();
    Result(Result&& other) noexcept;
    Result& operator=(Result&& other) noexcept;

    // A command or query that ran to its end.
    bool ok() const;
    // The server's five-character SQLSTATE, empty when none came.
    std::string sqlState() const;
    std::string message() const;
    // The server's message alone, without its severity and details; empty
    // when the failure was libpq's own.
    std::string primaryMessage() const;
    int rows() const;
    std::string_view value(int row, int column) const;
    bool isNull(int row, int column) const;

private:
    PGresult* result_ = nullptr;
};

struct Statement {
    std::string sql;
    std::vector<Value> values;
};

class Connection {
public:
    // Connects and sets the session up: UTF-8 texts, synchronous_commit on.
    // False with `error` (libpq's message) when that fails.
    static std::unique_ptr<Connection> connect(const std::string& conninfo, std::string& error);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // One statement, one round trip.
    Result run(const std::string& sql, const std::vector<Value>& values = {});
    Result run(const Statement& statement) { return run(statement.sql, statement.values); }
    // Statements without values, several in one string (the schema).
    Result runScript(const std::string& sql);
    // Many statements in one round trip; one result each. After a failed one
    // the rest are not run (their results are not ok).
    std::vector<Result> runAll(const std::vector<Statement>& statements);

    // Whether the connection to the server is gone.
    bool lost() const;
    // libpq's text of the connection's last failure, without its password.
    std::string errorText() const;
    // Connects again with the same parameters; false when the server cannot
    // be reached.
    bool reconnect();

    std::string host() const;
    std::string database() const;
    int serverProcess() const;
    // The value the connection runs with for libpq's parameter `keyword`
    // (keepalives_idle, say); empty when none is set.
    std::string parameter(const char* keyword) const;
    // Round trips since the connection was made, and how often it was made
    // again.
    long roundTrips() const { return roundTrips_; }
    int reconnects() const { return reconnects_; }
    // Called before each round trip, and after the statements of a round trip
    // of many are sent and before their results are read (tests break the
    // connection there).
    void setBeforeRoundTrip(std::function<void()> hook) { beforeRoundTrip_ = std::move(hook); }
    void setAfterSend(std::function<void()> hook) { afterSend_ = std::move(hook); }
    // Breaks the connection as a failed network would: the socket is shut.
    void breakConnection();

private:
    explicit Connection(PGconn* conn) : conn_(conn) {}
    bool setUp();
    void countRoundTrip();

    PGconn* conn_;
    long roundTrips_ = 0;
    int reconnects_ = 0;
    std::function<void()> beforeRoundTrip_;
    std::function<void()> afterSend_;
};

// True when the failure of `result` came from a connection that broke, not
// from the server's refusal.
bool connectionFailure(const Result& result, const Connection& connection);

}  // namespace zandrel::pg
