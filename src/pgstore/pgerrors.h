#pragma once
// Why the server or libpq failed, as an Arabic line reads it: the reason in
// Arabic for the common cases (the server out of reach, a password refused, a
// database missing, a right missing, the server shut down or the connection
// lost, a lock waited for too long, the server's disk full), then the
// server's or libpq's own text isolated left to right in parentheses. No
// password ever reaches such a text.

#include <string>
#include <string_view>

namespace zandrel::pg {

class Result;
class Connection;

// `text` with the password of `conninfo` (a connection string or URI), and
// any "password=..." or "user:password@" of a connection string, put out of
// sight; for a connection string libpq cannot read, every quoted part of it
// that libpq repeats.
std::string withoutPassword(std::string_view text, const std::string& conninfo);

// `text` with every `secret` in it put out of sight.
std::string withoutSecret(std::string_view text, std::string_view secret);

// The reason for libpq's text `text` of a connection to `conninfo` that
// failed, or to the connection made before when `conninfo` is empty.
std::string connectReason(std::string_view text, const std::string& conninfo = {});

// The reason a statement failed with `result` on `connection`: by the
// server's SQLSTATE, or by libpq's text when none came.
std::string statementReason(const Result& result, const Connection& connection);

}  // namespace zandrel::pg
