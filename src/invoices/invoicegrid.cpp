#include "invoices/invoicegrid.h"

#include "common/messages.h"
#include "common/screenid.h"
#include "store/number.h"
#include "store/text.h"

namespace zandrel {
namespace {

constexpr const char* kEnterCategoryMessage = "ادخل الفئه";
constexpr const char* kItemEnteredMessage = "رقم الصنف مدخل";
constexpr const char* kOtherCategoryMessage = "الصنف موجود بفئه اخرى";

std::string integerText(std::int64_t value) { return std::to_string(value); }

}  // namespace

InvoiceGrid::InvoiceGrid(InvoiceKind kind, RecordStore& store, const WorkContext& context, ScreenHost& host,
                         std::function<void()> grossChanged)
    : kind_(kind), store_(store), context_(context), host_(host), grossChanged_(std::move(grossChanged)) {
    clear();
}

void InvoiceGrid::clear() {
    // The display rows of the other columns are filled from the lines.
    for (auto* column : {&fa, &fa1, &sr}) column->fill(std::string());
    sr19Enabled = false;
    gm.clear();
    resetLines();
}

void InvoiceGrid::lookUpCategory() {
    const double code = boxValue(fa[kEntryRow]);
    const std::int32_t count = store_.counter(DataFile::Categories);
    for (std::int32_t r = 1; r <= count; ++r) {
        CategoryRecord category;
        if (host_.reportFailure(store_.readRecord(DataFile::Categories, r, category))) return;
        if (category.categoryCode == code) {
            fa1[kEntryRow] = category.name.shown();
            host_.moveFocus("no(19)");
            return;
        }
    }
    host_.showMessage(kEnterCategoryMessage);
}

void InvoiceGrid::emptyEntryRowAfterCode() {
    emptyEntryCells();
    sr[kEntryRow].clear();
    sr19Enabled = false;
}

void InvoiceGrid::lookUpItem() {
    const int line = currentLine();
    if (!roomForLine(line, host_)) return;
    const double typed = boxValue(no[kEntryRow]);
    if (typed < 1) {
        const std::string chosen = host_.openScreen(
            ScreenRequest{ScreenId::ItemPicker, {}, {}, kind_ == InvoiceKind::Sales ? 1 : 2, fa[kEntryRow]});
        if (!chosen.empty()) no[kEntryRow] = chosen;
        return;
    }
    // The code is compared and stored as the whole number it rounds to, so
    // that 2.4 cannot put item 2 on the invoice a second time.
    const std::optional<std::int32_t> code = toInt32(typed);
    if (code) {
        for (int j = 0; j < kInvoiceLines; ++j) {
            if (draftInvoice.lineItemCode[j] == *code) {
                host_.showMessage(kItemEnteredMessage);
                return;
            }
        }
    }
    IndexedItem found;
    if (host_.reportFailure(findIndexedItem(store_, code, found))) return;
    // A failed lookup leaves the slot as it was: a stored line loaded into the
    // entry row keeps the item record it is posted to.
    if (found.record < 1) {
        host_.showMessage(kItemMissingMessage);
        emptyEntryRowAfterCode();
        return;
    }
    const std::int32_t entry = found.record;
    const ItemRecord& item = found.item;
    if (found.misplaced) host_.showMessage(itemFoundMessage(item.names[0].shown(), true));
    const double typedCategory = boxValue(fa[kEntryRow]);
    if (typedCategory != item.categoryCode && typedCategory != 0) host_.showMessage(kOtherCategoryMessage);
    const std::optional<std::int16_t> lineCategory = toInt16(item.categoryCode);
    if (!lineCategory) {
        host_.showMessage(kCategoryCodeTooLargeMessage);
        emptyEntryRowAfterCode();
        return;
    }

    const int branch = context_.branchNumber;
    const int lastRow = kind_ == InvoiceKind::Purchase ? kLastCost : kLastSalePrice;
    const int averageRow = kind_ == InvoiceKind::Purchase ? kAverageCost : kAverageSalePrice;
    const double stock = item.figure(kStock, branch);
    const double last = item.figure(lastRow, branch);
    const double average = item.figure(averageRow, branch);
    const std::string categoryName = item.categoryName.shown();
    const std::string itemName = item.names[0].shown();

    fa[kEntryRow] = integerText(item.categoryCode);
    fa1[kEntryRow] = categoryName;
    nx[kEntryRow] = itemName;
    nx1[kEntryRow] = plainForm(stock);
    nx2[kEntryRow] = moneyForm(last);
    nx3[kEntryRow] = moneyForm(average);

    draftInvoice.lineItemCode[line] = *code;
    draftInvoice.lineCategoryCode[line] = *lineCategory;
    draftInvoice.lineCategoryName[line].set(categoryName);
    draftInvoice.lineItemName[line].set(itemName);
    draftInvoice.lineFigures[line][kLineStock] = stock;
    draftInvoice.lineFigures[line][kLineLastPrice] = last;
    draftInvoice.lineFigures[line][kLineAveragePrice] = average;
    lineItemRecord[line] = entry;

    // A quantity and a price belong to the item they were accepted for: the
    // item now in the row has neither until its own quantity step, so the
    // price box closes and a commit can never post another item's quantity,
    // checked against another item's stock.
    auto& figures = draftInvoice.lineFigures[line];
    figures[kLineQuantity] = 0;
    figures[kLinePrice] = 0;
    figures[kLineTotal] = 0;
    nx4[kEntryRow].clear();
    if (line < linesEntered) recomputeGross();

    km19Enabled = true;
    sr19Enabled = false;
    host_.moveFocus("km(19)");
}

bool InvoiceGrid::totalFits(int line, double total) const {
    double gross = 0;
    for (int k = 0; k < linesEntered; ++k) gross += k == line ? total : draftInvoice.lineFigures[k][kLineTotal];
    if (line >= linesEntered) gross += total;
    // The gross is added to the party's and the accountant's balances: both
    // stay below the bound of a typed figure.
    if (typedFigureFits(total) && typedFigureFits(gross)) return true;
    host_.showMessage(kBadValueMessage);
    return false;
}

void InvoiceGrid::quantityStep(int row) {
    // The entry row's quantity box is open only for an item found for the
    // current line; closed, its Enter does nothing.
    if (row == kEntryRow && !km19Enabled) return;
    const double quantity = boxValue(km[row]);
    if (kind_ == InvoiceKind::Purchase && row != kEntryRow) return;
    // A quantity past the bound of a typed figure (or not finite) could not
    // be taken off the stock again exactly.
    if (!typedFigureFits(quantity)) {
        host_.showMessage(kBadValueMessage);
        return;
    }
    if (kind_ == InvoiceKind::Purchase) {
        if (!(quantity > 0)) {
            host_.showMessage(plainForm(quantity));
            return;
        }
    } else {
        if (!(quantity > 0 && quantity <= boxValue(nx1[row]))) {
            host_.showMessage(kShortStockMessage);
            return;
        }
        if (row != kEntryRow) return;
    }
    const int line = currentLine();
    if (line < 0 || line >= kInvoiceLines) return;
    // An empty price box proposes the item's last price of this kind (last
    // cost or last sale price), which Enter accepts and typing replaces; a
    // price of 0 or less would only be refused, so it is not proposed.
    const double proposal = draftInvoice.lineFigures[line][kLineLastPrice];
    const bool proposed = trimBlanks(sr[kEntryRow]).empty() && proposal > 0 && typedFigureFits(proposal);
    const std::string priceText = proposed ? plainForm(proposal) : sr[kEntryRow];
    const double price = boxValue(priceText);
    const double total = shownValue(quantity * price);
    if (!totalFits(line, total)) return;
    sr[kEntryRow] = priceText;
    nx4[kEntryRow] = plainForm(total);
    draftInvoice.lineFigures[line][kLineQuantity] = quantity;
    draftInvoice.lineFigures[line][kLineTotal] = total;
    recomputeGross();
    sr19Enabled = true;
    host_.moveFocus("sr(19)");
}

void InvoiceGrid::commitLine() {
    // Only a quantity accepted for the item in the row opens the price box.
    if (!sr19Enabled) return;
    const double price = boxValue(sr[kEntryRow]);
    if (!acceptLineFigure(price, host_)) return;
    const int line = currentLine();
    if (line < 0 || line >= kInvoiceLines) return;
    // The quantity is the one the quantity step accepted (and, on the sales
    // screen, checked against the stock); a quantity typed afterwards without
    // Enter would otherwise give a line total that its stored quantity does
    // not match.
    const double quantity = draftInvoice.lineFigures[line][kLineQuantity];
    const double total = shownValue(quantity * price);
    if (!totalFits(line, total)) return;
    nx4[kEntryRow] = plainForm(total);
    draftInvoice.lineFigures[line][kLinePrice] = price;
    draftInvoice.lineFigures[line][kLineTotal] = total;
    if (line + 1 > linesEntered) ++linesEntered;
    recomputeGross();
    showChangedLines(line);
    no[kEntryRow].clear();
    emptyEntryRowAfterCode();
    host_.moveFocus(line < 49 ? "no(19)" : focusAfterLastLines());
}

void InvoiceGrid::loadLine(int row) {
    const int slot = entryLineSlot(nl[row]);
    if (slot < 0 || slot >= kInvoiceLines || draftInvoice.lineItemCode[slot] < 1) return;
    emptyAbandonedLine();
    takeIntoEntryRow(row, slot);
    sr19Enabled = true;
}

void InvoiceGrid::emptyAbandonedLine() {
    const int line = currentLine();
    if (line < linesEntered || line >= kInvoiceLines) return;
    clearLine(draftInvoice, line);
    lineItemRecord[line] = 0;
}

void InvoiceGrid::deleteLine() {
    const int line = currentLine();
    const bool committed = line >= 0 && line < linesEntered;
    // A click on the number is easily made by accident: a committed line goes
    // only when the user says so.
    if (committed && !host_.askYesNo(deleteLineQuestion(line + 1), kApplicationTitle)) return;
    if (committed) {
        removeLine(draftInvoice, lineItemRecord, line, linesEntered);
    } else {
        emptyAbandonedLine();
    }
    no[kEntryRow].clear();
    emptyEntryRowAfterCode();
    recomputeGross();
    showChangedLines(line);
    host_.showMessage(kLineDeletedMessage);
}

void InvoiceGrid::recomputeGross() {
    // The stored lines only: the slot of a new line holds what its lookup and
    // quantity step stored before it is committed, and a save must not charge
    // the party for a line that it does not post.
    double gross = 0;
    for (int k = 0; k < linesEntered; ++k) gross += draftInvoice.lineFigures[k][kLineTotal];
    gm = plainForm(gross);
    if (grossChanged_) grossChanged_();
}

}  // namespace zandrel
