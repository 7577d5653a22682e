// A purchase of three lines and a sale of two under every write failure,
// half write, dead disk and stop of the process: the files are as before the
// save or as after it, a failure keeps the screen's draft, and the second
// "حفظ" posts once. The same screen posts on a real ENOSPC too.

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "invoices/purchaseinvoice.h"
#include "invoices/salesinvoice.h"
#include "invoicescreen_support.h"
#include "store/workcontext.h"
#include "support/faultfs.h"
#include "support/presssave.h"
#include "support/recordinghost.h"
#include "support/serverfaults.h"
#include "support/shop.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

using testing::RecordingHost;

constexpr int kBranch = 2;

// One category, three items in stock, two suppliers, two customers, the
// accountant, the branch records and two invoices of each kind.
void prepare(RecordStore& store) {
    testing::Shop shop;
    shop.categoryCode = 4;
    shop.categoryName = "البان";
    shop.items = testing::numberedItems(3, 101, "صنف", {{kStock, kBranch, 20}, {kAverageCost, kBranch, 3}});
    shop.suppliers = {"طرف 1", "طرف 2"};
    shop.customers = {"طرف 1", "طرف 2"};
    shop.partyBalances = {5, 6, 0};
    shop.accountantName = "سالم";
    shop.accountantBalances = {100, 10, 20, 0};
    shop.branches = true;
    shop.invoices = 2;
    testing::writeShop(store, shop);
}

// The invoice screen held by the save action, logged in as accountant 1 in
// the prepared branch.
template <class Screen>
std::shared_ptr<testing::HeldScreen<Screen>> held(RecordStore& store) {
    return std::make_shared<testing::HeldScreen<Screen>>(store, WorkContext{1, kBranch, workingDateText("1445/03/07")});
}

std::function<Status()> typedPurchase(RecordStore& store) {
    auto typed = held<PurchaseInvoiceScreen>(store);
    PurchaseInvoiceScreen& screen = *typed->screen;
    screen.header.mr = "2";
    screen.header.lookUpParty();
    screen.header.rf = "31";
    testing::typeLine(screen.grid, "101", "5", "7");
    testing::typeLine(screen.grid, "102", "1", "2");
    testing::typeLine(screen.grid, "103", "2", "4");
    return testing::pressSave(typed, {"تم الحفظ"});
}

std::function<Status()> typedSale(RecordStore& store) {
    auto typed = held<SalesInvoiceScreen>(store);
    SalesInvoiceScreen& screen = *typed->screen;
    screen.header.o1 = 1;
    screen.header.mr = "1";
    screen.header.lookUpParty();
    testing::typeLine(screen.grid, "103", "4", "9");
    testing::typeLine(screen.grid, "102", "1", "5");
    return testing::pressSave(typed, {"تم الحفظ"});
}

TEST(PostingFaults, APurchaseOfThreeLinesIsPostedWholeOrNotAtAll) { testing::sweepFaults({prepare, typedPurchase}); }

TEST(PostingFaults, ASaleOfTwoLinesIsPostedWholeOrNotAtAll) { testing::sweepFaults({prepare, typedSale}); }

TEST(PostingFaults, OnAServerAPurchaseIsPostedWholeOrNotAtAllWhereverTheConnectionBreaks) {
    testing::sweepConnectionFaults({prepare, typedPurchase});
}

TEST(PostingFaults, OnAServerASaleIsPostedWholeOrNotAtAllWhereverTheConnectionBreaks) {
    testing::sweepConnectionFaults({prepare, typedSale});
}

// Mounts a small tmpfs of its own over `folder`, in a mount namespace of this
// (child) process alone; false where the system allows neither.
bool mountSmallDisk(const std::filesystem::path& folder) {
    if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=512k") == 0;
}

// Fills the disk of `folder` until `pages` pages are free.
bool leaveFree(const std::filesystem::path& folder, unsigned long pages) {
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) != 0 || disk.f_bavail < pages) return false;
    std::ofstream filler(folder / "filler", std::ios::binary);
    const std::string page(disk.f_frsize, 'x');
    for (unsigned long k = 0; k < disk.f_bavail - pages; ++k)
        filler.write(page.data(), static_cast<std::streamsize>(page.size()));
    return true;
}

// In a child process on a disk of its own: for every amount of free space
// from none up, a purchase that runs out of space in the middle of its data
// writes says so, naming the file and the system's reason, leaves every file
// as before, and posts once when "حفظ" is pressed again after space was made.
// Exit codes: 0 shown, 77 no disk of its own could be mounted, others a fault.
int fullDiskMidPosting(const std::filesystem::path& folder) {
    if (!mountSmallDisk(folder)) return 77;
    const auto fresh = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
        std::unique_ptr<RecordStore> store;
        if (RecordStore::open(folder, store).isOk()) prepare(*store);
    };
    fresh();
    testing::FolderBytes after;
    {
        std::unique_ptr<RecordStore> store;
        if (!RecordStore::open(folder, store).isOk()) return 2;
        if (!typedPurchase(*store)().isOk()) return 3;
        after = testing::dataFileBytes(folder);
    }
    int midPosting = 0;
    const std::string noSpace = std::strerror(ENOSPC);
    for (unsigned long pages = 0; pages <= 24; ++pages) {
        fresh();
        const testing::FolderBytes before = testing::dataFileBytes(folder);
        if (!leaveFree(folder, pages)) return 4;
        std::unique_ptr<RecordStore> store;
        if (!RecordStore::open(folder, store).isOk()) return 5;
        const auto save = typedPurchase(*store);
        const Status first = save();
        if (first) continue;
        if (first.message().find(noSpace) == std::string::npos) return 6;
        if (testing::dataFileBytes(folder) != before) return 7;
        if (std::filesystem::exists(folder / kJournalFileName)) return 8;
        if (first.message().find(kJournalFileName) == std::string::npos) ++midPosting;
        std::filesystem::remove(folder / "filler");
        if (!save().isOk()) return 9;
        if (testing::dataFileBytes(folder) != after) return 10;
    }
    return midPosting > 0 ? 0 : 11;
}

TEST(PostingFaults, ARealFullDiskMidPostingIsSaidLeavesTheFilesAndTheRetryPostsOnce) {
    testing::TempDir dir;
    const int code = testing::runInChild([&] { std::_Exit(fullDiskMidPosting(dir.path())); });
    if (code == 77) GTEST_SKIP() << "no tmpfs of its own can be mounted here";
    EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace zandrel
