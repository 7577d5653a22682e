/*
 * Lists the members of each record type in disk order and works out from that list, at compile
 * time, how wide a field is, where it starts and where the record ends. The layoutOf overloads
 * build the lists, kLayout keeps one for each record type, and offsetOf and layoutEnd walk it.
 * Assertions then stop the build when a list does not add up to its record's kSize. The two
 * namespaces at the end turn the offsets into named constants and index functions, for code that
 * reads single fields out of a raw slot.
 */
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

// The bytes a field of type T takes on disk. This general form serves plain numbers, which take
// their size in memory; texts and arrays match the specialisations below. A type that fits none of
// them, such as a pointer, fails the build here.
template <class T>
inline constexpr std::size_t kWidth = [] {
    static_assert(std::is_arithmetic_v<T>, "a field is a number, a text or an array of them");
    return sizeof(T);
}();
// Takes the text's declared length N rather than the size of the FixedText object, so nothing else
// the class might hold would count.
template <std::size_t N>
inline constexpr std::size_t kWidth<FixedText<N>> = N;
// Works inward through nested arrays: two rows of three doubles give 2 * (3 * 8) = 48.
template <class T, std::size_t N>
inline constexpr std::size_t kWidth<std::array<T, N>> = N* kWidth<T>;

// A field of a layout: its name, which a database table's column is named
// after, and its member.
template <class Record, class T>
struct Field {
    const char* name;
    // Its type gives the field's width, and its value tells apart two fields of the same type.
    // Neither needs a record object.
    T Record::*member;
};

// The width of a record's field, named by its member pointer.
template <class Record, class T>
constexpr std::size_t widthOf(T Record::*) {
    // Only the type of the argument matters; its value is not used.
    return kWidth<T>;
}
template <class Record, class T>
constexpr std::size_t widthOf(Field<Record, T> f) {
    return widthOf(f.member);
}

// The fields of each record type, in their order on disk.
constexpr auto layoutOf(std::type_identity<ItemRecord>) {
    using R = ItemRecord;
    // The order of the entries is the file format: a field put in, taken out or moved shifts those
    // after it, and records already on disk would be read wrongly. The entries differ in type, so
    // the list is a tuple and is walked with std::apply instead of a loop.
    return std::tuple{Field{"recordNumber", &R::recordNumber},
                      Field{"itemCode", &R::itemCode},
                      Field{"categoryCode", &R::categoryCode},
                      Field{"categoryRecord", &R::categoryRecord},
                      Field{"categoryName", &R::categoryName},
                      Field{"expiryDay", &R::expiryDay},
                      Field{"expiryMonth", &R::expiryMonth},
                      Field{"expiryYear", &R::expiryYear},
                      Field{"names", &R::names},
                      Field{"branchFigures", &R::branchFigures},
                      Field{"movements", &R::movements},
                      Field{"movementCount", &R::movementCount},
                      Field{"supplierNames", &R::supplierNames},
                      Field{"supplierNumbers", &R::supplierNumbers},
                      Field{"notes", &R::notes},
                      Field{"savedBy", &R::savedBy},
                      Field{"savedInBranch", &R::savedInBranch},
                      Field{"savedOn", &R::savedOn}};
}
constexpr auto layoutOf(std::type_identity<InvoiceRecord>) {
    using R = InvoiceRecord;
    // Unlike the item, party and voucher layouts, this one does not start with recordNumber, which
    // lies after branchName. Code that needs it must use its offset and not assume 0.
    return std::tuple{Field{"partyNumber", &R::partyNumber},
                      Field{"partyName", &R::partyName},
                      Field{"paymentType", &R::paymentType},
                      Field{"lineCategoryCode", &R::lineCategoryCode},
                      Field{"lineCategoryName", &R::lineCategoryName},
                      Field{"accountantBalances", &R::accountantBalances},
                      Field{"partyBalances", &R::partyBalances},
                      Field{"invoiceNumber", &R::invoiceNumber},
                      Field{"invoiceValue", &R::invoiceValue},
                      Field{"day", &R::day},
                      Field{"month", &R::month},
                      Field{"year", &R::year},
                      Field{"accountantName", &R::accountantName},
                      Field{"branchName", &R::branchName},
                      Field{"recordNumber", &R::recordNumber},
                      Field{"lineItemCode", &R::lineItemCode},
                      Field{"lineItemName", &R::lineItemName},
                      Field{"lineFigures", &R::lineFigures},
                      Field{"lineCount", &R::lineCount},
                      Field{"total", &R::total},
                      Field{"discount", &R::discount},
                      Field{"savedBy", &R::savedBy},
                      Field{"savedInBranch", &R::savedInBranch},
                      Field{"savedOn", &R::savedOn}};
}
constexpr auto layoutOf(std::type_identity<PartyRecord>) {
    using R = PartyRecord;
    return std::tuple{Field{"recordNumber", &R::recordNumber},
                      Field{"name", &R::name},
                      Field{"partyCode", &R::partyCode},
                      Field{"details", &R::details},
                      Field{"lastPaymentType", &R::lastPaymentType},
                      Field{"balances", &R::balances},
                      Field{"lastDiscount", &R::lastDiscount},
                      Field{"lastInvoiceNumber", &R::lastInvoiceNumber},
                      Field{"lastInvoiceValue", &R::lastInvoiceValue},
                      Field{"lastDay", &R::lastDay},
                      Field{"lastMonth", &R::lastMonth},
                      Field{"lastYear", &R::lastYear},
                      Field{"savedBy", &R::savedBy},
                      Field{"savedInBranch", &R::savedInBranch},
                      Field{"savedOn", &R::savedOn}};
}
constexpr auto layoutOf(std::type_identity<AccountantRecord>) {
    using R = AccountantRecord;
    // The unused runs are listed because they take up room: unused84 fills the 20 bytes from 84 to
    // 104, and without it the fields after it would start 20 bytes too early. They must stay even
    // though their names say they hold nothing.
    return std::tuple{Field{"recordNumber", &R::recordNumber},   Field{"name", &R::name},
                      Field{"password", &R::password},           Field{"info", &R::info},
                      Field{"unused84", &R::unused84},           Field{"unused104", &R::unused104},
                      Field{"permissions", &R::permissions},     Field{"balances", &R::balances},
                      Field{"unused240", &R::unused240},         Field{"unused244", &R::unused244},
                      Field{"unused264", &R::unused264},         Field{"savedBy", &R::savedBy},
                      Field{"savedInBranch", &R::savedInBranch}, Field{"savedOn", &R::savedOn}};
}
constexpr auto layoutOf(std::type_identity<BranchRecord>) {
    using R = BranchRecord;
    // The first two fields fill the 68 bytes before unused68. This record has no savedBy,
    // savedInBranch or savedOn at its end.
    return std::tuple{Field{"unused0", &R::unused0}, Field{"lastPurchaseInvoiceNumber", &R::lastPurchaseInvoiceNumber},
                      Field{"unused68", &R::unused68}};
}
constexpr auto layoutOf(std::type_identity<CategoryRecord>) {
    using R = CategoryRecord;
    return std::tuple{Field{"recordNumber", &R::recordNumber},
                      Field{"categoryCode", &R::categoryCode},
                      Field{"name", &R::name},
                      Field{"savedBy", &R::savedBy},
                      Field{"savedInBranch", &R::savedInBranch},
                      Field{"savedOn", &R::savedOn}};
}
constexpr auto layoutOf(std::type_identity<VoucherRecord>) {
    using R = VoucherRecord;
    // The fields before unused66 add up to 66 bytes, which is no multiple of four. Offsets here
    // follow the widths alone, so a number may lie unaligned in a slot and should be copied out,
    // not read through a cast pointer.
    return std::tuple{Field{"recordNumber", &R::recordNumber},
                      Field{"partyNumber", &R::partyNumber},
                      Field{"day", &R::day},
                      Field{"month", &R::month},
                      Field{"year", &R::year},
                      Field{"name", &R::name},
                      Field{"amount", &R::amount},
                      Field{"voucherNumber", &R::voucherNumber},
                      Field{"balanceShown", &R::balanceShown},
                      Field{"unused66", &R::unused66},
                      Field{"notes", &R::notes},
                      Field{"savedBy", &R::savedBy},
                      Field{"savedInBranch", &R::savedInBranch},
                      Field{"savedOn", &R::savedOn}};
}

// The empty type_identity tag picks the overload without making a record. A new record type needs
// its own layoutOf before this line.
template <class Record>
inline constexpr auto kLayout = layoutOf(std::type_identity<Record>{});

// The offset of `member` in its record's layout.
template <class Record, class T>
constexpr std::size_t offsetOf(T Record::*member) {
    // Adds up the widths of the fields before `member`. For BranchRecord::unused68 that is unused0
    // and lastPurchaseInvoiceNumber, 68 together. The member must be in the layout: for one that
    // is not listed, the sum runs on to the layout's end.
    std::size_t offset = 0;
    bool found = false;
    std::apply(
        [&](auto... fields) {
            // Called for the fields from first to last, in the order the comma fold guarantees.
            // Once the member is found, the later calls add nothing.
            const auto step = [&](auto f) {
                if (found) return;
                // Pointers to members of different types cannot be compared, so the comparison is
                // compiled only where the types agree.
                if constexpr (std::is_same_v<decltype(f.member), T Record::*>) {
                    if (f.member == member) {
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
    // The zero makes the sum a std::size_t and gives an empty layout the end 0.
    return std::apply([](auto... fields) { return (widthOf(fields) + ... + std::size_t{0}); }, kLayout<Record>);
}

// These catch a field left out or a width that changed. They cannot see two fields of equal width
// exchanged, since the sum stays the same, so the order has to be checked by eye.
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
// unused0 needs no such check: it comes first in its layout, so its offset is 0.
static_assert(offsetOf(&BranchRecord::unused68) == 68);
static_assert(offsetOf(&VoucherRecord::unused66) == 66);

// The item fields that scans and the movement inquiry read straight from a slot.
namespace itemLayout {
// Taken from the layout and not written as numbers, so they follow when a field before them
// changes.
inline constexpr std::size_t kItemCode = offsetOf(&ItemRecord::itemCode);
inline constexpr std::size_t kCategoryRecord = offsetOf(&ItemRecord::categoryRecord);
inline constexpr std::size_t kNames = offsetOf(&ItemRecord::names);
inline constexpr std::size_t kBranchFigures = offsetOf(&ItemRecord::branchFigures);
inline constexpr std::size_t kMovements = offsetOf(&ItemRecord::movements);
inline constexpr std::size_t kMovementCount = offsetOf(&ItemRecord::movementCount);

// The offset of movements[slot][column] and of movementCount[kind].
constexpr std::size_t movement(int slot, int column) {
    // The rows lie one after another, so slot 2, column 1 starts 4 * (2 * kMovementColumns + 1)
    // bytes after kMovements. Both indexes count from 0 and are not checked; a negative one would
    // turn into a huge offset.
    return kMovements + (static_cast<std::size_t>(slot) * kMovementColumns + static_cast<std::size_t>(column)) *
                            kWidth<std::int32_t>;
}
constexpr std::size_t movementCount(int kind) {
    // Four bytes to a count, so kind 3 lies 12 bytes after the first.
    return kMovementCount + static_cast<std::size_t>(kind) * kWidth<std::int32_t>;
}

// The offset of branchFigures[row][branch].
constexpr std::size_t figure(int row, int branch) {
    // Row by row as in movement, but with doubles: row 1, branch 2 lies 8 * (kBranchColumns + 2)
    // bytes after kBranchFigures.
    return kBranchFigures +
           (static_cast<std::size_t>(row) * kBranchColumns + static_cast<std::size_t>(branch)) * kWidth<double>;
}
}  // namespace itemLayout

// The invoice fields that the movement inquiry and the browsers read
// straight from a slot.
namespace invoiceLayout {
// The order of these constants says nothing about the disk: kInvoiceValue stands above
// kInvoiceNumber here but lies after it in the record.
inline constexpr std::size_t kPartyNumber = offsetOf(&InvoiceRecord::partyNumber);
inline constexpr std::size_t kPartyName = offsetOf(&InvoiceRecord::partyName);
inline constexpr std::size_t kPaymentType = offsetOf(&InvoiceRecord::paymentType);
inline constexpr std::size_t kAccountantBalances = offsetOf(&InvoiceRecord::accountantBalances);
inline constexpr std::size_t kPartyBalances = offsetOf(&InvoiceRecord::partyBalances);
inline constexpr std::size_t kInvoiceValue = offsetOf(&InvoiceRecord::invoiceValue);
inline constexpr std::size_t kRecordNumber = offsetOf(&InvoiceRecord::recordNumber);
inline constexpr std::size_t kLineItemCode = offsetOf(&InvoiceRecord::lineItemCode);
inline constexpr std::size_t kLineItemName = offsetOf(&InvoiceRecord::lineItemName);
inline constexpr std::size_t kLineCount = offsetOf(&InvoiceRecord::lineCount);
inline constexpr std::size_t kTotal = offsetOf(&InvoiceRecord::total);
inline constexpr std::size_t kDiscount = offsetOf(&InvoiceRecord::discount);
inline constexpr std::size_t kInvoiceNumber = offsetOf(&InvoiceRecord::invoiceNumber);
inline constexpr std::size_t kDay = offsetOf(&InvoiceRecord::day);
inline constexpr std::size_t kMonth = offsetOf(&InvoiceRecord::month);
inline constexpr std::size_t kYear = offsetOf(&InvoiceRecord::year);
inline constexpr std::size_t kAccountantName = offsetOf(&InvoiceRecord::accountantName);
inline constexpr std::size_t kBranchName = offsetOf(&InvoiceRecord::branchName);
inline constexpr std::size_t kLineFigures = offsetOf(&InvoiceRecord::lineFigures);

// The offset of lineFigures[line][element].
constexpr std::size_t lineFigure(int line, int element) {
    return kLineFigures +
           (static_cast<std::size_t>(line) * std::tuple_size_v<decltype(InvoiceRecord::lineFigures)::value_type> +
            static_cast<std::size_t>(element)) *
               kWidth<double>;
}
}  // namespace invoiceLayout

}  // namespace zandrel
