// The record store's rules, on a folder and on a database server alike: every
// record type read back byte for byte, reads past the end, counts, the item
// index, units that hold their writes back, and scans of named parts.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pgstore/pgstore.h"
#include "store/bytes.h"
#include "store/layouts.h"
#include "support/placedstore.h"

namespace zandrel {
namespace {

class Stores : public testing::PlacedStoreTest {
protected:
    // The slot bytes of record `number`, as a scan gives them.
    std::vector<std::uint8_t> scanned(DataFile file, std::int32_t number, const SlotParts& parts = {}) {
        std::vector<std::uint8_t> bytes;
        const Status s = store->scanSlots(
            file, number, number,
            [&](std::int32_t, const std::uint8_t* slot) {
                bytes.assign(slot, slot + dataFileInfo(file).slotLength);
                return true;
            },
            parts);
        EXPECT_TRUE(s.isOk()) << s.message();
        return bytes;
    }
};

std::vector<std::uint8_t> randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// A record of type R decoded from random bytes (NaNs, negative zeros, zero
// bytes and bytes the code page has no letter for included), written, read
// back and scanned: every byte as it was.
template <class R>
void roundTrips(RecordStore& store, DataFile file, unsigned seed, std::vector<std::uint8_t>& slotSeen) {
    const auto raw = randomBytes(R::kSize, seed);
    R record;
    decode(raw.data(), record);
    ASSERT_TRUE(store.writeRecord(file, 2, record).isOk());
    R back;
    ASSERT_TRUE(store.readRecord(file, 2, back).isOk());
    std::vector<std::uint8_t> again(R::kSize);
    encode(back, again.data());
    EXPECT_EQ(again, raw) << dataFileInfo(file).name;
    EXPECT_EQ(store.recordCount(file), 2);
    slotSeen = raw;
}

TEST_P(Stores, EveryRecordTypeComesBackByteForByte) {
    struct Case {
        DataFile file;
        void (*run)(RecordStore&, DataFile, unsigned, std::vector<std::uint8_t>&);
    };
    const Case cases[] = {
        {DataFile::Items, roundTrips<ItemRecord>},
        {DataFile::PurchaseInvoices, roundTrips<InvoiceRecord>},
        {DataFile::Transfers, roundTrips<InvoiceRecord>},
        {DataFile::Customers, roundTrips<PartyRecord>},
        {DataFile::Accountants, roundTrips<AccountantRecord>},
        {DataFile::PaymentVouchers, roundTrips<VoucherRecord>},
        {DataFile::Branches, roundTrips<BranchRecord>},
        {DataFile::Categories, roundTrips<CategoryRecord>},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        std::vector<std::uint8_t> raw;
        c.run(*store, c.file, seed++, raw);
        // Record 1, never written, reads as zeros; the slot of record 2 holds
        // the record and, for a customer, zero filler after it.
        EXPECT_EQ(scanned(c.file, 1), std::vector<std::uint8_t>(dataFileInfo(c.file).slotLength, 0));
        auto slot = scanned(c.file, 2);
        ASSERT_EQ(slot.size(), dataFileInfo(c.file).slotLength);
        EXPECT_TRUE(std::equal(raw.begin(), raw.end(), slot.begin())) << dataFileInfo(c.file).name;
        EXPECT_TRUE(std::all_of(slot.begin() + static_cast<std::ptrdiff_t>(raw.size()), slot.end(),
                                [](std::uint8_t b) { return b == 0; }));
    }
}

TEST_P(Stores, ReadsPastTheEndAreZeroAndTheIndexGrowsOnlyWhenWritten) {
    for (std::int32_t code = 1; code <= 10; ++code) ASSERT_TRUE(store->writeIndexEntry(code, code + 100).isOk());
    std::int32_t entry = -1;
    ASSERT_TRUE(store->readIndexEntry(5000, entry).isOk());
    EXPECT_EQ(entry, 0);
    EXPECT_EQ(store->recordCount(DataFile::ItemIndex), 10);
    ASSERT_TRUE(store->writeIndexEntry(5000, 7).isOk());
    EXPECT_EQ(store->recordCount(DataFile::ItemIndex), 5000);
    for (const auto& [code, expected] :
         std::vector<std::pair<std::int32_t, std::int32_t>>{{10, 110}, {11, 0}, {4999, 0}, {5000, 7}}) {
        ASSERT_TRUE(store->readIndexEntry(code, entry).isOk());
        EXPECT_EQ(entry, expected) << code;
    }
    ItemRecord item;
    item.itemCode = 9;
    ASSERT_TRUE(store->readRecord(DataFile::Items, 3, item).isOk());
    EXPECT_EQ(item, ItemRecord{});
    EXPECT_EQ(store->recordCount(DataFile::Items), 0);
}

TEST_P(Stores, NumbersBelowOneAndForeignTypesAreRefused) {
    CategoryRecord category;
    std::int32_t entry = 0;
    EXPECT_EQ(store->readRecord(DataFile::Categories, 0, category).code(), Status::Code::BadRecordNumber);
    EXPECT_EQ(store->writeRecord(DataFile::Categories, -1, category).code(), Status::Code::BadRecordNumber);
    EXPECT_EQ(store->writeRecord(DataFile::Items, 1, category).code(), Status::Code::WrongRecordType);
    EXPECT_EQ(store->readIndexEntry(0, entry).code(), Status::Code::BadRecordNumber);
    EXPECT_EQ(store->writeIndexEntry(kMaxItemCode + 1, 1).code(), Status::Code::BadRecordNumber);
    EXPECT_EQ(store->recordCount(DataFile::Categories), 0);
}

TEST_P(Stores, AUnitHoldsItsWritesBackAndARefusedUnitWritesNothing) {
    CategoryRecord category;
    category.categoryCode = 4;
    const Status refused = store->runUnit([&] {
        EXPECT_TRUE(store->writeRecord(DataFile::Categories, 1, category).isOk());
        EXPECT_EQ(store->recordCount(DataFile::Categories), 1);
        CategoryRecord seen;
        EXPECT_TRUE(store->readRecord(DataFile::Categories, 1, seen).isOk());
        EXPECT_EQ(seen.categoryCode, 4);
        EXPECT_EQ(scanned(DataFile::Categories, 1)[4], 4) << "a scan inside the unit sees its writes";
        return Status::refused("لا");
    });
    EXPECT_EQ(refused.code(), Status::Code::Refused);
    EXPECT_EQ(store->recordCount(DataFile::Categories), 0);

    const Status saved = store->runUnit([&] {
        EXPECT_TRUE(store->writeRecord(DataFile::Categories, 1, category).isOk());
        // A unit run by a body joins it.
        return store->runUnit([&] { return store->writeIndexEntry(3, 1); });
    });
    ASSERT_TRUE(saved.isOk()) << saved.message();
    EXPECT_FALSE(store->inUnit());
    EXPECT_EQ(store->recordCount(DataFile::Categories), 1);
    std::int32_t entry = 0;
    ASSERT_TRUE(store->readIndexEntry(3, entry).isOk());
    EXPECT_EQ(entry, 1);
}

TEST_P(Stores, AScanOfNamedPartsGivesThoseBytesAsStored) {
    const auto raw = randomBytes(ItemRecord::kSize, 9);
    ItemRecord item;
    decode(raw.data(), item);
    ASSERT_TRUE(store->writeRecord(DataFile::Items, 1, item).isOk());
    // Whole fields, one element of a 2-D array, one text of an array of
    // texts, and a run across two array elements.
    const SlotParts parts{{itemLayout::kItemCode, 4},
                          {itemLayout::figure(kSalePrice, 3), 8},
                          {itemLayout::kNames + 40, 40},
                          {itemLayout::figure(kStock, 50), 16}};
    const auto slot = scanned(DataFile::Items, 1, parts);
    for (const SlotPart& part : parts)
        EXPECT_TRUE(std::equal(raw.begin() + static_cast<std::ptrdiff_t>(part.offset),
                               raw.begin() + static_cast<std::ptrdiff_t>(part.offset + part.size),
                               slot.begin() + static_cast<std::ptrdiff_t>(part.offset)))
            << part.offset;
}

ZANDREL_ON_FOLDER_AND_SERVER(Stores);

}  // namespace
}  // namespace zandrel
