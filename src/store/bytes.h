#pragma once
// Little-endian field access. Every field of every record passes through these,
// so the byte order of the files does not depend on the machine.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zandrel::bytes {

inline void putI16(std::uint8_t* p, std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    p[0] = static_cast<std::uint8_t>(u);
    p[1] = static_cast<std::uint8_t>(u >> 8);
}

inline std::int16_t getI16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

inline void putU32(std::uint8_t* p, std::uint32_t u) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

inline std::uint32_t getU32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

inline void putI32(std::uint8_t* p, std::int32_t v) { putU32(p, static_cast<std::uint32_t>(v)); }
inline std::int32_t getI32(const std::uint8_t* p) { return static_cast<std::int32_t>(getU32(p)); }

inline void putF64(std::uint8_t* p, double v) {
    const auto u = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

inline double getF64(const std::uint8_t* p) {
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= std::uint64_t{p[i]} << (8 * i);
    return std::bit_cast<double>(u);
}

template <std::size_t N>
inline void putRaw(std::uint8_t* p, const std::array<std::uint8_t, N>& raw) {
    std::memcpy(p, raw.data(), N);
}

template <std::size_t N>
inline void getRaw(const std::uint8_t* p, std::array<std::uint8_t, N>& raw) {
    std::memcpy(raw.data(), p, N);
}

}  // namespace zandrel::bytes
