// Backups: once a working day, byte for byte the fourteen files, for the
// owner and the group whatever the umask, whole while another copy saves,
// thirty kept, and a failure reported with nothing written outside the folder;
// of books on a server too, into a folder of this machine made only then.

#include "tools/backup.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "pgstore/pgstore.h"
#include "support/faultfs.h"
#include "support/filebytes.h"
#include "support/offsets.h"
#include "support/planted.h"
#include "support/serverfaults.h"
#include "support/storefixture.h"
#include "support/testdatabase.h"

namespace zandrel {
namespace {

namespace fs = std::filesystem;
using testing::StoreFixture;

unsigned modeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// 25 December 2026, 08:00 local time, and `minutes` after it.
std::time_t at(int minutes) {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 25;
    local.tm_hour = 8;
    local.tm_isdst = -1;
    return std::mktime(&local) + minutes * 60;
}

std::vector<std::string> backups(const fs::path& folder) {
    std::vector<std::string> names;
    if (!fs::exists(folder / "backups")) return names;
    for (const auto& entry : fs::directory_iterator(folder / "backups"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A supplier and the fifty branches.
void writeBooks(RecordStore& store) {
    PartyRecord supplier;
    supplier.recordNumber = 1;
    supplier.name.set("مورد");
    supplier.balances = {1, 2, 3};
    ASSERT_TRUE(store.writeRecord(DataFile::Suppliers, 1, supplier).isOk());
    BranchRecord branch;
    for (std::int32_t n = 1; n <= 50; ++n) ASSERT_TRUE(store.writeRecord(DataFile::Branches, n, branch).isOk());
    for (DataFile file : kAllDataFiles) store.recordCount(file);
}

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override { writeBooks(*files.store); }
    StoreFixture files;
};

TEST_F(BackupTest, TheFirstStartOfADayCopiesEveryFileForOwnerAndGroupAndLaterStartsOfItDoNot) {
    std::vector<std::uint8_t> waiting(PendingTransfer::kSize);
    for (std::size_t i = 0; i < waiting.size(); ++i) waiting[i] = static_cast<std::uint8_t>(i * 7 + 1);
    ASSERT_TRUE(files.store->writePendingBytes(3, waiting.data()).isOk());
    const mode_t previous = ::umask(077);
    const BackupResult first = dailyBackup(*files.store, {files.dir.path()}, at(0));
    ::umask(previous);
    ASSERT_TRUE(first.made) << first.message;
    EXPECT_EQ(first.folder, "backups/2026-12-25-0800");
    EXPECT_NE(backupNote(first).find("backups/2026-12-25-0800"), std::string::npos);
    const fs::path made = files.dir.path() / first.folder;
    EXPECT_EQ(modeOf(files.dir.path() / "backups"), 0770u);
    EXPECT_EQ(modeOf(made), 0770u);
    for (DataFile file : kAllDataFiles) {
        const char* name = dataFileInfo(file).name;
        SCOPED_TRACE(name);
        EXPECT_EQ(modeOf(made / name), 0660u);
        EXPECT_EQ(testing::fileBytes(made / name), files.fileBytes(file));
    }
    EXPECT_EQ(modeOf(made / kPendingFileName), 0660u);
    EXPECT_EQ(testing::fileBytes(made / kPendingFileName), testing::fileBytes(files.dir.path() / kPendingFileName));
    EXPECT_EQ(std::distance(fs::directory_iterator(made), fs::directory_iterator()), kDataFileCount + 1);

    const BackupResult later = dailyBackup(*files.store, {files.dir.path()}, at(5 * 60));
    EXPECT_FALSE(later.made);
    EXPECT_EQ(later.message, "");
    EXPECT_EQ(backupNote(later), "");
    const BackupResult nextDay = dailyBackup(*files.store, {files.dir.path()}, at(24 * 60 + 1));
    EXPECT_TRUE(nextDay.made) << nextDay.message;
    EXPECT_EQ(backups(files.dir.path()), (std::vector<std::string>{"2026-12-25-0800", "2026-12-26-0801"}));
}

TEST_F(BackupTest, TheNewestThirtyAreKept) {
    fs::create_directories(files.dir.path() / "backups" / "notes");
    for (int i = 0; i < kBackupsKept + 5; ++i) {
        const BackupResult result = backUpNow(*files.store, {files.dir.path()}, at(i));
        ASSERT_TRUE(result.made) << result.message;
    }
    const auto kept = backups(files.dir.path());
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(kBackupsKept) + 1);
    EXPECT_EQ(kept.front(), backupName(at(5)));
    EXPECT_EQ(kept[kBackupsKept - 1], backupName(at(kBackupsKept + 4)));
    EXPECT_EQ(kept.back(), "notes");  // not a backup: left alone
    // One of this minute already there is not overwritten.
    const BackupResult again = backUpNow(*files.store, {files.dir.path()}, at(kBackupsKept + 4));
    EXPECT_FALSE(again.made);
    EXPECT_NE(again.message.find("موجودة"), std::string::npos) << again.message;
}

// A "backups" that is a file, a link to a folder outside, or a FIFO, and a
// data file that is a link: the backup fails with a message the status bar
// shows, and nothing outside the folder is written.
TEST_F(BackupTest, ABackupThatCannotBeMadeIsReportedAndWritesNothingOutside) {
    testing::TempDir outside;
    testing::Canary canary;
    const fs::path backupsPath = files.dir.path() / "backups";
    const struct Case {
        const char* what;
        std::function<void()> plant;
    } cases[] = {
        {"a file", [&] { testing::writeFileBytes(backupsPath, {'x'}); }},
        {"a link to a folder outside", [&] { fs::create_symlink(outside.path(), backupsPath); }},
        {"a FIFO", [&] { testing::plant(testing::Plant::Fifo, backupsPath, canary); }},
        {"a data file that is a link",
         [&] { testing::plant(testing::Plant::Link, files.dir.path() / "الفئات.mdb", canary); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        const auto said = testing::runWithin(std::chrono::seconds(20), [&] {
            const BackupResult result = backUpNow(*files.store, {files.dir.path()}, at(0));
            return result.made ? std::string("made") : backupNote(result);
        });
        ASSERT_TRUE(said.has_value()) << "the backup blocked or crashed";
        EXPECT_NE(said->find("تعذرت النسخة الاحتياطية"), std::string::npos) << *said;
        EXPECT_TRUE(fs::is_empty(outside.path()));
        EXPECT_EQ(canary.changes(), "");
        std::error_code ignored;
        fs::remove(backupsPath, ignored);
        fs::remove_all(backupsPath, ignored);
        if (std::string(c.what) == "a data file that is a link") {
            fs::remove(files.dir.path() / "الفئات.mdb");
            testing::writeFileBytes(files.dir.path() / "الفئات.mdb", {});
        }
    }
}

// A copy killed while it copies the files (here by the limit on the size of
// a file it may write, as the kernel kills a process that passes it) leaves
// no folder under a backup's name: the next start of the day takes the
// backup whole, and removes what the killed one had copied.
TEST_F(BackupTest, ABackupCutOffByAKilledCopyIsNoBackupAndTheNextStartTakesItWhole) {
    ItemRecord item;
    item.recordNumber = 40;
    ASSERT_TRUE(files.store->writeRecord(DataFile::Items, 40, item).isOk());
    const int ended = testing::runInChild([&] {
        const struct rlimit noCore { 0, 0 };
        const struct rlimit small { 64 << 10, 64 << 10 };
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::unique_ptr<RecordStore> copy;
        if (!RecordStore::open(files.dir.path(), copy).isOk()) std::_Exit(2);
        dailyBackup(*copy, {files.dir.path()}, at(0));
        std::_Exit(3);
    });
    ASSERT_EQ(ended, 128 + SIGXFSZ);
    ASSERT_FALSE(backups(files.dir.path()).empty()) << "the killed copy wrote nothing";
    for (const std::string& name : backups(files.dir.path())) EXPECT_FALSE(isBackupName(name)) << name;

    const BackupResult next = dailyBackup(*files.store, {files.dir.path()}, at(1));
    ASSERT_TRUE(next.made) << next.message;
    EXPECT_EQ(backups(files.dir.path()), std::vector<std::string>{"2026-12-25-0801"});
    for (DataFile file : kAllDataFiles)
        EXPECT_EQ(testing::fileBytes(files.dir.path() / next.folder / dataFileInfo(file).name), files.fileBytes(file))
            << dataFileInfo(file).name;
}

// Another copy (opened by `openOther`) saves the supplier and the customer 1
// in one unit again and again, the cash of both k at its k-th save, while
// twenty backups are taken into `home`: every backup holds both files of the
// same save.
void expectWholeSavesInBackups(RecordStore& store, const fs::path& home,
                               const std::function<Status(std::unique_ptr<RecordStore>&)>& openOther) {
    constexpr int kSaves = 300;
    const int child = ::fork();
    if (child == 0) {
        std::unique_ptr<RecordStore> other;
        if (!openOther(other).isOk()) std::_Exit(2);
        for (int k = 1; k <= kSaves; ++k) {
            const Status saved = other->runUnit([&]() -> Status {
                PartyRecord party;
                party.recordNumber = 1;
                party.balances = {static_cast<double>(k), 0, 0};
                if (Status s = other->writeRecord(DataFile::Suppliers, 1, party); !s) return s;
                return other->writeRecord(DataFile::Customers, 1, party);
            });
            if (!saved) std::_Exit(3);
        }
        std::_Exit(0);
    }
    std::vector<std::string> made;
    for (int i = 0; i < 20; ++i) {
        const BackupResult result = backUpNow(store, {home}, at(i));
        EXPECT_TRUE(result.made) << result.message;
        if (result.made) made.push_back(result.folder);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const auto& folder : made) {
        SCOPED_TRACE(folder);
        const auto suppliers = testing::fileBytes(home / folder / "الموردين.mdb");
        const auto customers = testing::fileBytes(home / folder / "العملا.mdb");
        ASSERT_GE(suppliers.size(), PartyRecord::kSize);
        const double supplierCash = testing::f64At(suppliers, testing::offsets::partyAt::balance(0));
        const double customerCash = customers.size() >= PartyRecord::kSize
                                        ? testing::f64At(customers, testing::offsets::partyAt::balance(0))
                                        : 0;
        // Before the other copy's first save the customer is missing and the
        // supplier holds its first cash of 1.
        EXPECT_EQ(supplierCash, customers.empty() ? 1 : customerCash);
    }
}

TEST_F(BackupTest, ABackupHoldsWholeSavesWhileAnotherCopySaves) {
    expectWholeSavesInBackups(*files.store, files.dir.path(), [&](std::unique_ptr<RecordStore>& other) {
        return RecordStore::open(files.dir.path(), other);
    });
}

// The books on a server, backed up into a folder of this machine.
class ServerBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZANDREL_NEEDS_SERVER(database);
        ASSERT_TRUE(PgStore::open(database.conninfo(), store).isOk());
        writeBooks(*store);
    }
    testing::FolderBytes books() const { return testing::databaseBytes(database.conninfo()); }

    testing::TestDatabase database;
    std::unique_ptr<PgStore> store;
    testing::TempDir local;
};

TEST_F(ServerBackupTest, TheFirstStartOfADayExportsTheBooksIntoTheUsersDataFolderMadeOnlyThen) {
    const fs::path home = local.path() / "share/zandrel";
    store->setBackupFolder({home, true});
    EXPECT_EQ(backupHomeOf(*store).path, home);
    const mode_t previous = ::umask(077);
    const BackupResult first = dailyBackup(*store, backupHomeOf(*store), at(0));
    ::umask(previous);
    ASSERT_TRUE(first.made) << first.message;
    EXPECT_EQ(first.folder, (home / "backups/2026-12-25-0800").string());
    EXPECT_NE(backupNote(first).find(first.folder), std::string::npos);
    EXPECT_EQ(modeOf(local.path() / "share"), 0700u);
    for (const fs::path& folder : {home, home / "backups", home / first.folder}) EXPECT_EQ(modeOf(folder), 0770u);
    const auto exported = testing::dataFileBytes(home / first.folder);
    EXPECT_EQ(exported, books());
    EXPECT_EQ(exported.size(), static_cast<std::size_t>(kDataFileCount));
    for (const auto& [name, bytes] : exported) EXPECT_EQ(modeOf(home / first.folder / name), 0660u) << name;
    EXPECT_EQ(std::distance(fs::directory_iterator(home / first.folder), fs::directory_iterator()), kDataFileCount + 1);
    // The folder holds the backups and nothing of the books.
    EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 1);

    EXPECT_FALSE(dailyBackup(*store, {home, true}, at(5 * 60)).made);
    EXPECT_TRUE(dailyBackup(*store, {home, true}, at(24 * 60 + 1)).made);
    EXPECT_EQ(backups(home), (std::vector<std::string>{"2026-12-25-0800", "2026-12-26-0801"}));
}

// Another copy of this machine may still be exporting into a folder of
// today's: only one of an earlier day is a killed copy's, and goes.
TEST_F(ServerBackupTest, ABackupRemovesWhatAKilledExportOfAnEarlierDayLeftAndNothingOfToday) {
    store->setBackupFolder({local.path()});
    fs::create_directories(local.path() / "backups/2026-12-24-2359.part");
    testing::writeFileBytes(local.path() / "backups/2026-12-24-2359.part/الفئات.mdb", {1, 2});
    fs::create_directories(local.path() / "backups/2026-12-25-0759.part");
    const BackupResult made = backUpNow(*store, backupHomeOf(*store), at(0));
    ASSERT_TRUE(made.made) << made.message;
    EXPECT_EQ(backups(local.path()), (std::vector<std::string>{"2026-12-25-0759.part", "2026-12-25-0800"}));
}

TEST_F(ServerBackupTest, ABackupHoldsWholeSavesWhileAnotherCopySaves) {
    expectWholeSavesInBackups(*store, local.path(), [&](std::unique_ptr<RecordStore>& other) {
        return PgStore::open(database.conninfo(), other);
    });
}

// The connection broken before each round trip of a backup: the backup is
// whole, or it is said and nothing of it is left; the next one is whole.
TEST_F(ServerBackupTest, ABackupCutOffByTheConnectionIsSaidAndLeavesNothing) {
    pg::Connection& connection = store->connection();
    const long start = connection.roundTrips();
    ASSERT_TRUE(backUpNow(*store, {local.path()}, at(0)).made);
    const long roundTrips = connection.roundTrips() - start;
    ASSERT_GT(roundTrips, 2);
    int failed = 0;
    for (long k = 1; k <= roundTrips; ++k) {
        SCOPED_TRACE("broken before round trip " + std::to_string(k));
        long seen = 0;
        connection.setBeforeRoundTrip([&] {
            if (++seen == k) connection.breakConnection();
        });
        const BackupResult cut = backUpNow(*store, {local.path()}, at(static_cast<int>(2 * k)));
        connection.setBeforeRoundTrip({});
        const fs::path folder = local.path() / "backups" / backupName(at(static_cast<int>(2 * k)));
        if (cut.made) {
            EXPECT_EQ(testing::dataFileBytes(folder), books());
        } else {
            ++failed;
            EXPECT_NE(backupNote(cut).find("تعذرت النسخة الاحتياطية"), std::string::npos) << backupNote(cut);
            EXPECT_FALSE(fs::exists(folder));
        }
        const BackupResult next = backUpNow(*store, {local.path()}, at(static_cast<int>(2 * k + 1)));
        ASSERT_TRUE(next.made) << next.message;
        EXPECT_EQ(testing::dataFileBytes(local.path() / next.folder), books());
    }
    EXPECT_GT(failed, 0);
}

// A folder named by ZANDREL_HOME whose parent is missing is not made: the
// backup says so.
TEST_F(ServerBackupTest, AFolderThatCannotBeMadeIsSaid) {
    const fs::path home = local.path() / "missing/books";
    const BackupResult result = backUpNow(*store, {home, false}, at(0));
    EXPECT_FALSE(result.made);
    EXPECT_NE(backupNote(result).find(home.string()), std::string::npos) << backupNote(result);
    EXPECT_TRUE(fs::is_empty(local.path()));
}

}  // namespace
}  // namespace zandrel
