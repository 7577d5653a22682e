// The reorder list over an items file of 1,000,000 slots, in turns with a
// block read of the same file (pread in the scan's blocks, nothing else
// done). The file is built sparse: its length is set to the million slots,
// every 50th holds an item, one item in ten is at or below its reorder
// level, and the rest are holes that read as zeros (slots never written).
// Prints the ratio of the medians.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "benchmain.h"
#include "support/tempdir.h"
#include "tools/reorderlist.h"

namespace zandrel {
namespace {

constexpr std::int32_t kBranch = 2;
constexpr std::int32_t kEveryNth = 50;
constexpr std::size_t kBlockBytes = 4 << 20;

bench::Pairing pairing;

std::int32_t slotCount() { return bench::sized(1'000'000, 1'000); }

void BM_ReorderListBesideBlockRead(benchmark::State& state) {
    const std::int32_t slots = slotCount();
    testing::TempDir dir;
    const auto path = dir.path() / dataFileInfo(DataFile::Items).name;
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0660);
        const bool sized = ::ftruncate(fd, static_cast<off_t>(slots) * static_cast<off_t>(ItemRecord::kSize)) == 0;
        ::close(fd);
        if (!sized) return bench::fail(state, "cannot size the items file");
    }
    std::unique_ptr<RecordStore> store;
    if (!RecordStore::open(dir.path(), store)) return bench::fail(state, "cannot open the store");
    ItemRecord item;
    std::size_t low = 0;
    for (std::int32_t number = kEveryNth; number <= slots; number += kEveryNth) {
        const std::int32_t code = number / kEveryNth;
        item.recordNumber = number;
        item.itemCode = code;
        item.categoryCode = code % 40 + 1;
        item.categoryName.set("فئة " + std::to_string(code % 40 + 1));
        item.names[0].set("صنف رقم " + std::to_string(code));
        item.figure(kReorderLevel, kBranch) = 10;
        item.figure(kStock, kBranch) = code % 10 == 0 ? 4 : 50;
        item.figure(kLastCost, kBranch) = 2.5;
        low += code % 10 == 0;
        if (!store->writeRecord(DataFile::Items, number, item)) return bench::fail(state, "cannot write an item");
    }
    const int fd = ::open(path.c_str(), O_RDONLY);
    const std::size_t perBlock = kBlockBytes / ItemRecord::kSize;
    std::vector<std::uint8_t> block(perBlock * ItemRecord::kSize);
    std::vector<ReorderItem> listed;
    for (auto _ : state) {
        Status status = Status::ok();
        state.SetIterationTime(pairing.timeOperation([&] { status = fillReorderList(*store, kBranch, listed); }));
        if (!status || listed.size() != low) return bench::fail(state, "the reorder list is wrong");
        pairing.timeFloor([&] {
            for (off_t at = 0;; at += static_cast<off_t>(block.size())) {
                const ssize_t got = ::pread(fd, block.data(), block.size(), at);
                if (got < 0) std::abort();
                if (got == 0) break;
            }
        });
    }
    ::close(fd);
}

}  // namespace
}  // namespace zandrel

int main(int argc, char** argv) {
    using namespace zandrel;
    return bench::runBenchmarks(
        argc, argv,
        [] {
            bench::registerTimed("BM_ReorderListBesideBlockRead", BM_ReorderListBesideBlockRead, 5,
                                 benchmark::kMillisecond);
        },
        [] {
            const std::string what = "the reorder list over " + std::to_string(slotCount()) + " items";
            return pairing.report(what.c_str(), "a block read of the items file");
        });
}
