#pragma once
// Failure texts of the store as an Arabic line reads them: the reason in
// Arabic, and the parts written left to right (file names, the system's own
// English text) isolated, so that the line keeps its order right to left.

#include <string>
#include <string_view>

namespace zandrel {

// The system's reason for `error` (an errno value): in Arabic for the common
// ones (no space left, permission denied, read-only file system, input/output
// error, file too large, too many open files, file busy, no such file), then
// the system's own text in parentheses; other errors give the system's text
// alone. The system's text is isolated left to right.
std::string systemReason(int error);

// `text` isolated in the direction of its first strong character (U+2068 ...
// U+2069), as a file name or path is put into an Arabic line.
std::string isolated(std::string_view text);

// `text` isolated left to right (U+2066 ... U+2069).
std::string isolatedLeftToRight(std::string_view text);

}  // namespace zandrel
