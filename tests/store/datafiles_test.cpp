// The record store over real files in a fresh directory: names, counts,
// reads and writes past the end, refused record numbers, open failures; the
// rules that hold on a database server too run there as well, its files the
// bytes an export writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "store/datafiles.h"
#include "support/filebytes.h"
#include "support/offsets.h"
#include "support/placedstore.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

using testing::fileBytes;
using testing::i32At;
using testing::TempDir;
using namespace testing::offsets;
namespace fs = std::filesystem;

// Entry n - 1 is looked up beside DataFile value n, so the table holds one name for each value
// from 1 to 14. The loop bound and the total of files in the first test are written out as numbers
// and have to change together with it.
const char* const kNames[] = {
    "الاصناف.mdb", "فاتورة شراء.mdb", "الموردين.mdb",    "الكاش.mdb",     "المحاسبين.mdb",
    "العملا.mdb",  "فاتورة بيع.mdb",  "تحويل اصناف.mdb", "تسديد اجل.mdb", "تسديد اجل2.mdb",
    "سند قبض.mdb", "سند صرف.mdb",     "الفروع.mdb",      "الفئات.mdb",
};

// Opens a store over its own folder before each test. The ASSERT in SetUp keeps a test body from
// running with a null store when the open fails.
class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RecordStore::open(dir.path(), store).isOk()); }

    // Declared before the store because members are destroyed in reverse order: the store goes
    // first, while the folder object it was opened on still exists.
    TempDir dir;
    std::unique_ptr<RecordStore> store;
};

// The body is empty because the store comes from the base fixture. Tests written with TEST_P run
// only through the instantiation made by the macro below, once for each of its parameters.
class DataFiles : public testing::PlacedStoreTest {};
ZANDREL_ON_FOLDER_AND_SERVER(DataFiles);

TEST_F(DataFilesTest, FirstOpenCreatesTheFourteenFilesEmptyTheLockFileAndThePendingTransfersFile) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        ++files;
        EXPECT_EQ(fs::file_size(entry.path()), 0u) << entry.path();
    }
    // 14 data files plus the lock file and the pending file. The exact total catches a stray extra
    // file, which the checks by name would not notice.
    EXPECT_EQ(files, 16);
    EXPECT_TRUE(fs::exists(dir.path() / "zandrel.lock"));
    EXPECT_TRUE(fs::exists(dir.path() / "zandrel.pending"));
    for (int n = 1; n <= 14; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(fs::exists(dir.path() / kNames[n - 1]));
        EXPECT_EQ(store->counter(static_cast<DataFile>(n)), 0);
    }
}

// Sets a raw file length that need not be a whole number of slots and checks the rounding. Exact
// halves go to the even neighbour: 1.5 slots count as 2 and 2.5 also as 2, while a single byte
// more than 2.5 gives 3. Half a slot counts as 0, and one byte short of a slot as 1.
TEST_P(DataFiles, CountIsLengthOverSlotWithHalvesToEven) {
    struct Case {
        DataFile file;
        std::size_t length;
        std::int32_t count;
    } cases[] = {
        {DataFile::Customers, kCustomerSlot * 3, 3},
        {DataFile::Suppliers, kSupplierSlot + kSupplierSlot / 2, 2},      // 1.5 slots
        {DataFile::Suppliers, kSupplierSlot * 2 + kSupplierSlot / 2, 2},  // 2.5 slots
        {DataFile::Suppliers, kSupplierSlot * 2 + kSupplierSlot / 2 + 1, 3},
        {DataFile::Categories, kCategorySlot - 1, 1},
        {DataFile::Categories, kCategorySlot / 2, 0},  // half a slot
        {DataFile::Accountants, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        // The cases share the files, so this has to shorten as well as lengthen: Categories goes
        // from one byte under a slot down to half a slot.
        setLength(c.file, c.length);
        EXPECT_EQ(store->recordCount(c.file), c.count);
        // Both ways of asking for the count must round alike.
        EXPECT_EQ(store->counter(c.file), c.count);
    }
}

TEST_P(DataFiles, ReadingPastTheEndGivesZerosAndDoesNotGrowTheFile) {
    CategoryRecord category;
    category.categoryCode = 5;
    ASSERT_TRUE(store->writeRecord(DataFile::Categories, 1, category).isOk());
    CategoryRecord read;
    // A value other than zero beforehand, so that a read which succeeds but leaves the record
    // untouched fails the comparison below.
    read.categoryCode = 99;
    ASSERT_TRUE(store->readRecord(DataFile::Categories, 9, read).isOk());
    EXPECT_EQ(read, CategoryRecord{});
    // Still the one slot of 64 bytes written above. Growing the file to reach record 9 would have
    // made it 576.
    EXPECT_EQ(fileBytes(DataFile::Categories).size(), 64u);
}

// A screen that shows only the records from 1 to the count reads one with a
// counted read: the count decides, halves to even as ever, and a record it
// counts reads as readRecordBytes reads it, zeros past the file's end. A
// customer's record is shorter than its slot; inside a unit the unit's own
// writes count.
TEST_P(DataFiles, ACountedReadCountsAsTheCountDoes) {
    struct Case {
        DataFile file;
        std::uint64_t length;
        std::int32_t number;
        bool counted;
    } cases[] = {
        {DataFile::Suppliers, kSupplierSlot * 2, 1, true},
        {DataFile::Suppliers, kSupplierSlot * 2, 2, true},
        {DataFile::Suppliers, kSupplierSlot * 2, 3, false},
        {DataFile::Suppliers, kSupplierSlot * 2, 0, false},
        {DataFile::Suppliers, kSupplierSlot * 2, -4, false},
        {DataFile::Suppliers, kSupplierSlot + kSupplierSlot / 2, 2, true},          // 1.5 slots
        {DataFile::Suppliers, kSupplierSlot * 2 + kSupplierSlot / 2, 3, false},     // 2.5 slots
        {DataFile::Suppliers, kSupplierSlot * 2 + kSupplierSlot / 2 + 1, 3, true},  // past 2.5
        {DataFile::Suppliers, 0, 1, false},
        {DataFile::Customers, kCustomerSlot * 2, 2, true},
        {DataFile::Customers, kCustomerSlot * 2, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.file) << " " << c.length << " " << c.number);
        // All three records are written afresh for each case, since the case before may have cut
        // the file. The setLength that follows then leaves real bytes in front of the cut. At 2.5
        // slots and one byte, record 3 is counted although only its first part is stored.
        for (std::int32_t n = 1; n <= 3; ++n) {
            PartyRecord party;
            party.recordNumber = n;
            party.name.set("مورد");
            ASSERT_TRUE(store->writeRecord(c.file, n, party).isOk());
        }
        setLength(c.file, c.length);
        std::array<std::uint8_t, PartyRecord::kSize> raw;
        // Filler that is not zero shows up in the comparison if the read leaves part of the buffer
        // unwritten, as it might for the part past the file's end.
        raw.fill(0xEE);
        // Starts as the opposite of the expected answer, so a call that never sets the flag fails.
        bool counted = !c.counted;
        ASSERT_TRUE(store->readCountedRecordBytes<PartyRecord>(c.file, c.number, raw, counted).isOk());
        EXPECT_EQ(counted, c.counted);
        EXPECT_EQ(fileBytes(c.file).size(), c.length);
        // For a record that is not counted only the flag and the unchanged file length are
        // checked. The contents of the buffer are left open, so callers must look at the flag
        // first.
        if (!c.counted) continue;
        std::array<std::uint8_t, PartyRecord::kSize> expected;
        ASSERT_TRUE(store->readRecordBytes<PartyRecord>(c.file, c.number, expected).isOk());
        EXPECT_EQ(raw, expected);
    }
    // The last Suppliers case left that file at length 0, so record 9 can be counted here only
    // because of the write made earlier in the same unit.
    ASSERT_TRUE(store
                    ->runUnit([&] {
                        PartyRecord party;
                        party.recordNumber = 9;
                        // The lambda returns a Status, and ASSERT macros work only in functions
                        // returning void. A failed write is therefore handed back as the unit's
                        // result, and the checks inside use EXPECT.
                        if (Status status = store->writeRecord(DataFile::Suppliers, 9, party); !status) return status;
                        std::array<std::uint8_t, PartyRecord::kSize> raw;
                        bool counted = false;
                        Status status =
                            store->readCountedRecordBytes<PartyRecord>(DataFile::Suppliers, 9, raw, counted);
                        EXPECT_TRUE(counted);
                        EXPECT_EQ(i32At(std::vector<std::uint8_t>(raw.begin(), raw.end()), partyAt::recordNumber), 9);
                        return status;
                    })
                    .isOk());
}

TEST_P(DataFiles, IndexEntriesBeyondTheEndReadZeroAndWritingGrowsTheFile) {
    for (std::int32_t code = 1; code <= 10; ++code) ASSERT_TRUE(store->writeIndexEntry(code, code + 100).isOk());
    // Preset to -1 so that the zero expected below must have been stored by the read.
    std::int32_t entry = -1;
    ASSERT_TRUE(store->readIndexEntry(5000, entry).isOk());
    EXPECT_EQ(entry, 0);
    EXPECT_EQ(fileBytes(DataFile::ItemIndex).size(), 10 * kIndexSlot);

    ASSERT_TRUE(store->writeIndexEntry(5000, 77).isOk());
    // Entry n starts at (n - 1) * kIndexSlot, so writing entry 5000 makes the file exactly 5000
    // slots long and the count follows to 5000, although only eleven entries were ever written.
    EXPECT_EQ(fileBytes(DataFile::ItemIndex).size(), 5000 * kIndexSlot);
    EXPECT_EQ(store->recordCount(DataFile::ItemIndex), 5000);
    const auto bytes = fileBytes(DataFile::ItemIndex);
    EXPECT_EQ(i32At(bytes, (10 - 1) * kIndexSlot), 110);
    // ASSERT stops at the first bad entry. With EXPECT, a gap that was not zeroed could report up
    // to 4989 failures.
    for (int code = 11; code <= 4999; ++code) ASSERT_EQ(i32At(bytes, (code - 1) * kIndexSlot), 0) << code;
    EXPECT_EQ(i32At(bytes, (5000 - 1) * kIndexSlot), 77);
}

// Record 3 is written into an empty file: slots 1 and 2 must appear as zeros, and the voucher's
// amount must lie at its offset inside the third slot, counted from 2 * kVoucherSlot.
TEST_P(DataFiles, WritingPastTheEndGrowsWithZeroSlots) {
    VoucherRecord voucher;
    voucher.amount = 12;
    ASSERT_TRUE(store->writeRecord(DataFile::ReceiptVouchers, 3, voucher).isOk());
    const auto bytes = fileBytes(DataFile::ReceiptVouchers);
    ASSERT_EQ(bytes.size(), 3 * kVoucherSlot);
    EXPECT_TRUE(testing::allZero(bytes, 0, 2 * kVoucherSlot));
    EXPECT_EQ(i32At(bytes, 2 * kVoucherSlot + voucherAt::amount), 12);
}

TEST_P(DataFiles, RecordNumbersBelowOneAreRefusedAndTouchNothing) {
    PartyRecord party;
    party.recordNumber = 42;
    // Zero is the nearest refused number. INT32_MIN matters because subtracting 1 from it to find
    // a slot would overflow, so the number has to be refused before any such arithmetic.
    for (std::int32_t bad : {0, -1, INT32_MIN}) {
        SCOPED_TRACE(bad);
        const Status write = store->writeRecord(DataFile::Suppliers, bad, party);
        EXPECT_EQ(write.code(), Status::Code::BadRecordNumber);
        // Begins as a copy of a filled record. A refused read must leave the caller's record as it
        // was, unlike a read past the end, which succeeds and clears it.
        PartyRecord read = party;
        const Status readStatus = store->readRecord(DataFile::Suppliers, bad, read);
        EXPECT_EQ(readStatus.code(), Status::Code::BadRecordNumber);
        EXPECT_EQ(read, party);
        std::int32_t entry = 5;
        EXPECT_EQ(store->readIndexEntry(bad, entry).code(), Status::Code::BadRecordNumber);
        EXPECT_EQ(store->writeIndexEntry(bad, 1).code(), Status::Code::BadRecordNumber);
    }
    EXPECT_EQ(fileBytes(DataFile::Suppliers).size(), 0u);
    EXPECT_EQ(fileBytes(DataFile::ItemIndex).size(), 0u);
}

// Codes run to the largest eight digits type; the index never grows past it.
TEST_P(DataFiles, IndexEntriesPastTheLargestItemCodeAreNotWritten) {
    // 100000000 is one more than 99999999, the largest number of eight digits. The other two still
    // fit in 32 bits, so the type alone does not keep them out.
    for (std::int32_t bad : {100000000, 2000000000, INT32_MAX}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(store->writeIndexEntry(bad, 1).code(), Status::Code::BadRecordNumber);
    }
    EXPECT_EQ(fileBytes(DataFile::ItemIndex).size(), 0u);
}

// A party record offered to the items file is turned away by its type, although record number 1 is
// valid, and the file stays empty.
TEST_P(DataFiles, ARecordOfTheWrongTypeIsRefused) {
    PartyRecord party;
    EXPECT_EQ(store->writeRecord(DataFile::Items, 1, party).code(), Status::Code::WrongRecordType);
    EXPECT_EQ(fileBytes(DataFile::Items).size(), 0u);
}

TEST_P(DataFiles, CustomersAreWrittenWithTheirWholeSlot) {
    for (std::int32_t n = 1; n <= 3; ++n) {
        PartyRecord customer;
        customer.recordNumber = n;
        customer.name.set("عميل");
        ASSERT_TRUE(store->writeRecord(DataFile::Customers, n, customer).isOk());
        // Checked after each write, not only at the end: the last customer's slot must be complete
        // at once, without waiting for a following record to fill the gap.
        ASSERT_EQ(fileBytes(DataFile::Customers).size(), kCustomerSlot * static_cast<unsigned>(n));
    }
    const auto bytes = fileBytes(DataFile::Customers);
    for (std::int32_t n = 1; n <= 3; ++n) {
        const std::size_t start = kCustomerSlot * static_cast<unsigned>(n - 1);
        EXPECT_EQ(i32At(bytes, start + partyAt::recordNumber), n);
        // The bytes between the end of the record and the end of the slot must be zero. The last
        // two arguments are the start and the length of the range, not its two ends.
        EXPECT_TRUE(testing::allZero(bytes, start + partyAt::size, kCustomerSlot - partyAt::size));
    }
    EXPECT_EQ(store->recordCount(DataFile::Customers), 3);
    PartyRecord third;
    ASSERT_TRUE(store->readRecord(DataFile::Customers, 3, third).isOk());
    EXPECT_EQ(third.recordNumber, 3);
    EXPECT_EQ(third.name.shown(), "عميل");
}

// A page of records visited by number: each comes in the order asked, as
// readRecordBytes reads it, with the rest of its slot (a customer's is
// longer than the record) and zeros past the file's end; a number below one
// fails there, after the ones before it; inside a unit its own writes are
// read.
TEST_P(DataFiles, RecordsVisitedByNumberReadAsEachIsReadAlone) {
    for (std::int32_t n = 1; n <= 3; ++n) {
        PartyRecord party;
        party.recordNumber = n;
        party.name.set("عميل " + std::to_string(n));
        ASSERT_TRUE(store->writeRecord(DataFile::Customers, n, party).isOk());
        ASSERT_TRUE(store->writeRecord(DataFile::Suppliers, n, party).isOk());
    }
    // Between them the cases cover numbers out of order, a repeated number, which is visited
    // twice, a number past the end, an early stop and an empty list. With {1, 0, 2} record 1 is
    // visited, 0 ends the visit with an error and 2 is not reached.
    const struct {
        DataFile file;
        std::vector<std::int32_t> numbers;
        std::size_t visitedBeforeStop;  // the visitor says stop at this visit, 0: never
        std::vector<std::int32_t> visited;
        Status::Code outcome;
    } cases[] = {
        {DataFile::Customers, {3, 1, 9, 2, 2}, 0, {3, 1, 9, 2, 2}, Status::Code::Ok},
        {DataFile::Suppliers, {2, 3, 1}, 0, {2, 3, 1}, Status::Code::Ok},
        {DataFile::Suppliers, {2, 3, 1}, 2, {2, 3}, Status::Code::Ok},
        {DataFile::Suppliers, {1, 0, 2}, 0, {1}, Status::Code::BadRecordNumber},
        {DataFile::Suppliers, {-5}, 0, {}, Status::Code::BadRecordNumber},
        {DataFile::Suppliers, {}, 0, {}, Status::Code::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.file) << " " << c.numbers.size() << " " << c.visitedBeforeStop);
        const std::size_t slotLength = dataFileInfo(c.file).slotLength;
        std::vector<std::int32_t> visited;
        const Status status = store->visitRecords(c.file, c.numbers, [&](std::int32_t n, const std::uint8_t* slot) {
            visited.push_back(n);
            std::array<std::uint8_t, PartyRecord::kSize> alone;
            // Reads from the same store while the visit is still going on. The slot is compared
            // only afterwards, so this also requires that a nested read leaves the visitor's bytes
            // intact.
            EXPECT_TRUE(store->readRecordBytes<PartyRecord>(c.file, n, alone).isOk());
            EXPECT_TRUE(std::equal(alone.begin(), alone.end(), slot)) << n;
            EXPECT_TRUE(testing::allZero({slot, slot + slotLength}, alone.size(), slotLength - alone.size())) << n;
            // The number is already pushed, so the size is at least 1 and a limit of 0 never
            // matches. With a limit of 2 the second visit returns false: it is kept in the list,
            // and the visit still ends with Ok.
            return visited.size() != c.visitedBeforeStop;
        });
        EXPECT_EQ(status.code(), c.outcome);
        EXPECT_EQ(visited, c.visited);
    }
    ASSERT_TRUE(store
                    ->runUnit([&] {
                        PartyRecord party;
                        party.recordNumber = 7;
                        if (Status status = store->writeRecord(DataFile::Suppliers, 2, party); !status) return status;
                        std::vector<std::int32_t> numbers;
                        Status status = store->visitRecords(DataFile::Suppliers, std::vector<std::int32_t>{1, 2},
                                                            [&](std::int32_t, const std::uint8_t* slot) {
                                                                // The first four bytes of the slot hold the record
                                                                // number. Record 2 was just rewritten with 7 in that
                                                                // field, hence the expected 1 and 7.
                                                                numbers.push_back(i32At({slot, slot + 4}, 0));
                                                                return true;
                                                            });
                        EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 7}));
                        return status;
                    })
                    .isOk());
    // Rewriting record 2 replaced its slot in place, and neither the visits nor the refused
    // numbers added any.
    EXPECT_EQ(fileBytes(DataFile::Suppliers).size(), 3 * kSupplierSlot);
}

TEST_P(DataFiles, ScanVisitsEverySlotInOrderAndStopsOnRequest) {
    for (std::int32_t code = 1; code <= 3000; ++code) ASSERT_TRUE(store->writeIndexEntry(code, code * 2).isOk());
    std::int32_t visited = 0;
    bool inOrder = true;
    ASSERT_TRUE(store
                    ->scanSlots(DataFile::ItemIndex, 1, INT32_MAX,
                                [&](std::int32_t n, const std::uint8_t* slot) {
                                    // Folds order and content into one flag: the nth visit must
                                    // bring slot n holding n * 2. Checking the flag once
                                    // afterwards avoids a possible 3000 separate failures.
                                    inOrder = inOrder && n == visited + 1 && i32At({slot, slot + 4}, 0) == n * 2;
                                    ++visited;
                                    return true;
                                })
                    .isOk());
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(visited, 3000);
    visited = 0;
    // The range 10 to 20 has eleven slots. The fifth visit returns false, so the count ends at 5
    // and the scan still reports success.
    ASSERT_TRUE(
        store->scanSlots(DataFile::ItemIndex, 10, 20, [&](std::int32_t, const std::uint8_t*) { return ++visited < 5; })
            .isOk());
    EXPECT_EQ(visited, 5);
}

// Items span several blocks: each record comes once, in order, in blocks that
// follow one another, and a range that ends past the file stops at its end.
TEST_P(DataFiles, BlocksFollowOneAnotherOverSeveralBlocksAndStopAtTheFilesEnd) {
    constexpr std::int32_t kItems = 800;
    ItemRecord item;
    for (std::int32_t n = 1; n <= kItems; ++n) {
        item.recordNumber = n;
        ASSERT_TRUE(store->writeRecord(DataFile::Items, n, item).isOk());
    }
    struct Case {
        std::int32_t first, last;
        std::int32_t visitedFirst, visitedLast;
    };
    // The last case starts one past the end and expects no block at all: next begins at 0 and must
    // still equal -1 + 1. A block delivered by mistake would fail the check on its first record
    // number.
    for (const Case& c : {Case{1, INT32_MAX, 1, kItems}, Case{300, 700, 300, 700},
                          Case{kItems, kItems + 5, kItems, kItems}, Case{kItems + 1, INT32_MAX, 0, -1}}) {
        std::int32_t next = c.visitedFirst;
        int blocks = 0;
        bool whole = true;
        ASSERT_TRUE(store
                        ->scanBlocks(DataFile::Items, c.first, c.last,
                                     [&](std::int32_t first, std::int32_t count, const std::uint8_t* slots) {
                                         ++blocks;
                                         whole = whole && first == next && count > 0;
                                         for (std::int32_t i = 0; i < count; ++i) {
                                             // Steps by the record size, which relies on an item's
                                             // slot being no longer than its record. For
                                             // customers, whose slot is longer, the same step
                                             // would drift.
                                             const std::uint8_t* slot = slots + i * ItemRecord::kSize;
                                             whole = whole && i32At({slot, slot + 4}, 0) == first + i;
                                         }
                                         next = first + count;
                                         return true;
                                     })
                        .isOk());
        EXPECT_TRUE(whole) << c.first << ".." << c.last;
        EXPECT_EQ(next, c.visitedLast + 1) << c.first << ".." << c.last;
        // Only the scan of all 800 items must need more than one block. The size of a block is not
        // fixed here, so the shorter ranges make no claim about it.
        if (c.first == 1) {
            EXPECT_GT(blocks, 1);
        }
    }
    int blocks = 0;
    // The callback returns false on its first call, so exactly one block arrives, and stopping
    // early is not an error.
    ASSERT_TRUE(store
                    ->scanBlocks(DataFile::Items, 1, kItems,
                                 [&](std::int32_t, std::int32_t, const std::uint8_t*) { return ++blocks < 1; })
                    .isOk());
    EXPECT_EQ(blocks, 1);
}

TEST(DataFilesOpen, AFolderWhereADataFileShouldBeIsAnErrorNamingTheFile) {
    TempDir dir;
    // A folder takes the name of one data file before the store is opened. The open must fail,
    // leave the pointer null, and give both the file's name and the reason in its message.
    fs::create_directory(dir.path() / "المحاسبين.mdb");
    std::unique_ptr<RecordStore> store;
    const Status status = RecordStore::open(dir.path(), store);
    EXPECT_FALSE(status.isOk());
    EXPECT_EQ(store, nullptr);
    EXPECT_NE(status.message().find("المحاسبين.mdb"), std::string::npos) << status.message();
    EXPECT_NE(status.message().find("مجلد، ليس ملفا عاديا"), std::string::npos) << status.message();
}

}  // namespace
}  // namespace zandrel
