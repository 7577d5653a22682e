#pragma once
// A CSV file of the export being written beside its final name, as
// "<name>.part", and put in place under its final name once every file of the
// export is whole.

#include <filesystem>
#include <string>
#include <string_view>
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
    // Writes the buffer out once it is full, or always with `force`.
    bool flush(bool force = false);
    bool close();
    bool putInPlace();
    // Removes the file this export created; a name it found taken stays.
    void remove();
    std::string failure(const char* what) const;

private:
    std::filesystem::path finalPath_;
    std::filesystem::path partPath_;
    int fd_ = -1;
    bool created_ = false;
    int error_ = 0;
    std::string failure_;  // what the name found in the way is, when open() refused it
    std::vector<char> buffer_;
    std::size_t held_ = 0;  // the bytes of the buffer written and not yet flushed
};

}  // namespace zandrel
