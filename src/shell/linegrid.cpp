/*
 * Maps invoice lines to grid rows and removes lines from an invoice. Slots count from 0 while
 * shown line numbers count from 1, and the lines in use stand without gaps from slot 0.
 */
#include "shell/linegrid.h"

#include <algorithm>

#include "store/number.h"

namespace zandrel {

int entryLineSlot(const std::string& nl19) { return static_cast<int>(boxValue(nl19)) - 1; }

int scrollToShowLine(int slot, int position) {
    // Puts the slot in the eighteenth row: slot 20 gives position 3, so row 17 shows it. Slots
    // outside 19 to 48 keep the current position.
    if (slot > 18 && slot < 49) return std::min(slot - 17, kScrollMaximum);
    return position;
}

void showLineRows(const InvoiceRecord& record, int position, std::array<std::string, kGridRows>& nl,
                  std::array<std::string, kGridRows>& no, std::array<std::string, kGridRows>& nx,
                  std::initializer_list<FigureColumn> figures) {
    bool ended = false;  // the lines end at the first slot that holds none
    for (int r = 0; r < kDisplayRows; ++r) {
        const int slot = position + r;
        nl[r] = std::to_string(slot + 1);
        // The bound is tested before the array is read. Once set, `ended` stays set, so later rows
        // show their number alone.
        ended = ended || slot >= kInvoiceLines || record.lineItemCode[slot] <= 0;
        const bool line = !ended;
        no[r] = line ? std::to_string(record.lineItemCode[slot]) : std::string();
        nx[r] = line ? record.lineItemName[slot].shown() : std::string();
        for (const FigureColumn& column : figures)
            column.cells[r] = line ? plainForm(record.lineFigures[slot][column.figure]) : std::string();
    }
}

void clearLine(InvoiceRecord& record, int slot) {
    record.lineItemCode[slot] = 0;
    record.lineCategoryCode[slot] = 0;
    record.lineCategoryName[slot] = {};
    record.lineItemName[slot] = {};
    record.lineFigures[slot] = {};
}

// Needs linesEntered of at least 1 and a slot below it. With 4 lines and slot 1, slots 2 and 3
// move down to 1 and 2, slot 3 is cleared and the count becomes 3. lineItemRecord shifts in step,
// so each line keeps its own entry.
void removeLine(InvoiceRecord& record, std::array<std::int32_t, kInvoiceLines>& lineItemRecord,
                int slot, std::int16_t& linesEntered) {
    for (int k = slot; k + 1 < linesEntered; ++k) {
        record.lineItemCode[k] = record.lineItemCode[k + 1];
        record.lineCategoryCode[k] = record.lineCategoryCode[k + 1];
        record.lineCategoryName[k] = record.lineCategoryName[k + 1];
        record.lineItemName[k] = record.lineItemName[k + 1];
        record.lineFigures[k] = record.lineFigures[k + 1];
        lineItemRecord[k] = lineItemRecord[k + 1];
    }
    clearLine(record, linesEntered - 1);
    lineItemRecord[linesEntered - 1] = 0;
    --linesEntered;
}

}  // namespace zandrel
