#pragma once
// Which folder holds the data files (store/localfolder.h makes it). With the
// books on a server (ZANDREL_DATABASE) the same folder holds this copy's
// backups of them alone, and is made only when a backup is written.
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

#include "store/localfolder.h"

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

DataFolder chooseDataFolder(const FolderEnvironment& environment);

}  // namespace zandrel
