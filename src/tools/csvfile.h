#pragma once
// A CSV file of the export being written beside its final name, as
// "<name>.part", and put in place under its final name once every file of the
// export is whole. A full buffer is written by a thread of the file's own
// while the next one fills.

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zandrel {

class CsvFile {
public:
    explicit CsvFile(std::filesystem::path finalPath);
    ~CsvFile();
    CsvFile(const CsvFile&) = delete;
    CsvFile& operator=(const CsvFile&) = delete;

    // A final name held by anything but a file would refuse the file only
    // once every other file is in place; it is refused before any is written.
    // The file written is always one this export creates (O_EXCL): a name
    // already there, a link, a FIFO or someone else's file open to everyone,
    // is left as it is and refused, as whatever was written into it would
    // become the CSV file.
    bool open();
    // Room for `bytes` more bytes after what the buffer holds: they are
    // written at the pointer returned, and where they end handed to `filled`.
    char* room(std::size_t bytes);
    void filled(const char* end) { held_ = static_cast<std::size_t>(end - buffer_.data()); }
    void append(std::string_view text);
    // Hands the buffer to the writing thread once it is full, or always with
    // `force`, and then waits until everything handed over is written. False
    // once a write has failed.
    bool flush(bool force = false);
    // Writes what is left, syncs and closes the file.
    bool close();
    bool putInPlace();
    // Removes the file this export created; a name it found taken stays.
    void remove();
    std::string failure(const char* what) const;

private:
    void writeHandedOver();
    // Waits until the thread has written what it was handed; false when a
    // write failed.
    bool waitForWriter();
    void stopWriter();

    std::filesystem::path finalPath_;
    std::filesystem::path partPath_;
    int fd_ = -1;
    bool created_ = false;
    int error_ = 0;
    std::string failure_;  // what the name found in the way is, when open() refused it
    std::vector<char> buffer_;
    std::size_t held_ = 0;  // the bytes of the buffer written and not yet flushed

    // The writing thread and what it shares with the file: the buffer handed
    // over, its bytes, where they go in the file, and the first error.
    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<char> handedOver_;
    std::size_t handedBytes_ = 0;
    bool handed_ = false;
    bool stopping_ = false;
    int writeError_ = 0;
    std::size_t written_ = 0;  // the bytes of the file handed over before
};

}  // namespace zandrel
