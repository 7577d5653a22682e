// Posting a purchase invoice of 51 lines, beside the floor of the same reads
// and writes done raw with pread and pwrite on the same files: the count of
// the items file and 51 item reads for the checks, the supplier read and
// written, the count of the invoice file, 51 item reads and writes, the branch
// record, the appended invoice and the accountant read and written. The two
// take turns; prints the ratio of their medians.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "benchmain.h"
#include "invoices/posting.h"
#include "postingfixture.h"
#include "store/datafiles.h"

namespace zandrel {
namespace {

using bench::kBranch;
using bench::kLines;

bench::Pairing pairing;

// The floor's files, open for the whole run, and its buffers.
struct RawFiles {
    explicit RawFiles(const bench::PostingFixture& f)
        : items(f.openFile(DataFile::Items)), suppliers(f.openFile(DataFile::Suppliers)),
          invoices(f.openFile(DataFile::PurchaseInvoices)), branches(f.openFile(DataFile::Branches)),
          accountants(f.openFile(DataFile::Accountants)) {}
    ~RawFiles() {
        for (int fd : {items, suppliers, invoices, branches, accountants}) ::close(fd);
    }
    int items, suppliers, invoices, branches, accountants;
    std::vector<std::uint8_t> item = std::vector<std::uint8_t>(ItemRecord::kSize);
    std::vector<std::uint8_t> party = std::vector<std::uint8_t>(PartyRecord::kSize);
    std::vector<std::uint8_t> invoice = std::vector<std::uint8_t>(InvoiceRecord::kSize);
    std::vector<std::uint8_t> branch = std::vector<std::uint8_t>(BranchRecord::kSize);
    std::vector<std::uint8_t> accountant = std::vector<std::uint8_t>(AccountantRecord::kSize);
};

// The posting's reads and writes done raw.
void rawFloor(RawFiles& files) {
    const auto must = [](ssize_t n) {
        if (n < 0) std::abort();
    };
    struct stat itemsStat {};
    ::fstat(files.items, &itemsStat);
    for (int i = 0; i < kLines; ++i)
        must(::pread(files.items, files.item.data(), files.item.size(), static_cast<off_t>(i) * ItemRecord::kSize));
    must(::pread(files.suppliers, files.party.data(), files.party.size(), 0));
    must(::pwrite(files.suppliers, files.party.data(), files.party.size(), 0));
    struct stat st {};
    ::fstat(files.invoices, &st);
    for (int i = 0; i < kLines; ++i) {
        const off_t at = static_cast<off_t>(i) * ItemRecord::kSize;
        must(::pread(files.items, files.item.data(), files.item.size(), at));
        must(::pwrite(files.items, files.item.data(), files.item.size(), at));
    }
    must(::pwrite(files.branches, files.branch.data(), files.branch.size(), (kBranch - 1) * BranchRecord::kSize));
    must(::pwrite(files.invoices, files.invoice.data(), files.invoice.size(), st.st_size));
    must(::pread(files.accountants, files.accountant.data(), files.accountant.size(), 0));
    must(::pwrite(files.accountants, files.accountant.data(), files.accountant.size(), 0));
}

// The posting and its floor in turns; the posting's time is the benchmark's.
void BM_PostPurchaseBesideRawFloor(benchmark::State& state) {
    bench::PostingFixture& f = bench::postingFixture();
    f.reset();
    RawFiles files(f);
    for (auto _ : state) {
        f.makeRoomFor(1);
        InvoiceRecord invoice = f.draft;
        Status result = Status::ok();
        state.SetIterationTime(pairing.timeOperation(
            [&] { result = postInvoice(*f.store, f.context, invoice, f.lineItemRecord, f.posting); }));
        if (!result) return bench::fail(state, result.message());
        pairing.timeFloor([&] { rawFloor(files); });
    }
}

}  // namespace
}  // namespace zandrel

int main(int argc, char** argv) {
    using namespace zandrel;
    return bench::runBenchmarks(
        argc, argv,
        [] {
            bench::registerTimed("BM_PostPurchaseBesideRawFloor", BM_PostPurchaseBesideRawFloor, 2000,
                                 benchmark::kMicrosecond);
        },
        [] { return pairing.report("posting a 51-line invoice", "its pread/pwrite floor"); });
}
