#include "store/records.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "store/bytes.h"
#include "store/layouts.h"

namespace zandrel {
namespace {

// The Writer and the Reader walk a record's one layout to encode and to
// decode it.
class Writer {
public:
    explicit Writer(std::uint8_t* out) : out_(out) {}
    void i16(std::size_t at, const std::int16_t& v) { bytes::putI16(out_ + at, v); }
    void i32(std::size_t at, const std::int32_t& v) { bytes::putI32(out_ + at, v); }
    void f64(std::size_t at, const double& v) { bytes::putF64(out_ + at, v); }
    template <std::size_t N>
    void text(std::size_t at, const FixedText<N>& t) {
        bytes::putRaw(out_ + at, t.bytes);
    }
    template <std::size_t N>
    void raw(std::size_t at, const std::array<std::uint8_t, N>& r) {
        bytes::putRaw(out_ + at, r);
    }
    void whole(std::size_t at, const void* numbers, std::size_t size) { std::memcpy(out_ + at, numbers, size); }

private:
    std::uint8_t* out_;
};

class Reader {
public:
    explicit Reader(const std::uint8_t* in) : in_(in) {}
    void i16(std::size_t at, std::int16_t& v) { v = bytes::getI16(in_ + at); }
    void i32(std::size_t at, std::int32_t& v) { v = bytes::getI32(in_ + at); }
    void f64(std::size_t at, double& v) { v = bytes::getF64(in_ + at); }
    template <std::size_t N>
    void text(std::size_t at, FixedText<N>& t) {
        bytes::getRaw(in_ + at, t.bytes);
    }
    template <std::size_t N>
    void raw(std::size_t at, std::array<std::uint8_t, N>& r) {
        bytes::getRaw(in_ + at, r);
    }
    void whole(std::size_t at, void* numbers, std::size_t size) { std::memcpy(numbers, in_ + at, size); }

private:
    const std::uint8_t* in_;
};

template <class T>
inline constexpr bool kIsText = false;
template <std::size_t N>
inline constexpr bool kIsText<FixedText<N>> = true;
template <class T>
inline constexpr bool kIsBytes = false;
template <std::size_t N>
inline constexpr bool kIsBytes<std::array<std::uint8_t, N>> = true;

// An array of numbers (or of arrays of them) that lies in memory exactly as in
// the record: on a little-endian machine, where each number is its own
// little-endian bytes, and with no byte between the elements. It is copied
// whole instead of number by number (branchFigures alone holds 969 doubles).
template <class T>
inline constexpr bool kIsNumbers = std::is_arithmetic_v<T>;
template <class T, std::size_t N>
inline constexpr bool kIsNumbers<std::array<T, N>> = kIsNumbers<T>;
template <class T>
inline constexpr bool kCopiedWhole =
    !std::is_arithmetic_v<T> && kIsNumbers<T> && std::endian::native == std::endian::little && sizeof(T) == kWidth<T>;

// One field at `at`: a number, a text, a run of unused bytes, or an array,
// whose elements follow one another from the lowest index.
template <class IO, class V>
void field(IO& io, std::size_t at, V& v) {
    using T = std::remove_const_t<V>;
    if constexpr (std::is_same_v<T, std::int16_t>) {
        io.i16(at, v);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        io.i32(at, v);
    } else if constexpr (std::is_same_v<T, double>) {
        io.f64(at, v);
    } else if constexpr (kIsText<T>) {
        io.text(at, v);
    } else if constexpr (kIsBytes<T>) {
        io.raw(at, v);
    } else if constexpr (kCopiedWhole<T>) {
        io.whole(at, &v, sizeof v);
    } else {
        constexpr std::size_t step = kWidth<typename T::value_type>;
        for (std::size_t i = 0; i < v.size(); ++i) field(io, at + i * step, v[i]);
    }
}

// Every field of the record's layout, each right after the one before it.
template <class IO, class R>
void layout(IO& io, R& record) {
    std::size_t at = 0;
    std::apply([&](auto... fields) { ((field(io, at, record.*fields.member), at += widthOf(fields)), ...); },
               kLayout<std::remove_const_t<R>>);
}

template <class R>
void encodeRecord(const R& record, std::uint8_t* out) {
    Writer w(out);
    layout(w, record);
}

template <class R>
void decodeRecord(const std::uint8_t* in, R& record) {
    Reader r(in);
    layout(r, record);
}

}  // namespace

#define ZANDREL_CODEC(Type)                                                           \
    void encode(const Type& record, std::uint8_t* out) { encodeRecord(record, out); } \
    void decode(const std::uint8_t* in, Type& record) { decodeRecord(in, record); }

ZANDREL_CODEC(ItemRecord)
ZANDREL_CODEC(InvoiceRecord)
ZANDREL_CODEC(PartyRecord)
ZANDREL_CODEC(AccountantRecord)
ZANDREL_CODEC(BranchRecord)
ZANDREL_CODEC(CategoryRecord)
ZANDREL_CODEC(VoucherRecord)

#undef ZANDREL_CODEC

}  // namespace zandrel
