// Posting a purchase invoice of 51 lines, beside the floor of the same reads
// and writes done raw with pread and pwrite on the same files: the count of
// the items file and 51 item reads for the checks, the supplier read and
// written, the count of the invoice file, 51 item reads and writes, the branch
// record, the appended invoice and the accountant read and written. Prints
// the ratio.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "invoices/posting.h"
#include "store/datafiles.h"
#include "benchmain.h"
#include "postingfixture.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

using bench::kBranch;
using bench::kLines;

double postingSeconds = 0;
double rawSeconds = 0;

void BM_PostPurchase(benchmark::State& state) {
    bench::PostingFixture& f = bench::postingFixture();
    f.reset();
    auto total = std::chrono::duration<double>::zero();
    for (auto _ : state) {
        f.makeRoomFor(1);
        InvoiceRecord invoice = f.draft;
        const auto start = std::chrono::steady_clock::now();
        const PostingResult result = postInvoice(*f.store, f.context, invoice, f.lineItemRecord, f.posting);
        total += std::chrono::steady_clock::now() - start;
        if (!result.posted) {
            state.SkipWithError(result.message.c_str());
            return;
        }
    }
    postingSeconds = total.count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PostPurchase)->Unit(benchmark::kMicrosecond);

void BM_RawFloor(benchmark::State& state) {
    bench::PostingFixture& f = bench::postingFixture();
    f.reset();
    const int items = f.openFile(DataFile::Items);
    const int suppliers = f.openFile(DataFile::Suppliers);
    const int invoices = f.openFile(DataFile::PurchaseInvoices);
    const int branches = f.openFile(DataFile::Branches);
    const int accountants = f.openFile(DataFile::Accountants);
    std::vector<std::uint8_t> item(ItemRecord::kSize);
    std::vector<std::uint8_t> party(PartyRecord::kSize);
    std::vector<std::uint8_t> invoice(InvoiceRecord::kSize);
    std::vector<std::uint8_t> branch(BranchRecord::kSize);
    std::vector<std::uint8_t> accountant(AccountantRecord::kSize);
    const auto must = [](ssize_t n) {
        if (n < 0) std::abort();
    };
    auto total = std::chrono::duration<double>::zero();
    for (auto _ : state) {
        f.makeRoomFor(1);
        const auto start = std::chrono::steady_clock::now();
        struct stat itemsStat {};
        ::fstat(items, &itemsStat);
        for (int i = 0; i < kLines; ++i)
            must(::pread(items, item.data(), item.size(), static_cast<off_t>(i) * ItemRecord::kSize));
        must(::pread(suppliers, party.data(), party.size(), 0));
        must(::pwrite(suppliers, party.data(), party.size(), 0));
        struct stat st {};
        ::fstat(invoices, &st);
        for (int i = 0; i < kLines; ++i) {
            const off_t at = static_cast<off_t>(i) * ItemRecord::kSize;
            must(::pread(items, item.data(), item.size(), at));
            must(::pwrite(items, item.data(), item.size(), at));
        }
        must(::pwrite(branches, branch.data(), branch.size(), (kBranch - 1) * BranchRecord::kSize));
        must(::pwrite(invoices, invoice.data(), invoice.size(), st.st_size));
        must(::pread(accountants, accountant.data(), accountant.size(), 0));
        must(::pwrite(accountants, accountant.data(), accountant.size(), 0));
        total += std::chrono::steady_clock::now() - start;
    }
    for (int fd : {items, suppliers, invoices, branches, accountants}) ::close(fd);
    rawSeconds = total.count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RawFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zandrel

int main(int argc, char** argv) {
    if (!zandrel::bench::runBenchmarks(argc, argv)) return 1;
    if (zandrel::rawSeconds > 0)
        std::printf("posting a 51-line invoice / raw floor: %.2f (%.1f us / %.1f us)\n",
                    zandrel::postingSeconds / zandrel::rawSeconds, zandrel::postingSeconds * 1e6,
                    zandrel::rawSeconds * 1e6);
    return 0;
}
