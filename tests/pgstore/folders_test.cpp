// Folder to database to folder: the fourteen files come back byte for byte,
// from random bytes in every slot of every file (a file cut off inside its
// last slot, customers' filler and a sparse item index included) and from a
// shop that the screens wrote; an import into a database that holds records
// and an export over a folder's files are refused, changing nothing.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>

#include "../invoices/invoicescreen_support.h"
#include "invoices/purchaseinvoice.h"
#include "invoices/salesinvoice.h"
#include "pgstore/folders.h"
#include "pgstore/pgstore.h"
#include "store/workcontext.h"
#include "support/faultfs.h"
#include "support/recordinghost.h"
#include "support/shop.h"
#include "support/tempdir.h"
#include "support/testdatabase.h"

namespace zandrel {
namespace {

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Random bytes in each file: a few whole slots, and in some files part of one
// more slot; the item index holds a few entries among long runs of zeros.
void fillAtRandom(const std::filesystem::path& folder, unsigned seed) {
    std::mt19937 random(seed);
    for (DataFile file : kAllDataFiles) {
        const std::size_t slot = dataFileInfo(file).slotLength;
        std::size_t length = slot * (1 + random() % 4);
        if (random() % 2) length += 1 + random() % (slot - 1);
        std::vector<std::uint8_t> bytes(length);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        if (file == DataFile::ItemIndex) {
            bytes.assign(4 * 3000 + 2, 0);
            for (int k = 0; k < 20; ++k)
                bytes[static_cast<std::size_t>(random() % bytes.size())] = static_cast<std::uint8_t>(random());
        }
        writeFile(folder / dataFileInfo(file).name, bytes);
    }
}

class Folders : public ::testing::Test {
protected:
    void SetUp() override {
        ZANDREL_NEEDS_SERVER(database);
        const Status opened = PgStore::open(database.conninfo(), store);
        ASSERT_TRUE(opened.isOk()) << opened.message();
    }
    // Imports `from`, exports into a fresh folder, and gives the bytes of
    // both folders' data files.
    void roundTrip(const std::filesystem::path& from) {
        const Status imported = importFolder(*store, from);
        ASSERT_TRUE(imported.isOk()) << imported.message();
        const Status exported = exportFolder(*store, back.path() / "export");
        ASSERT_TRUE(exported.isOk()) << exported.message();
        EXPECT_EQ(testing::differing(testing::dataFileBytes(from), testing::dataFileBytes(back.path() / "export")), "");
        EXPECT_EQ(testing::dataFileBytes(from).size(), static_cast<std::size_t>(kDataFileCount));
    }

    testing::TestDatabase database;
    std::unique_ptr<PgStore> store;
    testing::TempDir folder;
    testing::TempDir back;
};

TEST_F(Folders, RandomBytesOfEveryFileComeBackByteForByte) {
    fillAtRandom(folder.path(), 26);
    // Pending transfer lines in branches 2 and 5, none in the others.
    std::vector<std::uint8_t> pending(5 * PendingTransfer::kSize);
    std::mt19937 random(5);
    for (std::size_t i = PendingTransfer::kSize; i < 2 * PendingTransfer::kSize; ++i)
        pending[i] = static_cast<std::uint8_t>(random());
    for (std::size_t i = 4 * PendingTransfer::kSize; i < pending.size(); ++i)
        pending[i] = static_cast<std::uint8_t>(random());
    writeFile(folder.path() / kPendingFileName, pending);
    roundTrip(folder.path());
    EXPECT_EQ(database.queryValue("SELECT string_agg(branch::text, ',' ORDER BY branch) FROM zandrel_pending"), "2,5");
    EXPECT_EQ(testing::fileBytes(back.path() / "export" / kPendingFileName), pending);
    // What the store reads is what the folder store reads from the files.
    std::unique_ptr<RecordStore> files;
    ASSERT_TRUE(RecordStore::open(folder.path(), files).isOk());
    std::unique_ptr<PgStore> reopened;
    ASSERT_TRUE(PgStore::open(database.conninfo(), reopened).isOk());
    for (DataFile file : kAllDataFiles)
        EXPECT_EQ(reopened->recordCount(file), files->recordCount(file)) << dataFileInfo(file).name;
    ItemRecord fromFiles, fromServer;
    ASSERT_TRUE(files->readRecord(DataFile::Items, 1, fromFiles).isOk());
    ASSERT_TRUE(reopened->readRecord(DataFile::Items, 1, fromServer).isOk());
    EXPECT_EQ(fromFiles, fromServer);
}

TEST_F(Folders, ShopWrittenByTheScreensComesBackByteForByte) {
    {
        std::unique_ptr<RecordStore> shop;
        ASSERT_TRUE(RecordStore::open(folder.path(), shop).isOk());
        testing::Shop contents;
        contents.categoryCode = 4;
        contents.categoryName = "البان";
        contents.items = testing::numberedItems(3, 101, "حليب", {{kStock, 1, 20}});
        contents.suppliers = {"طرف"};
        contents.customers = {"طرف"};
        contents.accountantName = "سالم";
        contents.accountantBalances = {100, 0, 0, 0};
        contents.branches = true;
        testing::writeShop(*shop, contents);

        testing::RecordingHost host;
        WorkContext context;
        context.accountantNumber = 1;
        context.branchNumber = 1;
        context.dateText = workingDateText("1445/03/07");
        PurchaseInvoiceScreen purchase(*shop, context, host);
        ASSERT_TRUE(purchase.open());
        purchase.header.mr = "1";
        purchase.header.lookUpParty();
        purchase.header.rf = "77";
        testing::typeLine(purchase.grid, "101", "5", "7");
        testing::typeLine(purchase.grid, "103", "2", "4.25");
        host.forget();
        purchase.save();
        ASSERT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});
        SalesInvoiceScreen sale(*shop, context, host);
        ASSERT_TRUE(sale.open());
        sale.header.mr = "1";
        sale.header.lookUpParty();
        testing::typeLine(sale.grid, "102", "3", "9");
        host.forget();
        sale.save();
        ASSERT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});
    }
    roundTrip(folder.path());
    // The readable columns show the texts as the screens do.
    EXPECT_EQ(database.queryValue("SELECT names_text[1] FROM items WHERE slot = 2"), "حليب 2");
    EXPECT_EQ(database.queryValue("SELECT line_item_name_text[2] FROM purchase_invoices WHERE slot = 1"), "حليب 3");
    EXPECT_EQ(database.queryValue("SELECT branch_figures[1][2] FROM items WHERE slot = 1"), "25");
}

TEST_F(Folders, AnImportIntoADatabaseWithRecordsAndAnExportOverFilesAreRefused) {
    fillAtRandom(folder.path(), 7);
    CategoryRecord category;
    category.categoryCode = 9;
    ASSERT_TRUE(store->writeRecord(DataFile::Categories, 1, category).isOk());
    const Status imported = importFolder(*store, folder.path());
    EXPECT_EQ(imported.code(), Status::Code::Refused);
    EXPECT_EQ(database.queryValue("SELECT count(*) FROM items"), "0");
    EXPECT_EQ(database.queryValue("SELECT sum(byte_length) FROM zandrel_files"), "64");

    const auto before = testing::dataFileBytes(folder.path());
    const Status exported = exportFolder(*store, folder.path());
    EXPECT_EQ(exported.code(), Status::Code::Refused);
    EXPECT_EQ(testing::differing(before, testing::dataFileBytes(folder.path())), "");

    writeFile(back.path() / kJournalFileName, {1, 2, 3});
    EXPECT_EQ(importFolder(*store, back.path()).code(), Status::Code::Refused);
}

// A backup of the books on a server is an export: the first one after the
// server ended the copy's session makes the connection again and writes every
// file.
TEST_F(Folders, AnExportAfterTheServerEndedTheSessionMakesTheConnectionAgain) {
    fillAtRandom(folder.path(), 30);
    const Status imported = importFolder(*store, folder.path());
    ASSERT_TRUE(imported.isOk()) << imported.message();
    ASSERT_TRUE(database.runAsAdmin("SELECT pg_terminate_backend(" +
                                    std::to_string(store->connection().serverProcess()) + ", 10000)"));
    const Status exported = exportFolder(*store, back.path() / "export");
    ASSERT_TRUE(exported.isOk()) << exported.message();
    EXPECT_EQ(testing::differing(testing::dataFileBytes(folder.path()), testing::dataFileBytes(back.path() / "export")),
              "");
}

}  // namespace
}  // namespace zandrel
