#pragma once
// Reading a data file's bytes in tests, independently of the store's own
// codecs: the tests check layouts against the bytes that land on disk.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "store/text.h"

namespace zandrel::testing {

inline std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The permission bits of a file or folder (07777 of its mode).
inline unsigned fileMode(const std::filesystem::path& path) {
    return static_cast<unsigned>(std::filesystem::status(path).permissions() & std::filesystem::perms::mask);
}

inline void writeFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

inline std::int64_t leAt(const std::vector<std::uint8_t>& b, std::size_t at, int width) {
    std::uint64_t u = 0;
    for (int i = 0; i < width; ++i) u |= std::uint64_t{b.at(at + i)} << (8 * i);
    if (width < 8 && (u >> (8 * width - 1)) & 1) u |= ~std::uint64_t{0} << (8 * width);
    return static_cast<std::int64_t>(u);
}

inline std::int16_t i16At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int16_t>(leAt(b, at, 2));
}
inline std::int32_t i32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int32_t>(leAt(b, at, 4));
}
inline double f64At(const std::vector<std::uint8_t>& b, std::size_t at) {
    const auto u = static_cast<std::uint64_t>(leAt(b, at, 8));
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}
inline std::string textAt(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t n) {
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
}
// Little-endian writers, for the bytes a test expects.
inline void putLe(std::vector<std::uint8_t>& b, std::size_t at, std::uint64_t u, int width) {
    for (int i = 0; i < width; ++i) b.at(at + i) = static_cast<std::uint8_t>(u >> (8 * i));
}
inline void put16(std::vector<std::uint8_t>& b, std::size_t at, std::int16_t v) {
    putLe(b, at, static_cast<std::uint16_t>(v), 2);
}
inline void put32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
    putLe(b, at, static_cast<std::uint32_t>(v), 4);
}
inline void putF64(std::vector<std::uint8_t>& b, std::size_t at, double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    putLe(b, at, u, 8);
}
// A text field: Windows-1256 bytes padded with blanks.
inline void putText(std::vector<std::uint8_t>& b, std::size_t at, std::size_t size, const std::string& utf8) {
    const std::string bytes = toWindows1256(utf8);
    for (std::size_t i = 0; i < size; ++i) b.at(at + i) = i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : ' ';
}
// A text field as the file holds it, decoded, blanks included.
inline std::string decodedTextAt(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t n) {
    return fromWindows1256(textAt(b, at, n));
}

inline bool allZero(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t n) {
    for (std::size_t i = at; i < at + n; ++i)
        if (b.at(i) != 0) return false;
    return true;
}

}  // namespace zandrel::testing
