// Units of work: a unit's writes are all in the files or none is, whatever
// fails or stops when; the journal is synced before the first data write and
// rolled back by the next start or unit; the folder lock lets one copy at a
// time save, and gives up with Busy. The rules that hold on a database server
// too (a unit's writes seen only by itself until its commit, a refused body,
// a joined unit, a broken connection anywhere) run there as well.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/datafiles.h"
#include "store/journal.h"
#include "support/faultfs.h"
#include "support/filebytes.h"
#include "support/offsets.h"
#include "support/placedstore.h"
#include "support/planted.h"
#include "support/serverfaults.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

using testing::dataFileBytes;
using testing::differing;
using testing::Fault;
using testing::FaultAction;
using testing::FaultFileSystem;
using testing::FaultOp;
using testing::fileBytes;
using testing::runInChild;
using testing::TempDir;
using namespace testing::offsets;
namespace fs = std::filesystem;

PartyRecord party(std::int32_t number, double cash) {
    PartyRecord p;
    p.recordNumber = number;
    p.balances[0] = cash;
    return p;
}

// Two suppliers and three categories before every unit.
void prepare(RecordStore& store) {
    ASSERT_TRUE(store.writeRecord(DataFile::Suppliers, 1, party(1, 10)).isOk());
    ASSERT_TRUE(store.writeRecord(DataFile::Suppliers, 2, party(2, 20)).isOk());
    for (std::int32_t n = 1; n <= 3; ++n) {
        CategoryRecord c;
        c.recordNumber = n;
        ASSERT_TRUE(store.writeRecord(DataFile::Categories, n, c).isOk());
    }
}

// Changes a supplier, appends a customer (a whole 12440-byte slot), grows the
// item index far past its end, and changes the same supplier a second time.
Status sampleUnit(RecordStore& store) {
    return store.runUnit([&]() -> Status {
        PartyRecord p;
        if (Status s = store.readRecord(DataFile::Suppliers, 2, p); !s) return s;
        p.balances[0] += 5;
        if (Status s = store.writeRecord(DataFile::Suppliers, 2, p); !s) return s;
        const std::int32_t customer = store.recordCount(DataFile::Customers) + 1;
        if (Status s = store.writeRecord(DataFile::Customers, customer, party(customer, 1)); !s) return s;
        if (Status s = store.writeIndexEntry(300, 7); !s) return s;
        if (Status s = store.readRecord(DataFile::Suppliers, 2, p); !s) return s;
        p.balances[1] += 1;
        return store.writeRecord(DataFile::Suppliers, 2, p);
    });
}

// Another copy of the program opens the folder and runs the sample unit until
// `fault` stops it; returns the copy's exit code.
int stopAnotherCopy(const fs::path& folder, const Fault& fault) {
    return runInChild([&] {
        std::unique_ptr<RecordStore> other;
        FaultFileSystem stopping;
        if (!RecordStore::open(folder, stopping, other).isOk()) std::_Exit(1);
        stopping.arm(fault);
        (void)sampleUnit(*other);
    });
}

class UnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RecordStore::open(dir.path(), files, store).isOk());
        prepare(*store);
        before = dataFileBytes(dir.path());
    }

    TempDir dir;
    FaultFileSystem files;
    std::unique_ptr<RecordStore> store;
    testing::FolderBytes before;
};

class Units : public testing::PlacedStoreTest {
protected:
    void SetUp() override {
        PlacedStoreTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        prepare(*store);
        before = allBytes();
    }

    testing::FolderBytes before;
};
ZANDREL_ON_FOLDER_AND_SERVER(Units);

TEST_P(Units, AUnitSeesItsOwnWritesAndTheFilesGetThemOnlyWhenItCommits) {
    const Status s = store->runUnit([&]() -> Status {
        EXPECT_TRUE(store->inUnit());
        EXPECT_TRUE(store->writeRecord(DataFile::Suppliers, 3, party(3, 30)).isOk());
        EXPECT_TRUE(store->writeIndexEntry(9, 4).isOk());
        EXPECT_EQ(store->recordCount(DataFile::Suppliers), 3);
        PartyRecord p;
        EXPECT_TRUE(store->readRecord(DataFile::Suppliers, 3, p).isOk());
        EXPECT_EQ(p.balances[0], 30);
        std::int32_t entry = 0;
        EXPECT_TRUE(store->readIndexEntry(9, entry).isOk());
        EXPECT_EQ(entry, 4);
        int scanned = 0;
        EXPECT_TRUE(store
                        ->scanSlots(DataFile::Suppliers, 1, 10,
                                    [&](std::int32_t n, const std::uint8_t* slot) {
                                        if (n == 3) {
                                            EXPECT_EQ(slot[0], 3);
                                        }
                                        return ++scanned > 0;
                                    })
                        .isOk());
        EXPECT_EQ(scanned, 3);
        EXPECT_EQ(differing(before, allBytes()), "");
        return Status::ok();
    });
    ASSERT_TRUE(s.isOk()) << s.message();
    EXPECT_FALSE(store->inUnit());
    EXPECT_EQ(store->counter(DataFile::Suppliers), 3);
    EXPECT_EQ(fileBytes(DataFile::Suppliers).size(), 3 * kSupplierSlot);
    EXPECT_EQ(fileBytes(DataFile::ItemIndex).size(), 9 * kIndexSlot);
    EXPECT_FALSE(fs::exists(dir.path() / kJournalFileName));
}

TEST_P(Units, ABodyThatFailsOrRefusesWritesNothingAndItsStatusComesBack) {
    struct Case {
        Status status;
        Status::Code code;
    } cases[] = {
        {Status::refused("القيمه غير صحيحه"), Status::Code::Refused},
        {Status::error(Status::Code::BadRecordNumber, "x"), Status::Code::BadRecordNumber},
    };
    for (const auto& c : cases) {
        const Status s = store->runUnit([&]() -> Status {
            EXPECT_TRUE(store->writeRecord(DataFile::Suppliers, 1, party(1, 99)).isOk());
            EXPECT_TRUE(store->writeRecord(DataFile::Suppliers, 5, party(5, 99)).isOk());
            return c.status;
        });
        EXPECT_EQ(s.code(), c.code);
        EXPECT_EQ(s.message(), c.status.message());
        EXPECT_EQ(differing(before, allBytes()), "");
        EXPECT_EQ(store->counter(DataFile::Suppliers), 2);
    }
}

TEST_P(Units, ARunUnitInsideABodyJoinsTheUnit) {
    const Status s = store->runUnit([&]() -> Status {
        const Status inner = store->runUnit([&] { return store->writeRecord(DataFile::Suppliers, 1, party(1, 11)); });
        EXPECT_TRUE(inner.isOk());
        EXPECT_EQ(differing(before, allBytes()), "");
        return Status::refused("لا");
    });
    EXPECT_EQ(s.code(), Status::Code::Refused);
    EXPECT_EQ(differing(before, allBytes()), "");
}

TEST_F(UnitTest, TheJournalIsWholeAndOnTheDiskBeforeTheFirstDataWrite) {
    // Write 1 is the journal; the process stops at write 2, the first data write.
    const int code = runInChild([&] {
        files.arm({FaultOp::Write, 2, FaultAction::Stop});
        (void)sampleUnit(*store);
    });
    ASSERT_EQ(code, testing::kStopExitCode);
    const fs::path journalPath = dir.path() / kJournalFileName;
    ASSERT_TRUE(fs::exists(journalPath));
    EXPECT_EQ(differing(before, dataFileBytes(dir.path())), "");
    Journal journal;
    ASSERT_TRUE(decodeJournal(fileBytes(journalPath), journal));
    // Of the supplier changed twice only the bytes that change are kept (its
    // two balances), as they were before the unit; the customer and the
    // index entry lie past their files' ends, so only the lengths are kept.
    const auto& suppliers = before["الموردين.mdb"];
    std::size_t journalled = 0;
    ASSERT_FALSE(journal.slots.empty());
    for (const auto& slot : journal.slots) {
        EXPECT_EQ(slot.file, 3);
        EXPECT_GE(slot.offset, kSupplierSlot + partyAt::balance(0));
        EXPECT_LE(slot.offset + slot.oldBytes.size(), kSupplierSlot + partyAt::balance(2));
        EXPECT_EQ(slot.oldBytes,
                  std::vector<std::uint8_t>(
                      suppliers.begin() + static_cast<std::ptrdiff_t>(slot.offset),
                      suppliers.begin() + static_cast<std::ptrdiff_t>(slot.offset + slot.oldBytes.size())));
        journalled += slot.oldBytes.size();
    }
    EXPECT_GT(journalled, 0u);
    ASSERT_EQ(journal.lengths.size(), 3u);
    EXPECT_EQ(journal.lengths[0].file, 3);
    EXPECT_EQ(journal.lengths[0].oldLength, 2 * kSupplierSlot);
    EXPECT_EQ(journal.lengths[1].file, 4);
    EXPECT_EQ(journal.lengths[1].oldLength, 0u);
    EXPECT_EQ(journal.lengths[2].file, 6);
    EXPECT_EQ(journal.lengths[2].oldLength, 0u);
}

TEST_F(UnitTest, TheJournalAndTheLockFileAreForOwnerAndGroupWhateverTheUmask) {
    for (const mode_t mask : {0000, 0022, 0077}) {
        SCOPED_TRACE(mask);
        fs::remove(dir.path() / kLockFileName);
        const mode_t previous = ::umask(mask);
        const int code = stopAnotherCopy(dir.path(), {FaultOp::Write, 2, FaultAction::Stop});
        ::umask(previous);
        ASSERT_EQ(code, testing::kStopExitCode);
        struct stat st {};
        ASSERT_EQ(::stat((dir.path() / kJournalFileName).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0660u);
        ASSERT_EQ(::stat((dir.path() / kLockFileName).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0660u);
        fs::remove(dir.path() / kJournalFileName);
    }
}

TEST_F(UnitTest, AJournalLeftByADeadCopyIsRolledBackByTheNextUnitBeforeItReads) {
    // Write 1 is the journal, then the supplier, the index entry, the customer.
    const struct {
        int write;
        FaultAction action;
    } stops[] = {{3, FaultAction::Stop}, {4, FaultAction::Stop}, {4, FaultAction::HalfThenStop}};
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.write);
        const int code = stopAnotherCopy(dir.path(), {FaultOp::Write, stop.write, stop.action});
        ASSERT_EQ(code, testing::kStopExitCode);
        ASSERT_TRUE(fs::exists(dir.path() / kJournalFileName));
        EXPECT_NE(differing(before, dataFileBytes(dir.path())), "");
        // This copy opened before the other died; its next unit reads the
        // supplier as it was before the dead copy's unit.
        ASSERT_TRUE(sampleUnit(*store).isOk());
        PartyRecord p;
        ASSERT_TRUE(store->readRecord(DataFile::Suppliers, 2, p).isOk());
        EXPECT_EQ(p.balances[0], 25);
        EXPECT_EQ(store->recordCount(DataFile::Customers), 1);
        EXPECT_FALSE(fs::exists(dir.path() / kJournalFileName));
        // Back to the start for the next case.
        ASSERT_TRUE(store
                        ->runUnit([&]() -> Status {
                            if (Status s = store->writeRecord(DataFile::Suppliers, 2, party(2, 20)); !s) return s;
                            return Status::ok();
                        })
                        .isOk());
        fs::resize_file(dir.path() / "العملا.mdb", 0);
        fs::resize_file(dir.path() / "الكاش.mdb", 0);
        ASSERT_EQ(differing(before, dataFileBytes(dir.path())), "");
    }
}

TEST_F(UnitTest, OpeningRollsBackAWholeJournalAndRemovesATornOne) {
    const int code = runInChild([&] {
        files.arm({FaultOp::Write, 4, FaultAction::HalfThenStop});
        (void)sampleUnit(*store);
    });
    ASSERT_EQ(code, testing::kStopExitCode);
    const auto whole = fileBytes(dir.path() / kJournalFileName);
    store.reset();

    struct Case {
        const char* what;
        std::size_t keep;  // bytes of the whole journal left on the disk
        bool rolledBack;
    } cases[] = {
        {"whole", whole.size(), true},
        {"empty", 0, false},
        {"cut in its header", 10, false},
        {"cut before its checksum", whole.size() - 1, false},
    };
    const auto halfPosted = dataFileBytes(dir.path());
    ASSERT_NE(differing(before, halfPosted), "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> journal(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.keep));
        // A torn journal means no data write had started: the data files are
        // as before the unit.
        if (!c.rolledBack) {
            for (const auto& [name, bytes] : before) testing::writeFileBytes(dir.path() / name, bytes);
        } else {
            for (const auto& [name, bytes] : halfPosted) testing::writeFileBytes(dir.path() / name, bytes);
        }
        testing::writeFileBytes(dir.path() / kJournalFileName, journal);
        ASSERT_TRUE(RecordStore::open(dir.path(), store).isOk());
        EXPECT_FALSE(fs::exists(dir.path() / kJournalFileName));
        EXPECT_EQ(differing(before, dataFileBytes(dir.path())), "");
        store.reset();
    }
}

// The names of the journals set aside in `folder`.
std::vector<std::string> journalsSetAside(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(std::string(kJournalFileName) + ".damaged-", 0) == 0) names.push_back(name);
    }
    return names;
}

// A journal that no unit of this program can have written whole, or whose
// entries do not fit the files, is never rolled back and never read past the
// bound: a journal cut short before its sync is removed (no data write had
// started), any other is set aside under a name of its own and the opening
// says that the save before it may be half written and which backup restores
// the files. Nothing grows a file.
TEST_F(UnitTest, ADamagedJournalIsSetAsideOrRemovedAndNeitherRolledBackNorReadPastTheBound) {
    const int code = runInChild([&] {
        files.arm({FaultOp::Write, 4, FaultAction::HalfThenStop});
        (void)sampleUnit(*store);
    });
    ASSERT_EQ(code, testing::kStopExitCode);
    const auto whole = fileBytes(dir.path() / kJournalFileName);
    Journal decoded;
    ASSERT_TRUE(decodeJournal(whole, decoded));
    ASSERT_FALSE(decoded.slots.empty());
    store.reset();
    const auto halfPosted = dataFileBytes(dir.path());
    fs::create_directories(dir.path() / "backups" / "2026-12-24-0800");
    fs::create_directories(dir.path() / "backups" / "2026-12-25-0900");

    // A journal whose header says it is `length` bytes long, `fileLength` on the disk.
    const auto claiming = [](std::uint64_t length) {
        std::vector<std::uint8_t> bytes(kJournalHeaderSize, 0);
        const std::string magic = "ZNDJRNL1";
        std::copy(magic.begin(), magic.end(), bytes.begin());
        testing::putLe(bytes, 8, length, 8);
        return bytes;
    };
    const auto edited = [&](const std::function<void(Journal&)>& edit) {
        Journal j = decoded;
        edit(j);
        return encodeJournal(j);
    };
    std::vector<std::uint8_t> flipped = whole;
    flipped[whole.size() - 10] ^= 0x01;
    constexpr std::uint64_t k64GB = std::uint64_t{64} << 30;
    constexpr std::uint64_t k256MB = std::uint64_t{256} << 20;
    constexpr std::uint64_t k2to62 = std::uint64_t{1} << 62;

    enum Outcome { Removed, SetAside };
    const struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uint64_t fileLength;  // 0: as long as its bytes
        Outcome outcome;
    } cases[] = {
        {"a header saying 64 GB on a file that long", claiming(k64GB), k64GB, SetAside},
        {"a header saying 256 MB on a file that long", claiming(k256MB), k256MB, SetAside},
        {"a header saying 2^62", claiming(k2to62), 0, SetAside},
        {"a slot at offset 2^40", edited([](Journal& j) { j.slots[0].offset = std::uint64_t{1} << 40; }), 0, SetAside},
        {"a slot of the categories file at offset 2^40", edited([](Journal& j) {
             j.slots[0] = {14, std::uint64_t{1} << 40, {1, 2, 3}};
         }),
         0, SetAside},
        {"a slot past its file's old length",
         edited([](Journal& j) { j.slots[0].offset = j.lengths[0].oldLength - 1; }), 0, SetAside},
        {"an old length past the file's length now",
         edited([](Journal& j) { j.lengths[0].oldLength = std::uint64_t{1} << 40; }), 0, SetAside},
        {"a file named twice", edited([](Journal& j) { j.lengths.push_back(j.lengths[0]); }), 0, SetAside},
        {"file number 16", edited([](Journal& j) { j.slots[0].file = 16; }), 0, SetAside},
        {"file number 0 in a length", edited([](Journal& j) { j.lengths[1].file = 0; }), 0, SetAside},
        {"a wrong checksum at full length", flipped, 0, SetAside},
        {"bytes past the length its header says", whole, whole.size() + 100, SetAside},
        {"garbage", std::vector<std::uint8_t>(100, 0x41), 0, SetAside},
        {"cut short before its checksum", std::vector<std::uint8_t>(whole.begin(), whole.end() - 1), 0, Removed},
        {"cut short in its header", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 10), 0, Removed},
        {"a header saying 64 GB on a short file", claiming(k64GB - 1), 0, SetAside},
        {"a header of zeros on a 1 TB file", std::vector<std::uint8_t>(kJournalHeaderSize, 0), std::uint64_t{1} << 40,
         Removed},
    };
    const fs::path journal = dir.path() / kJournalFileName;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::writeFileBytes(journal, c.bytes);
        if (c.fileLength) fs::resize_file(journal, c.fileLength);
        // Opening in a child whose memory may grow by twice the bound at the
        // most: a journal read past the bound ends it.
        const auto said = testing::runWithin(std::chrono::seconds(60), [&] {
            testing::limitMemoryGrowth(2 * kMaxJournalBytes);
            std::unique_ptr<RecordStore> opened;
            const Status status = RecordStore::open(dir.path(), opened);
            if (!status) return "refused: " + status.message();
            return opened->damagedJournalNote();
        });
        ASSERT_TRUE(said.has_value()) << "the opening ran out of memory, blocked or crashed";
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_EQ(differing(halfPosted, dataFileBytes(dir.path())), "");
        const auto aside = journalsSetAside(dir.path());
        if (c.outcome == Removed) {
            EXPECT_EQ(*said, "");
            EXPECT_TRUE(aside.empty());
        } else {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(fs::file_size(dir.path() / aside[0]), c.fileLength ? c.fileLength : c.bytes.size());
            EXPECT_NE(said->find(aside[0]), std::string::npos) << *said;
            EXPECT_NE(said->find("نصف مكتوب"), std::string::npos) << *said;
            EXPECT_NE(said->find("backups/2026-12-25-0900"), std::string::npos) << *said;
            fs::remove(dir.path() / aside[0]);
        }
    }
}

// A unit that meets a damaged journal, left by a copy that died after this
// one opened, sets it aside and is refused with the same words, writing
// nothing; the next unit saves.
TEST_F(UnitTest, AUnitThatMeetsADamagedJournalSetsItAsideAndSavesNothing) {
    const int code = stopAnotherCopy(dir.path(), {FaultOp::Write, 2, FaultAction::Stop});
    ASSERT_EQ(code, testing::kStopExitCode);
    auto journal = fileBytes(dir.path() / kJournalFileName);
    journal[journal.size() - 10] ^= 0x01;
    testing::writeFileBytes(dir.path() / kJournalFileName, journal);

    const Status refused = sampleUnit(*store);
    EXPECT_FALSE(refused.isOk());
    EXPECT_NE(refused.message().find("نصف مكتوب"), std::string::npos) << refused.message();
    EXPECT_NE(refused.message().find("لا توجد نسخة احتياطية"), std::string::npos) << refused.message();
    EXPECT_EQ(journalsSetAside(dir.path()).size(), 1u);
    EXPECT_FALSE(fs::exists(dir.path() / kJournalFileName));
    EXPECT_EQ(differing(before, dataFileBytes(dir.path())), "");
    EXPECT_TRUE(sampleUnit(*store).isOk());
    EXPECT_NE(differing(before, dataFileBytes(dir.path())), "");
}

// A link (symbolic or hard), a FIFO or a file of someone else's put in the
// journal's place while a unit runs (after the unit found no journal) makes
// the unit refuse, writing nothing through it and leaving it as it was.
TEST_F(UnitTest, AJournalPlantedDuringAUnitIsNotWrittenThrough) {
    const fs::path journal = dir.path() / kJournalFileName;
    for (const auto planted :
         {testing::Plant::Link, testing::Plant::Fifo, testing::Plant::ForeignFile, testing::Plant::HardLink}) {
        SCOPED_TRACE(testing::plantName(planted));
        testing::Canary canary;
        const auto said = testing::runWithin(std::chrono::seconds(20), [&] {
            const Status s = store->runUnit([&]() -> Status {
                testing::plant(planted, journal, canary);
                return store->writeRecord(DataFile::Suppliers, 1, party(1, 99));
            });
            return s.isOk() ? std::string("saved") : s.message();
        });
        ASSERT_TRUE(said.has_value()) << "the unit blocked or crashed";
        EXPECT_NE(said->find(kJournalFileName), std::string::npos) << *said;
        if (planted != testing::Plant::ForeignFile) {
            EXPECT_NE(said->find("ليس ملفا عاديا"), std::string::npos) << *said;
        }
        EXPECT_EQ(canary.changes(), "");
        EXPECT_EQ(differing(before, dataFileBytes(dir.path())), "");
        if (planted == testing::Plant::ForeignFile) {
            EXPECT_EQ(fileBytes(journal), (std::vector<std::uint8_t>{'t', 'h', 'e', 'i', 'r', 's'}));
        }
        fs::remove(journal);
    }
}

// The lock file removed while this copy runs (as a leftover), and a copy
// started since holding the new one: this copy's units still wait for it. A
// lock file replaced by a FIFO or a link is refused by name, without blocking.
TEST_F(UnitTest, AUnitTakesTheLockOfTheLockFileTheFolderNamesNowNotOfOneRemoved) {
    const fs::path lock = dir.path() / kLockFileName;
    fs::remove(lock);
    testing::writeFileBytes(lock, {});
    {
        const testing::LockHolder other(dir.path(), std::chrono::milliseconds(20000));
        ASSERT_TRUE(other.holding());
        store->setLockWaitLimit(std::chrono::milliseconds(100));
        const Status s = store->runUnit([&] { return store->writeRecord(DataFile::Suppliers, 1, party(1, 99)); });
        EXPECT_EQ(s.code(), Status::Code::Busy) << s.message();
        EXPECT_EQ(differing(before, dataFileBytes(dir.path())), "");
    }
    EXPECT_TRUE(store->runUnit([&] { return store->writeRecord(DataFile::Suppliers, 1, party(1, 99)); }).isOk());

    for (const auto planted : {testing::Plant::Fifo, testing::Plant::Link}) {
        SCOPED_TRACE(testing::plantName(planted));
        testing::Canary canary;
        const auto now = dataFileBytes(dir.path());
        fs::remove(lock);
        testing::plant(planted, lock, canary);
        const auto said = testing::runWithin(std::chrono::seconds(20), [&] {
            const Status s = store->runUnit([&] { return store->writeRecord(DataFile::Suppliers, 1, party(1, 5)); });
            return s.isOk() ? std::string("saved") : s.message();
        });
        ASSERT_TRUE(said.has_value()) << "the unit blocked or crashed";
        EXPECT_NE(said->find(kLockFileName), std::string::npos) << *said;
        EXPECT_NE(said->find("ليس ملفا عاديا"), std::string::npos) << *said;
        EXPECT_EQ(canary.changes(), "");
        EXPECT_EQ(differing(now, dataFileBytes(dir.path())), "");
    }
}

// A data file removed, or another file put in its place (a backup copied in
// while this copy runs), after this copy opened it: a save would go to a file
// no other copy reads and that goes when this copy ends, so it is refused,
// naming the file, and neither file changes.
TEST_F(UnitTest, AUnitIsRefusedWhenADataFileWasRemovedOrReplacedSinceTheOpening) {
    const fs::path suppliers = dir.path() / "الموردين.mdb";
    const fs::path held = dir.path() / "held";
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"removed", [&] { fs::rename(suppliers, held); }},
        {"replaced",
         [&] {
             fs::copy_file(suppliers, held);
             fs::rename(held, suppliers);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<RecordStore> copy;
        ASSERT_TRUE(RecordStore::open(dir.path(), copy).isOk());
        c.change();
        const auto now = testing::folderBytes(dir.path());
        const Status s = copy->runUnit([&] { return copy->writeRecord(DataFile::Suppliers, 1, party(1, 99)); });
        EXPECT_FALSE(s.isOk());
        EXPECT_NE(s.message().find("الموردين.mdb"), std::string::npos) << s.message();
        EXPECT_NE(s.message().find("لم يحفظ شيء"), std::string::npos) << s.message();
        EXPECT_EQ(differing(now, testing::folderBytes(dir.path())), "");
        if (fs::exists(held)) fs::rename(held, suppliers);
        // A copy opened since saves as usual.
        copy.reset();
        ASSERT_TRUE(RecordStore::open(dir.path(), copy).isOk());
        EXPECT_TRUE(copy->runUnit([&] { return copy->writeRecord(DataFile::Suppliers, 1, party(1, 10)); }).isOk());
    }
}

TEST_F(UnitTest, EveryFailureOrStopOfAUnitLeavesTheFilesAsBeforeOrAsAfter) {
    testing::sweepFaults({prepare, [](RecordStore& s) { return [&s] { return sampleUnit(s); }; }});
}

TEST(UnitOnServer, EveryBrokenConnectionOfAUnitLeavesTheDatabaseAsBeforeOrAsAfter) {
    testing::sweepConnectionFaults({prepare, [](RecordStore& s) { return [&s] { return sampleUnit(s); }; }});
}

// A lock waiter that keeps what it was told, and gives the wait up at its
// `giveUpAt`-th ask (never when 0).
struct RecordingWaiter final : LockWaiter {
    bool keepWaiting(std::chrono::milliseconds left) override {
        asked.push_back(left);
        return static_cast<int>(asked.size()) != giveUpAt;
    }
    void waitEnded() override { ++ended; }

    int giveUpAt = 0;
    std::vector<std::chrono::milliseconds> asked;
    int ended = 0;
};

TEST_F(UnitTest, AUnitWaitsForAnotherCopysLockAndGivesUpAfterTheLimitOrWhenTheWaiterDoesWritingNothing) {
    RecordingWaiter waiter;
    store->setLockWaiter(&waiter);

    struct Case {
        int limitMs;
        int giveUpAt;
        Status::Code code;
        const char* said;
    } cases[] = {
        {100, 0, Status::Code::Busy, "نسخة أخرى من البرنامج"},
        {20000, 2, Status::Code::GivenUp, kWaitGivenUpMessage},
        {20000, 0, Status::Code::Ok, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limitMs);
        waiter = RecordingWaiter{};
        waiter.giveUpAt = c.giveUpAt;
        // Another copy holds the folder's lock for 600 ms.
        const testing::LockHolder other(dir.path(), std::chrono::milliseconds(600));
        ASSERT_TRUE(other.holding());
        store->setLockWaitLimit(std::chrono::milliseconds(c.limitMs));
        const Status s = store->runUnit([&] { return store->writeRecord(DataFile::Suppliers, 1, party(1, 1)); });
        EXPECT_EQ(s.code(), c.code) << s.message();
        // Asked as the wait began and between its slices, with less time left
        // each time, and told once that it ended.
        ASSERT_FALSE(waiter.asked.empty());
        EXPECT_LE(waiter.asked.front(), std::chrono::milliseconds(c.limitMs));
        EXPECT_TRUE(std::is_sorted(waiter.asked.rbegin(), waiter.asked.rend()));
        EXPECT_EQ(waiter.ended, 1);
        if (c.giveUpAt != 0) {
            EXPECT_EQ(static_cast<int>(waiter.asked.size()), c.giveUpAt) << "the wait went on after it was given up";
        }
        if (c.code != Status::Code::Ok) {
            EXPECT_NE(s.message().find(c.said), std::string::npos) << s.message();
            EXPECT_EQ(differing(before, dataFileBytes(dir.path())), "");
        }
    }
    // A free lock is taken without a word to the waiter.
    waiter = RecordingWaiter{};
    EXPECT_TRUE(store->runUnit([] { return Status::ok(); }).isOk());
    EXPECT_TRUE(waiter.asked.empty());
    EXPECT_EQ(waiter.ended, 0);
    store->setLockWaiter(nullptr);
}

// The opening waits for another copy's turn to roll back a journal as a unit
// does; given up, it opens nothing.
TEST(OpeningWait, AnOpeningWhoseWaitIsGivenUpOpensNothing) {
    testing::TempDir dir;
    {
        std::unique_ptr<RecordStore> made;
        ASSERT_TRUE(RecordStore::open(dir.path(), made).isOk());
    }
    const auto before = dataFileBytes(dir.path());
    testing::LockHolder other(dir.path(), std::chrono::seconds(60));
    ASSERT_TRUE(other.holding());
    RecordingWaiter waiter;
    waiter.giveUpAt = 1;
    std::unique_ptr<RecordStore> store;
    const Status s = RecordStore::open(dir.path(), store, &waiter);
    EXPECT_EQ(s.code(), Status::Code::GivenUp);
    EXPECT_EQ(s.message(), kWaitGivenUpMessage);
    EXPECT_EQ(store, nullptr);
    EXPECT_EQ(waiter.ended, 1);
    EXPECT_EQ(differing(before, dataFileBytes(dir.path())), "");
}

TEST_F(UnitTest, AUnitWithoutWritesLeavesNoJournalAndSyncsNothing) {
    files.disarm();
    ASSERT_TRUE(store
                    ->runUnit([&]() -> Status {
                        PartyRecord p;
                        return store->readRecord(DataFile::Suppliers, 1, p);
                    })
                    .isOk());
    EXPECT_EQ(files.count(FaultOp::Write), 0);
    EXPECT_EQ(files.count(FaultOp::Sync), 0);
    EXPECT_EQ(differing(before, dataFileBytes(dir.path())), "");
}

// A child's body that throws ends the child with an exit code of its own: the
// exception never unwinds into the test code the child shares with the
// parent, which would run the rest of the test (and the tests after it) in
// the child.
TEST(RunInChild, AnExceptionInTheChildEndsTheChildWithItsOwnCode) {
    EXPECT_EQ(runInChild([] { throw std::runtime_error("the child's own failure"); }), testing::kChildThrewExitCode);
    EXPECT_EQ(runInChild([] {}), 0);
}

}  // namespace
}  // namespace zandrel
