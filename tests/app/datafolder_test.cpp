// Which folder the program opens for each environment, and how it makes a
// missing one.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/datafolder.h"
#include "support/filebytes.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

namespace fs = std::filesystem;

// Each row is handed to chooseDataFolder as plain values, so none of the folders named here has to
// exist and the machine's own variables don't matter.
TEST(ChooseDataFolder, FollowsZandrelHomeThenWhereTheProgramIsInstalled) {
    const struct {
        const char* what;
        // Filled by position: ZANDREL_HOME, XDG_DATA_HOME, HOME, the account's home folder, the
        // starting folder, then the folder the program is in. All six are written as strings, so
        // two swapped by mistake would still compile.
        FolderEnvironment environment;
        const char* folder;
        // True just for the rows that end under XDG_DATA_HOME or .local/share; a folder named by
        // ZANDREL_HOME or lying beside the program expects its parent to be there already.
        bool makeParents;
    } cases[] = {
        {"ZANDREL_HOME names the folder wherever the program is",
         {"/srv/books", "/x/data", "/home/u", "/home/acc", "/w", "/usr/bin"},
         "/srv/books",
         false},
        {"a relative ZANDREL_HOME is taken from the starting folder",
         {"books/2026", "", "/home/u", "", "/w", "/home/u/Zandrel"},
         "/w/books/2026",
         false},
        {"dots and a trailing separator are taken out",
         {"/srv/./old/../books/", "", "/home/u", "", "/w", "/usr/bin"},
         "/srv/books",
         false},
        {"an empty ZANDREL_HOME counts as unset",
         {"", "", "/home/u", "", "/w", "/home/u/Zandrel"},
         "/home/u/Zandrel",
         false},
        {"a program in a folder of its own keeps its data beside it",
         {"", "/x/data", "/home/u", "", "/w", "/home/u/Zandrel"},
         "/home/u/Zandrel",
         false},
        {"a program in /usr/bin keeps them in XDG_DATA_HOME",
         {"", "/x/data", "/home/u", "", "/w", "/usr/bin"},
         "/x/data/zandrel",
         true},
        {"without XDG_DATA_HOME in ~/.local/share",
         {"", "", "/home/u", "", "/w", "/usr/local/bin"},
         "/home/u/.local/share/zandrel",
         true},
        {"a relative XDG_DATA_HOME is passed over",
         {"", "data", "/home/u", "", "/w", "/usr/bin"},
         "/home/u/.local/share/zandrel",
         true},
        {"without HOME in the account's home folder",
         {"", "", "", "/home/acc", "/w", "/usr/bin"},
         "/home/acc/.local/share/zandrel",
         true},
        {"a relative HOME is passed over too",
         {"", "", "u", "/home/acc", "/w", "/usr/bin"},
         "/home/acc/.local/share/zandrel",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DataFolder folder = chooseDataFolder(c.environment);
        // Paths compare element by element without being normalised, so "/srv/books/" would not
        // equal "/srv/books"; the chooser itself has to take the dots and the last separator out.
        EXPECT_EQ(folder.path, fs::path(c.folder));
        EXPECT_EQ(folder.makeParents, c.makeParents);
    }
}

// Under the usual umask, which would take the group's writing off.
class MakeDataFolder : public ::testing::Test {
protected:
    // The mask belongs to the whole process, so the old one is kept and put back for the tests
    // that run after this one. With 022 a plain mkdir asking for 0770 gives 0750.
    void SetUp() override { saved_ = ::umask(022); }
    void TearDown() override { ::umask(saved_); }

    testing::TempDir dir;

private:
    mode_t saved_ = 0;
};

TEST_F(MakeDataFolder, TheUsersDataFolderIsMadeForTheGroupAndItsMissingParentsForTheUserAlone) {
    // Not even "home" exists yet, so four levels have to be made in one call.
    const fs::path folder = dir.path() / "home/.local/share/zandrel";
    ASSERT_TRUE(makeDataFolder({folder, true}).isOk());
    EXPECT_EQ(testing::fileMode(folder), 0770u);
    // A parent made with the default 0777 would come out as 0755 under this mask, open for others
    // to read.
    EXPECT_EQ(testing::fileMode(dir.path() / "home/.local/share"), 0700u);
    EXPECT_EQ(testing::fileMode(dir.path() / "home"), 0700u);
    // A second start finds it and changes nothing.
    ASSERT_TRUE(makeDataFolder({folder, true}).isOk());
    EXPECT_EQ(testing::fileMode(folder), 0770u);
}

TEST_F(MakeDataFolder, AFolderThatExistsKeepsItsMode) {
    const fs::path folder = dir.path() / "shared";
    fs::create_directory(folder);
    // chmod is not subject to the umask. The setgid bit and the missing group write set this mode
    // apart from the 0770 of a new folder, so a reset would show.
    ASSERT_EQ(::chmod(folder.c_str(), 02750), 0);
    ASSERT_TRUE(makeDataFolder({folder, false}).isOk());
    EXPECT_EQ(testing::fileMode(folder), 02750u);
}

TEST_F(MakeDataFolder, AFolderThatCannotBeMadeIsNamedWithTheReasonAndNothingIsMade) {
    std::ofstream(dir.path() / "file") << "x";
    const struct {
        const char* what;
        fs::path folder;
        // The system's texts for ENOENT and ENOTDIR. mkdir on an existing file reports EEXIST
        // instead, so the second case expects a reason that tells what stands there.
        const char* reason;
    } cases[] = {
        {"ZANDREL_HOME under a missing folder", dir.path() / "missing/books", "No such file or directory"},
        {"a file where the folder should be", dir.path() / "file", "Not a directory"},
        {"a file where a parent should be", dir.path() / "file/books", "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Status made = makeDataFolder({c.folder, false});
        ASSERT_FALSE(made.isOk());
        EXPECT_EQ(made.message(), std::string("تعذر إنشاء مجلد البيانات \"") + c.folder.string() + "\": " + c.reason);
    }
    // With makeParents false the missing parent must not be left behind by the failed attempt.
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

}  // namespace
}  // namespace zandrel
