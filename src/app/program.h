#pragma once
// The program's run from start to end over one data directory: the files, the
// working date, the login when accountants exist, then the main screen until
// it closes. Returns the program's exit status.

#include <filesystem>

#include "store/localfolder.h"

namespace zandrel {

// The environment variable whose libpq connection string (or URI) puts the
// books on a PostgreSQL server; without it they are in the data directory.
inline constexpr const char* kDatabaseVariable = "ZANDREL_DATABASE";

// With ZANDREL_DATABASE set the books are on that server, and `dataFolder`
// holds only this copy's backups of them.
int runProgram(const DataFolder& dataFolder);

// The program's start: chooses its data folder from the environment and from
// `programDirectory`, the folder that holds the program (datafolder.h), makes
// the folder when it is missing and the books are in it, and runs the program
// over it.
int startProgram(const std::filesystem::path& programDirectory);

// `zandrel --import-folder DIR` and `zandrel --export-folder DIR`, between a
// folder and the database of ZANDREL_DATABASE, without a window: the exit
// status, or -1 when the arguments name neither.
int runFolderCommand(int argc, char* argv[]);

}  // namespace zandrel
