#include "store/text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace zandrel {
namespace {

// Windows-1256, bytes 0x80 to 0xFF; bytes below 0x80 are ASCII. Every byte is
// defined, so decoding never loses a byte.
constexpr char16_t kHighHalf[128] = {
    0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0679, 0x2039, 0x0152,
    0x0686, 0x0698, 0x0688, 0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x06A9, 0x2122,
    0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA, 0x00A0, 0x060C, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x061B, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x061F, 0x06C1,
    0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627, 0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D,
    0x062E, 0x062F, 0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x00D7, 0x0637, 0x0638, 0x0639,
    0x063A, 0x0640, 0x0641, 0x0642, 0x0643, 0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0649, 0x064A, 0x00EE, 0x00EF, 0x064B, 0x064C, 0x064D, 0x064E, 0x00F4,
    0x064F, 0x0650, 0x00F7, 0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2,
};

// Arabic Presentation Forms-B from U+FE80 on: each base letter followed by the
// number of its contextual forms, in code point order. The lam-alef ligatures
// after them are left out: they would need two bytes.
constexpr std::pair<char32_t, int> kPresentationFormsB[] = {
    {0x0621, 1}, {0x0622, 2}, {0x0623, 2}, {0x0624, 2}, {0x0625, 2}, {0x0626, 4}, {0x0627, 2}, {0x0628, 4}, {0x0629, 2},
    {0x062A, 4}, {0x062B, 4}, {0x062C, 4}, {0x062D, 4}, {0x062E, 4}, {0x062F, 2}, {0x0630, 2}, {0x0631, 2}, {0x0632, 2},
    {0x0633, 4}, {0x0634, 4}, {0x0635, 4}, {0x0636, 4}, {0x0637, 4}, {0x0638, 4}, {0x0639, 4}, {0x063A, 4}, {0x0641, 4},
    {0x0642, 4}, {0x0643, 4}, {0x0644, 4}, {0x0645, 4}, {0x0646, 4}, {0x0647, 4}, {0x0648, 2}, {0x0649, 2}, {0x064A, 4},
};

struct Entry {
    char32_t code;
    std::uint8_t byte;
};

// The reverse of kHighHalf, sorted by code point.
const std::array<Entry, 128>& encodeTable() {
    static const std::array<Entry, 128> table = [] {
        std::array<Entry, 128> t{};
        for (int i = 0; i < 128; ++i) t[i] = {kHighHalf[i], static_cast<std::uint8_t>(0x80 + i)};
        std::sort(t.begin(), t.end(), [](const Entry& a, const Entry& b) { return a.code < b.code; });
        return t;
    }();
    return table;
}

char32_t usualEquivalent(char32_t c) {
    if (c == 0x06CC) return 0x064A;  // Farsi yeh
    if (c >= 0x0660 && c <= 0x0669) return U'0' + (c - 0x0660);
    if (c >= 0x06F0 && c <= 0x06F9) return U'0' + (c - 0x06F0);
    if (c == 0x066B) return U'.';  // Arabic decimal separator
    if (c == 0x066C) return U',';  // Arabic thousands separator
    if (c >= 0xFE80) {
        char32_t first = 0xFE80;
        for (const auto& [base, forms] : kPresentationFormsB) {
            if (c < first + forms) return base;
            first += forms;
        }
    }
    return c;
}

std::uint8_t encodeChar(char32_t c) {
    c = usualEquivalent(c);
    if (c < 0x80) return static_cast<std::uint8_t>(c);
    const auto& table = encodeTable();
    const auto it =
        std::lower_bound(table.begin(), table.end(), c, [](const Entry& e, char32_t v) { return e.code < v; });
    return it != table.end() && it->code == c ? it->byte : '?';
}

// Decodes one well-formed UTF-8 sequence at text[i], advancing i; on a
// malformed sequence only its first byte is consumed and the result is empty.
bool nextChar(std::string_view text, std::size_t& i, char32_t& out) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length;
    char32_t c;
    char32_t minimum;
    if (lead < 0x80) {
        out = lead;
        ++i;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return false;
    }
    if (i + length > text.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        c = (c << 6) | (next & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return false;
    }
    out = c;
    i += length;
    return true;
}

// Each byte's UTF-8 text, at most three bytes; a zero byte has none.
struct Utf8Text {
    char bytes[3];
    std::uint8_t size;
};

constexpr std::array<Utf8Text, 256> kUtf8OfByte = [] {
    std::array<Utf8Text, 256> table{};
    for (int b = 1; b < 256; ++b) {
        const char32_t c = b < 0x80 ? static_cast<char32_t>(b) : kHighHalf[b - 0x80];
        Utf8Text& t = table[static_cast<std::size_t>(b)];
        if (c < 0x80) {
            t = {{static_cast<char>(c)}, 1};
        } else if (c < 0x800) {
            t = {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))}, 2};
        } else {
            t = {{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                  static_cast<char>(0x80 | (c & 0x3F))},
                 3};
        }
    }
    return table;
}();

}  // namespace

std::string trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string toWindows1256(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t c;
        out += static_cast<char>(nextChar(utf8, i, c) ? encodeChar(c) : '?');
    }
    return out;
}

std::string unkeptCharacters(std::string_view utf8) {
    std::vector<std::string_view> unkept;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        char32_t c;
        const bool valid = nextChar(utf8, i, c);
        if (valid && (c == U'?' || encodeChar(c) != '?')) continue;
        // An invalid byte is named by the replacement character, so that the
        // text naming it is valid UTF-8.
        const std::string_view character = valid ? utf8.substr(start, i - start) : "\xEF\xBF\xBD";
        if (std::find(unkept.begin(), unkept.end(), character) == unkept.end()) unkept.push_back(character);
    }
    std::string out;
    for (const std::string_view character : unkept) {
        if (!out.empty()) out += ' ';
        out += character;
    }
    return out;
}

bool windows1256Holds(std::string_view utf8) { return unkeptCharacters(utf8).empty(); }

// Three bytes a character at the most; each is copied whole into the room
// before it and only its own size counted. A field goes eight bytes at a
// time: eight bytes of ASCII none of which is zero (a field's blanks, digits
// and Latin words) are their own UTF-8 and are copied whole, eight zero bytes
// (padding never set) are dropped, and only the others are converted byte by
// byte.
char* writeUtf8(std::string_view windows1256, char* out) {
    constexpr std::uint64_t kHigh = 0x8080808080808080;
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    const char* at = windows1256.data();
    const char* const end = at + windows1256.size();
    const auto convert = [&out](char byte) {
        const Utf8Text& t = kUtf8OfByte[static_cast<unsigned char>(byte)];
        std::memcpy(out, t.bytes, sizeof t.bytes);
        out += t.size;
    };
    for (; end - at >= 8; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        // A high bit marks a byte past ASCII; (word - 1s) & ~word one of zero.
        if (((word | ((word - kOnes) & ~word)) & kHigh) == 0) {
            std::memcpy(out, &word, sizeof word);
            out += sizeof word;
        } else if (word != 0) {
            for (int k = 0; k < 8; ++k) convert(at[k]);
        }
    }
    for (; at < end; ++at) convert(*at);
    return out;
}

// A field of the files is 40 bytes at the most: converted in a buffer of its
// own and assigned at once, without filling the string's room first.
void assignFromWindows1256(std::string& out, std::string_view bytes) {
    constexpr std::size_t kFieldBytes = 64;
    if (bytes.size() <= kFieldBytes) {
        char buffer[kFieldBytes * kUtf8BytesPerByte];
        out.assign(buffer, writeUtf8(bytes, buffer));
        return;
    }
    out.resize(bytes.size() * kUtf8BytesPerByte);
    out.resize(static_cast<std::size_t>(writeUtf8(bytes, out.data()) - out.data()));
}

std::string fromWindows1256(std::string_view bytes) {
    std::string out;
    assignFromWindows1256(out, bytes);
    return out;
}

// Zero bytes are dropped and blanks trimmed after them, so both are trimmed
// from the raw bytes before any is converted.
// A field is mostly padding: eight bytes at a time are skipped while each of
// them is a zero byte or a blank, the only bytes that clear every bit but 0x20.
std::string_view shownBytes(std::string_view bytes) {
    const auto trimmed = [](char c) { return c == '\0' || c == ' '; };
    const auto padding = [&bytes](std::size_t at) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        return (word & ~std::uint64_t{0x2020202020202020}) == 0;
    };
    std::size_t first = 0;
    std::size_t end = bytes.size();
    while (first + 8 <= end && padding(first)) first += 8;
    while (first < end && trimmed(bytes[first])) ++first;
    while (end >= first + 8 && padding(end - 8)) end -= 8;
    while (end > first && trimmed(bytes[end - 1])) --end;
    return bytes.substr(first, end - first);
}

void assignShownWindows1256(std::string& out, std::string_view bytes) { assignFromWindows1256(out, shownBytes(bytes)); }

std::string shownWindows1256(std::string_view bytes) { return fromWindows1256(shownBytes(bytes)); }

std::string foldedForSearch(std::string_view windows1256) {
    std::string out;
    out.reserve(windows1256.size());
    for (const char ch : windows1256) {
        auto b = static_cast<unsigned char>(ch);
        switch (b) {
            case 0xC9: b = 0xE5; break;  // teh marbuta -> heh
            case 0xC2:
            case 0xC3:
            case 0xC5: b = 0xC7; break;  // alef forms -> alef
            case 0xEC: b = 0xED; break;  // alef maksura -> yeh
            case 0x98: b = 0xDF; break;  // keheh -> kaf
            case 0xDC:                   // tatweel
            case 0xF0:
            case 0xF1:
            case 0xF2:
            case 0xF3:  // tanwin, fatha
            case 0xF5:
            case 0xF6:
            case 0xF8:
            case 0xFA:  // damma, kasra, shadda, sukun
                continue;
            default:
                if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
        }
        out += static_cast<char>(b);
    }
    return out;
}

}  // namespace zandrel
