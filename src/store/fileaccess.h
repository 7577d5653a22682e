#pragma once
// File access behind a small interface: the record store and its journal touch
// files only through FileSystem and File, so that a test can put a double in
// between that fails or stops at a chosen write or sync. Every operation
// returns 0 or the system's error number (errno), never throws.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zandrel {

// Files the store creates (the data files, the lock file, the journal) are
// created for their owner and the owner's group alone, so a group of
// accountants can share a folder while other users of the machine can read
// nothing, the passwords of the accountants' file included.
inline constexpr unsigned kDataFileMode = 0660;

// What FileSystem::open gives, instead of an error number, for a name that is
// not a regular file: a symbolic link (never followed, since it may lead out
// of the folder to another user's file), a FIFO (which could block the
// program while it holds the folder's lock), a folder, a device; and for a
// regular file with more than one name (a hard link, which may be another
// user's file linked into the folder).
inline constexpr int kNotRegularFile = -1;

// The message for a file `path` that is not a regular file, naming it as
// `name` and saying what it is: "الملف "x" رابط رمزي، ليس ملفا عاديا".
std::string notRegularFileText(const std::string& name, const std::filesystem::path& path);

// How often a wait for a lock asks whether to go on.
inline constexpr std::chrono::milliseconds kLockPollInterval{100};

class File {
public:
    virtual ~File() = default;

    // Reads up to `size` bytes at `offset` into `out`; `got` is how many the
    // file held there (fewer at its end).
    virtual int readAt(std::uint64_t offset, std::uint8_t* out, std::size_t size, std::size_t& got) = 0;
    // Writes all of `size` bytes at `offset`, growing the file when needed.
    virtual int writeAt(std::uint64_t offset, const std::uint8_t* in, std::size_t size) = 0;
    virtual int length(std::uint64_t& size) = 0;
    virtual int setLength(std::uint64_t size) = 0;
    // Puts the file's data (and its length) on the disk before it returns.
    virtual int sync() = 0;

    // Takes the exclusive lock on the whole file, waiting for another process
    // that holds it for `limit` at the most (ETIMEDOUT then). While it waits
    // it asks `keepWaiting`, with the time left, when the wait starts and
    // then every kLockPollInterval or so; false ends the wait at once
    // (ECANCELED). It is not asked when the lock was free. Locks are the
    // system's record locks, which network shares honour; a process's lock
    // goes when it ends.
    using KeepWaiting = std::function<bool(std::chrono::milliseconds left)>;
    virtual int lock(std::chrono::milliseconds limit, const KeepWaiting& keepWaiting) = 0;
    virtual int unlock() = 0;
    // Takes an exclusive lock on the one byte at `offset` without waiting:
    // EAGAIN when another holder has it. The lock belongs to this File, not
    // to the process: another File of the same file, in this process or in
    // another, is refused it until unlockByte, or until this File is closed
    // or its process ends.
    virtual int tryLockByte(std::uint64_t offset) = 0;
    virtual int unlockByte(std::uint64_t offset) = 0;

    // Takes every permission of other users off the file; `changed` says
    // whether it had any.
    virtual int closeToOthers(bool& changed) = 0;

    // Whether `path` still names this file: false when the name is gone or
    // now names another file (one removed and made again, or another put in
    // its place), whose readers and writers no longer meet this one's.
    virtual int isNamedBy(const std::filesystem::path& path, bool& same) = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    enum class Open {
        Existing,   // a missing file is ENOENT
        OrCreate,   // a missing file is created
        CreateNew,  // the file is created; any name already there is EEXIST
    };
    // Opens `path` for reading and writing, never through a symbolic link and
    // never waiting on a FIFO: anything but a regular file is kNotRegularFile
    // and is left as it was. A file created is created empty, by this call
    // alone (O_EXCL), with exactly kDataFileMode whatever the umask.
    virtual int open(const std::filesystem::path& path, Open how, std::unique_ptr<File>& file) = 0;
    // Removes `path`; a missing file is ENOENT.
    virtual int remove(const std::filesystem::path& path) = 0;
    // Gives `from` (whatever it is, a link itself and not what it leads to)
    // the name `to`, which must be free: EEXIST when it is not.
    virtual int rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Puts the directory's entries (files created or removed) on the disk.
    virtual int syncDirectory(const std::filesystem::path& directory) = 0;
    // Puts the data of every one of `files` on the disk, as each one's sync
    // does, and then, unless it is empty, `directory`'s entries, as
    // syncDirectory does: 0 when all are there, otherwise the error of one
    // that failed, whose place in `files` (files.size() for the directory)
    // goes to `failed`. Here the syncs are made one after another, stopping at
    // the first that fails; a file system may issue them together, so that
    // the disk serves them in one go.
    virtual int syncAll(const std::vector<File*>& files, std::size_t& failed,
                        const std::filesystem::path& directory = {});
};

// The machine's own files: pread and pwrite, fdatasync, fcntl record locks.
FileSystem& posixFileSystem();

}  // namespace zandrel
