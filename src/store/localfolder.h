#pragma once
// A folder of this machine that the program keeps files in (the data files, or
// the backups of books on a server), and making it when it is missing.

#include <filesystem>

#include "store/datafiles.h"

namespace zandrel {

struct DataFolder {
    std::filesystem::path path;  // absolute, without a trailing separator
    // True for the user's data folder, whose missing parents are made too;
    // a folder named by ZANDREL_HOME is made only when its parent exists, so
    // that a mistyped name is said rather than a tree of folders made.
    bool makeParents = false;
};

// Makes a missing data folder with mode 0770 whatever the umask (its missing
// parents with 0700, as for any folder of a user's data); a folder that exists
// keeps its mode. The failure names the folder and the system's reason.
[[nodiscard]] Status makeDataFolder(const DataFolder& folder);

}  // namespace zandrel
