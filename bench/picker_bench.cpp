// Opening the item picker over 50,000 item records in 200 categories, in
// turns with the floor of the same reads done raw: the categories file, the
// items file and the item index read in the same blocks, the same five fields
// of each record kept. Prints the ratio of their medians.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "benchmain.h"
#include "invoices/itempicker.h"
#include "pickeritems.h"
#include "quiethost.h"
#include "store/bytes.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

constexpr int kCategories = 200;
constexpr std::int32_t kBranch = 1;
constexpr std::size_t kBlockBytes = 4 << 20;

int items() { return bench::sized(50000, 1000); }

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
        bench::writePickerItems(*made->store, items(), kCategories, kBranch);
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

bench::Pairing pairing;
// The peak before any picker ran: the growth over it is the picker's own.
long baselineKiB = 0;

// The floor's files, open for the whole run.
struct RawFiles {
    explicit RawFiles(const Fixture& f)
        : items(::open((f.dir.path() / dataFileInfo(DataFile::Items).name).c_str(), O_RDONLY)),
          categories(::open((f.dir.path() / dataFileInfo(DataFile::Categories).name).c_str(), O_RDONLY)),
          index(::open((f.dir.path() / dataFileInfo(DataFile::ItemIndex).name).c_str(), O_RDONLY)) {}
    ~RawFiles() {
        ::close(items);
        ::close(categories);
        ::close(index);
    }
    int items;
    int categories;
    int index;
};

// The same files read with pread in blocks of the same size, the same fields
// of each record kept in a flat array, nothing else done.
void rawFloor(const RawFiles& files) {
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
    if (::pread(files.categories, categoryBytes.data(), categoryBytes.size(), 0) < 0) std::abort();
    const int count = items();
    std::vector<Kept> kept(static_cast<std::size_t>(count) + 1);
    for (int first = 1; first <= count; first += static_cast<int>(perBlock)) {
        const std::size_t n = std::min<std::size_t>(perBlock, static_cast<std::size_t>(count - first + 1));
        if (::pread(files.items, block.data(), n * slot, static_cast<off_t>(first - 1) * slot) < 0) std::abort();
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
    // Which record each code's index entry names.
    std::vector<bool> listed(static_cast<std::size_t>(count) + 1, false);
    std::vector<std::uint8_t> entries(kBlockBytes);
    for (std::size_t at = 0; at < static_cast<std::size_t>(count) * 4; at += entries.size()) {
        const std::size_t n = std::min(entries.size(), static_cast<std::size_t>(count) * 4 - at);
        if (::pread(files.index, entries.data(), n, static_cast<off_t>(at)) < 0) std::abort();
        for (std::size_t i = 0; i < n; i += 4) {
            const std::int32_t r = bytes::getI32(entries.data() + i);
            if (r >= 1 && r <= count &&
                kept[static_cast<std::size_t>(r)].code == static_cast<std::int32_t>((at + i) / 4 + 1))
                listed[static_cast<std::size_t>(r)] = true;
        }
    }
    benchmark::DoNotOptimize(kept.data());
    benchmark::DoNotOptimize(listed);
}

void BM_OpenPickerBesideRawFloor(benchmark::State& state) {
    Fixture& f = fixture();
    WorkContext context{1, kBranch, "1445/01/01    "};
    bench::QuietHost host;
    const RawFiles files(f);
    if (files.items < 0 || files.categories < 0 || files.index < 0)
        return bench::fail(state, "cannot open the data files");
    std::size_t held = 0;
    for (auto _ : state) {
        bool listed = false;
        state.SetIterationTime(pairing.timeOperation([&] {
            ItemPickerScreen screen(*f.store, context, host);
            screen.openPicker("150");
            benchmark::DoNotOptimize(screen.nx1);
            held = screen.lists().bytesHeld();
            listed = screen.coIndex == 50 && screen.lists().pickerCount(50) == items() / kCategories;
        }));
        if (!listed) return bench::fail(state, "the picker did not list category 50");
        pairing.timeFloor([&] { rawFloor(files); });
    }
    state.counters["heldBytes"] = static_cast<double>(held);
    state.counters["peakGrowthKiB"] = static_cast<double>(peakKiB() - baselineKiB);
}

}  // namespace
}  // namespace zandrel

int main(int argc, char** argv) {
    using namespace zandrel;
    return bench::runBenchmarks(
        argc, argv,
        [] {
            fixture();
            baselineKiB = peakKiB();
            bench::registerTimed("BM_OpenPickerBesideRawFloor", BM_OpenPickerBesideRawFloor, 30,
                                 benchmark::kMillisecond);
        },
        [] { return pairing.report("opening the picker", "its raw floor"); });
}
