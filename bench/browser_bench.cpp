// The purchase invoice browser showing one invoice of 40,000, in turns with
// one pread of that invoice's record. The invoice file is built sparse: its
// length is set to the full 40,000 records, and only the invoices shown are
// written, at their record numbers, each with 51 named lines. Prints the
// ratio of the medians.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "benchmain.h"
#include "invoices/invoicebrowser.h"
#include "quiethost.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

constexpr int kShown = 16;

bench::Pairing pairing;

std::int32_t invoiceCount() { return bench::sized(40'000, 400); }

void BM_ShowInvoiceBesideOneRead(benchmark::State& state) {
    const std::int32_t invoices = invoiceCount();
    testing::TempDir dir;
    const auto path = dir.path() / dataFileInfo(DataFile::PurchaseInvoices).name;
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0660);
        const bool sized = ::ftruncate(fd, static_cast<off_t>(invoices) * InvoiceRecord::kSize) == 0;
        ::close(fd);
        if (!sized) return bench::fail(state, "cannot size the invoice file");
    }
    std::unique_ptr<RecordStore> store;
    if (!RecordStore::open(dir.path(), store)) return bench::fail(state, "cannot open the store");
    std::vector<std::int32_t> shown;
    for (int i = 1; i <= kShown; ++i) {
        const auto number = static_cast<std::int32_t>(std::int64_t{invoices} * i / kShown);
        InvoiceRecord invoice;
        invoice.recordNumber = number;
        invoice.partyNumber = 7;
        invoice.partyName.set("مورد المواد الغذائية");
        invoice.accountantName.set("سالم");
        invoice.branchName.set("الفرع الثاني");
        invoice.invoiceNumber = number;
        invoice.lineCount = kInvoiceLines;
        for (int k = 0; k < kInvoiceLines; ++k) {
            invoice.lineItemCode[k] = 1000 + k;
            invoice.lineItemName[k].set("صنف رقم " + std::to_string(1000 + k));
            invoice.lineCategoryName[k].set("فئة");
            invoice.lineFigures[k] = {40.0 + k, 2.5, 2.25, 7.5 * k, 3, 2.5};
        }
        invoice.total = invoice.invoiceValue = 1234.5;
        if (!store->writeRecord(DataFile::PurchaseInvoices, number, invoice))
            return bench::fail(state, "cannot write an invoice");
        shown.push_back(number);
    }
    bench::QuietHost host;
    InvoiceBrowserScreen browser(InvoiceKind::Purchase, *store, host);
    browser.open();
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::vector<std::uint8_t> slot(InvoiceRecord::kSize);
    std::size_t next = 0;
    for (auto _ : state) {
        const std::int32_t number = shown[next];
        next = (next + 1) % shown.size();
        state.SetIterationTime(pairing.timeOperation([&] { browser.scrollTo(number); }));
        if (browser.lf != std::to_string(number) || browser.nx[19].empty())
            return bench::fail(state, "the browser did not show the invoice");
        pairing.timeFloor([&] {
            if (::pread(fd, slot.data(), slot.size(), static_cast<off_t>(number - 1) * InvoiceRecord::kSize) < 0)
                std::abort();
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
            bench::registerTimed("BM_ShowInvoiceBesideOneRead", BM_ShowInvoiceBesideOneRead, 20000,
                                 benchmark::kMicrosecond);
        },
        [] {
            const std::string what = "the invoice browser showing one invoice of " + std::to_string(invoiceCount());
            return pairing.report(what.c_str(), "one read of its record");
        });
}
