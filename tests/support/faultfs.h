#pragma once
// A file system for tests that fails or stops at a chosen write or sync, in
// the manner of LevelDB's fault injection: every operation goes to the real
// files except the one chosen, so a test can check what survives each failure
// a disk or a killed process can cause.

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/datafiles.h"
#include "store/fileaccess.h"

namespace zandrel::testing {

enum class FaultOp {
    Write,   // File::writeAt and File::setLength
    Sync,    // File::sync and FileSystem::syncDirectory
    Remove,  // FileSystem::remove and FileSystem::rename
};

enum class FaultAction {
    Fail,          // the operation changes nothing and fails with the fault's error
    HalfThenFail,  // a write puts the first half of its bytes on the file, then fails
    Stop,          // the process ends at once, before the operation
    HalfThenStop,  // a write puts the first half of its bytes on the file, then the process ends
};

struct Fault {
    FaultOp op = FaultOp::Write;
    int n = 1;  // the n-th operation of that kind since arming, from 1
    FaultAction action = FaultAction::Fail;
    int error = EIO;
    bool sticky = false;  // every later write, sync and remove fails too, as on a dead disk
};

// The exit code of a process that a Stop ended.
inline constexpr int kStopExitCode = 86;

class FaultFileSystem final : public FileSystem {
public:
    explicit FaultFileSystem(FileSystem& base = posixFileSystem()) : base_(base) {}

    // Arms one fault and starts counting operations from 0.
    void arm(const Fault& fault);
    // No fault; counting starts again from 0.
    void disarm();
    bool fired() const { return fired_; }
    int count(FaultOp op) const { return counts_[static_cast<int>(op)]; }

    int open(const std::filesystem::path& path, Open how, std::unique_ptr<File>& file) override;
    int remove(const std::filesystem::path& path) override;
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int syncDirectory(const std::filesystem::path& directory) override;

    // Called by the double's files before each write (with its size) or sync:
    // 0 to go on, an error to fail; a half write is done here.
    int before(FaultOp op, File* file = nullptr, std::uint64_t offset = 0, const std::uint8_t* data = nullptr,
               std::size_t size = 0);

private:
    FileSystem& base_;
    bool armed_ = false;
    bool fired_ = false;
    Fault fault_;
    int counts_[3] = {0, 0, 0};
};

// The exit code of a child whose body threw.
inline constexpr int kChildThrewExitCode = 87;

// Runs `body` in a child process and returns its exit code (128 + the signal
// when a signal ended it). The child ends with 0 when `body` returns, and with
// kChildThrewExitCode when it throws: an exception never leaves the child for
// the test code the parent runs after the fork.
int runInChild(const std::function<void()>& body);

// Another copy of the program holding the folder's lock: a child process takes
// it, keeps it for `hold` or until it is let go, and ends. The constructor
// returns once the lock is taken; the destructor lets it go and waits for the
// child.
class LockHolder {
public:
    LockHolder(const std::filesystem::path& folder, std::chrono::milliseconds hold);
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    // Whether the child took the lock.
    bool holding() const { return holding_; }
    // Ends the hold now; returns once the child has ended.
    void letGo();

private:
    int pid_ = -1;
    int release_ = -1;  // the write end of the pipe the child waits on
    bool holding_ = false;
};

// Every file of a folder by name, with its bytes.
using FolderBytes = std::map<std::string, std::vector<std::uint8_t>>;
FolderBytes folderBytes(const std::filesystem::path& folder);
// The fourteen data files only.
FolderBytes dataFileBytes(const std::filesystem::path& folder);
// The files a unit writes: the fourteen and the pending transfers file.
FolderBytes unitFileBytes(const std::filesystem::path& folder);
// The names of the files of `a` whose bytes differ in `b` (or that `b` lacks),
// each followed by a blank; empty when they agree.
std::string differing(const FolderBytes& a, const FolderBytes& b);
void copyFolder(const std::filesystem::path& from, const std::filesystem::path& to);

// One kind of unit for sweepFaults. `prepare` fills an empty folder with the
// records the unit needs, through a plain store. `screen` builds the screen
// over `store` with its draft typed in, and returns its save action, which
// gives ok when the screen said it saved and the screen's message otherwise;
// the sweep calls it a second time after a failure, as a user presses "حفظ"
// again.
struct UnitKind {
    std::function<void(RecordStore& store)> prepare;
    std::function<std::function<Status()>(RecordStore& store)> screen;
};

// For every n of the unit's writes and syncs, and for its journal's removal:
// a failure (EIO, and ENOSPC for writes), a half write that fails, a dead disk
// from there on, a stop of the process, and a half write then a stop. After
// each, the folder reopened holds every data file (and the pending transfers
// file) byte for byte as before the unit or as after it and no journal; a failure the screen reported names the
// file and the system's reason and leaves the files as before, and saving
// again gives the files as after, once.
void sweepFaults(const UnitKind& kind);

}  // namespace zandrel::testing
