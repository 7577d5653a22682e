#include "tools/csvfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "store/errortext.h"
#include "store/fileaccess.h"

namespace zandrel {
namespace {

constexpr unsigned kCsvFileMode = 0660;  // as the data files themselves
// What a CSV file collects before it writes.
constexpr std::size_t kWriteBufferBytes = 1 << 20;

}  // namespace

CsvFile::CsvFile(std::filesystem::path finalPath)
    : finalPath_(std::move(finalPath)), partPath_(finalPath_.string() + ".part") {}

CsvFile::~CsvFile() {
    stopWriter();
    if (fd_ >= 0) ::close(fd_);
}

bool CsvFile::open() {
    std::error_code ignored;
    const auto existing = std::filesystem::symlink_status(finalPath_, ignored).type();
    if (existing != std::filesystem::file_type::not_found && existing != std::filesystem::file_type::regular) {
        failure_ = notRegularFileText(finalPath_.string(), finalPath_);
        return false;
    }
    fd_ = ::open(partPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kCsvFileMode);
    created_ = fd_ >= 0;
    if (created_) {
        try {
            writer_ = std::thread([this] { writeHandedOver(); });
        } catch (const std::system_error& failure) {
            error_ = failure.code().value();
            return false;
        }
        return true;
    }
    error_ = errno;
    if (error_ != EEXIST) return false;
    // A file of one name is someone's leftover; anything else (a second name
    // of a file, a link, a FIFO) is said for what it is.
    struct stat st {};
    const bool plainFile = ::lstat(partPath_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
    failure_ = plainFile ? "الملف \"" + isolated(partPath_.string()) +
                               "\" موجود من قبل ولم ينشئه هذا التصدير، احذفه ثم صدر مرة اخرى"
                         : notRegularFileText(partPath_.string(), partPath_);
    return false;
}

// The buffer grows by doubling, so that the room asked for each row rarely
// has it grow, and never clears again bytes it already has.
char* CsvFile::room(std::size_t bytes) {
    if (held_ + bytes > buffer_.size()) buffer_.resize(std::max(2 * buffer_.size(), held_ + bytes));
    return buffer_.data() + held_;
}

void CsvFile::append(std::string_view text) { filled(std::copy(text.begin(), text.end(), room(text.size()))); }

// The thread writes each buffer handed over, and asks the system to start
// putting it on the disk, so that the sync at the end waits for the last
// buffers alone.
void CsvFile::writeHandedOver() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return handed_ || stopping_; });
        if (!handed_) return;
        const std::size_t bytes = handedBytes_;
        const off_t at = static_cast<off_t>(written_);
        lock.unlock();
        int error = 0;
        std::size_t done = 0;
        while (done < bytes) {
            const ssize_t n = ::write(fd_, handedOver_.data() + done, bytes - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = errno;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        if (error == 0) ::sync_file_range(fd_, at, static_cast<off_t>(bytes), SYNC_FILE_RANGE_WRITE);
        lock.lock();
        if (error != 0 && writeError_ == 0) writeError_ = error;
        written_ += bytes;
        handed_ = false;
        changed_.notify_all();
    }
}

bool CsvFile::waitForWriter() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !handed_; });
    if (writeError_ != 0 && error_ == 0) error_ = writeError_;
    return writeError_ == 0;
}

void CsvFile::stopWriter() {
    if (!writer_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

bool CsvFile::flush(bool force) {
    if (error_) return false;
    if (!force && held_ < kWriteBufferBytes) return true;
    if (!waitForWriter()) return false;
    {
        std::lock_guard lock(mutex_);
        std::swap(buffer_, handedOver_);
        handedBytes_ = held_;
        handed_ = true;
    }
    changed_.notify_all();
    held_ = 0;
    return !force || waitForWriter();
}

bool CsvFile::close() {
    const bool flushed = flush(true);
    stopWriter();
    if (!flushed) return false;
    const int fd = fd_;
    fd_ = -1;
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

bool CsvFile::putInPlace() {
    std::error_code error;
    std::filesystem::rename(partPath_, finalPath_, error);
    if (error) error_ = error.value();
    return !error;
}

void CsvFile::remove() {
    if (!created_) return;
    std::error_code ignored;
    std::filesystem::remove(partPath_, ignored);
}

std::string CsvFile::failure(const char* what) const {
    if (!failure_.empty()) return failure_ + "، لم يكتب شيء";
    return std::string(what) + " \"" + isolated(finalPath_.string()) + "\": " + systemReason(error_);
}

}  // namespace zandrel
