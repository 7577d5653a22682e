// The purchase invoice browser showing one invoice of 40,000, in turns with
// one pread of that invoice's record. The invoice file is built sparse: its
// length is set to the full 40,000 records, and only the invoices shown are
// written, at their record numbers, each with 51 named lines. No two shown
// invoices share a line: each line has an item, stock, prices and quantity of
// its own, drawn from a fixed seed, as a shop's invoices have, so that no
// shown field is the same from one invoice to the next unless a shop's would
// be (a date's year, the party). Prints the ratio of the medians.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchmain.h"
#include "invoices/invoicebrowser.h"
#include "quiethost.h"
#include "store/number.h"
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
    std::minstd_rand draw(24);
    const auto upTo = [&draw](int n) { return static_cast<int>(draw() % static_cast<unsigned>(n)); };
    // Cents of a price or balance, and a quantity or stock that is whole or in quarters (weighed goods).
    const auto cents = [&](int most) { return (100 + upTo(most * 100)) / 100.0; };
    const auto counted = [&](int most) { return upTo(4) == 0 ? (1 + upTo(most * 4)) / 4.0 : 1.0 + upTo(most); };
    const char* const parties[] = {"مورد المواد الغذائية", "شركة الألبان", "مخابز النور", "مؤسسة التمور"};
    for (int i = 1; i <= kShown; ++i) {
        const auto number = static_cast<std::int32_t>(std::int64_t{invoices} * i / kShown);
        InvoiceRecord invoice;
        invoice.recordNumber = number;
        invoice.partyNumber = 1 + upTo(300);
        invoice.partyName.set(parties[upTo(4)]);
        invoice.accountantName.set("سالم");
        invoice.branchName.set("الفرع الثاني");
        invoice.invoiceNumber = number;
        invoice.paymentType = static_cast<std::int16_t>(upTo(3));
        for (int k = 0; k < 3; ++k) {
            invoice.accountantBalances[k] = cents(90'000);
            invoice.partyBalances[k] = cents(40'000);
        }
        for (int k = 0; k < 2; ++k) {
            invoice.day[k] = static_cast<std::int16_t>(1 + upTo(29));
            invoice.month[k] = static_cast<std::int16_t>(1 + upTo(12));
            invoice.year[k] = 1446;
        }
        invoice.lineCount = kInvoiceLines;
        double total = 0;
        for (int k = 0; k < kInvoiceLines; ++k) {
            const int code = 1000 + upTo(9000);
            invoice.lineItemCode[k] = code;
            invoice.lineItemName[k].set("صنف رقم " + std::to_string(code));
            invoice.lineCategoryName[k].set("فئة " + std::to_string(1 + upTo(40)));
            const double quantity = counted(48);
            const double price = cents(90);
            const double lineTotal = shownValue(quantity * price);
            invoice.lineFigures[k] = {counted(500), cents(90), cents(90), lineTotal, quantity, price};
            total = shownValue(total + lineTotal);
        }
        invoice.discount = upTo(2) == 0 ? 0.0 : cents(20);
        invoice.total = total;
        invoice.invoiceValue = shownValue(total - invoice.discount);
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
