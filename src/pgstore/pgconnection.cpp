#include "pgstore/pgconnection.h"

#include <libpq-fe.h>
#include <sys/socket.h>

#include <cstdlib>
#include <iterator>

#include "pgstore/pgerrors.h"

namespace zandrel::pg {

Result::Result(PGresult* result) : result_(result) {}
Result::~Result() {
    if (result_) PQclear(result_);
}
Result::Result(Result&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
Result& Result::operator=(Result&& other) noexcept {
    if (this != &other) {
        if (result_) PQclear(result_);
        result_ = other.result_;
        other.result_ = nullptr;
    }
    return *this;
}

bool Result::ok() const {
    if (!result_) return false;
    const ExecStatusType s = PQresultStatus(result_);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

std::string Result::sqlState() const {
    const char* state = result_ ? PQresultErrorField(result_, PG_DIAG_SQLSTATE) : nullptr;
    return state ? state : "";
}

std::string Result::message() const {
    const char* m = result_ ? PQresultErrorMessage(result_) : nullptr;
    return m ? m : "";
}

std::string Result::primaryMessage() const {
    const char* m = result_ ? PQresultErrorField(result_, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return m ? m : "";
}

int Result::rows() const { return result_ ? PQntuples(result_) : 0; }

std::string_view Result::value(int row, int column) const {
    return std::string_view(PQgetvalue(result_, row, column),
                            static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

bool Result::isNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }

namespace {

// A link whose packets stop (a cut cable, a dropped VPN) is noticed within
// about 30 s instead of the kernel's quarter of an hour of retransmission or
// two hours of silence: keepalive probes after 10 s idle, every 5 s, 4 missed
// ones end the connection, and so does a sent statement left unacknowledged
// for 30 s. A statement waiting for another copy's lock keeps its link alive
// (the server's machine answers the probes), so its own wait limit holds.
// Over a Unix socket libpq ignores these.
constexpr const char* kLinkKeywords[] = {"connect_timeout",     "keepalives",       "keepalives_idle",
                                         "keepalives_interval", "keepalives_count", "tcp_user_timeout"};
constexpr const char* kLinkValues[] = {"30", "1", "10", "5", "4", "30000"};
static_assert(std::size(kLinkKeywords) == std::size(kLinkValues));

// The same limits for the server's side of the session, so that it ends a
// session whose copy was cut off, and that session's locks (a branch's
// transfer hold), within about 30 s. A setting that the administrator, the
// role or the connection string's options chose is left as it is; a server
// that lacks one (tcp_user_timeout before version 12) has no row for it.
constexpr const char* kServerLinkSettings =
    "SELECT set_config(s.name, w.setting, false) FROM (VALUES ('tcp_keepalives_idle', '10'), "
    "('tcp_keepalives_interval', '5'), ('tcp_keepalives_count', '4'), ('tcp_user_timeout', '30000')) "
    "AS w(name, setting) JOIN pg_settings s ON s.name = w.name WHERE s.source = 'default'";

// Whether the environment sets libpq's parameter `keyword` (PGCONNECT_TIMEOUT
// for connect_timeout).
bool setByEnvironment(std::string_view keyword) {
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> defaults(PQconndefaults(), PQconninfoFree);
    for (const PQconninfoOption* o = defaults.get(); o && o->keyword; ++o)
        if (keyword == o->keyword) return o->envvar && std::getenv(o->envvar);
    return false;
}

}  // namespace

// The link's limits come first and the user's connection string last, so that
// whatever the string sets wins; the environment's own values win too.
std::unique_ptr<Connection> Connection::connect(const std::string& conninfo, std::string& error) {
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (std::size_t i = 0; i < std::size(kLinkKeywords); ++i) {
        if (setByEnvironment(kLinkKeywords[i])) continue;
        keywords.push_back(kLinkKeywords[i]);
        values.push_back(kLinkValues[i]);
    }
    keywords.push_back("dbname");
    values.push_back(conninfo.c_str());
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = PQconnectdbParams(keywords.data(), values.data(), 1);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        error = conn ? PQerrorMessage(conn) : "out of memory";
        if (conn) PQfinish(conn);
        return nullptr;
    }
    std::unique_ptr<Connection> connection(new Connection(conn));
    if (!connection->setUp()) {
        error = PQerrorMessage(conn);
        return nullptr;
    }
    return connection;
}

Connection::~Connection() { PQfinish(conn_); }

// The session's settings are the program's own, whatever the server's or the
// role's defaults: a commit returns only once the server has it on its disk.
bool Connection::setUp() {
    // The server's notices (a ROLLBACK with no transaction left, say) are no
    // business of the program's output.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    if (PQsetClientEncoding(conn_, "UTF8") != 0) return false;
    return runScript(std::string("SET synchronous_commit = on; SET DateStyle = ISO; ") + kServerLinkSettings).ok();
}

void Connection::countRoundTrip() {
    if (beforeRoundTrip_) beforeRoundTrip_();
    ++roundTrips_;
}

namespace {

struct Params {
    std::vector<Oid> types;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    explicit Params(const std::vector<Value>& in) {
        for (const Value& v : in) {
            types.push_back(v.type);
            values.push_back(v.null ? nullptr : v.bytes.data());
            lengths.push_back(static_cast<int>(v.bytes.size()));
            formats.push_back(1);
        }
    }
};

}  // namespace

Result Connection::run(const std::string& sql, const std::vector<Value>& values) {
    countRoundTrip();
    const Params p(values);
    return Result(PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), p.types.data(), p.values.data(),
                               p.lengths.data(), p.formats.data(), 1));
}

Result Connection::runScript(const std::string& sql) {
    countRoundTrip();
    return Result(PQexec(conn_, sql.c_str()));
}

std::vector<Result> Connection::runAll(const std::vector<Statement>& statements) {
    std::vector<Result> results(statements.size());
    if (statements.empty()) return results;
    countRoundTrip();
    if (PQenterPipelineMode(conn_) != 1) return results;
    bool sent = true;
    for (const Statement& s : statements) {
        const Params p(s.values);
        if (PQsendQueryParams(conn_, s.sql.c_str(), static_cast<int>(s.values.size()), p.types.data(), p.values.data(),
                              p.lengths.data(), p.formats.data(), 1) != 1) {
            sent = false;
            break;
        }
    }
    if (sent && PQpipelineSync(conn_) == 1) {
        if (afterSend_) afterSend_();
        // Each statement's result, then the end of its results; a broken
        // connection ends the reading.
        for (std::size_t i = 0; i < statements.size() && PQstatus(conn_) == CONNECTION_OK; ++i) {
            PGresult* r = PQgetResult(conn_);
            if (!r) break;
            results[i] = Result(r);
            while (PGresult* extra = PQgetResult(conn_)) PQclear(extra);
        }
        for (int nulls = 0; PQstatus(conn_) == CONNECTION_OK && nulls < 2;) {
            PGresult* r = PQgetResult(conn_);
            if (!r) {
                ++nulls;
                continue;
            }
            nulls = 0;
            const bool synced = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (synced) break;
        }
    }
    if (PQstatus(conn_) == CONNECTION_OK) PQexitPipelineMode(conn_);
    return results;
}

bool Connection::lost() const { return PQstatus(conn_) != CONNECTION_OK; }

std::string Connection::errorText() const {
    const char* password = PQpass(conn_);
    return withoutSecret(PQerrorMessage(conn_), password ? password : "");
}

bool Connection::reconnect() {
    ++reconnects_;
    PQreset(conn_);
    return PQstatus(conn_) == CONNECTION_OK && setUp();
}

std::string Connection::host() const {
    const char* h = PQhost(conn_);
    return h ? h : "";
}

std::string Connection::database() const {
    const char* d = PQdb(conn_);
    return d ? d : "";
}

int Connection::serverProcess() const { return PQbackendPID(conn_); }

std::string Connection::parameter(const char* keyword) const {
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(PQconninfo(conn_), PQconninfoFree);
    for (const PQconninfoOption* o = options.get(); o && o->keyword; ++o)
        if (std::string_view(o->keyword) == keyword) return o->val ? o->val : "";
    return "";
}

void Connection::breakConnection() { ::shutdown(PQsocket(conn_), SHUT_RDWR); }

bool connectionFailure(const Result& result, const Connection& connection) {
    if (connection.lost()) return true;
    const std::string state = result.sqlState();
    // No SQLSTATE: libpq's own failure to send or read. Class 08: connection
    // exceptions; 57P01 to 57P03: the server shut the session down.
    return state.empty() || state.rfind("08", 0) == 0 || state == "57P01" || state == "57P02" || state == "57P03";
}

}  // namespace zandrel::pg
