#pragma once
// The record store: the fourteen data files of one directory, opened once and
// kept open. Records are read and written whole, by record number, with one
// positioned read or write each; there is no cache, so what one screen writes
// the next read of any screen sees.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "store/records.h"

namespace zandrel {

enum class DataFile : int {
    Items = 1,
    PurchaseInvoices = 2,
    Suppliers = 3,
    ItemIndex = 4,
    Accountants = 5,
    Customers = 6,
    SalesInvoices = 7,
    Transfers = 8,
    SupplierSettlements = 9,
    CustomerSettlements = 10,
    ReceiptVouchers = 11,
    PaymentVouchers = 12,
    Branches = 13,
    Categories = 14,
};

inline constexpr int kDataFileCount = 14;

struct DataFileInfo {
    DataFile file;
    const char* name;       // UTF-8; the names are binding, blanks included
    std::size_t slotLength;  // distance between the starts of two records
};

const DataFileInfo& dataFileInfo(DataFile file);

// The outcome of a store operation: ok, or what went wrong, said plainly.
class Status {
public:
    enum class Code { Ok, BadRecordNumber, WrongRecordType, IoError };

    static Status ok() { return Status(Code::Ok, {}); }
    static Status error(Code code, std::string message) { return Status(code, std::move(message)); }

    bool isOk() const { return code_ == Code::Ok; }
    explicit operator bool() const { return isOk(); }
    Code code() const { return code_; }
    const std::string& message() const { return message_; }

private:
    Status(Code code, std::string message) : code_(code), message_(std::move(message)) {}
    Code code_;
    std::string message_;
};

// Data files are created for their owner and the owner's group alone, so a
// group of accountants can share a folder while other users of the machine
// can read nothing, the passwords of the accountants' file included.
inline constexpr unsigned kDataFileMode = 0660;

// What opening did to files that let other users read or write them: the
// files it closed to others, and those whose mode the system refused to
// change, each with the system's reason. Such files stay in use either way.
struct AccessReport {
    std::vector<std::string> tightened;  // file names
    std::vector<std::string> refused;    // "name: reason"
};

class RecordStore {
public:
    // Opens the fourteen files of `directory` in the order of their numbers,
    // creating a missing one empty with exactly kDataFileMode, takes every permission
    // of other users off a file that has one, and sets every counter. On
    // failure `store` stays empty and the status names the file and the
    // system's reason.
    [[nodiscard]] static Status open(const std::filesystem::path& directory,
                                     std::unique_ptr<RecordStore>& store);
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    const std::filesystem::path& directory() const { return directory_; }
    const AccessReport& accessReport() const { return accessReport_; }

    // Recomputes the counter of one file from its length (length / slot, an
    // exact half to the even neighbour) and returns it.
    std::int32_t recordCount(DataFile file);
    // The counter as last recomputed.
    std::int32_t counter(DataFile file) const { return counters_[index(file)]; }

    // Reads record `number` (1 or more). Past the end of the file the record
    // reads as all zeros and the file is not grown.
    template <class R>
    [[nodiscard]] Status readRecord(DataFile file, std::int32_t number, R& record) {
        std::array<std::uint8_t, R::kSize> raw;
        Status status = readRaw(file, number, raw.data(), R::kSize, recordTypeFits<R>(file));
        if (status) decode(raw.data(), record);
        return status;
    }

    // Writes record `number` (1 or more) into its slot; a customer record is
    // written with its whole slot. Past the end the file grows, and the slots
    // in between read as zeros.
    template <class R>
    [[nodiscard]] Status writeRecord(DataFile file, std::int32_t number, const R& record) {
        std::array<std::uint8_t, R::kSize> raw{};
        encode(record, raw.data());
        return writeRaw(file, number, raw.data(), R::kSize, recordTypeFits<R>(file));
    }

    // The item index: entry `itemCode` holds the item's record number in the
    // items file; 0 means no item. A code beyond the end reads as 0. Only codes
    // 1 to kMaxItemCode are written.
    [[nodiscard]] Status readIndexEntry(std::int32_t itemCode, std::int32_t& itemRecordNumber);
    [[nodiscard]] Status writeIndexEntry(std::int32_t itemCode, std::int32_t itemRecordNumber);

    // Calls `visit` with the number and the slot bytes of every record from
    // `first` to `last` (clamped to the file's length), reading in large
    // blocks. Stops early when `visit` returns false.
    using SlotVisitor = std::function<bool(std::int32_t number, const std::uint8_t* slot)>;
    [[nodiscard]] Status scanSlots(DataFile file, std::int32_t first, std::int32_t last,
                                   const SlotVisitor& visit);

private:
    RecordStore(std::filesystem::path directory, std::array<int, kDataFileCount> fds);
    static int index(DataFile file) { return static_cast<int>(file) - 1; }

    template <class R>
    static bool recordTypeFits(DataFile file) {
        switch (file) {
            case DataFile::Items: return std::is_same_v<R, ItemRecord>;
            case DataFile::PurchaseInvoices:
            case DataFile::SalesInvoices:
            case DataFile::Transfers: return std::is_same_v<R, InvoiceRecord>;
            case DataFile::Suppliers:
            case DataFile::Customers: return std::is_same_v<R, PartyRecord>;
            case DataFile::ItemIndex: return false;
            case DataFile::Accountants: return std::is_same_v<R, AccountantRecord>;
            case DataFile::SupplierSettlements:
            case DataFile::CustomerSettlements:
            case DataFile::ReceiptVouchers:
            case DataFile::PaymentVouchers: return std::is_same_v<R, VoucherRecord>;
            case DataFile::Branches: return std::is_same_v<R, BranchRecord>;
            case DataFile::Categories: return std::is_same_v<R, CategoryRecord>;
        }
        return false;
    }

    Status readRaw(DataFile file, std::int32_t number, std::uint8_t* out, std::size_t size,
                   bool typeFits);
    Status writeRaw(DataFile file, std::int32_t number, const std::uint8_t* in, std::size_t size,
                    bool typeFits);

    std::filesystem::path directory_;
    std::array<int, kDataFileCount> fds_;
    AccessReport accessReport_;
    std::array<std::int32_t, kDataFileCount> counters_{};
};

}  // namespace zandrel
