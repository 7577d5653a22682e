#pragma once
// The byte layouts of the record types: each field's offset is the offset of
// the field before it plus that field's width, so a layout reads as the list
// of its fields, and each ends exactly at its record's size. Numbers are
// little-endian at their own width, a text takes its field length, and an
// array holds its elements one after another from the lowest index.

#include <array>
#include <cstddef>
#include <cstdint>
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

namespace itemLayout {
inline constexpr std::size_t kRecordNumber = 0;
inline constexpr std::size_t kItemCode = kRecordNumber + widthOf(&ItemRecord::recordNumber);
inline constexpr std::size_t kCategoryCode = kItemCode + widthOf(&ItemRecord::itemCode);
inline constexpr std::size_t kCategoryRecord = kCategoryCode + widthOf(&ItemRecord::categoryCode);
inline constexpr std::size_t kCategoryName = kCategoryRecord + widthOf(&ItemRecord::categoryRecord);
inline constexpr std::size_t kExpiryDay = kCategoryName + widthOf(&ItemRecord::categoryName);
inline constexpr std::size_t kExpiryMonth = kExpiryDay + widthOf(&ItemRecord::expiryDay);
inline constexpr std::size_t kExpiryYear = kExpiryMonth + widthOf(&ItemRecord::expiryMonth);
inline constexpr std::size_t kNames = kExpiryYear + widthOf(&ItemRecord::expiryYear);
// branchFigures[row][branch] at kBranchFigures + (row * kBranchColumns + branch) * 8.
inline constexpr std::size_t kBranchFigures = kNames + widthOf(&ItemRecord::names);
// movements[slot][column] at kMovements + (slot * kMovementColumns + column) * 4.
inline constexpr std::size_t kMovements = kBranchFigures + widthOf(&ItemRecord::branchFigures);
inline constexpr std::size_t kMovementCount = kMovements + widthOf(&ItemRecord::movements);
inline constexpr std::size_t kSupplierNames = kMovementCount + widthOf(&ItemRecord::movementCount);
inline constexpr std::size_t kSupplierNumbers = kSupplierNames + widthOf(&ItemRecord::supplierNames);
inline constexpr std::size_t kNotes = kSupplierNumbers + widthOf(&ItemRecord::supplierNumbers);
inline constexpr std::size_t kSavedBy = kNotes + widthOf(&ItemRecord::notes);
inline constexpr std::size_t kSavedInBranch = kSavedBy + widthOf(&ItemRecord::savedBy);
inline constexpr std::size_t kSavedOn = kSavedInBranch + widthOf(&ItemRecord::savedInBranch);
inline constexpr std::size_t kEnd = kSavedOn + widthOf(&ItemRecord::savedOn);
static_assert(kEnd == ItemRecord::kSize);

// The offset of branchFigures[row][branch].
constexpr std::size_t figure(int row, int branch) {
    return kBranchFigures +
           (static_cast<std::size_t>(row) * kBranchColumns + static_cast<std::size_t>(branch)) * kWidth<double>;
}
}  // namespace itemLayout

namespace invoiceLayout {
inline constexpr std::size_t kPartyNumber = 0;
inline constexpr std::size_t kPartyName = kPartyNumber + widthOf(&InvoiceRecord::partyNumber);
inline constexpr std::size_t kPaymentType = kPartyName + widthOf(&InvoiceRecord::partyName);
inline constexpr std::size_t kLineCategoryCode = kPaymentType + widthOf(&InvoiceRecord::paymentType);
inline constexpr std::size_t kLineCategoryName = kLineCategoryCode + widthOf(&InvoiceRecord::lineCategoryCode);
inline constexpr std::size_t kAccountantBalances = kLineCategoryName + widthOf(&InvoiceRecord::lineCategoryName);
inline constexpr std::size_t kPartyBalances = kAccountantBalances + widthOf(&InvoiceRecord::accountantBalances);
inline constexpr std::size_t kInvoiceNumber = kPartyBalances + widthOf(&InvoiceRecord::partyBalances);
inline constexpr std::size_t kInvoiceValue = kInvoiceNumber + widthOf(&InvoiceRecord::invoiceNumber);
inline constexpr std::size_t kDay = kInvoiceValue + widthOf(&InvoiceRecord::invoiceValue);
inline constexpr std::size_t kMonth = kDay + widthOf(&InvoiceRecord::day);
inline constexpr std::size_t kYear = kMonth + widthOf(&InvoiceRecord::month);
inline constexpr std::size_t kAccountantName = kYear + widthOf(&InvoiceRecord::year);
inline constexpr std::size_t kBranchName = kAccountantName + widthOf(&InvoiceRecord::accountantName);
inline constexpr std::size_t kRecordNumber = kBranchName + widthOf(&InvoiceRecord::branchName);
inline constexpr std::size_t kLineItemCode = kRecordNumber + widthOf(&InvoiceRecord::recordNumber);
inline constexpr std::size_t kLineItemName = kLineItemCode + widthOf(&InvoiceRecord::lineItemCode);
// lineFigures[line][element] at kLineFigures + (line * 6 + element) * 8.
inline constexpr std::size_t kLineFigures = kLineItemName + widthOf(&InvoiceRecord::lineItemName);
inline constexpr std::size_t kLineCount = kLineFigures + widthOf(&InvoiceRecord::lineFigures);
inline constexpr std::size_t kTotal = kLineCount + widthOf(&InvoiceRecord::lineCount);
inline constexpr std::size_t kDiscount = kTotal + widthOf(&InvoiceRecord::total);
inline constexpr std::size_t kSavedBy = kDiscount + widthOf(&InvoiceRecord::discount);
inline constexpr std::size_t kSavedInBranch = kSavedBy + widthOf(&InvoiceRecord::savedBy);
inline constexpr std::size_t kSavedOn = kSavedInBranch + widthOf(&InvoiceRecord::savedInBranch);
inline constexpr std::size_t kEnd = kSavedOn + widthOf(&InvoiceRecord::savedOn);
static_assert(kEnd == InvoiceRecord::kSize);
}  // namespace invoiceLayout

namespace partyLayout {
inline constexpr std::size_t kRecordNumber = 0;
inline constexpr std::size_t kName = kRecordNumber + widthOf(&PartyRecord::recordNumber);
inline constexpr std::size_t kPartyCode = kName + widthOf(&PartyRecord::name);
inline constexpr std::size_t kDetails = kPartyCode + widthOf(&PartyRecord::partyCode);
inline constexpr std::size_t kLastPaymentType = kDetails + widthOf(&PartyRecord::details);
inline constexpr std::size_t kBalances = kLastPaymentType + widthOf(&PartyRecord::lastPaymentType);
inline constexpr std::size_t kLastDiscount = kBalances + widthOf(&PartyRecord::balances);
inline constexpr std::size_t kLastInvoiceNumber = kLastDiscount + widthOf(&PartyRecord::lastDiscount);
inline constexpr std::size_t kLastInvoiceValue = kLastInvoiceNumber + widthOf(&PartyRecord::lastInvoiceNumber);
inline constexpr std::size_t kLastDay = kLastInvoiceValue + widthOf(&PartyRecord::lastInvoiceValue);
inline constexpr std::size_t kLastMonth = kLastDay + widthOf(&PartyRecord::lastDay);
inline constexpr std::size_t kLastYear = kLastMonth + widthOf(&PartyRecord::lastMonth);
inline constexpr std::size_t kSavedBy = kLastYear + widthOf(&PartyRecord::lastYear);
inline constexpr std::size_t kSavedInBranch = kSavedBy + widthOf(&PartyRecord::savedBy);
inline constexpr std::size_t kSavedOn = kSavedInBranch + widthOf(&PartyRecord::savedInBranch);
inline constexpr std::size_t kEnd = kSavedOn + widthOf(&PartyRecord::savedOn);
static_assert(kEnd == PartyRecord::kSize);
}  // namespace partyLayout

namespace accountantLayout {
inline constexpr std::size_t kRecordNumber = 0;
inline constexpr std::size_t kName = kRecordNumber + widthOf(&AccountantRecord::recordNumber);
inline constexpr std::size_t kPassword = kName + widthOf(&AccountantRecord::name);
inline constexpr std::size_t kInfo = kPassword + widthOf(&AccountantRecord::password);
inline constexpr std::size_t kUnused84 = kInfo + widthOf(&AccountantRecord::info);
inline constexpr std::size_t kUnused104 = kUnused84 + widthOf(&AccountantRecord::unused84);
inline constexpr std::size_t kPermissions = kUnused104 + widthOf(&AccountantRecord::unused104);
inline constexpr std::size_t kBalances = kPermissions + widthOf(&AccountantRecord::permissions);
inline constexpr std::size_t kUnused240 = kBalances + widthOf(&AccountantRecord::balances);
inline constexpr std::size_t kUnused244 = kUnused240 + widthOf(&AccountantRecord::unused240);
inline constexpr std::size_t kUnused264 = kUnused244 + widthOf(&AccountantRecord::unused244);
inline constexpr std::size_t kSavedBy = kUnused264 + widthOf(&AccountantRecord::unused264);
inline constexpr std::size_t kSavedInBranch = kSavedBy + widthOf(&AccountantRecord::savedBy);
inline constexpr std::size_t kSavedOn = kSavedInBranch + widthOf(&AccountantRecord::savedInBranch);
inline constexpr std::size_t kEnd = kSavedOn + widthOf(&AccountantRecord::savedOn);
static_assert(kUnused84 == 84 && kUnused104 == 104 && kUnused240 == 240 && kUnused244 == 244 &&
              kUnused264 == 264);
static_assert(kEnd == AccountantRecord::kSize);
}  // namespace accountantLayout

namespace branchLayout {
inline constexpr std::size_t kUnused0 = 0;
inline constexpr std::size_t kLastPurchaseInvoiceNumber = kUnused0 + widthOf(&BranchRecord::unused0);
inline constexpr std::size_t kUnused68 = kLastPurchaseInvoiceNumber + widthOf(&BranchRecord::lastPurchaseInvoiceNumber);
inline constexpr std::size_t kEnd = kUnused68 + widthOf(&BranchRecord::unused68);
static_assert(kUnused68 == 68);
static_assert(kEnd == BranchRecord::kSize);
}  // namespace branchLayout

namespace categoryLayout {
inline constexpr std::size_t kRecordNumber = 0;
inline constexpr std::size_t kCategoryCode = kRecordNumber + widthOf(&CategoryRecord::recordNumber);
inline constexpr std::size_t kName = kCategoryCode + widthOf(&CategoryRecord::categoryCode);
inline constexpr std::size_t kSavedBy = kName + widthOf(&CategoryRecord::name);
inline constexpr std::size_t kSavedInBranch = kSavedBy + widthOf(&CategoryRecord::savedBy);
inline constexpr std::size_t kSavedOn = kSavedInBranch + widthOf(&CategoryRecord::savedInBranch);
inline constexpr std::size_t kEnd = kSavedOn + widthOf(&CategoryRecord::savedOn);
static_assert(kEnd == CategoryRecord::kSize);
}  // namespace categoryLayout

namespace voucherLayout {
inline constexpr std::size_t kRecordNumber = 0;
inline constexpr std::size_t kPartyNumber = kRecordNumber + widthOf(&VoucherRecord::recordNumber);
inline constexpr std::size_t kDay = kPartyNumber + widthOf(&VoucherRecord::partyNumber);
inline constexpr std::size_t kMonth = kDay + widthOf(&VoucherRecord::day);
inline constexpr std::size_t kYear = kMonth + widthOf(&VoucherRecord::month);
inline constexpr std::size_t kName = kYear + widthOf(&VoucherRecord::year);
inline constexpr std::size_t kAmount = kName + widthOf(&VoucherRecord::name);
inline constexpr std::size_t kVoucherNumber = kAmount + widthOf(&VoucherRecord::amount);
inline constexpr std::size_t kBalanceShown = kVoucherNumber + widthOf(&VoucherRecord::voucherNumber);
inline constexpr std::size_t kUnused66 = kBalanceShown + widthOf(&VoucherRecord::balanceShown);
inline constexpr std::size_t kNotes = kUnused66 + widthOf(&VoucherRecord::unused66);
inline constexpr std::size_t kSavedBy = kNotes + widthOf(&VoucherRecord::notes);
inline constexpr std::size_t kSavedInBranch = kSavedBy + widthOf(&VoucherRecord::savedBy);
inline constexpr std::size_t kSavedOn = kSavedInBranch + widthOf(&VoucherRecord::savedInBranch);
inline constexpr std::size_t kEnd = kSavedOn + widthOf(&VoucherRecord::savedOn);
static_assert(kUnused66 == 66);
static_assert(kEnd == VoucherRecord::kSize);
}  // namespace voucherLayout

}  // namespace zandrel
