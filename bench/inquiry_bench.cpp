// The movement inquiry of an item with 101 sale movements, every page shown,
// in turns with the reads it must make done raw: the item's index entry, its
// record, and the 101 invoice records its movements name (with the count of
// the invoice file once a page). Prints the ratio of the medians.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "benchmain.h"
#include "invoices/movementinquiry.h"
#include "quiethost.h"
#include "store/bytes.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

// The code and the record number differ, so the item is found only through its index entry: entry
// 5, at byte 16, holds 3.
constexpr std::int32_t kItemCode = 5;
constexpr std::int32_t kItemRecord = 3;

bench::Pairing pairing;

std::filesystem::path pathOf(const testing::TempDir& dir, DataFile file) {
    return dir.path() / dataFileInfo(file).name;
}

void BM_InquiryBesideItsReads(benchmark::State& state) {
    testing::TempDir dir;
    std::unique_ptr<RecordStore> store;
    if (!RecordStore::open(dir.path(), store)) return bench::fail(state, "cannot open the store");
    ItemRecord item;
    item.recordNumber = kItemRecord;
    item.itemCode = kItemCode;
    item.names[0].set("صنف");
    // One invoice serves for all the records; the loop further down changes only its numbers and
    // date before each write.
    InvoiceRecord invoice;
    invoice.partyName.set("عميل رقم واحد");
    invoice.accountantName.set("سالم");
    invoice.branchName.set("الفرع الثاني");
    invoice.lineCount = kInvoiceLines;
    for (int k = 0; k < kInvoiceLines; ++k) {
        invoice.lineItemCode[k] = 1000 + k;
        invoice.lineItemName[k].set("صنف رقم " + std::to_string(1000 + k));
        // The last three figures agree with each other: 3 * 2.5 = 7.5.
        invoice.lineFigures[k] = {40.0 + k, 2.5, 2.25, 7.5, 3, 2.5};
    }
    for (int m = 0; m < kMovementSlots; ++m) {
        invoice.recordNumber = invoice.invoiceNumber = m + 1;
        invoice.day = {static_cast<std::int16_t>(m % 28 + 1), 1};
        invoice.month = {3, 1};
        invoice.year = {1445, 1445};
        if (!store->writeRecord(DataFile::SalesInvoices, m + 1, invoice))
            return bench::fail(state, "cannot write an invoice");
        item.setMovement(m, kMovementSale, m + 1, m % kInvoiceLines);
    }
    item.movementCount[kMovementSale] = kMovementSlots;
    if (!store->writeRecord(DataFile::Items, kItemRecord, item) || !store->writeIndexEntry(kItemCode, kItemRecord))
        return bench::fail(state, "cannot write the item");

    // Opened once, after the files are written and before the turns, so the floor times the reads
    // without any opening or closing.
    const int index = ::open(pathOf(dir, DataFile::ItemIndex).c_str(), O_RDONLY);
    const int items = ::open(pathOf(dir, DataFile::Items).c_str(), O_RDONLY);
    const int invoices = ::open(pathOf(dir, DataFile::SalesInvoices).c_str(), O_RDONLY);
    std::vector<std::uint8_t> itemSlot(ItemRecord::kSize);
    std::vector<std::uint8_t> invoiceSlot(InvoiceRecord::kSize);
    // Only a failed read aborts; a short one is accepted.
    const auto must = [](ssize_t n) {
        if (n < 0) std::abort();
    };
    bench::QuietHost host;
    // Rounds up, so a last page that is partly filled counts too: 101 movements at 20 rows would
    // make 120 / 20 = 6 pages.
    const int pages = (kMovementSlots + kMovementRows - 1) / kMovementRows;
    for (auto _ : state) {
        // A new screen each turn, built outside the timed call, so no turn starts with what an
        // earlier one had loaded.
        MovementInquiryScreen screen(*store, host);
        state.SetIterationTime(pairing.timeOperation([&] {
            screen.setItemNumber(std::to_string(kItemCode));
            // Starts at 1 because pages count from 0 and entering the item number already shows
            // the first.
            for (int page = 1; page < pages; ++page) screen.scrollTo(page);
        }));
        // Checked between the two timed calls, so the comparison counts for neither side. A
        // mismatch stops the benchmark and the program ends with 1.
        if (screen.af != std::to_string(kMovementSlots) || screen.l1[0] != std::to_string(kMovementSlots))
            return bench::fail(state, "the inquiry did not list the movements");
        pairing.timeFloor([&] {
            std::uint8_t entry[4];
            must(::pread(index, entry, sizeof entry, (kItemCode - 1) * 4));
            // The index holds record numbers counted from 1, hence the minus 1: entry 3 puts the
            // record at 2 * kSize.
            must(::pread(items, itemSlot.data(), itemSlot.size(),
                         static_cast<off_t>(bytes::getI32(entry) - 1) * ItemRecord::kSize));
            for (int m = 0; m < kMovementSlots; ++m) {
                // True for the first movement of each page, so fstat runs `pages` times in a turn.
                // Its result is not used; only its cost matters here.
                if (m % kMovementRows == 0) {
                    struct stat st {};
                    ::fstat(invoices, &st);
                }
                must(::pread(invoices, invoiceSlot.data(), invoiceSlot.size(),
                             static_cast<off_t>(m) * InvoiceRecord::kSize));
            }
        });
    }
    for (int fd : {index, items, invoices}) ::close(fd);
}

}  // namespace
}  // namespace zandrel

int main(int argc, char** argv) {
    using namespace zandrel;
    return bench::runBenchmarks(
        argc, argv,
        [] {
            // The benchmark builds its own folder, so set-up only registers it. That building
            // stays out of the figures, as only the times handed over by hand count.
            bench::registerTimed("BM_InquiryBesideItsReads", BM_InquiryBesideItsReads, 2000, benchmark::kMicrosecond);
        },
        [] { return pairing.report("the movement inquiry's 101 movements", "the reads it must make"); });
}
