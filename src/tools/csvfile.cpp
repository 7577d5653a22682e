#include "tools/csvfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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
    if (created_) return true;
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

bool CsvFile::flush(bool force) {
    if (error_) return false;
    if (!force && held_ < kWriteBufferBytes) return true;
    std::size_t done = 0;
    while (done < held_) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, held_ - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error_ = errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    held_ = 0;
    return true;
}

bool CsvFile::close() {
    if (!flush(true)) return false;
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
