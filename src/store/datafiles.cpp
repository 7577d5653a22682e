#include "store/datafiles.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "store/bytes.h"

namespace zandrel {
namespace {

constexpr std::array<DataFileInfo, kDataFileCount> kFiles{{
    {DataFile::Items, "الاصناف.mdb", 12440},
    {DataFile::PurchaseInvoices, "فاتورة شراء.mdb", 7070},
    {DataFile::Suppliers, "الموردين.mdb", 716},
    {DataFile::ItemIndex, "الكاش.mdb", 4},
    {DataFile::Accountants, "المحاسبين.mdb", 286},
    {DataFile::Customers, "العملا.mdb", 12440},
    {DataFile::SalesInvoices, "فاتورة بيع.mdb", 7070},
    {DataFile::Transfers, "تحويل اصناف.mdb", 7070},
    {DataFile::SupplierSettlements, "تسديد اجل.mdb", 150},
    {DataFile::CustomerSettlements, "تسديد اجل2.mdb", 150},
    {DataFile::ReceiptVouchers, "سند قبض.mdb", 150},
    {DataFile::PaymentVouchers, "سند صرف.mdb", 150},
    {DataFile::Branches, "الفروع.mdb", 88},
    {DataFile::Categories, "الفئات.mdb", 64},
}};

// Scans read this many bytes at a time at the most.
constexpr std::size_t kScanBlockBytes = 4 << 20;

std::string systemReason(int error) { return std::strerror(error); }

Status ioError(DataFile file, const char* what, int error) {
    return Status::error(Status::Code::IoError, std::string(what) + " \"" +
                                                    dataFileInfo(file).name +
                                                    "\": " + systemReason(error));
}

// Reads up to `size` bytes at `offset`; bytes past the end of the file read as
// zero. Returns errno on failure, 0 on success.
int readAt(int fd, std::uint8_t* out, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    std::memset(out + done, 0, size - done);
    return 0;
}

int writeAt(int fd, const std::uint8_t* in, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, in + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

off_t slotOffset(std::int32_t number, std::size_t slotLength) {
    return static_cast<off_t>(number - 1) * static_cast<off_t>(slotLength);
}

Status badNumber(DataFile file, std::int32_t number) {
    return Status::error(Status::Code::BadRecordNumber,
                         "رقم سجل غير صحيح " + std::to_string(number) + " في \"" +
                             dataFileInfo(file).name + "\"");
}

Status wrongType(DataFile file) {
    return Status::error(Status::Code::WrongRecordType,
                         std::string("نوع سجل لا يخص \"") + dataFileInfo(file).name + "\"");
}

// Opens a data file, creating it when missing. A new file gets exactly
// kDataFileMode, so that the group can share it whatever the umask; it is
// never wider at any moment, since the umask can only narrow the mode it is
// created with.
int openDataFile(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kDataFileMode);
    if (fd >= 0) {
        if (::fchmod(fd, kDataFileMode) != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        return fd;
    }
    if (errno != EEXIST) return -1;
    return ::open(path.c_str(), O_RDWR | O_CLOEXEC);
}

// Takes the permissions of other users off an open data file that has any.
void closeToOthers(int fd, const char* name, AccessReport& report) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || (st.st_mode & S_IRWXO) == 0) return;
    if (::fchmod(fd, (st.st_mode & 07777) & ~S_IRWXO) == 0) {
        report.tightened.emplace_back(name);
    } else {
        report.refused.push_back(std::string(name) + ": " + systemReason(errno));
    }
}

}  // namespace

const DataFileInfo& dataFileInfo(DataFile file) { return kFiles[static_cast<int>(file) - 1]; }

Status RecordStore::open(const std::filesystem::path& directory,
                         std::unique_ptr<RecordStore>& store) {
    store.reset();
    std::array<int, kDataFileCount> fds;
    fds.fill(-1);
    AccessReport report;
    for (int i = 0; i < kDataFileCount; ++i) {
        const auto path = directory / kFiles[i].name;
        const int fd = openDataFile(path);
        if (fd < 0) {
            const int error = errno;
            for (int j = 0; j < i; ++j) ::close(fds[j]);
            return ioError(kFiles[i].file, "تعذر فتح", error);
        }
        fds[i] = fd;
        closeToOthers(fd, kFiles[i].name, report);
    }
    store.reset(new RecordStore(directory, fds));
    store->accessReport_ = std::move(report);
    for (const auto& info : kFiles) store->recordCount(info.file);
    return Status::ok();
}

RecordStore::RecordStore(std::filesystem::path directory, std::array<int, kDataFileCount> fds)
    : directory_(std::move(directory)), fds_(fds) {}

RecordStore::~RecordStore() {
    for (int fd : fds_) ::close(fd);
}

std::int32_t RecordStore::recordCount(DataFile file) {
    struct stat st {};
    std::int64_t count = 0;
    if (::fstat(fds_[index(file)], &st) == 0 && st.st_size > 0) {
        const auto slot = static_cast<std::int64_t>(dataFileInfo(file).slotLength);
        const std::int64_t whole = st.st_size / slot;
        const std::int64_t twiceRest = 2 * (st.st_size % slot);
        count = whole;
        if (twiceRest > slot || (twiceRest == slot && whole % 2 == 1)) ++count;
    }
    counters_[index(file)] = static_cast<std::int32_t>(std::min<std::int64_t>(count, INT32_MAX));
    return counters_[index(file)];
}

Status RecordStore::readRaw(DataFile file, std::int32_t number, std::uint8_t* out,
                            std::size_t size, bool typeFits) {
    if (!typeFits) return wrongType(file);
    if (number < 1) return badNumber(file, number);
    const int error =
        readAt(fds_[index(file)], out, size, slotOffset(number, dataFileInfo(file).slotLength));
    return error ? ioError(file, "تعذر القراءة من", error) : Status::ok();
}

Status RecordStore::writeRaw(DataFile file, std::int32_t number, const std::uint8_t* in,
                             std::size_t size, bool typeFits) {
    if (!typeFits) return wrongType(file);
    if (number < 1) return badNumber(file, number);
    const std::size_t slotLength = dataFileInfo(file).slotLength;
    const int fd = fds_[index(file)];
    int error = 0;
    if (size == slotLength) {
        error = writeAt(fd, in, size, slotOffset(number, slotLength));
    } else {
        // A record shorter than its slot (a customer) is written with the whole
        // slot, the rest zero, so the file stays a whole number of slots.
        std::vector<std::uint8_t> slot(slotLength, 0);
        std::memcpy(slot.data(), in, size);
        error = writeAt(fd, slot.data(), slotLength, slotOffset(number, slotLength));
    }
    return error ? ioError(file, "تعذر الكتابة في", error) : Status::ok();
}

Status RecordStore::readIndexEntry(std::int32_t itemCode, std::int32_t& itemRecordNumber) {
    itemRecordNumber = 0;
    if (itemCode < 1) return badNumber(DataFile::ItemIndex, itemCode);
    std::uint8_t raw[4];
    const int error = readAt(fds_[index(DataFile::ItemIndex)], raw, 4, slotOffset(itemCode, 4));
    if (error) return ioError(DataFile::ItemIndex, "تعذر القراءة من", error);
    itemRecordNumber = bytes::getI32(raw);
    return Status::ok();
}

Status RecordStore::writeIndexEntry(std::int32_t itemCode, std::int32_t itemRecordNumber) {
    if (itemCode < 1 || itemCode > kMaxItemCode) return badNumber(DataFile::ItemIndex, itemCode);
    std::uint8_t raw[4];
    bytes::putI32(raw, itemRecordNumber);
    const int error = writeAt(fds_[index(DataFile::ItemIndex)], raw, 4, slotOffset(itemCode, 4));
    return error ? ioError(DataFile::ItemIndex, "تعذر الكتابة في", error) : Status::ok();
}

Status RecordStore::scanSlots(DataFile file, std::int32_t first, std::int32_t last,
                              const SlotVisitor& visit) {
    if (first < 1) return badNumber(file, first);
    last = std::min(last, recordCount(file));
    const std::size_t slotLength = dataFileInfo(file).slotLength;
    const std::int64_t perBlock =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(kScanBlockBytes / slotLength));
    std::vector<std::uint8_t> block;
    for (std::int64_t start = first; start <= last; start += perBlock) {
        const std::int64_t n = std::min<std::int64_t>(perBlock, last - start + 1);
        block.resize(static_cast<std::size_t>(n) * slotLength);
        const int error = readAt(fds_[index(file)], block.data(), block.size(),
                                 slotOffset(static_cast<std::int32_t>(start), slotLength));
        if (error) return ioError(file, "تعذر القراءة من", error);
        for (std::int64_t i = 0; i < n; ++i)
            if (!visit(static_cast<std::int32_t>(start + i), block.data() + i * slotLength))
                return Status::ok();
    }
    return Status::ok();
}

}  // namespace zandrel
