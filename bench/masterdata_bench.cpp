// The item card's heavy and light operations beside their floors.
//
// CodeList: the code list over an index of ten million entries (40 MB), next
// to a plain sequential read of the same file in the same iteration; the
// counter "ratio" is code list time / plain read time.
//
// ItemLookup: Enter in `no` over a thousand and over a million items. A
// million items is 12 GB of item file, so that file is built sparse: its
// length is set to the full million records, and only the index entries and
// the few item records the lookups touch are written, at their record
// numbers; the rest are holes that read as zeros. The lookup reads one index
// entry and one record, so its time must not grow with the count.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <vector>

#include "masterdata/itemcard.h"
#include "quiethost.h"
#include "store/bytes.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

using bench::QuietHost;

std::filesystem::path pathOf(const testing::TempDir& dir, DataFile file) {
    return dir.path() / dataFileInfo(file).name;
}

// An index of `entries` codes in which every `everyNth` code names the record
// of its own number, and the others are 0.
void writeIndex(const std::filesystem::path& path, std::int32_t entries, std::int32_t everyNth) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::uint8_t> block(std::size_t{1} << 22);
    std::int64_t code = 1;
    while (code <= entries) {
        const std::int64_t n = std::min<std::int64_t>(static_cast<std::int64_t>(block.size() / 4), entries - code + 1);
        for (std::int64_t i = 0; i < n; ++i)
            bytes::putI32(block.data() + i * 4, (code + i) % everyNth == 0 ? static_cast<std::int32_t>(code + i) : 0);
        if (::write(fd, block.data(), static_cast<std::size_t>(n) * 4) < 0) break;
        code += n;
    }
    ::close(fd);
}

double plainRead(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::vector<std::uint8_t> block(std::size_t{1} << 22);
    std::int64_t inUse = 0;
    for (ssize_t got; (got = ::read(fd, block.data(), block.size())) > 0;)
        for (ssize_t i = 0; i + 4 <= got; i += 4) inUse += bytes::getI32(block.data() + i) > 0;
    ::close(fd);
    benchmark::DoNotOptimize(inUse);
    return static_cast<double>(inUse);
}

void CodeList(benchmark::State& state) {
    testing::TempDir dir;
    constexpr std::int32_t kEntries = 10'000'000;
    writeIndex(pathOf(dir, DataFile::ItemIndex), kEntries, 3);
    std::unique_ptr<RecordStore> store;
    if (!RecordStore::open(dir.path(), store)) {
        state.SkipWithError("cannot open the store");
        return;
    }
    WorkContext context{1, 1, "1426/03/07    "};
    QuietHost host;
    ItemCardScreen card(*store, context, host);
    double codeListSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        card.showCodeList();
        const auto middle = std::chrono::steady_clock::now();
        plainRead(pathOf(dir, DataFile::ItemIndex));
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(middle - start).count();
        codeListSeconds += seconds;
        floorSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(seconds);
        benchmark::DoNotOptimize(card.li.data());
    }
    state.counters["codes"] = static_cast<double>(card.li.size());
    state.counters["plain_read_s"] = floorSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = codeListSeconds / floorSeconds;
}
BENCHMARK(CodeList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void ItemLookup(benchmark::State& state) {
    const auto items = static_cast<std::int32_t>(state.range(0));
    testing::TempDir dir;
    writeIndex(pathOf(dir, DataFile::ItemIndex), items, 1);
    // Length of the whole items file; only the looked-up records hold bytes.
    {
        const int fd = ::open(pathOf(dir, DataFile::Items).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool sized = ::ftruncate(fd, static_cast<off_t>(items) * static_cast<off_t>(ItemRecord::kSize)) == 0;
        ::close(fd);
        if (!sized) {
            state.SkipWithError("cannot size the items file");
            return;
        }
    }
    std::unique_ptr<RecordStore> store;
    if (!RecordStore::open(dir.path(), store)) {
        state.SkipWithError("cannot open the store");
        return;
    }
    std::vector<std::int32_t> codes;
    for (int i = 1; i <= 16; ++i) codes.push_back(static_cast<std::int32_t>(std::int64_t{items} * i / 16));
    for (const std::int32_t code : codes) {
        ItemRecord record;
        record.recordNumber = code;
        record.itemCode = code;
        record.names[0].set("صنف");
        record.figure(kStock, 1) = code;
        if (!store->writeRecord(DataFile::Items, code, record)) {
            state.SkipWithError("cannot write an item");
            return;
        }
    }
    WorkContext context{1, 1, "1426/03/07    "};
    QuietHost host;
    ItemCardScreen card(*store, context, host);
    std::size_t next = 0;
    for (auto _ : state) {
        card.no = std::to_string(codes[next]);
        next = (next + 1) % codes.size();
        card.enterNo();
        benchmark::DoNotOptimize(card.gn[kStock].data());
    }
    state.counters["items"] = items;
}
BENCHMARK(ItemLookup)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zandrel

BENCHMARK_MAIN();
