#pragma once
// The byte layouts of the record types. A layout is its record's fields in
// the order they lie on disk, each right after the one before it: a field's
// offset is the sum of the widths of the fields before it, and each layout
// ends exactly at its record's size. Numbers are little-endian at their own
// width, a text takes its field length, and an array holds its elements one
// after another from the lowest index.

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>

#include "store/records.h"

namespace zandrel {

template <class T>
inline constexpr std::size_t kWidth = [] {
    static_assert(std::is_arithmetic_v<T>, "a field is a number, a text or an array of them");
    return sizeof(T);
}();
template <std::size_t N>
inline constexpr std::size_t kWidth<FixedText<N>> = N;
template <class T, std::size_t N>
inline constexpr std::size_t kWidth<std::array<T, N>> = N * kWidth<T>;

// The width of a record's field, named by its member pointer.
template <class Record, class Field>
constexpr std::size_t widthOf(Field Record::*) {
    return kWidth<Field>;
}

// The fields of each record type, in their order on disk.
constexpr auto layoutOf(std::type_identity<ItemRecord>) {
    using R = ItemRecord;
    return std::tuple{&R::recordNumber,  &R::itemCode,      &R::categoryCode,  &R::categoryRecord,
                      &R::categoryName,  &R::expiryDay,     &R::expiryMonth,   &R::expiryYear,
                      &R::names,         &R::branchFigures, &R::movements,     &R::movementCount,
                      &R::supplierNames, &R::supplierNumbers, &R::notes,       &R::savedBy,
                      &R::savedInBranch, &R::savedOn};
}
constexpr auto layoutOf(std::type_identity<InvoiceRecord>) {
    using R = InvoiceRecord;
    return std::tuple{&R::partyNumber,    &R::partyName,          &R::paymentType,   &R::lineCategoryCode,
                      &R::lineCategoryName, &R::accountantBalances, &R::partyBalances, &R::invoiceNumber,
                      &R::invoiceValue,   &R::day,                &R::month,         &R::year,
                      &R::accountantName, &R::branchName,         &R::recordNumber,  &R::lineItemCode,
                      &R::lineItemName,   &R::lineFigures,        &R::lineCount,     &R::total,
                      &R::discount,       &R::savedBy,            &R::savedInBranch, &R::savedOn};
}
constexpr auto layoutOf(std::type_identity<PartyRecord>) {
    using R = PartyRecord;
    return std::tuple{&R::recordNumber,      &R::name,          &R::partyCode,        &R::details,
                      &R::lastPaymentType,   &R::balances,      &R::lastDiscount,     &R::lastInvoiceNumber,
                      &R::lastInvoiceValue,  &R::lastDay,       &R::lastMonth,        &R::lastYear,
                      &R::savedBy,           &R::savedInBranch, &R::savedOn};
}
constexpr auto layoutOf(std::type_identity<AccountantRecord>) {
    using R = AccountantRecord;
    return std::tuple{&R::recordNumber, &R::name,      &R::password,  &R::info,      &R::unused84,
                      &R::unused104,    &R::permissions, &R::balances, &R::unused240, &R::unused244,
                      &R::unused264,    &R::savedBy,   &R::savedInBranch, &R::savedOn};
}
constexpr auto layoutOf(std::type_identity<BranchRecord>) {
    using R = BranchRecord;
    return std::tuple{&R::unused0, &R::lastPurchaseInvoiceNumber, &R::unused68};
}
constexpr auto layoutOf(std::type_identity<CategoryRecord>) {
    using R = CategoryRecord;
    return std::tuple{&R::recordNumber, &R::categoryCode, &R::name, &R::savedBy, &R::savedInBranch, &R::savedOn};
}
constexpr auto layoutOf(std::type_identity<VoucherRecord>) {
    using R = VoucherRecord;
    return std::tuple{&R::recordNumber, &R::partyNumber,  &R::day,        &R::month,
                      &R::year,         &R::name,         &R::amount,     &R::voucherNumber,
                      &R::balanceShown, &R::unused66,     &R::notes,      &R::savedBy,
                      &R::savedInBranch, &R::savedOn};
}

template <class Record>
inline constexpr auto kLayout = layoutOf(std::type_identity<Record>{});

// The offset of `member` in its record's layout.
template <class Record, class Field>
constexpr std::size_t offsetOf(Field Record::* member) {
    std::size_t offset = 0;
    bool found = false;
    std::apply(
        [&](auto... fields) {
            const auto step = [&](auto f) {
                if (found) return;
                if constexpr (std::is_same_v<decltype(f), Field Record::*>) {
                    if (f == member) {
                        found = true;
                        return;
                    }
                }
                offset += widthOf(f);
            };
            (step(fields), ...);
        },
        kLayout<Record>);
    return offset;
}

// Where a record's layout ends.
template <class Record>
constexpr std::size_t layoutEnd() {
    return std::apply([](auto... fields) { return (widthOf(fields) + ... + std::size_t{0}); }, kLayout<Record>);
}

static_assert(layoutEnd<ItemRecord>() == ItemRecord::kSize);
static_assert(layoutEnd<InvoiceRecord>() == InvoiceRecord::kSize);
static_assert(layoutEnd<PartyRecord>() == PartyRecord::kSize);
static_assert(layoutEnd<AccountantRecord>() == AccountantRecord::kSize);
static_assert(layoutEnd<BranchRecord>() == BranchRecord::kSize);
static_assert(layoutEnd<CategoryRecord>() == CategoryRecord::kSize);
static_assert(layoutEnd<VoucherRecord>() == VoucherRecord::kSize);
// The unused runs carry their offsets in their names.
static_assert(offsetOf(&AccountantRecord::unused84) == 84 && offsetOf(&AccountantRecord::unused104) == 104 &&
              offsetOf(&AccountantRecord::unused240) == 240 && offsetOf(&AccountantRecord::unused244) == 244 &&
              offsetOf(&AccountantRecord::unused264) == 264);
static_assert(offsetOf(&BranchRecord::unused68) == 68);
static_assert(offsetOf(&VoucherRecord::unused66) == 66);

// The item fields that scans read straight from a slot.
namespace itemLayout {
inline constexpr std::size_t kItemCode = offsetOf(&ItemRecord::itemCode);
inline constexpr std::size_t kCategoryRecord = offsetOf(&ItemRecord::categoryRecord);
inline constexpr std::size_t kNames = offsetOf(&ItemRecord::names);
inline constexpr std::size_t kBranchFigures = offsetOf(&ItemRecord::branchFigures);

// The offset of branchFigures[row][branch].
constexpr std::size_t figure(int row, int branch) {
    return kBranchFigures +
           (static_cast<std::size_t>(row) * kBranchColumns + static_cast<std::size_t>(branch)) * kWidth<double>;
}
}  // namespace itemLayout

}  // namespace zandrel
