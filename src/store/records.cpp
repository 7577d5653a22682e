#include "store/records.h"

#include <type_traits>

#include "store/bytes.h"
#include "store/layouts.h"

namespace zandrel {
namespace {

// Each record type lists its fields once, at the offsets of its layout, in
// layout(); the Writer and the Reader walk that one list to encode and to
// decode.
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

template <class T>
inline constexpr bool kIsText = false;
template <std::size_t N>
inline constexpr bool kIsText<FixedText<N>> = true;
template <class T>
inline constexpr bool kIsBytes = false;
template <std::size_t N>
inline constexpr bool kIsBytes<std::array<std::uint8_t, N>> = true;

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
    } else {
        constexpr std::size_t step = kWidth<typename T::value_type>;
        for (std::size_t i = 0; i < v.size(); ++i) field(io, at + i * step, v[i]);
    }
}

template <class IO, class R>
void layout(IO& io, R& r) requires std::is_same_v<std::remove_const_t<R>, ItemRecord> {
    using namespace itemLayout;
    field(io, kRecordNumber, r.recordNumber);
    field(io, kItemCode, r.itemCode);
    field(io, kCategoryCode, r.categoryCode);
    field(io, kCategoryRecord, r.categoryRecord);
    field(io, kCategoryName, r.categoryName);
    field(io, kExpiryDay, r.expiryDay);
    field(io, kExpiryMonth, r.expiryMonth);
    field(io, kExpiryYear, r.expiryYear);
    field(io, kNames, r.names);
    field(io, kBranchFigures, r.branchFigures);
    field(io, kMovements, r.movements);
    field(io, kMovementCount, r.movementCount);
    field(io, kSupplierNames, r.supplierNames);
    field(io, kSupplierNumbers, r.supplierNumbers);
    field(io, kNotes, r.notes);
    field(io, kSavedBy, r.savedBy);
    field(io, kSavedInBranch, r.savedInBranch);
    field(io, kSavedOn, r.savedOn);
}

template <class IO, class R>
void layout(IO& io, R& r) requires std::is_same_v<std::remove_const_t<R>, InvoiceRecord> {
    using namespace invoiceLayout;
    field(io, kPartyNumber, r.partyNumber);
    field(io, kPartyName, r.partyName);
    field(io, kPaymentType, r.paymentType);
    field(io, kLineCategoryCode, r.lineCategoryCode);
    field(io, kLineCategoryName, r.lineCategoryName);
    field(io, kAccountantBalances, r.accountantBalances);
    field(io, kPartyBalances, r.partyBalances);
    field(io, kInvoiceNumber, r.invoiceNumber);
    field(io, kInvoiceValue, r.invoiceValue);
    field(io, kDay, r.day);
    field(io, kMonth, r.month);
    field(io, kYear, r.year);
    field(io, kAccountantName, r.accountantName);
    field(io, kBranchName, r.branchName);
    field(io, kRecordNumber, r.recordNumber);
    field(io, kLineItemCode, r.lineItemCode);
    field(io, kLineItemName, r.lineItemName);
    field(io, kLineFigures, r.lineFigures);
    field(io, kLineCount, r.lineCount);
    field(io, invoiceLayout::kTotal, r.total);
    field(io, kDiscount, r.discount);
    field(io, kSavedBy, r.savedBy);
    field(io, kSavedInBranch, r.savedInBranch);
    field(io, kSavedOn, r.savedOn);
}

template <class IO, class R>
void layout(IO& io, R& r) requires std::is_same_v<std::remove_const_t<R>, PartyRecord> {
    using namespace partyLayout;
    field(io, kRecordNumber, r.recordNumber);
    field(io, kName, r.name);
    field(io, kPartyCode, r.partyCode);
    field(io, kDetails, r.details);
    field(io, kLastPaymentType, r.lastPaymentType);
    field(io, kBalances, r.balances);
    field(io, kLastDiscount, r.lastDiscount);
    field(io, kLastInvoiceNumber, r.lastInvoiceNumber);
    field(io, kLastInvoiceValue, r.lastInvoiceValue);
    field(io, kLastDay, r.lastDay);
    field(io, kLastMonth, r.lastMonth);
    field(io, kLastYear, r.lastYear);
    field(io, kSavedBy, r.savedBy);
    field(io, kSavedInBranch, r.savedInBranch);
    field(io, kSavedOn, r.savedOn);
}

template <class IO, class R>
void layout(IO& io, R& r) requires std::is_same_v<std::remove_const_t<R>, AccountantRecord> {
    using namespace accountantLayout;
    field(io, kRecordNumber, r.recordNumber);
    field(io, kName, r.name);
    field(io, kPassword, r.password);
    field(io, kInfo, r.info);
    field(io, kUnused84, r.unused84);
    field(io, kUnused104, r.unused104);
    field(io, kPermissions, r.permissions);
    field(io, kBalances, r.balances);
    field(io, kUnused240, r.unused240);
    field(io, kUnused244, r.unused244);
    field(io, kUnused264, r.unused264);
    field(io, kSavedBy, r.savedBy);
    field(io, kSavedInBranch, r.savedInBranch);
    field(io, kSavedOn, r.savedOn);
}

template <class IO, class R>
void layout(IO& io, R& r) requires std::is_same_v<std::remove_const_t<R>, BranchRecord> {
    using namespace branchLayout;
    field(io, kUnused0, r.unused0);
    field(io, kLastPurchaseInvoiceNumber, r.lastPurchaseInvoiceNumber);
    field(io, kUnused68, r.unused68);
}

template <class IO, class R>
void layout(IO& io, R& r) requires std::is_same_v<std::remove_const_t<R>, CategoryRecord> {
    using namespace categoryLayout;
    field(io, kRecordNumber, r.recordNumber);
    field(io, kCategoryCode, r.categoryCode);
    field(io, kName, r.name);
    field(io, kSavedBy, r.savedBy);
    field(io, kSavedInBranch, r.savedInBranch);
    field(io, kSavedOn, r.savedOn);
}

template <class IO, class R>
void layout(IO& io, R& r) requires std::is_same_v<std::remove_const_t<R>, VoucherRecord> {
    using namespace voucherLayout;
    field(io, kRecordNumber, r.recordNumber);
    field(io, kPartyNumber, r.partyNumber);
    field(io, kDay, r.day);
    field(io, kMonth, r.month);
    field(io, kYear, r.year);
    field(io, kName, r.name);
    field(io, kAmount, r.amount);
    field(io, kVoucherNumber, r.voucherNumber);
    field(io, kBalanceShown, r.balanceShown);
    field(io, kUnused66, r.unused66);
    field(io, kNotes, r.notes);
    field(io, kSavedBy, r.savedBy);
    field(io, kSavedInBranch, r.savedInBranch);
    field(io, kSavedOn, r.savedOn);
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
