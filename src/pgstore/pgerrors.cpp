/*
 * Turns a failure reported by libpq or the server into a single line: an Arabic reason when one is
 * recognised, then the original text. statementReason goes by the SQLSTATE first and by the text
 * only as a fallback, while connectReason has just the text and the connection string to go by;
 * both hand their findings to withReason, which flattens and joins them. Hiding passwords is a
 * separate job, done by withoutPassword and withoutSecret: connectReason does none itself and
 * shows the text it is handed.
 */
#include "pgstore/pgerrors.h"

#include <libpq-fe.h>

#include <cctype>
#include <cstring>
#include <memory>

// GCC 12 warns that a std::function inside <regex>'s own pattern compiler may
// be used uninitialized when it builds this file with the sanitizers at -O1;
// the warning is about the library's code, not this file's.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include "pgstore/pgconnection.h"
#include "store/errortext.h"

namespace zandrel::pg {
namespace {

constexpr const char* kHidden = "***";

// The common reasons, in Arabic.
constexpr const char* kBadAddress = "عنوان قاعدة البيانات في ZANDREL_DATABASE غير صحيح";
constexpr const char* kUnreachable = "لا يجيب الخادم على عنوانه، تأكد أنه يعمل وأن العنوان صحيح";
constexpr const char* kUnknownHost = "اسم الخادم غير معروف";
constexpr const char* kTimedOut = "انتهت مهلة الاتصال بالخادم";
constexpr const char* kNoPassword = "يطلب الخادم كلمة مرور ولم توجد كلمة مرور لهذا الاتصال";
constexpr const char* kAuthentication = "رفض الخادم اسم المستخدم أو كلمة المرور";
constexpr const char* kNoDatabase = "قاعدة البيانات غير موجودة على الخادم";
constexpr const char* kNoPermission = "لا صلاحية لهذا المستخدم في قاعدة البيانات";
constexpr const char* kTooMany = "اتصالات الخادم كلها مشغولة";
constexpr const char* kShutDown = "أوقف الخادم أو أنهى الاتصال";
constexpr const char* kNotAccepting = "الخادم يبدأ أو يتوقف ولا يقبل الاتصال الآن";
constexpr const char* kConnectionLost = "انقطع الاتصال بالخادم";
constexpr const char* kLockTimeout = "انتهت مهلة انتظار قفل في قاعدة البيانات";
constexpr const char* kDiskFull = "لا توجد مساحة كافية على قرص الخادم";

// `part` is looked for as a plain, case-sensitive substring. A null `reason` marks a part that
// counts only when "does not exist" comes after it.
struct ByText {
    const char* part;
    const char* reason;
};

// libpq's and the server's texts, the first part found giving the reason;
// the server's own refusals before the network's failures, which follow
// them in libpq's texts.
constexpr ByText kByText[] = {
    {"no password supplied", kNoPassword},
    {"authentication failed", kAuthentication},
    {"not permitted to log in", kAuthentication},
    {"database \"", nullptr},  // "database ... does not exist", below
    {"role \"", nullptr},      // "role ... does not exist", below
    {"permission denied", kNoPermission},
    {"no pg_hba.conf entry", kNoPermission},
    {"too many clients", kTooMany},
    {"remaining connection slots", kTooMany},
    {"lock timeout", kLockTimeout},
    {"No space left on device", kDiskFull},
    {"could not extend file", kDiskFull},
    {"terminating connection due to administrator command", kShutDown},
    {"shutting down", kShutDown},
    {"starting up", kNotAccepting},
    {"not yet accepting connections", kNotAccepting},
    {"in recovery mode", kNotAccepting},
    {"could not translate host name", kUnknownHost},
    {"timeout expired", kTimedOut},
    {"Connection timed out", kTimedOut},
    {"Connection refused", kUnreachable},
    {"No such file or directory", kUnreachable},
    {"Network is unreachable", kUnreachable},
    {"No route to host", kUnreachable},
    {"server closed the connection unexpectedly", kConnectionLost},
    {"Connection reset by peer", kConnectionLost},
    {"Broken pipe", kConnectionLost},
    {"no connection to the server", kConnectionLost},
    {"could not send data", kConnectionLost},
    {"could not receive data", kConnectionLost},
    {"SSL SYSCALL error", kConnectionLost},
};

// The order of the table decides, not the position in the text. For `database "books" does not
// exist` the row `database "` matches with a null reason, the closing words are found after it,
// and kNoDatabase comes back; the same words after `role "` give kAuthentication. Null when no row
// fits.
const char* reasonByText(std::string_view text) {
    for (const ByText& t : kByText) {
        const std::size_t at = text.find(t.part);
        if (at == std::string_view::npos) continue;
        if (t.reason) return t.reason;
        // Going on to the next rows matters here: `permission denied for database "books"` also
        // holds `database "`, and gets its reason from the later "permission denied" row.
        if (text.find("does not exist", at) == std::string_view::npos) continue;
        return std::string_view(t.part) == "database \"" ? kNoDatabase : kAuthentication;
    }
    return nullptr;
}

// Compares whole codes, except for class 08, which is taken by its first two characters, so 08006
// gives kConnectionLost. An empty or unlisted state gives null, which leaves the choice to
// statementReason.
const char* reasonByState(const std::string& state) {
    if (state == "28P01" || state == "28000") return kAuthentication;
    if (state == "3D000") return kNoDatabase;
    if (state == "42501") return kNoPermission;
    if (state == "53300") return kTooMany;
    if (state == "53100") return kDiskFull;
    if (state == "55P03") return kLockTimeout;
    if (state == "57P01" || state == "57P02") return kShutDown;
    if (state == "57P03") return kNotAccepting;
    if (state.rfind("08", 0) == 0) return kConnectionLost;
    return nullptr;
}

// One line: runs of blanks, tabs and line ends made one blank.
std::string oneLine(std::string_view text) {
    std::string line;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        // Blanks are dropped at the start and after another blank, so at most one can be left at
        // the end, and the loop below takes it off.
        if (blank && (line.empty() || line.back() == ' ')) continue;
        line += blank ? ' ' : c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// With both a reason and a text, the text follows in parentheses; with one of them, that one
// stands alone; with neither, the result is empty.
std::string withReason(const char* reason, std::string_view text) {
    const std::string own = oneLine(text);
    if (own.empty()) return reason ? reason : "";
    const std::string isolatedOwn = isolatedLeftToRight(own);
    return reason ? std::string(reason) + " (" + isolatedOwn + ")" : isolatedOwn;
}

// Bytes from 0x80 up count as content, so a part written in Arabic is not taken for punctuation.
// The unsigned char keeps the argument of isalnum within the range it accepts.
bool onlyPunctuation(const std::string& part) {
    for (unsigned char c : part)
        if (std::isalnum(c) || c >= 0x80) return false;
    return true;
}

}  // namespace

std::string withoutSecret(std::string_view text, std::string_view secret) {
    std::string out(text);
    // An empty secret would be found at every position, so it has to leave before the loop.
    if (secret.empty()) return out;
    // The search goes on behind the stars just written. Starting again at `at` would never end for
    // a secret such as "*", which its own replacement contains.
    for (std::size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + std::strlen(kHidden)))
        out.replace(at, secret.size(), kHidden);
    return out;
}

// Works in two passes: first what can be learnt from `conninfo` itself, then two patterns that
// find passwords by their surroundings, whether or not `conninfo` could be parsed.
std::string withoutPassword(std::string_view text, const std::string& conninfo) {
    std::string out(text);
    char* error = nullptr;
    std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(PQconninfoParse(conninfo.c_str(), &error),
                                                                         PQconninfoFree);
    if (error) PQfreemem(error);
    if (options) {
        // The array ends with an entry whose keyword is null, and `val` is null for a parameter
        // that has no value. libpq has already removed quotes and escapes from the value, so it is
        // the plain password that is searched for.
        for (const PQconninfoOption* o = options.get(); o->keyword; ++o)
            if (std::string_view(o->keyword) == "password" && o->val) out = withoutSecret(out, o->val);
    } else {
        // A string libpq cannot read: which part is the password is unknown,
        // so no part of it that libpq quotes back is shown.
        for (std::size_t from = 0;;) {
            const std::size_t open = out.find('"', from);
            std::size_t close = open == std::string::npos ? open : out.find('"', open + 1);
            if (close == std::string::npos) break;
            const std::string part = out.substr(open + 1, close - open - 1);
            // Only a part that also occurs in `conninfo` is hidden, and bare punctuation stays
            // readable: in `missing "=" after "abc123"` the "=" is kept and abc123 becomes the
            // stars.
            if (!part.empty() && !onlyPunctuation(part) && conninfo.find(part) != std::string::npos) {
                out.replace(open + 1, part.size(), kHidden);
                // The replacement moves the closing quote. With `open` at 10 and a part of 6
                // characters it stood at 17 and now stands at 14; the old position could skip the
                // next quoted part.
                close = open + 1 + std::string_view(kHidden).size();
            }
            from = close + 1;
        }
    }
    // The value is either a single-quoted string, in which a backslash escapes the next character,
    // or a run up to a blank or double quote. So `password = 'a b' host=x` becomes `password = ***
    // host=x`.
    static const std::regex keyword(R"((password\s*=\s*)('(\\.|[^'\\])*'|[^\s"]+))", std::regex::icase);
    static const std::regex userinfo(R"((://[^:/@\s"]*):[^@\s"]*@)");
    out = std::regex_replace(out, keyword, std::string("$1") + kHidden);
    out = std::regex_replace(out, userinfo, std::string("$1:") + kHidden + "@");
    return out;
}

std::string connectReason(std::string_view text, const std::string& conninfo) {
    bool readable = true;
    if (!conninfo.empty()) {
        char* error = nullptr;
        // Parsed only to learn whether libpq can read the string, so the options are freed at
        // once; PQconninfoFree accepts the null of a failed parse.
        PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
        if (error) PQfreemem(error);
        readable = options != nullptr;
        PQconninfoFree(options);
    }
    // libpq says of a value of the string it cannot take "invalid ... value"
    // before it tries to connect.
    if (!readable || text.rfind("invalid ", 0) == 0) return withReason(kBadAddress, text);
    return withReason(reasonByText(text), text);
}

std::string statementReason(const Result& result, const Connection& connection) {
    const std::string state = result.sqlState();
    const std::string text = result.primaryMessage();
    // The server's primary message is empty when the failure arose in libpq, and then the
    // connection's own error text stands in for it.
    const std::string own = text.empty() ? connection.errorText() : text;
    const char* reason = reasonByState(state);
    // An unlisted state on a living connection, such as 23505, is not looked up by its text: the
    // server's words are then shown without an Arabic reason.
    if (!reason && (state.empty() || connection.lost())) reason = reasonByText(own);
    if (!reason && connection.lost()) reason = kConnectionLost;
    return withReason(reason, own);
}

}  // namespace zandrel::pg
