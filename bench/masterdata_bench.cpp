// The item card's heavy and light operations beside their floors.
//
// CodeList: the code list over an index of ten million entries (40 MB), in
// turns with a plain sequential read of the same file that counts the entries
// in use.
//
// ItemLookup: Enter in `no` over a thousand and over a million items, in
// turns with one pread of the index entry and one of the record. A million
// items is 12 GB of item file, so that file is built sparse: its length is
// set to the full million records, and only the index entries and the few
// item records the lookups touch are written, at their record numbers; the
// rest are holes that read as zeros. The lookup reads one index entry and one
// record, so its time must not grow with the count.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "benchmain.h"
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

bench::Pairing codeList;
std::map<std::int32_t, bench::Pairing> lookups;

void CodeList(benchmark::State& state) {
    testing::TempDir dir;
    const std::int32_t entries = bench::sized(10'000'000, 10'000);
    writeIndex(pathOf(dir, DataFile::ItemIndex), entries, 3);
    std::unique_ptr<RecordStore> store;
    if (!RecordStore::open(dir.path(), store)) return bench::fail(state, "cannot open the store");
    WorkContext context{1, 1, "1426/03/07    "};
    QuietHost host;
    ItemCardScreen card(*store, context, host);
    for (auto _ : state) {
        state.SetIterationTime(codeList.timeOperation([&] { card.showCodeList(); }));
        benchmark::DoNotOptimize(card.li.data());
        if (card.li.size() != static_cast<std::size_t>(entries / 3)) return bench::fail(state, "wrong code list");
        codeList.timeFloor([&] { plainRead(pathOf(dir, DataFile::ItemIndex)); });
    }
    state.counters["codes"] = static_cast<double>(card.li.size());
}

void ItemLookup(benchmark::State& state) {
    const auto items = static_cast<std::int32_t>(state.range(0));
    testing::TempDir dir;
    writeIndex(pathOf(dir, DataFile::ItemIndex), items, 1);
    // Length of the whole items file; only the looked-up records hold bytes.
    {
        const int fd = ::open(pathOf(dir, DataFile::Items).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool sized = ::ftruncate(fd, static_cast<off_t>(items) * static_cast<off_t>(ItemRecord::kSize)) == 0;
        ::close(fd);
        if (!sized) return bench::fail(state, "cannot size the items file");
    }
    std::unique_ptr<RecordStore> store;
    if (!RecordStore::open(dir.path(), store)) return bench::fail(state, "cannot open the store");
    std::vector<std::int32_t> codes;
    for (int i = 1; i <= 16; ++i) codes.push_back(static_cast<std::int32_t>(std::int64_t{items} * i / 16));
    for (const std::int32_t code : codes) {
        ItemRecord record;
        record.recordNumber = code;
        record.itemCode = code;
        record.names[0].set("صنف");
        record.figure(kStock, 1) = code;
        if (!store->writeRecord(DataFile::Items, code, record)) return bench::fail(state, "cannot write an item");
    }
    WorkContext context{1, 1, "1426/03/07    "};
    QuietHost host;
    ItemCardScreen card(*store, context, host);
    const int index = ::open(pathOf(dir, DataFile::ItemIndex).c_str(), O_RDONLY);
    const int itemFile = ::open(pathOf(dir, DataFile::Items).c_str(), O_RDONLY);
    std::vector<std::uint8_t> slot(ItemRecord::kSize);
    bench::Pairing& pairing = lookups[items];
    std::size_t next = 0;
    for (auto _ : state) {
        const std::int32_t code = codes[next];
        next = (next + 1) % codes.size();
        card.no = std::to_string(code);
        state.SetIterationTime(pairing.timeOperation([&] { card.enterNo(); }));
        benchmark::DoNotOptimize(card.gn[kStock].data());
        pairing.timeFloor([&] {
            std::uint8_t entry[4];
            if (::pread(index, entry, sizeof entry, static_cast<off_t>(code - 1) * 4) != 4) std::abort();
            const off_t at = static_cast<off_t>(bytes::getI32(entry) - 1) * static_cast<off_t>(ItemRecord::kSize);
            if (::pread(itemFile, slot.data(), slot.size(), at) < 0) std::abort();
        });
    }
    ::close(index);
    ::close(itemFile);
    state.counters["items"] = items;
}

bool report() {
    bool ok = codeList.report("the item-code list", "a plain read of the index");
    for (const auto& [items, pairing] : lookups) {
        const std::string what = "Enter in no over " + std::to_string(items) + " items";
        ok = pairing.report(what.c_str(), "a pread of its index entry and of its record") && ok;
    }
    return ok;
}

}  // namespace
}  // namespace zandrel

int main(int argc, char** argv) {
    using namespace zandrel;
    return bench::runBenchmarks(
        argc, argv,
        [] {
            bench::registerTimed("CodeList", CodeList, 7, benchmark::kMillisecond);
            benchmark::RegisterBenchmark("ItemLookup", ItemLookup)
                ->Arg(1'000)
                ->Arg(1'000'000)
                ->UseManualTime()
                ->Iterations(bench::turns(20000))
                ->Unit(benchmark::kMicrosecond);
        },
        report);
}
