#pragma once
// What the folder store's source files share: the fourteen files and the
// pending transfers file with their names and slot lengths, the error values that name a file with the system's
// reason, and where a slot starts. Used by the store's own files only.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "store/datafiles.h"

namespace zandrel::folderio {

// An index entry is the item's record number.
inline constexpr std::size_t kIndexEntrySize = sizeof(std::int32_t);
// Customers are parties, each at the start of a slot as long as an item
// record, as existing files hold them.
inline constexpr std::size_t kCustomerSlotSize = ItemRecord::kSize;

// The fourteen data files, then the pending transfers file, which only the
// folder store itself reads and writes.
inline constexpr std::array<DataFileInfo, kPendingFileNumber> kFiles{{
    {DataFile::Items, "الاصناف.mdb", ItemRecord::kSize},
    {DataFile::PurchaseInvoices, "فاتورة شراء.mdb", InvoiceRecord::kSize},
    {DataFile::Suppliers, "الموردين.mdb", PartyRecord::kSize},
    {DataFile::ItemIndex, "الكاش.mdb", kIndexEntrySize},
    {DataFile::Accountants, "المحاسبين.mdb", AccountantRecord::kSize},
    {DataFile::Customers, "العملا.mdb", kCustomerSlotSize},
    {DataFile::SalesInvoices, "فاتورة بيع.mdb", InvoiceRecord::kSize},
    {DataFile::Transfers, "تحويل اصناف.mdb", InvoiceRecord::kSize},
    {DataFile::SupplierSettlements, "تسديد اجل.mdb", VoucherRecord::kSize},
    {DataFile::CustomerSettlements, "تسديد اجل2.mdb", VoucherRecord::kSize},
    {DataFile::ReceiptVouchers, "سند قبض.mdb", VoucherRecord::kSize},
    {DataFile::PaymentVouchers, "سند صرف.mdb", VoucherRecord::kSize},
    {DataFile::Branches, "الفروع.mdb", BranchRecord::kSize},
    {DataFile::Categories, "الفئات.mdb", CategoryRecord::kSize},
    {static_cast<DataFile>(kPendingFileNumber), kPendingFileName, PendingTransfer::kSize},
}};
inline constexpr auto kPendingFile = static_cast<DataFile>(kPendingFileNumber);

inline constexpr const char* kCannotRead = "تعذر القراءة من";
inline constexpr const char* kCannotWrite = "تعذر الكتابة في";
inline constexpr const char* kCannotOpen = "تعذر فتح";
inline constexpr const char* kCannotLock = "تعذر قفل";
inline constexpr const char* kCannotRemove = "تعذر حذف";

Status ioError(const char* name, const char* what, int error);
Status ioError(DataFile file, const char* what, int error);

// A file of the folder that could not be opened; one that is no regular file
// is named with what it is.
Status openFailure(const std::filesystem::path& directory, const char* name, int error);

inline std::uint64_t slotOffset(std::int32_t number, std::size_t slotLength) {
    // Every caller has refused a number below 1 with badNumber.
    assert(number >= 1);
    return static_cast<std::uint64_t>(number - 1) * slotLength;
}

}  // namespace zandrel::folderio
