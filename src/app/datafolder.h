#pragma once
// Which folder holds the data files, and making it when it is missing.
//
// ZANDREL_HOME, when set and not empty, names the folder; a relative name is
// taken from the folder the program starts in, as any program takes a
// relative path. Otherwise a program that runs from a folder named "bin" is
// installed beside other programs (/usr/bin, /usr/local/bin) and keeps each
// user's data in that user's data folder, $XDG_DATA_HOME/zandrel
// (~/.local/share/zandrel); a program in a folder of its own (the ~/Zandrel
// that `zandrel.sh run` installs) keeps its data beside itself.

#include <filesystem>
#include <string>

#include "store/datafiles.h"

namespace zandrel {

// The values the data folder is chosen from. Environment values are empty
// when unset.
struct FolderEnvironment {
    std::string zandrelHome;  // ZANDREL_HOME
    std::string xdgDataHome;  // XDG_DATA_HOME
    std::string home;         // HOME
    std::string accountHome;  // the home folder of the user's account
    std::filesystem::path workingDirectory;
    std::filesystem::path programDirectory;
};

// The program's environment now, with `programDirectory` the folder that
// holds the running program.
FolderEnvironment currentFolderEnvironment(const std::filesystem::path& programDirectory);

struct DataFolder {
    std::filesystem::path path;  // absolute, without a trailing separator
    // True for the user's data folder, whose missing parents are made too;
    // a folder named by ZANDREL_HOME is made only when its parent exists, so
    // that a mistyped name is said rather than a tree of folders made.
    bool makeParents = false;
};

DataFolder chooseDataFolder(const FolderEnvironment& environment);

// Makes a missing data folder with mode 0770 whatever the umask (its missing
// parents with 0700, as for any folder of a user's data); a folder that exists
// keeps its mode. The failure names the folder and the system's reason.
[[nodiscard]] Status makeDataFolder(const DataFolder& folder);

}  // namespace zandrel
