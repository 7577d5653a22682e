// Who may read the data files: created for the owner and the group alone
// whatever the umask, a file open to others closed to them at opening, and a
// file whose mode cannot be changed still used.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "store/datafiles.h"
#include "store/errortext.h"
#include "support/faultfs.h"
#include "support/filebytes.h"
#include "support/offsets.h"
#include "support/planted.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

using testing::TempDir;
using namespace testing::offsets;
namespace fs = std::filesystem;

unsigned modeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

fs::path fileOf(const TempDir& dir, DataFile file) { return dir.path() / dataFileInfo(file).name; }

// Sets the process's umask for the life of the object.
class Umask {
public:
    explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
    ~Umask() { ::umask(previous_); }

private:
    mode_t previous_;
};

TEST(DataFileAccess, AFirstStartCreatesEveryFileForOwnerAndGroupWhateverTheUmask) {
    for (const mode_t umask : {0000, 0002, 0022, 0077}) {
        SCOPED_TRACE(umask);
        TempDir dir;
        std::unique_ptr<RecordStore> store;
        {
            Umask mask(umask);
            ASSERT_TRUE(RecordStore::open(dir.path(), store).isOk());
        }
        for (int n = 1; n <= kDataFileCount; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(modeOf(fileOf(dir, static_cast<DataFile>(n))), 0660u);
        }
        EXPECT_TRUE(store->accessReport().tightened.empty());
        EXPECT_TRUE(store->accessReport().refused.empty());
    }
}

TEST(DataFileAccess, AFileOpenToOthersIsClosedToThemOnceAndKeepsItsBytes) {
    struct Case {
        unsigned before;
        unsigned after;
    } cases[] = {{0666, 0660}, {0644, 0640}, {0604, 0600}, {0777, 0770}, {0640, 0640}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        TempDir dir;
        const fs::path accountants = fileOf(dir, DataFile::Accountants);
        std::ofstream(accountants, std::ios::binary) << std::string(kAccountantSlot, 'x');
        ASSERT_EQ(::chmod(accountants.c_str(), c.before), 0);

        std::unique_ptr<RecordStore> store;
        ASSERT_TRUE(RecordStore::open(dir.path(), store).isOk());
        EXPECT_EQ(modeOf(accountants), c.after);
        EXPECT_EQ(fs::file_size(accountants), kAccountantSlot);
        const bool wasOpen = (c.before & 07) != 0;
        ASSERT_EQ(store->accessReport().tightened.size(), wasOpen ? 1u : 0u);
        if (wasOpen) {
            EXPECT_EQ(store->accessReport().tightened[0], "المحاسبين.mdb");
        }
        EXPECT_TRUE(store->accessReport().refused.empty());

        store.reset();
        ASSERT_TRUE(RecordStore::open(dir.path(), store).isOk());
        EXPECT_TRUE(store->accessReport().tightened.empty()) << "a second start has nothing to do";
    }
}

// A file of another owner cannot have its mode changed; the store still opens
// it, reads and writes it, and reports the refusal. The test runs the store as
// another user in a child process, so it needs root to make the files.
TEST(DataFileAccess, AFileWhoseModeCannotChangeIsReportedAndStillUsed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to create data files owned by another user than the one "
                        "that opens them";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    for (int n = 1; n <= kDataFileCount; ++n) {
        const fs::path path = fileOf(dir, static_cast<DataFile>(n));
        std::ofstream(path, std::ios::binary).flush();
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    }

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit codes: 0 all as expected, otherwise the step that failed.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
        std::unique_ptr<RecordStore> store;
        if (!RecordStore::open(dir.path(), store).isOk()) ::_exit(11);
        const AccessReport& report = store->accessReport();
        if (!report.tightened.empty() || report.refused.size() != kDataFileCount) ::_exit(12);
        if (report.refused[4].rfind(isolated("المحاسبين.mdb") + ": ", 0) != 0) ::_exit(13);
        CategoryRecord category;
        category.categoryCode = 7;
        if (!store->writeRecord(DataFile::Categories, 1, category).isOk()) ::_exit(14);
        CategoryRecord back;
        if (!store->readRecord(DataFile::Categories, 1, back).isOk() || back.categoryCode != 7) ::_exit(15);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(modeOf(fileOf(dir, DataFile::Accountants)), 0666u);
    EXPECT_EQ(fs::file_size(fileOf(dir, DataFile::Categories)), 64u);
}

// Another member of the folder's group replaces a file of the folder with a
// link to a file of the user's outside it (symbolic, or a second name of the
// file itself), or with a FIFO: opening refuses
// it, naming the file and what it is, without blocking, writing nothing and
// changing nothing the link leads to.
TEST(DataFileAccess, APlantedLinkHardLinkOrFifoIsRefusedByNameWithoutBlockingAndNothingOutsideChanges) {
    std::vector<std::string> names;
    for (DataFile file : kAllDataFiles) names.emplace_back(dataFileInfo(file).name);
    names.emplace_back(kLockFileName);
    names.emplace_back(kJournalFileName);
    names.emplace_back(kPendingFileName);
    const struct {
        testing::Plant plant;
        const char* says;
    } plants[] = {
        {testing::Plant::Link, "رابط رمزي"}, {testing::Plant::Fifo, "FIFO"}, {testing::Plant::HardLink, "رابط صلب"}};
    for (const auto& p : plants) {
        for (const auto& name : names) {
            SCOPED_TRACE(std::string(testing::plantName(p.plant)) + " as " + name);
            TempDir dir;
            testing::Canary canary;
            {
                std::unique_ptr<RecordStore> first;
                ASSERT_TRUE(RecordStore::open(dir.path(), first).isOk());
                BranchRecord branch;
                branch.lastPurchaseInvoiceNumber = 7;
                ASSERT_TRUE(first->writeRecord(DataFile::Branches, 1, branch).isOk());
            }
            const auto before = testing::dataFileBytes(dir.path());
            testing::plant(p.plant, dir.path() / name, canary);
            const auto said = testing::runWithin(std::chrono::seconds(20), [&] {
                std::unique_ptr<RecordStore> store;
                const Status opened = RecordStore::open(dir.path(), store);
                return opened.isOk() ? std::string("opened") : opened.message();
            });
            ASSERT_TRUE(said.has_value()) << "the opening blocked or crashed";
            EXPECT_NE(said->find(name), std::string::npos) << *said;
            EXPECT_NE(said->find(p.says), std::string::npos) << *said;
            EXPECT_NE(said->find("ليس ملفا عاديا"), std::string::npos) << *said;
            EXPECT_EQ(canary.changes(), "");
            // The planted name itself is not read: a FIFO would block the test.
            for (const auto& [file, bytes] : before)
                if (file != name) {
                    EXPECT_EQ(testing::fileBytes(dir.path() / file), bytes) << file;
                }
        }
    }
}

}  // namespace
}  // namespace zandrel
