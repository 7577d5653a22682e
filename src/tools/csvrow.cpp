#include "tools/csvrow.h"

#include <algorithm>
#include <array>

#include "store/text.h"

namespace zandrel {
namespace {

// Writes `text` as a cell, each piece of it between quotes put at `out` by
// `write`: an apostrophe before a text that would start a formula, quotes
// around one holding a comma, a quote or a line break, with its quotes
// doubled.
template <class Write>
char* writeCell(std::string_view text, char* out, Write write) {
    const bool disarmed = !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
    const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos;
    if (quoted) *out++ = '"';
    if (disarmed) *out++ = '\'';
    if (!quoted) return write(text, out);
    for (;;) {
        const auto quote = text.find('"');
        out = write(text.substr(0, quote), out);
        if (quote == std::string_view::npos) break;
        *out++ = '"';
        *out++ = '"';
        text.remove_prefix(quote + 1);
    }
    *out++ = '"';
    return out;
}

// "0,0,0,...": the cells of a run of zeros, copied a piece at a time.
constexpr std::size_t kZeroCells = 256;
constexpr auto kZeros = [] {
    std::array<char, 2 * kZeroCells> zeros{};
    for (std::size_t i = 0; i < zeros.size(); i += 2) {
        zeros[i] = '0';
        zeros[i + 1] = ',';
    }
    return zeros;
}();

}  // namespace

char* writeTextCell(std::string_view windows1256, char* out) {
    return writeCell(shownBytes(windows1256), out, writeUtf8);
}

void CsvRow::writeZeros() {
    while (pendingZeros_ > 0) {
        const std::size_t piece = std::min(pendingZeros_, kZeroCells);
        std::memcpy(at_, kZeros.data(), 2 * piece);
        at_ += 2 * piece;
        pendingZeros_ -= piece;
    }
}

char* writeUtf8Cell(std::string_view utf8, char* out) {
    return writeCell(utf8, out,
                     [](std::string_view piece, char* at) { return std::copy(piece.begin(), piece.end(), at); });
}

}  // namespace zandrel
