// The CSV export of a data folder of 100,000 items (and a few records in the
// other files), beside its floor: the same files read in blocks of the same
// size, and the same CSV bytes written in the same pieces and synced. The two
// take turns; prints the ratio of their medians.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "benchmain.h"
#include "store/datafiles.h"
#include "store/hijri.h"
#include "support/tempdir.h"
#include "tools/csvexport.h"

namespace zandrel {
namespace {

// The floor's block and piece sizes, 4 MiB and 1 MiB, are written out here and not taken from the
// exporter, so the comparison stays fair only while both sides use equal sizes.
constexpr std::size_t kBlockBytes = 4 << 20;
constexpr std::size_t kWriteBytes = 1 << 20;

// Members are destroyed in reverse order, so the store goes before the folders it reads from and
// the export writes to.
struct Fixture {
    testing::TempDir data;
    testing::TempDir out;
    std::unique_ptr<RecordStore> store;
};

Fixture& fixture() {
    static Fixture f;
    // This static's initializer runs once, on the first call, after `f` is constructed; later
    // calls return the built folder at once. A failed write aborts, since a partly filled folder
    // would change what is measured.
    static const bool built = [] {
        if (!RecordStore::open(f.data.path(), f.store)) std::abort();
        const double saved = *dayCountFromText("1448/07/15");
        ItemRecord item;
        const int items = bench::sized(100000, 1000);
        // One record object is reused, so a field not set in the loop keeps its value. For r = 120
        // the category is 21, the stock 23, the last cost 1.25 * 19 = 23.75 and the sale price
        // 28.5.
        for (int r = 1; r <= items; ++r) {
            item.recordNumber = r;
            item.itemCode = r;
            item.categoryCode = r % 50 + 1;
            item.categoryRecord = static_cast<std::int16_t>(r % 50 + 1);
            item.categoryName.set("فئة " + std::to_string(r % 50 + 1));
            item.names[0].set("صنف رقم " + std::to_string(r));
            for (int b = 1; b <= 4; ++b) {
                item.figure(kStock, b) = r % 97;
                item.figure(kReorderLevel, b) = 10;
                item.figure(kLastCost, b) = 1.25 * (r % 101);
                item.figure(kSalePrice, b) = 1.5 * (r % 101);
            }
            // Stays within 1 to 1000, the numbers of the purchase invoices written below: r = 999
            // gives 1000, and r = 1000 gives 1.
            item.movements[0][0] = r % 1000 + 1;
            item.movementCount[0] = 1;
            item.savedOn = saved;
            if (!f.store->writeRecord(DataFile::Items, r, item)) std::abort();
            if (!f.store->writeIndexEntry(r, r)) std::abort();
        }
        InvoiceRecord invoice;
        invoice.partyName.set("مورد");
        invoice.lineCount = 51;
        // These smaller counts do not shrink under --small; only the number of items does.
        for (int n = 1; n <= 1000; ++n) {
            invoice.recordNumber = n;
            if (!f.store->writeRecord(DataFile::PurchaseInvoices, n, invoice)) std::abort();
        }
        PartyRecord party;
        party.name.set("عميل");
        for (int n = 1; n <= 200; ++n) {
            if (!f.store->writeRecord(DataFile::Suppliers, n, party)) std::abort();
            if (!f.store->writeRecord(DataFile::Customers, n, party)) std::abort();
        }
        for (int n = 1; n <= 50; ++n)
            if (!f.store->writeRecord(DataFile::Branches, n, BranchRecord{})) std::abort();
        return true;
    }();
    (void)built;
    return f;
}

bench::Pairing pairing;

std::vector<std::uint8_t> contentOf(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
    const int fd = ::open(path.c_str(), O_RDONLY);
    // The whole file must arrive in one read, and a short read aborts. An empty file passes, as 0
    // bytes are asked for and got.
    if (fd < 0 || ::read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    ::close(fd);
    return bytes;
}

// The floor: every data file read with pread in blocks of the export's size,
// and its CSV file's bytes written in the export's pieces, synced and closed.
void rawFloor(const Fixture& f, const std::vector<std::vector<std::uint8_t>>& csv, const testing::TempDir& out) {
    std::vector<std::uint8_t> block(kBlockBytes);
    std::uint64_t sum = 0;
    for (int n = 1; n <= kDataFileCount; ++n) {
        const auto file = static_cast<DataFile>(n);
        const int fd = ::open((f.data.path() / dataFileInfo(file).name).c_str(), O_RDONLY);
        if (fd < 0) std::abort();
        // Only a read of 0 bytes ends the loop, so each file costs one read past its end: a 10 MiB
        // file is read at 0, 4 and 8 MiB, then at 12 MiB, which returns 0.
        for (off_t at = 0;; at += static_cast<off_t>(block.size())) {
            const ssize_t got = ::pread(fd, block.data(), block.size(), at);
            if (got < 0) std::abort();
            if (got == 0) break;
            sum += block[0];
        }
        ::close(fd);
        // `csv` was filled in the order of kAllDataFiles, so that order must follow the file
        // numbers from 1 for n - 1 to pick this file's bytes.
        const auto& bytes = csv[static_cast<std::size_t>(n - 1)];
        const int w = ::open((out.path() / csvFileName(file)).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0660);
        if (w < 0) std::abort();
        // 2.5 MiB goes out as pieces of 1, 1 and 0.5 MiB. With no bytes nothing is written, but
        // the file is still created and synced.
        for (std::size_t at = 0; at < bytes.size(); at += kWriteBytes)
            if (::write(w, bytes.data() + at, std::min(kWriteBytes, bytes.size() - at)) < 0) std::abort();
        if (::fsync(w) != 0 || ::close(w) != 0) std::abort();
    }
    benchmark::DoNotOptimize(sum);
}

void BM_ExportCsvBesideFloor(benchmark::State& state) {
    Fixture& f = fixture();
    testing::TempDir floorOut;
    std::vector<std::vector<std::uint8_t>> csv;
    for (auto _ : state) {
        ExportResult result;
        // Only the export's seconds go to the library as manual time; the floor's are kept in
        // `pairing` alone, for the printed ratio.
        state.SetIterationTime(pairing.timeOperation(
            [&] { result = exportCsv(*f.store, f.out.path(), [](std::int64_t, std::int64_t) { return true; }); }));
        if (result.outcome != ExportOutcome::Done) return bench::fail(state, result.message);
        // The first turn's output is kept for the floor of every turn, so the export must run
        // before the floor. Reading it back falls between the two timed calls and counts for
        // neither.
        if (csv.empty())
            for (DataFile file : kAllDataFiles) csv.push_back(contentOf(f.out.path() / csvFileName(file)));
        pairing.timeFloor([&] { rawFloor(f, csv, floorOut); });
    }
    double written = 0;
    for (const auto& bytes : csv) written += static_cast<double>(bytes.size());
    state.counters["csvBytes"] = written;
}

}  // namespace
}  // namespace zandrel

int main(int argc, char** argv) {
    using namespace zandrel;
    return bench::runBenchmarks(
        argc, argv,
        [] {
            // Built here because runBenchmarks has read --small by now, which sets the item count,
            // and because no timing has begun.
            fixture();
            bench::registerTimed("BM_ExportCsvBesideFloor", BM_ExportCsvBesideFloor, 5, benchmark::kMillisecond);
        },
        [] { return pairing.report("CSV export", "reading the files and writing and syncing the same CSV bytes"); });
}
