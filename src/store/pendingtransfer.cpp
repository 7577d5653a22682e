/*
 * Turns a branch's unfinished transfer into a fixed-size block and back, and reads and writes that
 * block by branch number. The block is a header, kInvoiceLines line slots and a checksum over
 * both. A transfer without lines becomes a block of zeros, which reads back as PendingRead::None.
 * Anything else must pass the checks of decode in full, or it is PendingRead::Damaged and the
 * caller gets an empty transfer. encode and decode share the offsets below, so a change of layout
 * has to be made in both.
 */
#include "store/pendingtransfer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "store/bytes.h"
#include "store/datafiles.h"
#include "store/errortext.h"
#include "store/journal.h"

namespace zandrel {
namespace {

constexpr char kMagic[8] = {'Z', 'N', 'D', 'P', 'E', 'N', 'D', '1'};
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kLineSize = 88;
constexpr std::size_t kNameOffset = 8;
// The figures have the 40 bytes from here to kLineSize, room for five doubles, so kLineFigures
// must not exceed 5.
constexpr std::size_t kFiguresOffset = 48;
constexpr int kLineFigures = kMoved + 1;
constexpr std::size_t kCrcOffset = kHeaderSize + kInvoiceLines * kLineSize;
static_assert(kCrcOffset + 4 == PendingTransfer::kSize);

constexpr std::int16_t kHighestBranchColumn = kBranchColumns - 1;

bool isBranch(std::int16_t branch) { return branch >= 1 && branch <= kHighestBranchColumn; }

// Whether line `line` of `pending` is one that confirming a quantity stores.
bool wholeLine(const PendingTransfer& pending, int line) {
    const auto& figures = pending.lines.lineFigures[line];
    // Only the figures up to kMoved are stored, so only they are tested.
    const bool finite = std::all_of(figures.begin(), figures.begin() + kLineFigures,
                                    [](double figure) { return std::isfinite(figure); });
    return pending.lines.lineItemCode[line] >= 1 && pending.lines.lineItemCode[line] <= kMaxItemCode &&
           pending.lineItemRecord[line] >= 1 && finite && figures[kMoved] > 0;
}

}  // namespace

void encode(const PendingTransfer& pending, std::uint8_t* out) {
    // Clears the unused line slots and header bytes 14 and 15 too, which decode requires to be
    // zero.
    std::memset(out, 0, PendingTransfer::kSize);
    if (pending.linesEntered < 1) return;
    std::memcpy(out, kMagic, sizeof kMagic);
    bytes::putI16(out + 8, pending.fromBranch);
    bytes::putI16(out + 10, pending.toBranch);
    bytes::putI16(out + 12, pending.linesEntered);
    const int lines = std::min<int>(pending.linesEntered, kInvoiceLines);
    for (int line = 0; line < lines; ++line) {
        std::uint8_t* at = out + kHeaderSize + static_cast<std::size_t>(line) * kLineSize;
        bytes::putI32(at, pending.lines.lineItemCode[line]);
        bytes::putI32(at + 4, pending.lineItemRecord[line]);
        bytes::putRaw(at + kNameOffset, pending.lines.lineItemName[line].bytes);
        for (int j = 0; j < kLineFigures; ++j)
            bytes::putF64(at + kFiguresOffset + 8 * static_cast<std::size_t>(j), pending.lines.lineFigures[line][j]);
    }
    // Comes last, since the checksum covers every byte before it.
    bytes::putU32(out + kCrcOffset, crc32(out, kCrcOffset));
}

PendingRead decode(const std::uint8_t* in, PendingTransfer& pending) {
    pending = {};
    // Tested before the magic, which a block of zeros would fail and so count as damaged.
    if (std::all_of(in, in + PendingTransfer::kSize, [](std::uint8_t b) { return b == 0; })) return PendingRead::None;
    if (std::memcmp(in, kMagic, sizeof kMagic) != 0 || bytes::getU32(in + kCrcOffset) != crc32(in, kCrcOffset))
        return PendingRead::Damaged;
    // Filled apart from `pending`, so that a block refused halfway leaves the caller's transfer
    // empty.
    PendingTransfer read;
    read.fromBranch = bytes::getI16(in + 8);
    read.toBranch = bytes::getI16(in + 10);
    read.linesEntered = bytes::getI16(in + 12);
    if (!isBranch(read.fromBranch) || !isBranch(read.toBranch) || read.fromBranch == read.toBranch ||
        read.linesEntered < 1 || read.linesEntered > kInvoiceLines || bytes::getI16(in + 14) != 0)
        return PendingRead::Damaged;
    for (int line = 0; line < kInvoiceLines; ++line) {
        const std::uint8_t* at = in + kHeaderSize + static_cast<std::size_t>(line) * kLineSize;
        if (line >= read.linesEntered) {
            // A slot past the count must be blank, even when the checksum matches.
            if (!std::all_of(at, at + kLineSize, [](std::uint8_t b) { return b == 0; })) return PendingRead::Damaged;
            continue;
        }
        read.lines.lineItemCode[line] = bytes::getI32(at);
        read.lineItemRecord[line] = bytes::getI32(at + 4);
        bytes::getRaw(at + kNameOffset, read.lines.lineItemName[line].bytes);
        for (int j = 0; j < kLineFigures; ++j)
            read.lines.lineFigures[line][j] = bytes::getF64(at + kFiguresOffset + 8 * static_cast<std::size_t>(j));
        if (!wholeLine(read, line)) return PendingRead::Damaged;
    }
    pending = read;
    return PendingRead::Lines;
}

Status badPendingBranch(std::int32_t branch) {
    return Status::error(Status::Code::BadRecordNumber, "رقم فرع غير صحيح " + std::to_string(branch) + " في \"" +
                                                            isolated(kPendingFileName) + "\"");
}

// A damaged block still returns an ok status, so callers must look at `read` as well. When the
// bytes cannot be read, the error is returned with `read` at None and `lines` empty.
Status RecordStore::readPendingTransfer(std::int32_t branch, PendingTransfer& lines, PendingRead& read) {
    std::array<std::uint8_t, PendingTransfer::kSize> raw{};
    read = PendingRead::None;
    lines = {};
    if (Status s = readPendingBytes(branch, raw.data()); !s) return s;
    read = decode(raw.data(), lines);
    return Status::ok();
}

// Passing a transfer with no lines entered clears the branch's block.
Status RecordStore::writePendingTransfer(std::int32_t branch, const PendingTransfer& lines) {
    std::array<std::uint8_t, PendingTransfer::kSize> raw{};
    encode(lines, raw.data());
    return writePendingBytes(branch, raw.data());
}

}  // namespace zandrel
