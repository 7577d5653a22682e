// Opening the item picker over 50,000 item records in 200 categories, beside
// the floor of the same reads done raw: the categories file and the items file
// read in the same blocks, the same five fields of each record kept.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "benchmain.h"
#include "invoices/itempicker.h"
#include "quiethost.h"
#include "store/bytes.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

constexpr int kItems = 50000;
constexpr int kCategories = 200;
constexpr std::int32_t kBranch = 1;
constexpr std::size_t kBlockBytes = 4 << 20;

struct Fixture {
    testing::TempDir dir;
    std::unique_ptr<RecordStore> store;
};

// Built once, before the benchmarks run; the directory goes when the program ends.
Fixture& fixture() {
    static Fixture f;
    static const bool built = [] {
        Fixture* made = &f;
        if (!RecordStore::open(made->dir.path(), made->store)) std::abort();
        for (int c = 1; c <= kCategories; ++c) {
            CategoryRecord category;
            category.recordNumber = c;
            category.categoryCode = 100 + c;
            category.name.set("فئة " + std::to_string(c));
            if (!made->store->writeRecord(DataFile::Categories, c, category)) std::abort();
        }
        ItemRecord item;
        for (int r = 1; r <= kItems; ++r) {
            const int c = r % kCategories + 1;
            item.recordNumber = r;
            item.itemCode = r;
            item.categoryCode = 100 + c;
            item.categoryRecord = static_cast<std::int16_t>(c);
            item.names[0].set("صنف " + std::to_string(r));
            item.figure(kStock, kBranch) = r % 37;
            item.figure(kSalePrice, kBranch) = 1.25 * (r % 101);
            if (!made->store->writeRecord(DataFile::Items, r, item)) std::abort();
        }
        return true;
    }();
    (void)built;
    return f;
}

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double pickerSeconds = 0;
double rawSeconds = 0;
// The peak before any picker ran: the growth over it is the picker's own.
long baselineKiB = 0;

void BM_OpenPicker(benchmark::State& state) {
    Fixture& f = fixture();
    WorkContext context{1, kBranch, "1445/01/01    "};
    bench::QuietHost host;
    std::size_t held = 0;
    auto total = std::chrono::duration<double>::zero();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ItemPickerScreen screen(*f.store, context, host);
        screen.openPicker("150");
        benchmark::DoNotOptimize(screen.nx1);
        total += std::chrono::steady_clock::now() - start;
        held = screen.lists().bytesHeld();
        if (screen.coIndex != 50 || screen.lists().pickerCount(50) != kItems / kCategories)
            state.SkipWithError("the picker did not list category 50");
    }
    pickerSeconds = total.count() / static_cast<double>(state.iterations());
    state.counters["heldBytes"] = static_cast<double>(held);
    state.counters["peakGrowthKiB"] = static_cast<double>(peakKiB() - baselineKiB);
}
BENCHMARK(BM_OpenPicker)->Unit(benchmark::kMillisecond);

// The floor: the same files read with pread in blocks of the same size, the
// same fields of each record kept in a flat array, nothing else done.
void BM_RawFloor(benchmark::State& state) {
    Fixture& f = fixture();
    const auto itemsPath = f.dir.path() / dataFileInfo(DataFile::Items).name;
    const auto categoriesPath = f.dir.path() / dataFileInfo(DataFile::Categories).name;
    const int items = ::open(itemsPath.c_str(), O_RDONLY);
    const int categories = ::open(categoriesPath.c_str(), O_RDONLY);
    if (items < 0 || categories < 0) {
        state.SkipWithError("cannot open the data files");
        return;
    }
    struct Kept {
        std::int32_t code;
        std::int16_t category;
        std::array<std::uint8_t, 40> name;
        double stock;
        double price;
    };
    constexpr std::size_t slot = ItemRecord::kSize;
    constexpr std::size_t perBlock = kBlockBytes / slot;
    std::vector<std::uint8_t> block(perBlock * slot);
    std::vector<std::uint8_t> categoryBytes(CategoryRecord::kSize * kCategories);
    auto total = std::chrono::duration<double>::zero();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (::pread(categories, categoryBytes.data(), categoryBytes.size(), 0) < 0) std::abort();
        std::vector<Kept> kept(kItems + 1);
        for (int first = 1; first <= kItems; first += static_cast<int>(perBlock)) {
            const std::size_t n = std::min<std::size_t>(perBlock, kItems - first + 1);
            if (::pread(items, block.data(), n * slot, static_cast<off_t>(first - 1) * slot) < 0)
                std::abort();
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint8_t* p = block.data() + i * slot;
                Kept& k = kept[first + i];
                k.code = bytes::getI32(p + 4);
                k.category = bytes::getI16(p + 12);
                std::memcpy(k.name.data(), p + 72, k.name.size());
                k.stock = bytes::getF64(p + 232 + kBranch * 8);
                k.price = bytes::getF64(p + 232 + (12 * 51 + kBranch) * 8);
            }
        }
        benchmark::DoNotOptimize(kept.data());
        total += std::chrono::steady_clock::now() - start;
    }
    ::close(items);
    ::close(categories);
    rawSeconds = total.count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RawFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zandrel

int main(int argc, char** argv) {
    const auto prepare = [] {
        zandrel::fixture();
        zandrel::baselineKiB = zandrel::peakKiB();
    };
    if (!zandrel::bench::runBenchmarks(argc, argv, prepare)) return 1;
    if (zandrel::rawSeconds > 0)
        std::printf("opening the picker / raw floor: %.2f (%.1f ms / %.1f ms)\n",
                    zandrel::pickerSeconds / zandrel::rawSeconds, zandrel::pickerSeconds * 1e3,
                    zandrel::rawSeconds * 1e3);
    return 0;
}
