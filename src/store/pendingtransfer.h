#pragma once
// The confirmed lines of a transfer not yet saved. A transfer moves stock line
// by line, before its record is saved; so that a copy of the program that
// dies in between leaves a trace of what it moved, every unit that moves a
// line's stock also writes the lines that are then moved, and the save and
// "الغاء" clear them in their own units. The store keeps one entry per branch
// the screen was opened in, kSize bytes, all zero when there is none; the next
// opening of the transfer screen in that branch shows the lines back.
//
// Layout: "ZNDPEND1" (8), from-branch (2), to-branch (2), lines (2), zero (2);
// then 51 lines of 88 bytes: item code (4), item record (4), name (40), the
// five transfer figures of the line (5 x 8); then the CRC-32 (4) of all before
// it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "store/records.h"

namespace zandrel {

struct PendingTransfer {
    static constexpr std::size_t kSize = 4508;

    std::int16_t fromBranch = 0;
    std::int16_t toBranch = 0;
    std::int16_t linesEntered = 0;
    // Of the transfer record, only the lines: lineItemCode, lineItemName and
    // lineFigures (kFromBefore to kMoved) of slots 0 to linesEntered - 1.
    InvoiceRecord lines;
    std::array<std::int32_t, kInvoiceLines> lineItemRecord{};
};

// What an entry's bytes hold.
enum class PendingRead {
    None,     // all zero: no lines waiting
    Lines,    // whole, every figure and number within its bounds
    Damaged,  // anything else: never acted on
};

// Writes the entry into kSize bytes; an entry without lines is all zero.
void encode(const PendingTransfer& pending, std::uint8_t* out);
// Reads kSize bytes. Lines only when the checksum holds and every field is one
// a transfer screen could have written: two different branches of an item's
// columns, 1 to 51 lines, each with an item code and record from 1, finite
// figures and a quantity above 0, and nothing past the last line.
PendingRead decode(const std::uint8_t* in, PendingTransfer& pending);

}  // namespace zandrel
