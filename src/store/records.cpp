#include "store/records.h"

#include <type_traits>

#include "store/bytes.h"

namespace zandrel {
namespace {

// Each record type names its fields once, with their offsets, in layout();
// the Writer and the Reader walk that one list to encode and to decode.
class Writer {
public:
    explicit Writer(std::uint8_t* out) : out_(out) {}
    void i16(std::size_t at, const std::int16_t& v) { bytes::putI16(out_ + at, v); }
    void i32(std::size_t at, const std::int32_t& v) { bytes::putI32(out_ + at, v); }
    void f64(std::size_t at, const double& v) { bytes::putF64(out_ + at, v); }
    template <std::size_t N>
    void text(std::size_t at, const FixedText<N>& t) { bytes::putRaw(out_ + at, t.bytes); }
    template <std::size_t N>
    void raw(std::size_t at, const std::array<std::uint8_t, N>& r) { bytes::putRaw(out_ + at, r); }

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
    void text(std::size_t at, FixedText<N>& t) { bytes::getRaw(in_ + at, t.bytes); }
    template <std::size_t N>
    void raw(std::size_t at, std::array<std::uint8_t, N>& r) { bytes::getRaw(in_ + at, r); }

private:
    const std::uint8_t* in_;
};

// Arrays of one element type, element after element from the lowest index.
template <class IO, class Array>
void i16s(IO& io, std::size_t at, Array& a) {
    for (std::size_t i = 0; i < a.size(); ++i) io.i16(at + 2 * i, a[i]);
}
template <class IO, class Array>
void i32s(IO& io, std::size_t at, Array& a) {
    for (std::size_t i = 0; i < a.size(); ++i) io.i32(at + 4 * i, a[i]);
}
template <class IO, class Array>
void f64s(IO& io, std::size_t at, Array& a) {
    for (std::size_t i = 0; i < a.size(); ++i) io.f64(at + 8 * i, a[i]);
}
template <class IO, class Array>
void texts(IO& io, std::size_t at, std::size_t width, Array& a) {
    for (std::size_t i = 0; i < a.size(); ++i) io.text(at + width * i, a[i]);
}

template <class IO, class R>
void layout(IO& io, R& r) requires std::is_same_v<std::remove_const_t<R>, ItemRecord> {
    io.i32(0, r.recordNumber);
    io.i32(4, r.itemCode);
    io.i32(8, r.categoryCode);
    io.i16(12, r.categoryRecord);
    io.text(14, r.categoryName);
    i16s(io, 54, r.expiryDay);
    i16s(io, 60, r.expiryMonth);
    i16s(io, 66, r.expiryYear);
    texts(io, 72, 40, r.names);
    for (int row = 0; row < kFigureRows; ++row)
        for (int b = 0; b < kBranchColumns; ++b)
            io.f64(232 + (row * 51 + b) * 8, r.branchFigures[row][b]);
    for (int s = 0; s < kMovementSlots; ++s)
        for (int c = 0; c < 10; ++c) io.i32(7984 + (s * 10 + c) * 4, r.movements[s][c]);
    i32s(io, 12024, r.movementCount);
    texts(io, 12044, 30, r.supplierNames);
    i32s(io, 12344, r.supplierNumbers);
    io.text(12364, r.notes);
    io.i32(12424, r.savedBy);
    io.i32(12428, r.savedInBranch);
    io.f64(12432, r.savedOn);
}

template <class IO, class R>
void layout(IO& io, R& r) requires std::is_same_v<std::remove_const_t<R>, InvoiceRecord> {
    io.i32(0, r.partyNumber);
    io.text(4, r.partyName);
    io.i16(44, r.paymentType);
    i16s(io, 46, r.lineCategoryCode);
    texts(io, 148, 40, r.lineCategoryName);
    f64s(io, 2188, r.accountantBalances);
    f64s(io, 2212, r.partyBalances);
    io.i32(2236, r.invoiceNumber);
    io.f64(2240, r.invoiceValue);
    i16s(io, 2248, r.day);
    i16s(io, 2252, r.month);
    i16s(io, 2256, r.year);
    io.text(2260, r.accountantName);
    io.text(2300, r.branchName);
    io.i32(2340, r.recordNumber);
    i32s(io, 2344, r.lineItemCode);
    texts(io, 2548, 40, r.lineItemName);
    for (int k = 0; k < kInvoiceLines; ++k)
        for (int j = 0; j < 6; ++j) io.f64(4588 + 48 * k + 8 * j, r.lineFigures[k][j]);
    io.i16(7036, r.lineCount);
    io.f64(7038, r.total);
    io.f64(7046, r.discount);
    io.i32(7054, r.savedBy);
    io.i32(7058, r.savedInBranch);
    io.f64(7062, r.savedOn);
}

template <class IO, class R>
void layout(IO& io, R& r) requires std::is_same_v<std::remove_const_t<R>, PartyRecord> {
    io.i32(0, r.recordNumber);
    io.text(4, r.name);
    io.i32(44, r.partyCode);
    texts(io, 48, 50, r.details);
    io.i16(648, r.lastPaymentType);
    f64s(io, 650, r.balances);
    io.f64(674, r.lastDiscount);
    io.i32(682, r.lastInvoiceNumber);
    io.f64(686, r.lastInvoiceValue);
    io.i16(694, r.lastDay);
    io.i16(696, r.lastMonth);
    io.i16(698, r.lastYear);
    io.i32(700, r.savedBy);
    io.i32(704, r.savedInBranch);
    io.f64(708, r.savedOn);
}

template <class IO, class R>
void layout(IO& io, R& r) requires std::is_same_v<std::remove_const_t<R>, AccountantRecord> {
    io.i32(0, r.recordNumber);
    io.text(4, r.name);
    io.text(44, r.password);
    io.text(64, r.info);
    io.raw(84, r.unused84);
    io.i16(104, r.unused104);
    i16s(io, 106, r.permissions);
    f64s(io, 208, r.balances);
    io.raw(240, r.unused240);
    io.raw(244, r.unused244);
    io.raw(264, r.unused264);
    io.i32(270, r.savedBy);
    io.i32(274, r.savedInBranch);
    io.f64(278, r.savedOn);
}

template <class IO, class R>
void layout(IO& io, R& r) requires std::is_same_v<std::remove_const_t<R>, BranchRecord> {
    io.raw(0, r.unused0);
    io.i32(64, r.lastPurchaseInvoiceNumber);
    io.raw(68, r.unused68);
}

template <class IO, class R>
void layout(IO& io, R& r) requires std::is_same_v<std::remove_const_t<R>, CategoryRecord> {
    io.i32(0, r.recordNumber);
    io.i32(4, r.categoryCode);
    io.text(8, r.name);
    io.i32(48, r.savedBy);
    io.i32(52, r.savedInBranch);
    io.f64(56, r.savedOn);
}

template <class IO, class R>
void layout(IO& io, R& r) requires std::is_same_v<std::remove_const_t<R>, VoucherRecord> {
    io.i32(0, r.recordNumber);
    io.i32(4, r.partyNumber);
    io.i16(8, r.day);
    io.i16(10, r.month);
    io.i16(12, r.year);
    io.text(14, r.name);
    io.i32(54, r.amount);
    io.i32(58, r.voucherNumber);
    io.i32(62, r.balanceShown);
    io.raw(66, r.unused66);
    io.text(74, r.notes);
    io.i32(134, r.savedBy);
    io.i32(138, r.savedInBranch);
    io.f64(142, r.savedOn);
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

#define ZANDREL_CODEC(Type)                                                          \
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
