// A posting's round trips to the server do not grow with its lines: the
// index entries of its lines are read in one query, their items in another,
// and its writes go at the commit in one. A list's page of seven records,
// its record count with them, is one round trip.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "../invoices/invoicescreen_support.h"
#include "common/pagedlist.h"
#include "invoices/purchaseinvoice.h"
#include "pgstore/pgstore.h"
#include "store/workcontext.h"
#include "support/recordinghost.h"
#include "support/shop.h"
#include "support/testdatabase.h"

namespace zandrel {
namespace {

constexpr int kLines = kInvoiceLines;

// Items 1 to kLines, one supplier.
void prepare(RecordStore& store) {
    testing::Shop shop;
    shop.categoryCode = 1;
    shop.items = testing::numberedItems(kLines, 1);
    shop.suppliers = {"المورد"};
    shop.branches = true;
    testing::writeShop(store, shop);
}

// The round trips of saving a purchase of `lines` lines, and of its unit.
std::pair<long, long> roundTripsOfSaving(PgStore& store, int lines) {
    testing::RecordingHost host;
    WorkContext context;
    context.accountantNumber = 1;
    context.branchNumber = 1;
    context.dateText = workingDateText("1445/03/07");
    PurchaseInvoiceScreen screen(store, context, host);
    EXPECT_TRUE(screen.open());
    screen.header.mr = "1";
    screen.header.lookUpParty();
    screen.header.rf = std::to_string(lines);
    for (int k = 1; k <= lines; ++k) testing::typeLine(screen.grid, std::to_string(k), "1", "2");
    host.forget();
    pg::Connection& connection = store.connection();
    long inUnit = 0;
    connection.setBeforeRoundTrip([&] { inUnit += store.inUnit() ? 1 : 0; });
    const long before = connection.roundTrips();
    const auto start = std::chrono::steady_clock::now();
    screen.save();
    std::printf("saving %d lines took %.1f ms\n", lines,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    connection.setBeforeRoundTrip({});
    EXPECT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});
    return {connection.roundTrips() - before, inUnit};
}

TEST(RoundTrips, APostingOfFiftyOneLinesTakesNoMoreThanOneOfTwo) {
    testing::TestDatabase database;
    ZANDREL_NEEDS_SERVER(database);
    std::unique_ptr<PgStore> store;
    ASSERT_TRUE(PgStore::open(database.conninfo(), store).isOk());
    prepare(*store);
    const auto two = roundTripsOfSaving(*store, 2);
    const auto all = roundTripsOfSaving(*store, kLines);
    std::printf("round trips of a save: %ld for 2 lines, %ld for %d (in its unit: %ld and %ld)\n", two.first, all.first,
                kLines, two.second, all.second);
    EXPECT_EQ(all.second, two.second);
    EXPECT_EQ(all.first, two.first);
}

TEST(RoundTrips, AListPageIsOneRoundTripWithTheRecordsOfItsFileNow) {
    testing::TestDatabase database;
    ZANDREL_NEEDS_SERVER(database);
    std::unique_ptr<PgStore> store;
    ASSERT_TRUE(PgStore::open(database.conninfo(), store).isOk());
    for (std::int32_t n = 1; n <= 10; ++n) {
        PartyRecord supplier;
        supplier.recordNumber = n;
        supplier.name.set("مورد " + std::to_string(n));
        ASSERT_TRUE(store->writeRecord(DataFile::Suppliers, n, supplier).isOk());
    }
    PagedList list(*store, DataFile::Suppliers, 2, 0,
                   PagedList::recordRows<PartyRecord>([](const PartyRecord& party, ListRow& row) {
                       row.cells[1] = party.name.shown();
                       return true;
                   }));
    list.load(false);
    // Another copy cuts the file to six records after the count was taken:
    // the page stops at the sixth.
    std::unique_ptr<PgStore> other;
    ASSERT_TRUE(PgStore::open(database.conninfo(), other).isOk());
    const auto sixRecords = static_cast<std::int64_t>(6 * dataFileInfo(DataFile::Suppliers).slotLength);
    ASSERT_TRUE(other->connection()
                    .run(std::string("UPDATE ") + pg::kFilesTable + " SET byte_length = $1 WHERE file = $2",
                         {pg::int8Value(sixRecords), pg::int4Value(static_cast<int>(DataFile::Suppliers))})
                    .ok());
    const long before = store->connection().roundTrips();
    list.fillListPage(4);
    EXPECT_EQ(store->connection().roundTrips() - before, 1);
    EXPECT_EQ(list.rows[0].cells[1], "مورد 4");
    EXPECT_EQ(list.rows[2].cells[1], "مورد 6");
    EXPECT_EQ(list.rowNumber(3), 0);
}

}  // namespace
}  // namespace zandrel
