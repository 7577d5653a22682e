/*
 * Puts chosen failures between a record store and its real files, and checks what a save leaves on
 * disk after each. Writes, length changes, syncs, removals and renames first pass through
 * FaultFileSystem::before, which counts them by kind and decides whether this one goes on, fails
 * or ends the process; other calls go straight to the base. sweepFaults saves once without a fault
 * to count the operations and record the bytes before and after, then repeats the save from the
 * same starting folder for each operation and variant. Cases that end the process run in a forked
 * child, so the test itself lives on. LockHolder also forks, to hold the folder's lock from a
 * second process.
 */
#include "support/faultfs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include <cstdlib>
#include <cstring>

#include "support/filebytes.h"
#include "support/tempdir.h"

namespace zandrel::testing {
namespace fs = std::filesystem;

namespace {

// Wraps one open file of the base system. It keeps a reference to the FaultFileSystem that opened
// it, because the counts and the armed fault are shared by all files, so that system must outlive
// the file.
class FaultFile final : public File {
public:
    FaultFile(FaultFileSystem& system, std::unique_ptr<File> base) : system_(system), base_(std::move(base)) {}

    int readAt(std::uint64_t offset, std::uint8_t* out, std::size_t size, std::size_t& got) override {
        return base_->readAt(offset, out, size, got);
    }
    int writeAt(std::uint64_t offset, const std::uint8_t* in, std::size_t size) override {
        // Hands over the base file rather than this wrapper, so the half write made inside
        // before() is neither counted nor failed a second time.
        if (int error = system_.before(FaultOp::Write, base_.get(), offset, in, size)) return error;
        return base_->writeAt(offset, in, size);
    }
    int length(std::uint64_t& size) override { return base_->length(size); }
    int setLength(std::uint64_t size) override {
        // Counts as a write but passes no file or bytes, so a half-write action changes nothing
        // here and simply fails or stops.
        if (int error = system_.before(FaultOp::Write)) return error;
        return base_->setLength(size);
    }
    int sync() override {
        if (int error = system_.before(FaultOp::Sync)) return error;
        return base_->sync();
    }
    int lock(std::chrono::milliseconds limit, const KeepWaiting& keepWaiting) override {
        return base_->lock(limit, keepWaiting);
    }
    int unlock() override { return base_->unlock(); }
    int tryLockByte(std::uint64_t offset) override { return base_->tryLockByte(offset); }
    int unlockByte(std::uint64_t offset) override { return base_->unlockByte(offset); }
    int closeToOthers(bool& changed) override { return base_->closeToOthers(changed); }
    int isNamedBy(const std::filesystem::path& path, bool& same) override { return base_->isNamedBy(path, same); }

private:
    FaultFileSystem& system_;
    std::unique_ptr<File> base_;
};

}  // namespace

void FaultFileSystem::arm(const Fault& fault) {
    fault_ = fault;
    armed_ = true;
    // Counts restart along with the fault, so n is relative to this call: whatever a store did
    // while opening does not shift it.
    fired_ = false;
    for (int& c : counts_) c = 0;
}

void FaultFileSystem::disarm() {
    armed_ = false;
    fired_ = false;
    for (int& c : counts_) c = 0;
}

int FaultFileSystem::before(FaultOp op, File* file, std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
    // Counted even with no fault armed; the fault-free run in sweepFaults relies on this to learn
    // how many operations a save makes.
    const int n = ++counts_[static_cast<int>(op)];
    if (!armed_) return 0;
    // Once the fault has fired, a sticky one fails operations of every kind, not just its own; any
    // other lets everything through, so a retry can succeed.
    if (fired_) return fault_.sticky ? fault_.error : 0;
    if (op != fault_.op || n != fault_.n) return 0;
    fired_ = true;
    const bool half = fault_.action == FaultAction::HalfThenFail || fault_.action == FaultAction::HalfThenStop;
    // Rounds down: 5 bytes put 2 on the file, and a single byte puts none. The result is ignored
    // because the caller is told of the fault's error, or the process ends, either way.
    if (half && file && size > 1) file->writeAt(offset, data, size / 2);
    // Ends without destructors or exit handlers, so no cleanup code gets to tidy the files, as
    // when a process is killed. Bytes already written stay in the file.
    if (fault_.action == FaultAction::Stop || fault_.action == FaultAction::HalfThenStop) std::_Exit(kStopExitCode);
    return fault_.error;
}

int FaultFileSystem::open(const fs::path& path, Open how, std::unique_ptr<File>& file) {
    std::unique_ptr<File> base;
    if (int error = base_.open(path, how, base)) return error;
    // Opening is not counted and cannot be made to fail; the wrapper puts the file's later writes
    // and syncs under this system's fault.
    file = std::make_unique<FaultFile>(*this, std::move(base));
    return 0;
}

int FaultFileSystem::remove(const fs::path& path) {
    if (int error = before(FaultOp::Remove)) return error;
    return base_.remove(path);
}

int FaultFileSystem::rename(const fs::path& from, const fs::path& to) {
    // Shares the Remove count with remove(), so a unit that renames once and removes once has n =
    // 1 and n = 2 of the same kind.
    if (int error = before(FaultOp::Remove)) return error;
    return base_.rename(from, to);
}

int FaultFileSystem::syncDirectory(const fs::path& directory) {
    if (int error = before(FaultOp::Sync)) return error;
    return base_.syncDirectory(directory);
}

int runInChild(const std::function<void()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            body();
        } catch (...) {
            // Without this catch the exception would unwind into the caller's test code, which
            // would then run on in both processes.
            std::_Exit(kChildThrewExitCode);
        }
        // Skips exit handlers and the flushing of stdio buffers copied from the parent, which
        // would otherwise print pending output twice.
        std::_Exit(0);
    }
    int status = 0;
    // -1 means that the fork or the wait failed; no exit code or signal gives that value.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child ended by SIGKILL (9) gives 137, one ended by SIGABRT (6) gives 134.
    return 128 + WTERMSIG(status);
}

// Uses two pipes: the child writes one byte to `ready` once it has the lock, and waits on
// `release`, whose write end the parent keeps. A process is needed because fcntl locks belong to a
// process and do not conflict within it.
LockHolder::LockHolder(const fs::path& folder, std::chrono::milliseconds hold) {
    int ready[2];
    int release[2];
    if (::pipe(ready) != 0) return;
    if (::pipe(release) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    pid_ = ::fork();
    // The child drops its own copy of the release pipe's write end first; while it held one, the
    // parent's close would not register as a hang-up and the child would sit out the whole hold.
    if (pid_ == 0) {
        ::close(release[1]);
        const int fd = ::open((folder / kLockFileName).c_str(), O_RDWR);
        struct flock range {};
        // Start and length stay zero from the empty initializer, which for fcntl means the whole
        // file, however far it grows.
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        // F_SETLK does not wait: if another process has the lock, the child exits at once without
        // writing its byte, and holding() is false.
        if (fd < 0 || ::fcntl(fd, F_SETLK, &range) != 0) std::_Exit(1);
        const char one = 1;
        if (::write(ready[1], &one, 1) != 1) std::_Exit(1);
        // Until the hold is over or the parent lets go (its end closes).
        struct pollfd released {
            release[0], POLLIN, 0
        };
        ::poll(&released, 1, static_cast<int>(hold.count()));
        // The lock goes with the process, so no unlock is needed.
        std::_Exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char one = 0;
    // Blocks until the child reports or ends. The parent has closed its own write end, so a child
    // that exits early makes the read return 0 instead of hanging.
    holding_ = pid_ > 0 && ::read(ready[0], &one, 1) == 1;
    ::close(ready[0]);
}

LockHolder::~LockHolder() { letGo(); }

void LockHolder::letGo() {
    // Closing comes before the wait: it wakes the child's poll, where waiting first would last the
    // full hold. Resetting the members makes a second call, such as the destructor's, do nothing.
    if (release_ >= 0) ::close(release_);
    release_ = -1;
    int status = 0;
    if (pid_ > 0) ::waitpid(pid_, &status, 0);
    pid_ = -1;
    holding_ = false;
}

FolderBytes folderBytes(const fs::path& folder) {
    FolderBytes bytes;
    // Looks at the top level alone; subfolders and their contents are left out.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) bytes[entry.path().filename().string()] = fileBytes(entry.path());
    return bytes;
}

FolderBytes dataFileBytes(const fs::path& folder) {
    FolderBytes bytes;
    for (int n = 1; n <= kDataFileCount; ++n) {
        const char* name = dataFileInfo(static_cast<DataFile>(n)).name;
        bytes[name] = fileBytes(folder / name);
    }
    return bytes;
}

FolderBytes unitFileBytes(const fs::path& folder) {
    FolderBytes bytes = dataFileBytes(folder);
    bytes[kPendingFileName] = fileBytes(folder / kPendingFileName);
    return bytes;
}

void copyFolder(const fs::path& from, const fs::path& to) {
    // Emptying the target first keeps a file left by an earlier run, such as a journal, out of the
    // next one. Both folders must exist, and subfolders of `from` are not copied.
    for (const auto& entry : fs::directory_iterator(to)) fs::remove_all(entry.path());
    for (const auto& entry : fs::directory_iterator(from))
        fs::copy(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
}

// Goes one way: with x and y in `a` and x and z in `b`, x being equal, the result is "y " and z
// goes unnoticed.
std::string differing(const FolderBytes& a, const FolderBytes& b) {
    std::string names;
    for (const auto& [name, bytes] : a) {
        const auto it = b.find(name);
        if (it == b.end() || it->second != bytes) names += name + " ";
    }
    return names;
}

// The ASSERT macros return from this function when they fail, ending the sweep but not the test
// that called it.
void sweepFaults(const UnitKind& kind) {
    TempDir base;
    {
        std::unique_ptr<RecordStore> store;
        ASSERT_TRUE(RecordStore::open(base.path(), store).isOk());
        kind.prepare(*store);
    }
    // Taken after the block above has closed the store, so it shows the folder as a closed store
    // leaves it.
    const FolderBytes before = unitFileBytes(base.path());

    TempDir work;
    FolderBytes after;
    int counts[3] = {0, 0, 0};
    {
        copyFolder(base.path(), work.path());
        FaultFileSystem files;
        std::unique_ptr<RecordStore> store;
        ASSERT_TRUE(RecordStore::open(work.path(), files, store).isOk());
        auto save = kind.screen(*store);
        // Zeroes the counts after opening the store and building the screen, the same point at
        // which the runs below arm their fault, so that n picks out the same operation in both.
        files.disarm();
        const Status saved = save();
        ASSERT_TRUE(saved.isOk()) << saved.message();
        for (int op = 0; op < 3; ++op) counts[op] = files.count(static_cast<FaultOp>(op));
        after = unitFileBytes(work.path());
    }
    // If the two states were equal, the checks below could not tell a lost save from a finished
    // one.
    ASSERT_NE(differing(before, after), "") << "the unit changes nothing";
    ASSERT_GT(counts[static_cast<int>(FaultOp::Write)], 0);

    struct Variant {
        FaultAction action;
        int error;
        bool sticky;
        bool writesOnly;
    };
    // Writes get all six variants, syncs and removals the three not marked writesOnly. A unit with
    // 4 writes, 3 syncs and 1 removal makes 4 * 6 + 4 * 3 = 36 runs.
    const Variant variants[] = {
        {FaultAction::Fail, EIO, false, false},        {FaultAction::Fail, ENOSPC, false, true},
        {FaultAction::HalfThenFail, EIO, false, true}, {FaultAction::Fail, EIO, true, false},
        {FaultAction::Stop, 0, false, false},          {FaultAction::HalfThenStop, 0, false, true},
    };
    for (int op = 0; op < 3; ++op) {
        for (int n = 1; n <= counts[op]; ++n) {
            for (const auto& v : variants) {
                if (v.writesOnly && static_cast<FaultOp>(op) != FaultOp::Write) continue;
                const Fault fault{static_cast<FaultOp>(op), n, v.action, v.error ? v.error : EIO, v.sticky};
                SCOPED_TRACE("op " + std::to_string(op) + " n " + std::to_string(n) + " action " +
                             std::to_string(static_cast<int>(v.action)) + " error " + std::to_string(v.error) +
                             (v.sticky ? " sticky" : ""));
                copyFolder(base.path(), work.path());
                const bool stop = v.action == FaultAction::Stop || v.action == FaultAction::HalfThenStop;
                bool reported = false;
                if (stop) {
                    // The exit code tells what happened in the child: 86 the fault stopped it, 2
                    // the store did not open, 3 the fault fired but the save went on, 0 it was not
                    // reached, 87 something threw.
                    const int code = runInChild([&] {
                        FaultFileSystem files;
                        std::unique_ptr<RecordStore> store;
                        if (!RecordStore::open(work.path(), files, store).isOk()) std::_Exit(2);
                        auto save = kind.screen(*store);
                        files.arm(fault);
                        (void)save();
                        std::_Exit(files.fired() ? 3 : 0);
                    });
                    EXPECT_EQ(code, kStopExitCode);
                } else {
                    // Declared before the store, and so destroyed after it, since the store's
                    // files refer back to it.
                    FaultFileSystem files;
                    std::unique_ptr<RecordStore> store;
                    ASSERT_TRUE(RecordStore::open(work.path(), files, store).isOk());
                    auto save = kind.screen(*store);
                    files.arm(fault);
                    const Status first = save();
                    EXPECT_TRUE(files.fired());
                    reported = !first.isOk();
                    if (reported) {
                        // The message names the file and the system's reason.
                        EXPECT_NE(first.message().find(std::strerror(fault.error)), std::string::npos)
                            << first.message();
                        EXPECT_TRUE(first.message().find(".mdb") != std::string::npos ||
                                    first.message().find(kJournalFileName) != std::string::npos ||
                                    first.message().find(kPendingFileName) != std::string::npos)
                            << first.message();
                        // With a passing failure the files must be back as before while the store
                        // is still open. A sticky one also fails the writes that would put them
                        // back, so its files are judged after the reopening below.
                        if (!v.sticky) {
                            EXPECT_EQ(differing(before, unitFileBytes(work.path())), "");
                            files.disarm();
                            const Status again = save();
                            EXPECT_TRUE(again.isOk()) << again.message();
                            EXPECT_EQ(differing(after, unitFileBytes(work.path())), "");
                            // The retry has moved the files on to `after`, so this case skips the
                            // checks below, which expect `before` once a failure was reported.
                            continue;
                        }
                    } else {
                        // A save that answers ok despite the fault must have written everything.
                        EXPECT_EQ(differing(after, unitFileBytes(work.path())), "");
                    }
                }
                std::unique_ptr<RecordStore> reopened;
                // Opens without faults, once the earlier store is gone; this opening has to settle
                // whatever the stop or dead disk left.
                ASSERT_TRUE(RecordStore::open(work.path(), reopened).isOk());
                EXPECT_FALSE(fs::exists(work.path() / kJournalFileName));
                const FolderBytes now = unitFileBytes(work.path());
                // Compares the whole set at once, so some files as before and others as after is a
                // failure.
                EXPECT_TRUE(now == before || now == after)
                    << "before: " << differing(before, now) << " after: " << differing(after, now);
                // `reported` stays false for a stop, where either state is accepted because nobody
                // was told how the save ended.
                if (reported) {
                    EXPECT_EQ(differing(before, now), "");
                }
            }
        }
    }
}

}  // namespace zandrel::testing
