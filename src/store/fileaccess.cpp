#include "store/fileaccess.h"

#include "store/errortext.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zandrel {
namespace {

// Interrupts a thread that waits in F_SETLKW once its time is up. The signal's
// handler does nothing; it is installed without SA_RESTART, so the wait
// returns EINTR.
int lockTimeoutSignal() {
    static const int signal = [] {
        const int number = SIGRTMIN + 4;
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        ::sigaction(number, &action, nullptr);
        return number;
    }();
    return signal;
}

// Wakes `waiter` with the timeout signal from the deadline on, every few
// milliseconds until it is stopped: one signal could land just before the
// waiter enters fcntl and be lost.
class LockWatchdog {
public:
    LockWatchdog(pthread_t waiter, std::chrono::steady_clock::time_point deadline)
        : waiter_(waiter), deadline_(deadline), thread_([this] { run(); }) {}
    ~LockWatchdog() {
        {
            std::lock_guard guard(mutex_);
            stopped_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

private:
    void run() {
        std::unique_lock guard(mutex_);
        if (wake_.wait_until(guard, deadline_, [this] { return stopped_; })) return;
        while (!stopped_) {
            ::pthread_kill(waiter_, lockTimeoutSignal());
            wake_.wait_for(guard, std::chrono::milliseconds(5), [this] { return stopped_; });
        }
    }

    pthread_t waiter_;
    std::chrono::steady_clock::time_point deadline_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    std::thread thread_;
};

// A regular file under this name alone: no link of either kind.
bool isRegularName(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
}

struct flock wholeFile(short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;
    return range;
}

class PosixFile final : public File {
public:
    explicit PosixFile(int fd) : fd_(fd) {}
    ~PosixFile() override { ::close(fd_); }

    int readAt(std::uint64_t offset, std::uint8_t* out, std::size_t size, std::size_t& got) override {
        got = 0;
        while (got < size) {
            const ssize_t n = ::pread(fd_, out + got, size - got, static_cast<off_t>(offset + got));
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        return 0;
    }

    int writeAt(std::uint64_t offset, const std::uint8_t* in, std::size_t size) override {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pwrite(fd_, in + done, size - done, static_cast<off_t>(offset + done));
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += static_cast<std::size_t>(n);
        }
        return 0;
    }

    int length(std::uint64_t& size) override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return errno;
        size = static_cast<std::uint64_t>(st.st_size);
        return 0;
    }

    int setLength(std::uint64_t size) override {
        while (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
            if (errno != EINTR) return errno;
        }
        return 0;
    }

    int sync() override {
        while (::fdatasync(fd_) != 0) {
            if (errno != EINTR) return errno;
        }
        return 0;
    }

    int lock(std::chrono::milliseconds limit, const KeepWaiting& keepWaiting) override {
        struct flock range = wholeFile(F_WRLCK);
        if (::fcntl(fd_, F_SETLK, &range) == 0) return 0;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) return errno;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        lockTimeoutSignal();
        // The wait goes in slices of the poll interval, each a blocking wait
        // that the watchdog ends, so that the lock is taken the moment it is
        // free and the waiter is asked between two slices.
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) return ETIMEDOUT;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
            if (keepWaiting && !keepWaiting(left)) return ECANCELED;
            const LockWatchdog watchdog(::pthread_self(), std::min(deadline, now + kLockPollInterval));
            if (::fcntl(fd_, F_SETLKW, &range) == 0) return 0;
            if (errno != EINTR) return errno;
        }
    }

    int unlock() override {
        struct flock range = wholeFile(F_UNLCK);
        return ::fcntl(fd_, F_SETLK, &range) == 0 ? 0 : errno;
    }

    // Locks of the open file description (F_OFD_SETLK): unlike the record
    // locks of `lock`, two Files of one process exclude each other too, and
    // closing another descriptor of the file keeps them.
    int tryLockByte(std::uint64_t offset) override { return lockByte(offset, F_WRLCK); }
    int unlockByte(std::uint64_t offset) override { return lockByte(offset, F_UNLCK); }

    int closeToOthers(bool& changed) override {
        changed = false;
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return errno;
        if ((st.st_mode & S_IRWXO) == 0) return 0;
        if (::fchmod(fd_, (st.st_mode & 07777) & ~S_IRWXO) != 0) return errno;
        changed = true;
        return 0;
    }

    int isNamedBy(const std::filesystem::path& path, bool& same) override {
        same = false;
        struct stat held {};
        if (::fstat(fd_, &held) != 0) return errno;
        struct stat named {};
        if (::lstat(path.c_str(), &named) != 0) return errno == ENOENT ? 0 : errno;
        same = named.st_dev == held.st_dev && named.st_ino == held.st_ino;
        return 0;
    }

private:
    int lockByte(std::uint64_t offset, short type) {
        struct flock range {};
        range.l_type = type;
        range.l_whence = SEEK_SET;
        range.l_start = static_cast<off_t>(offset);
        range.l_len = 1;
        if (::fcntl(fd_, F_OFD_SETLK, &range) == 0) return 0;
        return errno == EACCES ? EAGAIN : errno;
    }

    int fd_;
};

class PosixFileSystem final : public FileSystem {
public:
    // A new file gets exactly kDataFileMode, so that the group can share it
    // whatever the umask; it is never wider at any moment, since the umask can
    // only narrow the mode it is created with. O_EXCL creates no file through
    // a link or over a FIFO; an existing name is opened with O_NOFOLLOW and
    // O_NONBLOCK and kept only when fstat finds a regular file.
    int open(const std::filesystem::path& path, Open how, std::unique_ptr<File>& file) override {
        file.reset();
        // A file removed between a failed creation and the opening of the
        // existing one is created at the second try.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (how != Open::Existing) {
                const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kDataFileMode);
                if (fd >= 0) {
                    if (::fchmod(fd, kDataFileMode) != 0) {
                        const int error = errno;
                        ::close(fd);
                        return error;
                    }
                    file = std::make_unique<PosixFile>(fd);
                    return 0;
                }
                if (errno != EEXIST) return errno;
                if (how == Open::CreateNew) return isRegularName(path) ? EEXIST : kNotRegularFile;
            }
            const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                if (errno == ENOENT && how == Open::OrCreate) continue;
                if (errno == ELOOP || errno == EISDIR || errno == ENXIO || errno == EWOULDBLOCK) return kNotRegularFile;
                return errno;
            }
            // A file with another name as well (a hard link) may be another
            // user's, linked into the folder: writing it would change it
            // under its other name too.
            struct stat st {};
            const int error = ::fstat(fd, &st) != 0                     ? errno
                              : S_ISREG(st.st_mode) && st.st_nlink == 1 ? 0
                                                                        : kNotRegularFile;
            if (error) {
                ::close(fd);
                return error;
            }
            // Blocking again, as a regular file always is.
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            file = std::make_unique<PosixFile>(fd);
            return 0;
        }
        return ENOENT;
    }

    int remove(const std::filesystem::path& path) override { return ::unlink(path.c_str()) == 0 ? 0 : errno; }

    // A share that cannot rename without replacing (RENAME_NOREPLACE) gets
    // a link to the new name and the removal of the old one, which never
    // replaces either.
    int rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
        if (errno != EINVAL && errno != ENOSYS) return errno;
        if (::link(from.c_str(), to.c_str()) != 0) return errno;
        return ::unlink(from.c_str()) == 0 ? 0 : errno;
    }

    // Each sync in a thread of its own: a file system with a journal (ext4,
    // XFS) then commits them together, and the disk flushes its cache once
    // for all of them instead of once for each, one after another.
    int syncAll(const std::vector<File*>& files, std::size_t& failed, const std::filesystem::path& directory) override {
        const std::size_t count = files.size() + (directory.empty() ? 0 : 1);
        if (count < 2) return FileSystem::syncAll(files, failed, directory);
        std::vector<int> errors(count, 0);
        const auto syncOne = [&](std::size_t i) {
            errors[i] = i < files.size() ? files[i]->sync() : syncDirectory(directory);
        };
        std::vector<std::thread> others;
        others.reserve(count - 1);
        for (std::size_t i = 1; i < count; ++i) others.emplace_back(syncOne, i);
        syncOne(0);
        for (auto& thread : others) thread.join();
        for (std::size_t i = 0; i < count; ++i) {
            if (errors[i] != 0) {
                failed = i;
                return errors[i];
            }
        }
        return 0;
    }

    int syncDirectory(const std::filesystem::path& directory) override {
        const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return errno;
        int result = 0;
        while (::fsync(fd) != 0) {
            if (errno != EINTR) {
                result = errno;
                break;
            }
        }
        ::close(fd);
        return result;
    }
};

}  // namespace

std::string notRegularFileText(const std::string& name, const std::filesystem::path& path) {
    std::error_code ignored;
    const char* kind = "ليس ملفا عاديا";
    switch (std::filesystem::symlink_status(path, ignored).type()) {
        case std::filesystem::file_type::symlink: kind = "رابط رمزي"; break;
        case std::filesystem::file_type::fifo: kind = "انبوب مسمى (FIFO)"; break;
        case std::filesystem::file_type::directory: kind = "مجلد"; break;
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character: kind = "ملف جهاز"; break;
        case std::filesystem::file_type::socket: kind = "مقبس"; break;
        case std::filesystem::file_type::regular: {
            struct stat st {};
            if (::lstat(path.c_str(), &st) == 0 && st.st_nlink > 1) {
                kind = "رابط صلب له اسم اخر";
                break;
            }
            return "الملف \"" + isolated(name) + "\" ليس ملفا عاديا";
        }
        default: return "الملف \"" + isolated(name) + "\" ليس ملفا عاديا";
    }
    return "الملف \"" + isolated(name) + "\" " + kind + "، ليس ملفا عاديا";
}

int FileSystem::syncAll(const std::vector<File*>& files, std::size_t& failed, const std::filesystem::path& directory) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (int error = files[i]->sync()) {
            failed = i;
            return error;
        }
    }
    failed = files.size();
    return directory.empty() ? 0 : syncDirectory(directory);
}

FileSystem& posixFileSystem() {
    static PosixFileSystem system;
    return system;
}

}  // namespace zandrel
