#pragma once
// What another member of the data folder's group can leave under a name the
// program uses: a symbolic link to a file of the victim's outside the folder,
// a FIFO, a file of his own open to everyone. A canary outside the folder is
// the file a planted link leads to; a test compares its bytes and its mode
// after the program ran.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/tempdir.h"

namespace zandrel::testing {

enum class Plant {
    Link,         // a symbolic link to the canary
    Fifo,         // a named pipe nobody reads or writes
    ForeignFile,  // a regular file with other bytes, mode 0666
    HardLink,     // a second name of the canary itself
};
const char* plantName(Plant plant);

// A file outside any data folder with bytes and a mode of its own.
class Canary {
public:
    Canary();
    const std::filesystem::path& path() const { return path_; }
    // Empty when the canary holds its bytes and its mode; else what changed.
    std::string changes() const;

private:
    TempDir dir_;
    std::filesystem::path path_;
    std::vector<std::uint8_t> bytes_;
};

// Plants `plant` as `at`, replacing whatever was there.
void plant(Plant plant, const std::filesystem::path& at, const Canary& canary);

// Runs `body` in a child process, which is killed when it runs longer than
// `limit`: the text `body` returned, or nothing when the child did not end
// by itself (it blocked, or crashed).
std::optional<std::string> runWithin(std::chrono::seconds limit, const std::function<std::string()>& body);

// Lets this process's address space grow by `bytes` at the most from now on,
// so that an allocation past it fails (std::bad_alloc) instead of taking the
// machine's memory. Does nothing under a sanitizer, whose shadow memory the
// limit would count.
void limitMemoryGrowth(std::size_t bytes);

}  // namespace zandrel::testing
