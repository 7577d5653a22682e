// Two copies of the program, as two processes on one folder, each posting 500
// purchase invoices over the same supplier and the same items at the same
// time: every invoice lands, every total is exact, and every movement names
// an invoice that holds its item at that line.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "invoices/purchaseinvoice.h"
#include "invoicescreen_support.h"
#include "pgstore/pgstore.h"
#include "store/number.h"
#include "store/workcontext.h"
#include "support/recordinghost.h"
#include "support/tempdir.h"
#include "support/testdatabase.h"

namespace zandrel {
namespace {

constexpr int kBranch = 1;
constexpr int kItems = 40;
constexpr int kInvoicesEach = 500;
constexpr int kLinesEach = 3;

// Line k of invoice i of copy c: its item code and quantity; every price is 2.
std::int32_t itemOf(int copy, int invoice, int k) { return 1 + (copy * 7 + invoice * kLinesEach + k) % kItems; }
double quantityOf(int copy, int invoice, int k) { return 1 + (copy + invoice + k) % 3; }

void prepare(RecordStore& store) {
    CategoryRecord category;
    category.recordNumber = 1;
    category.categoryCode = 1;
    ASSERT_TRUE(store.writeRecord(DataFile::Categories, 1, category).isOk());
    for (std::int32_t n = 1; n <= kItems; ++n) {
        ItemRecord item;
        item.recordNumber = n;
        item.itemCode = n;
        item.categoryCode = 1;
        item.categoryRecord = 1;
        item.figure(kStock, kBranch) = 1000;
        ASSERT_TRUE(store.writeRecord(DataFile::Items, n, item).isOk());
        ASSERT_TRUE(store.writeIndexEntry(n, n).isOk());
    }
    PartyRecord supplier;
    supplier.recordNumber = 1;
    supplier.name.set("المورد");
    ASSERT_TRUE(store.writeRecord(DataFile::Suppliers, 1, supplier).isOk());
    AccountantRecord accountant;
    accountant.recordNumber = 1;
    accountant.balances = {100000, 0, 0, 0};
    ASSERT_TRUE(store.writeRecord(DataFile::Accountants, 1, accountant).isOk());
    for (std::int32_t n = 1; n <= 50; ++n) ASSERT_TRUE(store.writeRecord(DataFile::Branches, n, BranchRecord{}).isOk());
}

// Under ZANDREL_COPY_NETNS ("NAME NAME"), copy c joins the network namespace
// of the c-th name before it connects, so that the two copies reach the
// server from addresses of their own.
bool joinNetworkNamespace(int copy) {
    const char* names = std::getenv("ZANDREL_COPY_NETNS");
    if (!names || !*names) return true;
    std::istringstream in(names);
    std::string name;
    for (int i = 0; i <= copy; ++i) in >> name;
    const int fd = ::open(("/var/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool joined = ::setns(fd, CLONE_NEWNET) == 0;
    ::close(fd);
    return joined;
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
    for (int i = 0; i < kInvoicesEach; ++i) {
        screen.header.mr = "1";
        screen.header.lookUpParty();
        screen.header.rf = std::to_string(copy * 10000 + i);
        for (int k = 0; k < kLinesEach; ++k)
            testing::typeLine(screen.grid, std::to_string(itemOf(copy, i, k)), plainForm(quantityOf(copy, i, k)), "2");
        host.forget();
        screen.save();
        if (host.messages != std::vector<std::string>{"تم الحفظ"}) {
            std::fprintf(stderr, "copy %d invoice %d: %s\n", copy, i, host.lastMessage().c_str());
            return 4;
        }
    }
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
        if (copies[c] == 0) std::_Exit(joinNetworkNamespace(c) ? postAsCopy(open, c) : 5);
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
    std::map<std::int32_t, int> numbers;
    int runs = 0;
    for (std::int32_t n = 1, previous = -1; n <= 2 * kInvoicesEach; ++n) {
        InvoiceRecord invoice;
        ASSERT_TRUE(store->readRecord(DataFile::PurchaseInvoices, n, invoice).isOk());
        EXPECT_EQ(invoice.recordNumber, n);
        ++numbers[invoice.invoiceNumber];
        const int copy = invoice.invoiceNumber / 10000;
        if (copy != previous) ++runs;
        previous = copy;
    }
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(2 * kInvoicesEach));
    EXPECT_GT(runs, 2);

    int movements = 0;
    for (std::int32_t code = 1; code <= kItems; ++code) {
        SCOPED_TRACE(code);
        ItemRecord item;
        ASSERT_TRUE(store->readRecord(DataFile::Items, code, item).isOk());
        EXPECT_EQ(item.figure(kStock, kBranch), 1000 + bought[code]);
        for (int slot = 0; slot < item.movementCount[kMovementPurchase]; ++slot) {
            ++movements;
            InvoiceRecord invoice;
            ASSERT_TRUE(
                store->readRecord(DataFile::PurchaseInvoices, item.movementInvoice(slot, kMovementPurchase), invoice)
                    .isOk());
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
