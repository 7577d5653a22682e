/*
 * Keeps a screen's stored lines, its entry row and its scrolled display rows in step. The free
 * functions work on the record and cells passed to them; the LineGrid methods apply them to the
 * record and figure columns that the derived screen supplies through its two virtual methods. The
 * number text in the entry row decides which slot is current. Changes to the record and to
 * `linesEntered` must come before showChangedLines, which shows both.
 */
#include "common/linegrid.h"

#include <algorithm>

#include "store/number.h"

namespace zandrel {

int entryLineSlot(const std::string& nl19) {
    // A number that names no slot (not finite, or past 32 bits) gives -1.
    const std::optional<std::int32_t> number = toInt32(boxValue(nl19));
    // Numbers start at 1 and slots at 0, so "1" gives slot 0; 0 and negative numbers give -1.
    return number && *number > 0 ? *number - 1 : -1;
}

int scrollToShowLine(int slot, int position) {
    // Slot 25 gives 8, which puts the line in display row 17; slot 48 would give 31 and is held at
    // 30, row 18.
    if (slot > 18 && slot < 49) return std::min(slot - 17, kScrollMaximum);
    return position;
}

bool roomForLine(int slot, ScreenHost& host) {
    if (slot >= 0 && slot < kInvoiceLines) return true;
    host.showMessage(kInvoiceFullMessage);
    return false;
}

bool acceptLineFigure(double value, ScreenHost& host) {
    if (!typedFigureFits(value)) {
        host.showMessage(kBadValueMessage);
        return false;
    }
    if (!(value > 0)) {
        host.showMessage(plainForm(value));
        return false;
    }
    return true;
}

Status followItemRecord(RecordStore& store, std::int32_t code, std::int32_t& record) {
    if (code < 1 || code > kMaxItemCode) return Status::ok();
    std::int32_t entry = 0;
    if (Status s = store.readIndexEntry(code, entry); !s) return s;
    // An entry that names no record, the record already held or one past the file's end leaves
    // `record` as it is, without reading an item.
    if (entry < 1 || entry == record || entry > store.recordCount(DataFile::Items)) return Status::ok();
    ItemRecord current;
    if (Status s = store.readRecord(DataFile::Items, entry, current); !s) return s;
    // The record itself must carry the code, so an index entry out of step cannot send the line's
    // change to another item.
    if (current.itemCode == code) record = entry;
    return Status::ok();
}

Status findIndexedItem(RecordStore& store, std::optional<std::int32_t> code, IndexedItem& found) {
    found = IndexedItem{};
    const std::int32_t itemCount = store.recordCount(DataFile::Items);
    if (code && *code <= kMaxItemCode) {
        if (Status s = store.readIndexEntry(*code, found.record); !s) return s;
    }
    // With no code the record stays 0, so this return also ensures that `*code` below has a value.
    if (found.record < 1) return Status::ok();
    if (Status s = store.readRecord(DataFile::Items, found.record, found.item); !s) return s;
    // A misplaced item still returns ok with `found.item` filled, so the caller has to check the
    // flag as well as the status.
    found.misplaced = *code != found.item.itemCode || found.record > itemCount;
    return Status::ok();
}

void showLine(const InvoiceRecord& record, int slot, int row, std::array<std::string, kGridRows>& no,
              std::array<std::string, kGridRows>& nx, std::span<const FigureColumn> figures) {
    no[row] = std::to_string(record.lineItemCode[slot]);
    nx[row] = record.lineItemName[slot].shown();
    for (const FigureColumn& column : figures) column.cells[row] = plainForm(record.lineFigures[slot][column.figure]);
}

void showLineRows(const InvoiceRecord& record, int position, std::array<std::string, kGridRows>& nl,
                  std::array<std::string, kGridRows>& no, std::array<std::string, kGridRows>& nx,
                  std::span<const FigureColumn> figures) {
    bool ended = false;  // the lines end at the first slot that holds none
    for (int r = 0; r < kDisplayRows; ++r) {
        const int slot = position + r;
        nl[r] = std::to_string(slot + 1);
        // The bound is tested before the record is read. Once set, `ended` stays set, so an empty
        // slot between two lines blanks every row after it.
        ended = ended || slot >= kInvoiceLines || record.lineItemCode[slot] <= 0;
        if (!ended) {
            showLine(record, slot, r, no, nx, figures);
            continue;
        }
        no[r].clear();
        nx[r].clear();
        for (const FigureColumn& column : figures) column.cells[r].clear();
    }
}

void clearLine(InvoiceRecord& record, int slot) {
    record.lineItemCode[slot] = 0;
    record.lineCategoryCode[slot] = 0;
    record.lineCategoryName[slot] = {};
    record.lineItemName[slot] = {};
    record.lineFigures[slot] = {};
}

void removeLine(InvoiceRecord& record, std::array<std::int32_t, kInvoiceLines>& lineItemRecord, int slot,
                std::int16_t& linesEntered) {
    // Going up from the lowest slot copies each line before it is overwritten: with 5 lines and
    // slot 1, slots 2 to 4 move to 1 to 3, and slot 4 is cleared.
    for (int k = slot; k + 1 < linesEntered; ++k) {
        record.lineItemCode[k] = record.lineItemCode[k + 1];
        record.lineCategoryCode[k] = record.lineCategoryCode[k + 1];
        record.lineCategoryName[k] = record.lineCategoryName[k + 1];
        record.lineItemName[k] = record.lineItemName[k + 1];
        record.lineFigures[k] = record.lineFigures[k + 1];
        lineItemRecord[k] = lineItemRecord[k + 1];
    }
    // Needs at least one stored line, since slot `linesEntered` - 1 is written.
    clearLine(record, linesEntered - 1);
    lineItemRecord[linesEntered - 1] = 0;
    --linesEntered;
}

int LineGrid::currentLine() const { return entryLineSlot(nl[kEntryRow]); }

void LineGrid::scrollTo(int value) {
    scrollPosition = std::clamp(value, 0, kScrollMaximum);
    showLines();
}

void LineGrid::showLines() { showLineRows(lineRecord(), scrollPosition, nl, no, nx, figureColumns()); }

void LineGrid::resetLines() {
    lineRecord() = InvoiceRecord{};
    linesEntered = 0;
    lineItemRecord.fill(0);
    scrollPosition = 0;
    // emptyEntryCells leaves the item code alone, so a full reset clears it here.
    no[kEntryRow].clear();
    emptyEntryCells();
    nl[kEntryRow] = "1";
    asn = "0";
    showLines();
}

void LineGrid::emptyEntryCells() {
    for (auto* column : {&nx, &nx1, &nx2, &nx3, &nx4, &km}) (*column)[kEntryRow].clear();
    km19Enabled = false;
}

void LineGrid::showChangedLines(int line) {
    nl[kEntryRow] = std::to_string(linesEntered + 1);
    asn = std::to_string(linesEntered);
    scrollPosition = scrollToShowLine(line, scrollPosition);
    showLines();
}

void LineGrid::takeIntoEntryRow(int row, int slot) {
    // Copying the row's number makes currentLine() return `slot`, as long as `row` is the one
    // displaying it.
    nl[kEntryRow] = nl[row];
    showLine(lineRecord(), slot, kEntryRow, no, nx, figureColumns());
    km19Enabled = true;
}

}  // namespace zandrel
