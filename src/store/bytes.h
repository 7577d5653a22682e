#pragma once
// Little-endian field access. Every field of every record passes through these,
// so the byte order of the files does not depend on the machine.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zandrel::bytes {

// An unsigned value of sizeof(U) bytes, least significant byte first. On a
// little-endian machine that is the value's own representation, copied whole.
template <class U>
inline void putLittle(std::uint8_t* p, U u) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &u, sizeof u);
    } else {
        for (std::size_t i = 0; i < sizeof u; ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i));
    }
}

template <class U>
inline U getLittle(const std::uint8_t* p) {
    U u = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&u, p, sizeof u);
    } else {
        for (std::size_t i = 0; i < sizeof u; ++i) u = static_cast<U>(u | U{p[i]} << (8 * i));
    }
    return u;
}

inline void putI16(std::uint8_t* p, std::int16_t v) { putLittle(p, static_cast<std::uint16_t>(v)); }
inline std::int16_t getI16(const std::uint8_t* p) { return static_cast<std::int16_t>(getLittle<std::uint16_t>(p)); }

inline void putU32(std::uint8_t* p, std::uint32_t u) { putLittle(p, u); }
inline std::uint32_t getU32(const std::uint8_t* p) { return getLittle<std::uint32_t>(p); }

inline void putI32(std::uint8_t* p, std::int32_t v) { putU32(p, static_cast<std::uint32_t>(v)); }
inline std::int32_t getI32(const std::uint8_t* p) { return static_cast<std::int32_t>(getU32(p)); }

inline void putF64(std::uint8_t* p, double v) { putLittle(p, std::bit_cast<std::uint64_t>(v)); }
inline double getF64(const std::uint8_t* p) { return std::bit_cast<double>(getLittle<std::uint64_t>(p)); }

template <std::size_t N>
inline void putRaw(std::uint8_t* p, const std::array<std::uint8_t, N>& raw) {
    std::memcpy(p, raw.data(), N);
}

template <std::size_t N>
inline void getRaw(const std::uint8_t* p, std::array<std::uint8_t, N>& raw) {
    std::memcpy(raw.data(), p, N);
}

}  // namespace zandrel::bytes
