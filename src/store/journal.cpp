/*
 * Turns a unit's journal into one block of bytes and back, and decides whether a block read from
 * disk may be used to put files back. encodeJournal sizes the block first, then fills it and ends
 * it with the checksum. In the other direction readJournalHeader sorts a file by its header and
 * length, decodeJournal repeats that test, checks the CRC and parses the entries, and
 * journalFitsFiles holds them against the data files' present lengths.
 */
#include "store/journal.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "store/bytes.h"
#include "store/datafiles.h"

namespace zandrel {
namespace {

// Layout: magic (8), total length (8), number of lengths (4), number of slots
// (4); each length: file (4), old length (8); each slot: file (4), offset (8),
// size (4), the old bytes; then the CRC-32 (4) of everything before it.
constexpr char kMagic[8] = {'Z', 'N', 'D', 'J', 'R', 'N', 'L', '1'};
constexpr std::size_t kHeaderSize = kJournalHeaderSize;
constexpr std::size_t kLengthSize = 12;
constexpr std::size_t kSlotHeaderSize = 16;
constexpr std::size_t kCrcSize = 4;

// Entry n is what eight one-bit CRC steps make of the byte n, so that crc32 can take a byte at a
// time. For n = 128 seven shifts bring the bit to the bottom and the eighth folds in the
// polynomial, giving 0xEDB88320.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

// Appends fields to a buffer sized beforehand.
struct Writer {
    // The next byte to fill. Nothing here checks the end, so the buffer's size must count every
    // field written.
    std::uint8_t* at;
    void u32(std::uint32_t v) {
        bytes::putU32(at, v);
        at += 4;
    }
    void u64(std::uint64_t v) {
        bytes::putLittle(at, v);
        at += 8;
    }
    void raw(const std::uint8_t* data, std::size_t size) {
        // An empty vector may give a null pointer, which memcpy must not get even for no bytes.
        if (size) std::memcpy(at, data, size);
        at += size;
    }
};

// The fourteen data files and the pending transfers file.
bool validFile(std::uint32_t file) { return file >= 1 && file <= kPendingFileNumber; }

}  // namespace

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> encodeJournal(const Journal& journal) {
    // One length and one slot of 10 old bytes make 24 + 12 + 4 + 16 + 10 = 66. A field added to
    // the writes below must be counted here too.
    std::size_t total = kHeaderSize + journal.lengths.size() * kLengthSize + kCrcSize;
    for (const auto& slot : journal.slots) total += kSlotHeaderSize + slot.oldBytes.size();
    std::vector<std::uint8_t> out(total);
    Writer w{out.data()};
    w.raw(reinterpret_cast<const std::uint8_t*>(kMagic), 8);
    w.u64(total);
    w.u32(static_cast<std::uint32_t>(journal.lengths.size()));
    w.u32(static_cast<std::uint32_t>(journal.slots.size()));
    for (const auto& length : journal.lengths) {
        w.u32(static_cast<std::uint32_t>(length.file));
        w.u64(length.oldLength);
    }
    for (const auto& slot : journal.slots) {
        w.u32(static_cast<std::uint32_t>(slot.file));
        w.u64(slot.offset);
        w.u32(static_cast<std::uint32_t>(slot.oldBytes.size()));
        w.raw(slot.oldBytes.data(), slot.oldBytes.size());
    }
    w.u32(crc32(out.data(), total - kCrcSize));
    return out;
}

JournalHeader readJournalHeader(const std::uint8_t* header, std::uint64_t length) {
    if (length < kHeaderSize) return JournalHeader::Torn;
    if (std::memcmp(header, kMagic, 8) != 0) {
        const bool zeros = std::all_of(header, header + kHeaderSize, [](std::uint8_t b) { return b == 0; });
        return zeros ? JournalHeader::Torn : JournalHeader::Damaged;
    }
    const std::uint64_t declared = bytes::getLittle<std::uint64_t>(header + 8);
    // Tested before the file's length, so a declared size past the bound is Damaged even in a
    // short file. The least is 28, a journal with no entries.
    if (declared > kMaxJournalBytes || declared < kHeaderSize + kCrcSize) return JournalHeader::Damaged;
    if (declared > length) return JournalHeader::Torn;
    if (declared < length) return JournalHeader::Damaged;
    return JournalHeader::Whole;
}

bool decodeJournal(const std::vector<std::uint8_t>& in, Journal& journal) {
    // Entries parsed before a later failure stay in `journal`, so it counts only when the result
    // is true.
    journal = {};
    if (in.size() < kHeaderSize + kCrcSize) return false;
    if (readJournalHeader(in.data(), in.size()) != JournalHeader::Whole) return false;
    const std::size_t body = in.size() - kCrcSize;
    if (bytes::getU32(in.data() + body) != crc32(in.data(), body)) return false;

    const std::uint32_t lengths = bytes::getU32(in.data() + 16);
    const std::uint32_t slots = bytes::getU32(in.data() + 20);
    std::size_t at = kHeaderSize;
    for (std::uint32_t i = 0; i < lengths; ++i) {
        // `at` never passes `body`, so the subtraction cannot wrap, whatever counts the block
        // gives.
        if (body - at < kLengthSize) return false;
        const std::uint32_t file = bytes::getU32(in.data() + at);
        if (!validFile(file)) return false;
        journal.lengths.push_back({static_cast<int>(file), bytes::getLittle<std::uint64_t>(in.data() + at + 4)});
        at += kLengthSize;
    }
    for (std::uint32_t i = 0; i < slots; ++i) {
        if (body - at < kSlotHeaderSize) return false;
        const std::uint32_t file = bytes::getU32(in.data() + at);
        const std::uint64_t offset = bytes::getLittle<std::uint64_t>(in.data() + at + 4);
        const std::uint32_t size = bytes::getU32(in.data() + at + 12);
        at += kSlotHeaderSize;
        if (!validFile(file) || body - at < size) return false;
        journal.slots.push_back({static_cast<int>(file), offset,
                                 std::vector<std::uint8_t>(in.begin() + static_cast<std::ptrdiff_t>(at),
                                                           in.begin() + static_cast<std::ptrdiff_t>(at + size))});
        at += size;
    }
    // Bytes left over between the last slot and the CRC make the block invalid.
    return at == body;
}

bool journalFitsFiles(const Journal& journal, const std::vector<std::uint64_t>& lengths) {
    // Indexed by file number, with place 0 unused, while `lengths` holds file 1 at index 0.
    std::vector<std::optional<std::uint64_t>> oldLength(lengths.size() + 1);
    for (const auto& length : journal.lengths) {
        if (length.file < 1 || static_cast<std::size_t>(length.file) > lengths.size()) return false;
        auto& known = oldLength[static_cast<std::size_t>(length.file)];
        if (known || length.oldLength > lengths[static_cast<std::size_t>(length.file) - 1]) return false;
        known = length.oldLength;
    }
    for (const auto& slot : journal.slots) {
        if (slot.file < 1 || static_cast<std::size_t>(slot.file) > lengths.size()) return false;
        const auto& known = oldLength[static_cast<std::size_t>(slot.file)];
        // With an old length of 100, a slot at 90 may hold 10 bytes at most. Subtracting avoids
        // the overflow that offset plus size could have.
        if (!known || slot.offset > *known || slot.oldBytes.size() > *known - slot.offset) return false;
    }
    return true;
}

}  // namespace zandrel
