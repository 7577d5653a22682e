#pragma once
// The program's run from start to end over one data directory: the files, the
// working date, the login when accountants exist, then the main screen until
// it closes. Returns the program's exit status.

#include <filesystem>

namespace zandrel {

int runProgram(const std::filesystem::path& dataDirectory);

// The program's start: chooses its data folder from the environment and from
// `programDirectory`, the folder that holds the program (datafolder.h), makes
// the folder when it is missing, and runs the program over it.
int startProgram(const std::filesystem::path& programDirectory);

// The store's lock-wait observer: the pointer is busy while a save waits for
// another copy's lock, and shows as before once the wait ends.
void showLockWait(bool waiting);

}  // namespace zandrel
