// The CSV export of a data folder of 100,000 items (and a few records in the
// other files), beside the floor of a plain read of the same files in blocks
// of the same size. Prints the ratio.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "benchmain.h"
#include "tools/csvexport.h"
#include "store/datafiles.h"
#include "store/hijri.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

constexpr int kItems = 100000;
constexpr std::size_t kBlockBytes = 4 << 20;

struct Fixture {
    testing::TempDir data;
    testing::TempDir out;
    std::unique_ptr<RecordStore> store;
};

Fixture& fixture() {
    static Fixture f;
    static const bool built = [] {
        if (!RecordStore::open(f.data.path(), f.store)) std::abort();
        const double saved = *dayCountFromText("1448/07/15");
        ItemRecord item;
        for (int r = 1; r <= kItems; ++r) {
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
            item.movements[0][0] = r % 1000 + 1;
            item.movementCount[0] = 1;
            item.savedOn = saved;
            if (!f.store->writeRecord(DataFile::Items, r, item)) std::abort();
            if (!f.store->writeIndexEntry(r, r)) std::abort();
        }
        InvoiceRecord invoice;
        invoice.partyName.set("مورد");
        invoice.lineCount = 51;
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

double exportSeconds = 0;
double rawSeconds = 0;

void BM_ExportCsv(benchmark::State& state) {
    Fixture& f = fixture();
    auto total = std::chrono::duration<double>::zero();
    std::uintmax_t written = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const ExportResult result =
            exportCsv(*f.store, f.out.path(), [](std::int64_t, std::int64_t) { return true; });
        total += std::chrono::steady_clock::now() - start;
        if (result.outcome != ExportOutcome::Done) state.SkipWithError(result.message.c_str());
    }
    for (const auto& entry : std::filesystem::directory_iterator(f.out.path())) written += entry.file_size();
    exportSeconds = total.count() / static_cast<double>(state.iterations());
    state.counters["csvBytes"] = static_cast<double>(written);
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: every data file read with pread in blocks of the same size,
// nothing else done.
void BM_RawRead(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<std::uint8_t> block(kBlockBytes);
    auto total = std::chrono::duration<double>::zero();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::uint64_t sum = 0;
        for (int n = 1; n <= kDataFileCount; ++n) {
            const auto path = f.data.path() / dataFileInfo(static_cast<DataFile>(n)).name;
            const int fd = ::open(path.c_str(), O_RDONLY);
            if (fd < 0) std::abort();
            for (off_t at = 0;; at += static_cast<off_t>(block.size())) {
                const ssize_t got = ::pread(fd, block.data(), block.size(), at);
                if (got < 0) std::abort();
                if (got == 0) break;
                sum += block[0];
            }
            ::close(fd);
        }
        benchmark::DoNotOptimize(sum);
        total += std::chrono::steady_clock::now() - start;
    }
    rawSeconds = total.count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zandrel

int main(int argc, char** argv) {
    if (!zandrel::bench::runBenchmarks(argc, argv, [] { zandrel::fixture(); })) return 1;
    if (zandrel::rawSeconds > 0)
        std::printf("CSV export / plain read of the files: %.1f (%.0f ms / %.0f ms)\n",
                    zandrel::exportSeconds / zandrel::rawSeconds, zandrel::exportSeconds * 1e3,
                    zandrel::rawSeconds * 1e3);
    return 0;
}
