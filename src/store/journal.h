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
        int file;  // the data file's number, 1 to 14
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
// Whether `header` (kJournalHeaderSize bytes) begins a journal of `length`
// bytes. A file that does not is no whole journal, and needs no reading.
bool beginsJournal(const std::uint8_t* header, std::uint64_t length);
// False when `bytes` are not a whole journal.
bool decodeJournal(const std::vector<std::uint8_t>& bytes, Journal& journal);

std::uint32_t crc32(const std::uint8_t* data, std::size_t size);

}  // namespace zandrel
