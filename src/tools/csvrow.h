#pragma once
// One row of an export's CSV file written straight into its file's buffer:
// each cell followed by a comma, the last comma turned into the row's CRLF.
// No string is made for a cell, and a run of zeros (most of an item's
// figures and movements) is copied in one piece.

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "store/bytes.h"
#include "store/number.h"

namespace zandrel {

// The most a row of a record of `slotLength` bytes takes: no cell takes more
// than eight characters for each byte it is read from (a text three for each
// byte and three more, a double 24 and its comma), plus the room for the
// numbers a row is led by that are not in its slot.
constexpr std::size_t csvRowRoom(std::size_t slotLength) { return 8 * slotLength + 64; }

// A text field's shown text (Windows-1256 bytes, zero bytes and blanks
// trimmed) as a cell, as csvTextCell writes a text: disarmed and quoted where
// it must be. Writes at most three bytes for each byte and three more.
char* writeTextCell(std::string_view windows1256, char* out);
// A UTF-8 text as a cell, the same way; at most twice its bytes and three more.
char* writeUtf8Cell(std::string_view utf8, char* out);

class CsvRow {
public:
    explicit CsvRow(char* at) : at_(at) {}

    void integer(std::int64_t value) {
        at_ = std::to_chars(at_, at_ + 24, value).ptr;
        *at_++ = ',';
    }
    // In plain form.
    void number(double value) {
        at_ = writePlainForm(value, at_);
        *at_++ = ',';
    }
    // Whole numbers or doubles of type T, one cell each, from `count` values
    // stored one after another in little-endian bytes, as in a slot.
    template <class T>
    void numbers(const std::uint8_t* littleEndian, std::size_t count) {
        std::size_t i = 0;
        while (i < count) {
            i += zeroRun<T>(littleEndian, i, count);
            if (i == count) break;
            flushZeros();
            if constexpr (std::is_floating_point_v<T>)
                number(valueAt<T>(littleEndian, i));
            else
                integer(valueAt<T>(littleEndian, i));
            ++i;
        }
        flushZeros();
    }
    void text(std::string_view windows1256) {
        at_ = writeTextCell(windows1256, at_);
        *at_++ = ',';
    }
    // A text that needs no quoting (a date).
    void plain(std::string_view text) {
        at_ = std::copy(text.begin(), text.end(), at_);
        *at_++ = ',';
    }
    // The same written by `write`, which is given where the cell starts and
    // returns where it ends.
    template <class Write>
    void written(Write&& write) {
        at_ = write(at_);
        *at_++ = ',';
    }
    // Ends the row; returns where it ends. A row has one cell at least.
    char* end() {
        at_[-1] = '\r';
        *at_++ = '\n';
        return at_;
    }

private:
    template <class T>
    static T valueAt(const std::uint8_t* littleEndian, std::size_t i) {
        using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t,
                                        std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint16_t>>;
        const Bits bits = bytes::getLittle<Bits>(littleEndian + i * sizeof(T));
        if constexpr (std::is_floating_point_v<T>)
            return std::bit_cast<T>(bits);
        else
            return static_cast<T>(bits);
    }
    // How many of the values from `from` to `count` are zero, a block at a
    // time while whole blocks are (negative zero is zero, and written "0").
    template <class T>
    std::size_t zeroRun(const std::uint8_t* littleEndian, std::size_t from, std::size_t count) {
        constexpr std::size_t kBlock = 8;
        std::size_t i = from;
        while (i + kBlock <= count) {
            std::uint64_t bits = 0;
            for (std::size_t k = 0; k < kBlock; ++k) bits |= valueBits(valueAt<T>(littleEndian, i + k));
            if (bits != 0) break;
            i += kBlock;
        }
        while (i < count && valueAt<T>(littleEndian, i) == 0) ++i;
        pendingZeros_ += i - from;
        return i - from;
    }
    // Bits that are all zero exactly when the value is zero.
    template <class T>
    static std::uint64_t valueBits(T value) {
        if constexpr (std::is_floating_point_v<T>)
            return std::bit_cast<std::uint64_t>(value) << 1;
        else
            return static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
    }
    void flushZeros() {
        if (pendingZeros_ > 0) writeZeros();
    }
    void writeZeros();

    char* at_;
    std::size_t pendingZeros_ = 0;  // zeros counted and not yet written
};

}  // namespace zandrel
