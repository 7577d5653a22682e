#pragma once
// The folder the posting benchmarks post into: 51 items in stock, a supplier,
// an accountant and the branch records, the 51-line draft and what the screen
// would take from it.

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "invoices/posting.h"
#include "store/datafiles.h"
#include "support/tempdir.h"

namespace zandrel::bench {

constexpr int kLines = kInvoiceLines;
constexpr int kBranch = 2;
// Each item takes one movement a posting; its list is emptied (untimed)
// before it is full.
constexpr int kPostingsBeforeReset = 100;

struct PostingFixture {
    PostingFixture() {
        if (!RecordStore::open(dir.path(), store).isOk()) std::abort();
        context = WorkContext{1, kBranch, "1445/03/07    "};
        for (int i = 0; i < kLines; ++i) {
            ItemRecord item;
            item.recordNumber = i + 1;
            item.itemCode = i + 1;
            item.names[0].set("صنف");
            item.figure(kStock, kBranch) = 100;
            item.figure(kAverageCost, kBranch) = 2;
            check(store->writeRecord(DataFile::Items, i + 1, item));
            check(store->writeIndexEntry(i + 1, i + 1));
            draft.lineItemCode[i] = i + 1;
            draft.lineItemName[i].set("صنف");
            draft.lineFigures[i][kLineQuantity] = 2;
            draft.lineFigures[i][kLinePrice] = 3.5;
            draft.lineFigures[i][kLineTotal] = 7;
            lineItemRecord[i] = i + 1;
        }
        PartyRecord supplier;
        supplier.recordNumber = 1;
        supplier.name.set("مورد");
        check(store->writeRecord(DataFile::Suppliers, 1, supplier));
        AccountantRecord accountant;
        accountant.recordNumber = 1;
        check(store->writeRecord(DataFile::Accountants, 1, accountant));
        for (int n = 1; n <= 50; ++n) check(store->writeRecord(DataFile::Branches, n, BranchRecord{}));

        posting.kind = InvoiceKind::Purchase;
        posting.party = 1;
        posting.lineCount = kLines;
        posting.invoiceNumber = 1;
        posting.gross = posting.net = 7 * kLines;
        posting.accountantName = "سالم";
        posting.branchName = "الفرع الثاني";
        posting.partyName = "مورد";
    }
    static void check(const Status& status) {
        if (!status) std::abort();
    }
    int openFile(DataFile file) const {
        const int fd = ::open((dir.path() / dataFileInfo(file).name).c_str(), O_RDWR);
        if (fd < 0) std::abort();
        return fd;
    }
    // Empties the items' movement lists and the invoice file, on the disk.
    void reset() {
        const int items = openFile(DataFile::Items);
        const std::uint8_t zeros[20] = {};
        for (int i = 0; i < kLines; ++i)
            if (::pwrite(items, zeros, sizeof zeros, static_cast<off_t>(i) * ItemRecord::kSize + 12024) < 0)
                std::abort();
        ::fsync(items);
        ::close(items);
        const int invoices = openFile(DataFile::PurchaseInvoices);
        if (::ftruncate(invoices, 0) != 0) std::abort();
        ::fsync(invoices);
        ::close(invoices);
        postingsSinceReset_ = 0;
    }
    // Resets (untimed) when `postings` more would overfill the movement
    // lists, and counts them as made.
    void makeRoomFor(int postings) {
        if (postingsSinceReset_ + postings > kPostingsBeforeReset) reset();
        postingsSinceReset_ += postings;
    }
    // Posts the draft once, as the invoice screen's save does.
    Status post() {
        InvoiceRecord invoice = draft;
        return postInvoice(*store, context, invoice, lineItemRecord, posting);
    }

    testing::TempDir dir;
    std::unique_ptr<RecordStore> store;
    WorkContext context;
    InvoiceRecord draft;
    std::array<std::int32_t, kInvoiceLines> lineItemRecord{};
    InvoicePosting posting;

private:
    int postingsSinceReset_ = 0;
};

inline PostingFixture& postingFixture() {
    static PostingFixture f;
    return f;
}

}  // namespace zandrel::bench
