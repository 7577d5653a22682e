// The menu's "نسخة احتياطية الان": a backup at once, of a folder or of books on
// a server, and a message that says where it went.

#include "tools/windows/backupwindow.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "pgstore/pgstore.h"
#include "support/guiapp.h"
#include "support/serverfaults.h"
#include "support/storefixture.h"
#include "support/testdatabase.h"

namespace zandrel {
namespace {

namespace fs = std::filesystem;

// The one backup folder of `home`, empty when there is none or more.
fs::path onlyBackup(const fs::path& home) {
    // A missing "backups" folder gives the empty path as well, so a test fails at its own
    // assertion instead of on the exception directory_iterator throws for a folder that does not
    // exist.
    if (!fs::is_directory(home / "backups")) return {};
    auto it = fs::directory_iterator(home / "backups");
    const fs::path first = it == fs::directory_iterator() ? fs::path() : it->path();
    // directory_iterator can be walked only once, so the entries are counted with a fresh one;
    // `first` was copied out before. Two backups give a distance of 2 and so the empty path.
    return std::distance(fs::directory_iterator(home / "backups"), fs::directory_iterator()) == 1 ? first : fs::path();
}

TEST(BackupNow, OfAFolderCopiesItsFilesAndSaysWhere) {
    testing::StoreFixture files;
    files.addAccountant("سالم", {1, 2, 3});
    // Stands before the backup runs, so that the message the backup shows ends up in boxes.texts.
    testing::MessageBoxCloser boxes;
    runBackupNow(*files.store, nullptr);
    const fs::path backup = onlyBackup(files.dir.path());
    ASSERT_FALSE(backup.empty());
    EXPECT_EQ(testing::dataFileBytes(backup), testing::dataFileBytes(files.dir.path()));
    ASSERT_EQ(boxes.texts.size(), 1u);
    // For a data folder the message gives the place relative to it, "backups/" and the folder's
    // name; the server test below asks for the full path.
    EXPECT_NE(boxes.texts[0].find("backups/" + backup.filename().string()), std::string::npos) << boxes.texts[0];
}

TEST(BackupNow, OfBooksOnAServerExportsThemIntoTheLocalFolderAndSaysItWhole) {
    testing::TestDatabase database;
    ZANDREL_NEEDS_SERVER(database);
    std::unique_ptr<PgStore> store;
    ASSERT_TRUE(PgStore::open(database.conninfo(), store).isOk());
    AccountantRecord accountant;
    accountant.recordNumber = 1;
    accountant.name.set("سالم");
    ASSERT_TRUE(store->writeRecord(DataFile::Accountants, 1, accountant).isOk());
    testing::TempDir local;
    // The test never creates this folder itself, so the backup can be found only if "zandrel" and
    // "backups" within it come into being along the way.
    const fs::path home = local.path() / "zandrel";
    store->setBackupFolder({home, false});
    testing::MessageBoxCloser boxes;
    runBackupNow(*store, nullptr);
    const fs::path backup = onlyBackup(home);
    ASSERT_FALSE(backup.empty());
    // The expected bytes are taken from the database through its conninfo, not from the store that
    // made the backup.
    EXPECT_EQ(testing::dataFileBytes(backup), testing::databaseBytes(database.conninfo()));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(backup.string()), std::string::npos) << boxes.texts[0];
}

}  // namespace
}  // namespace zandrel
