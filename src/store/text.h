#pragma once
// Texts of the data files: fixed-length fields in the Arabic Windows code page
// (Windows-1256), one byte a character. The interface works in UTF-8.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zandrel {

// Blanks (U+0020) trimmed at both ends; nothing else is trimmed.
std::string trimBlanks(std::string_view text);

// UTF-8 to Windows-1256, one byte per character. A character the code page
// lacks maps to its usual equivalent where there is one (Farsi yeh to Arabic
// yeh, Arabic-Indic and extended digits to 0 to 9, the Arabic decimal and
// thousands separators to "." and ",", presentation forms to their letters),
// and otherwise to '?'. Keheh has a byte of its own (0x98). Invalid UTF-8 bytes become '?'.
std::string toWindows1256(std::string_view utf8);

// The characters of `utf8` that toWindows1256 would turn into '?' (no byte of
// their own and no usual equivalent, or an invalid byte), each once in the
// order they first appear, separated by blanks; empty when it keeps them all.
std::string unkeptCharacters(std::string_view utf8);

// Whether toWindows1256 keeps every character of `utf8`.
bool windows1256Holds(std::string_view utf8);

// The refusal of a text a save would store, followed by unkeptCharacters.
inline constexpr const char* kUnkeptTextMessage = "النص فيه حروف لا يحفظها الملف: ";

// Windows-1256 bytes to UTF-8. Zero bytes are dropped: a field that was never
// set reads as empty.
std::string fromWindows1256(std::string_view bytes);
// The same, then blanks trimmed at both ends: a text as the interface shows it.
std::string shownWindows1256(std::string_view bytes);

// The bytes of a field that its shown text is made of: zero bytes and blanks
// trimmed at both ends.
std::string_view shownBytes(std::string_view bytes);
// The bytes of the text field of `length` bytes at `at` in a slot.
inline std::string_view fieldBytes(const std::uint8_t* at, std::size_t length) {
    return std::string_view(reinterpret_cast<const char*>(at), length);
}
// fromWindows1256 written at `out`, which has room for three bytes for each
// byte; returns where it ends.
inline constexpr std::size_t kUtf8BytesPerByte = 3;
char* writeUtf8(std::string_view windows1256, char* out);
// fromWindows1256 and shownWindows1256 into `out`, in the room it has.
void assignFromWindows1256(std::string& out, std::string_view bytes);
void assignShownWindows1256(std::string& out, std::string_view bytes);

// Windows-1256 bytes in the form a search compares, so that the forms people
// type for one another meet: teh marbuta as heh; alef with hamza above or
// below and alef with madda as bare alef; alef maksura as yeh; keheh as kaf;
// the tatweel and the harakat dropped; Latin letters in lower case. Farsi yeh
// needs no rule here: it is stored as yeh.
std::string foldedForSearch(std::string_view windows1256);

// A text field of N characters as its raw bytes. The raw bytes are kept, so a
// record read and written back is unchanged where no field changed, and zero
// bytes (never set) stay distinct from blanks.
template <std::size_t N>
struct FixedText {
    std::array<std::uint8_t, N> bytes{};

    // Stores the text cut to N characters or padded on the right with blanks.
    void set(std::string_view utf8) {
        const std::string encoded = toWindows1256(utf8);
        for (std::size_t i = 0; i < N; ++i)
            bytes[i] = i < encoded.size() ? static_cast<std::uint8_t>(encoded[i]) : 0x20;
    }
    // The text as the interface shows and compares it: decoded and trimmed.
    std::string shown() const { return shownWindows1256(view()); }
    // The text as stored: decoded, blanks kept, zero bytes dropped.
    std::string stored() const { return fromWindows1256(view()); }
    std::string_view view() const { return std::string_view(reinterpret_cast<const char*>(bytes.data()), N); }
    bool neverSet() const {
        for (auto b : bytes)
            if (b != 0) return false;
        return true;
    }
    bool operator==(const FixedText&) const = default;
};

}  // namespace zandrel
