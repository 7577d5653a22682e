#pragma once
// The journal of a unit of work: the old length of every file the unit changes
// and the old bytes of every slot it changes, written and synced before the
// unit's first data write, so that a copy of the program that dies mid-unit
// leaves enough on disk to put every file back as it was. The bytes end with a
// CRC-32 over all before it; a journal whose length or checksum is wrong was
// torn while being written, which means no data write had started yet.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zandrel {

struct Journal {
    struct Length {
        int file;  // the data file's number, 1 to 14, or kPendingFileNumber
        std::uint64_t oldLength;
    };
    struct Slot {
        int file;
        std::uint64_t offset;
        std::vector<std::uint8_t> oldBytes;  // what lay there, up to the old length
    };
    std::vector<Length> lengths;
    std::vector<Slot> slots;
};

std::vector<std::uint8_t> encodeJournal(const Journal& journal);

// The bytes a journal begins with, which give its length.
inline constexpr std::size_t kJournalHeaderSize = 24;
// The most one unit journals: the old bytes of the few dozen records the
// largest save changes take well under a megabyte. A unit whose journal
// would be longer is refused, and a journal that says it is longer is no
// journal of this program's and is never read into memory.
inline constexpr std::uint64_t kMaxJournalBytes = std::uint64_t{16} << 20;

// What the header of a journal file of `length` bytes says of it.
enum class JournalHeader {
    Whole,    // a journal's header giving this length, within the bound: read it
    Torn,     // cut short before it reached the disk whole: shorter than its
              // header says, or no header written at all (zeros, or less
              // than a header): the unit had written no data yet
    Damaged,  // anything else: garbage, a length past the bound, a file
              // longer than its header says
};
// `header` holds the first min(length, kJournalHeaderSize) bytes of the file.
JournalHeader readJournalHeader(const std::uint8_t* header, std::uint64_t length);

// False when `bytes` are not a whole journal.
bool decodeJournal(const std::vector<std::uint8_t>& bytes, Journal& journal);

// Whether every entry of `journal` fits the data files as they are now
// (`lengths`, by file number from 1): each file named once in the old
// lengths, no old length past its file's length now (a unit only grows a
// file, so putting one back never grows it), and every slot inside its own
// file's old length. A journal that does not fit was not written by a unit
// over these files, and putting it back could write anywhere.
bool journalFitsFiles(const Journal& journal, const std::vector<std::uint64_t>& lengths);

std::uint32_t crc32(const std::uint8_t* data, std::size_t size);

}  // namespace zandrel
