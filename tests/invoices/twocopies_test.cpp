// Two copies of the program, as two processes on one folder, each posting 500
// purchase invoices (ZANDREL_TWO_COPIES_INVOICES, when set) over the same
// supplier and the same items at the same time: every invoice lands, every
// total is exact, and every movement names an invoice that holds its item at
// that line. Each copy prints the mean time of its postings and, on a server,
// their round trips.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "invoices/purchaseinvoice.h"
#include "invoicescreen_support.h"
#include "pgstore/pgstore.h"
#include "store/number.h"
#include "store/workcontext.h"
#include "support/netns.h"
#include "support/recordinghost.h"
#include "support/shop.h"
#include "support/tempdir.h"
#include "support/testdatabase.h"

namespace zandrel {
namespace {

constexpr int kBranch = 1;
constexpr int kItems = 40;
// The invoices each copy posts.
int invoicesEach() {
    const char* set = std::getenv("ZANDREL_TWO_COPIES_INVOICES");
    const int n = set ? std::atoi(set) : 0;
    return n > 0 ? n : 500;
}
const int kInvoicesEach = invoicesEach();
constexpr int kLinesEach = 3;

// Line k of invoice i of copy c: its item code and quantity; every price is 2.
std::int32_t itemOf(int copy, int invoice, int k) { return 1 + (copy * 7 + invoice * kLinesEach + k) % kItems; }
double quantityOf(int copy, int invoice, int k) { return 1 + (copy + invoice + k) % 3; }

// Items 1 to kItems, 1000 of each in the branch; one supplier; the
// accountant's cash 100000.
void prepare(RecordStore& store) {
    testing::Shop shop;
    shop.categoryCode = 1;
    shop.items = testing::numberedItems(kItems, 1, {}, {{kStock, kBranch, 1000}});
    shop.suppliers = {"المورد"};
    shop.accountantBalances = {100000, 0, 0, 0};
    shop.branches = true;
    testing::writeShop(store, shop);
}

// Every record of `file`, in one scan.
template <class R>
std::vector<R> scanned(RecordStore& store, DataFile file) {
    std::vector<R> records;
    const Status read = store.scanSlots(file, 1, INT32_MAX, [&](std::int32_t, const std::uint8_t* slot) {
        decode(slot, records.emplace_back());
        return true;
    });
    EXPECT_TRUE(read.isOk()) << read.message();
    return records;
}

// Opens the store that the copies share.
using Opener = std::function<Status(std::unique_ptr<RecordStore>& store)>;

// One copy of the program posting its invoices; exits 0 when every save said
// "تم الحفظ".
int postAsCopy(const Opener& open, int copy) {
    std::unique_ptr<RecordStore> store;
    if (!open(store).isOk()) return 2;
    testing::RecordingHost host;
    WorkContext context;
    context.accountantNumber = 1;
    context.branchNumber = kBranch;
    context.dateText = workingDateText("1445/03/07");
    PurchaseInvoiceScreen screen(*store, context, host);
    if (!screen.open()) return 3;
    auto* server = dynamic_cast<PgStore*>(store.get());
    const auto roundTrips = [&] { return server ? server->connection().roundTrips() : 0; };
    long savingRoundTrips = 0;
    std::chrono::steady_clock::duration saving{};
    for (int i = 0; i < kInvoicesEach; ++i) {
        screen.header.mr = "1";
        screen.header.lookUpParty();
        screen.header.rf = std::to_string(copy * 10000 + i);
        for (int k = 0; k < kLinesEach; ++k)
            testing::typeLine(screen.grid, std::to_string(itemOf(copy, i, k)), plainForm(quantityOf(copy, i, k)), "2");
        host.forget();
        const auto start = std::chrono::steady_clock::now();
        const long roundTripsBefore = roundTrips();
        screen.save();
        saving += std::chrono::steady_clock::now() - start;
        savingRoundTrips += roundTrips() - roundTripsBefore;
        if (host.messages != std::vector<std::string>{"تم الحفظ"}) {
            std::fprintf(stderr, "copy %d invoice %d: %s\n", copy, i, host.lastMessage().c_str());
            return 4;
        }
    }
    std::printf("copy %d: %d postings, %.1f ms each", copy, kInvoicesEach,
                std::chrono::duration<double, std::milli>(saving).count() / kInvoicesEach);
    if (server) std::printf(", %.1f round trips each", static_cast<double>(savingRoundTrips) / kInvoicesEach);
    std::printf("\n");
    // The copy ends with _Exit, which flushes nothing.
    std::fflush(stdout);
    return 0;
}

void postTwoCopies(const Opener& open) {
    {
        std::unique_ptr<RecordStore> store;
        ASSERT_TRUE(open(store).isOk());
        prepare(*store);
    }
    pid_t copies[2];
    for (int c = 0; c < 2; ++c) {
        copies[c] = ::fork();
        if (copies[c] == 0) std::_Exit(testing::joinNetworkNamespace(c) ? postAsCopy(open, c) : 5);
    }
    for (const pid_t pid : copies) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    std::unique_ptr<RecordStore> store;
    ASSERT_TRUE(open(store).isOk());
    ASSERT_EQ(store->recordCount(DataFile::PurchaseInvoices), 2 * kInvoicesEach);

    std::map<std::int32_t, double> bought;
    double total = 0;
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < kInvoicesEach; ++i) {
            for (int k = 0; k < kLinesEach; ++k) {
                bought[itemOf(c, i, k)] += quantityOf(c, i, k);
                total += 2 * quantityOf(c, i, k);
            }
        }
    }
    // Every invoice is one of the two copies', each exactly once; the copies
    // took turns, so their invoices lie mixed in the file.
    // The files are read in scans: a few round trips to a server far away.
    const auto invoices = scanned<InvoiceRecord>(*store, DataFile::PurchaseInvoices);
    ASSERT_EQ(invoices.size(), static_cast<std::size_t>(2 * kInvoicesEach));
    std::map<std::int32_t, int> numbers;
    int runs = 0;
    for (std::int32_t n = 1, previous = -1; n <= 2 * kInvoicesEach; ++n) {
        const InvoiceRecord& invoice = invoices[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(invoice.recordNumber, n);
        ++numbers[invoice.invoiceNumber];
        const int copy = invoice.invoiceNumber / 10000;
        if (copy != previous) ++runs;
        previous = copy;
    }
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(2 * kInvoicesEach));
    EXPECT_GT(runs, 2);

    int movements = 0;
    const auto items = scanned<ItemRecord>(*store, DataFile::Items);
    ASSERT_EQ(items.size(), static_cast<std::size_t>(kItems));
    for (std::int32_t code = 1; code <= kItems; ++code) {
        SCOPED_TRACE(code);
        const ItemRecord& item = items[static_cast<std::size_t>(code - 1)];
        EXPECT_EQ(item.figure(kStock, kBranch), 1000 + bought[code]);
        for (int slot = 0; slot < item.movementCount[kMovementPurchase]; ++slot) {
            ++movements;
            const std::int32_t number = item.movementInvoice(slot, kMovementPurchase);
            ASSERT_TRUE(number >= 1 && number <= 2 * kInvoicesEach) << number;
            const InvoiceRecord& invoice = invoices[static_cast<std::size_t>(number - 1)];
            const int line = item.movementLine(slot, kMovementPurchase);
            ASSERT_TRUE(line >= 0 && line < invoice.lineCount);
            EXPECT_EQ(invoice.lineItemCode[static_cast<std::size_t>(line)], code);
        }
    }
    EXPECT_EQ(movements, 2 * kInvoicesEach * kLinesEach);

    PartyRecord supplier;
    ASSERT_TRUE(store->readRecord(DataFile::Suppliers, 1, supplier).isOk());
    EXPECT_EQ(supplier.balances[0], total);
    AccountantRecord accountant;
    ASSERT_TRUE(store->readRecord(DataFile::Accountants, 1, accountant).isOk());
    EXPECT_EQ(accountant.balances[0], 100000 - total);
    BranchRecord branch;
    ASSERT_TRUE(store->readRecord(DataFile::Branches, kBranch, branch).isOk());
    EXPECT_EQ(numbers.count(branch.lastPurchaseInvoiceNumber), 1u);
}

TEST(TwoCopies, BothCopiesPostAllTheirInvoicesAndEveryTotalIsExact) {
    testing::TempDir dir;
    postTwoCopies([&](std::unique_ptr<RecordStore>& store) { return RecordStore::open(dir.path(), store); });
}

TEST(TwoCopies, OnOneServerBothCopiesPostAllTheirInvoicesAndEveryTotalIsExact) {
    testing::TestDatabase database;
    ZANDREL_NEEDS_SERVER(database);
    postTwoCopies([&](std::unique_ptr<RecordStore>& store) { return PgStore::open(database.conninfo(), store); });
}

}  // namespace
}  // namespace zandrel
