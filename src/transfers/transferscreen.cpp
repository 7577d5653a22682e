#include "transfers/transferscreen.h"

#include <cmath>

#include "common/dateboxes.h"
#include "common/enterpath.h"
#include "common/messages.h"
#include "store/hijri.h"
#include "store/number.h"

namespace zandrel {

TransferScreen::TransferScreen(RecordStore& store, const WorkContext& context, ScreenHost& host)
    : store_(store), context_(context), host_(host) {
    clearLines();
}

TransferScreen::~TransferScreen() {
    if (holdsBranch_) store_.releaseTransferBranch(context_.branchNumber);
}

bool TransferScreen::readStatus(const Status& status, Status* unreached) {
    if (unreached && status.code() == Status::Code::Unreachable) {
        *unreached = status;
        return false;
    }
    if (!host_.reportFailure(status)) return true;
    // Another copy took the branch's lines over: those shown here may have
    // been moved back or saved there already, and are not acted on here.
    if (status.code() == Status::Code::HoldLost) {
        clearLines();
        host_.closeScreen();
    }
    return false;
}

bool TransferScreen::open() {
    if (!context_.loggedIn()) {
        host_.showMessage(kLoginFirstMessage);
        return false;
    }
    for (int i = 0; i < 2; ++i) showWorkingDate(context_, td[i], tm[i], ty[i]);
    clearLines();
    AccountantRecord accountant;
    if (!readStatus(store_.readRecord(DataFile::Accountants, context_.accountantNumber, accountant))) return false;
    mh = accountant.name.shown();
    if (!holdsBranch_) {
        if (!readStatus(store_.holdTransferBranch(context_.branchNumber))) return false;
        holdsBranch_ = true;
    }
    PendingTransfer pending;
    PendingRead read = PendingRead::None;
    if (!readStatus(store_.readPendingTransfer(context_.branchNumber, pending, read))) return false;
    if (read == PendingRead::Lines) {
        showPendingLines(pending);
        host_.showMessage(kPendingLinesShownMessage);
        host_.moveFocus("Command1");
        return true;
    }
    // The next confirmed line takes the damaged entry's place.
    if (read == PendingRead::Damaged) host_.showMessage(kPendingLinesDamagedMessage);
    host_.moveFocus("tf(0)");
    return true;
}

void TransferScreen::showPendingLines(const PendingTransfer& lines) {
    fromBranch = lines.fromBranch;
    toBranch = lines.toBranch;
    tf = {std::to_string(fromBranch), std::to_string(toBranch)};
    tfEnabled = {false, false};
    takeLines(lines);
    // The rows scroll from the top to the last line.
    scrollPosition = 0;
    showChangedLines(linesEntered - 1);
}

void TransferScreen::takeLines(const PendingTransfer& lines) {
    transfer = lines.lines;
    lineItemRecord = lines.lineItemRecord;
    linesEntered = lines.linesEntered;
}

PendingTransfer TransferScreen::pendingLines() const {
    PendingTransfer lines;
    lines.fromBranch = fromBranch;
    lines.toBranch = toBranch;
    lines.linesEntered = linesEntered;
    lines.lines = transfer;
    lines.lineItemRecord = lineItemRecord;
    return lines;
}

Status TransferScreen::keepLines(const PendingTransfer& lines) {
    return store_.writePendingTransfer(context_.branchNumber, lines);
}

void TransferScreen::clearLines() {
    resetLines();
    found_.reset();
}

void TransferScreen::emptyEntryRow() {
    no[kEntryRow].clear();
    emptyEntryCells();
    found_.reset();
}

void TransferScreen::confirmBranch(int box) {
    if (box < 0 || box > 1 || !tfEnabled[box]) return;
    host_.moveFocus(box == 0 ? "tf(1)" : "td(1)");
    const double value = boxValue(tf[box]);
    const double branch = roundHalfEven(value);
    // An item has the branch columns 0 to 50; column 0 is no branch.
    if (value < 1 || !(branch <= kHighestBranch)) {
        host_.showMessage(kBranchNumberMessage);
        return;
    }
    // Both as typed and as the whole numbers they are stored as: 2.5 and 2
    // would move the stock of branch 2 into branch 2.
    const double other = boxValue(tf[1 - box]);
    if (value == other || branch == roundHalfEven(other)) {
        host_.showMessage(kSameBranchMessage);
        return;
    }
    (box == 0 ? fromBranch : toBranch) = static_cast<std::int16_t>(branch);
    tfEnabled[box] = false;
}

void TransferScreen::enterIn(const std::string& control) {
    static constexpr EnterStep kPath[] = {
        {"td(1)", "tm(1)"}, {"tm(1)", "ty(1)"}, {"ty(1)", "rf"}, {"rf", "gf"}, {"gf", "no(19)"}};
    followEnterPath(kPath, control, host_);
}

void TransferScreen::lookUpItem() {
    // A line moves stock between two branches: without both it would move
    // stock into, or out of, no branch.
    if (fromBranch < 1 || toBranch < 1) {
        host_.showMessage(kBranchNumberMessage);
        return;
    }
    const int line = currentLine();
    if (!roomForLine(line, host_)) return;
    const double typed = boxValue(no[kEntryRow]);
    if (typed < 1) {
        host_.showMessage(kBadItemCodeMessage);
        return;
    }
    const std::optional<std::int32_t> code = toInt32(typed);
    IndexedItem found;
    if (!readStatus(findIndexedItem(store_, code, found))) return;
    if (found.record < 1) {
        host_.showMessage(kItemMissingMessage);
        const std::string typedCode = no[kEntryRow];
        emptyEntryRow();
        no[kEntryRow] = typedCode;
        return;
    }
    const ItemRecord& item = found.item;
    const std::int32_t entry = found.record;
    const std::string name = item.names[0].shown();
    if (found.misplaced) host_.showMessage(itemFoundMessage(name, true));
    const double fromStock = item.figure(kStock, fromBranch);
    const double toStock = item.figure(kStock, toBranch);
    nx[kEntryRow] = name;
    nx1[kEntryRow] = plainForm(fromStock);
    nx2[kEntryRow] = plainForm(toStock);
    found_ = FoundItem{entry, *code, name, fromStock, toStock};
    km19Enabled = true;
    host_.moveFocus("km(19)");
}

Status TransferScreen::moveStock(std::int32_t code, std::int32_t itemRecord, double quantity) {
    if (Status s = followItemRecord(store_, code, itemRecord); !s) return s;
    // A record beyond the items file would be made up there.
    if (itemRecord < 1 || itemRecord > store_.recordCount(DataFile::Items)) return Status::refused(kErrorFoundMessage);
    ItemRecord item;
    if (Status s = store_.readRecord(DataFile::Items, itemRecord, item); !s) return s;
    // A move is refused unless moving it back gives both stocks back exactly,
    // so that "الغاء" and a line taken out always restore what was there. A
    // move back is the undo of such a move and is only kept finite.
    const double fromBefore = item.figure(kStock, fromBranch);
    const double toBefore = item.figure(kStock, toBranch);
    const double from = fromBefore - quantity;
    const double to = toBefore + quantity;
    const bool fits = quantity > 0 ? addsExactly(fromBefore, -quantity) && addsExactly(toBefore, quantity)
                                   : std::isfinite(from) && std::isfinite(to);
    if (!fits) return Status::refused(kBadValueMessage);
    item.figure(kStock, fromBranch) = from;
    item.figure(kStock, toBranch) = to;
    return store_.writeRecord(DataFile::Items, itemRecord, item);
}

Status TransferScreen::moveLineBack(int line) {
    return moveStock(transfer.lineItemCode[line], lineItemRecord[line], -transfer.lineFigures[line][kMoved]);
}

void TransferScreen::commitLine() {
    if (!km19Enabled) return;
    const double quantity = boxValue(km[kEntryRow]);
    if (!acceptLineFigure(quantity, host_)) return;
    const int line = currentLine();
    if (line < 0 || line >= kInvoiceLines) return;
    // The quantity moves the item that the lookup found; a number changed
    // since names another item, which needs a lookup of its own.
    const std::optional<std::int32_t> code = toInt32(boxValue(no[kEntryRow]));
    if (!found_ || !code || *code != found_->code) {
        host_.showMessage(kLineItemChangedMessage);
        host_.moveFocus("no(19)");
        return;
    }
    const FoundItem item = *found_;
    const double fromAfter = item.fromStock - quantity;
    const double toAfter = item.toStock + quantity;
    if (!addsExactly(item.fromStock, -quantity) || !addsExactly(item.toStock, quantity)) {
        host_.showMessage(kBadValueMessage);
        return;
    }
    // A line confirmed again first gives back what it moved, so that only the
    // difference stays moved (or, for another item, the old item gets its
    // whole quantity back).
    const bool stored = line < linesEntered;
    PendingTransfer next = pendingLines();
    if (!stored) ++next.linesEntered;
    next.lines.lineItemCode[line] = item.code;
    next.lines.lineItemName[line].set(item.name);
    auto& figures = next.lines.lineFigures[line];
    figures[kFromBefore] = item.fromStock;
    figures[kToBefore] = item.toStock;
    figures[kFromAfter] = fromAfter;
    figures[kToAfter] = toAfter;
    figures[kMoved] = quantity;
    next.lineItemRecord[line] = item.itemRecord;
    const Status status = store_.runUnit([&]() -> Status {
        if (stored) {
            if (Status s = moveLineBack(line); !s) return s;
        }
        if (Status s = moveStock(item.code, item.itemRecord, quantity); !s) return s;
        return keepLines(next);
    });
    if (!readStatus(status)) return;

    takeLines(next);
    showChangedLines(line);
    emptyEntryRow();
    host_.moveFocus(line < 49 ? "no(19)" : "Command1");
}

void TransferScreen::loadLine(int row) {
    if (row < 0 || row >= kDisplayRows) return;
    const int slot = entryLineSlot(nl[row]);
    if (slot < 0 || slot >= linesEntered) return;
    const auto& figures = transfer.lineFigures[slot];
    const std::string name = transfer.lineItemName[slot].shown();
    takeIntoEntryRow(row, slot);
    found_ =
        FoundItem{lineItemRecord[slot], transfer.lineItemCode[slot], name, figures[kFromBefore], figures[kToBefore]};
}

void TransferScreen::deleteLine() {
    const int line = currentLine();
    const bool committed = line >= 0 && line < linesEntered;
    // A click on the number is easily made by accident: a committed line goes
    // only when the user says so.
    if (committed && !host_.askYesNo(deleteLineQuestion(line + 1), kApplicationTitle)) return;
    if (committed) {
        // The line's stock moves back, so that the files, "الغاء" and the
        // screen agree on what is moved.
        PendingTransfer next = pendingLines();
        removeLine(next.lines, next.lineItemRecord, line, next.linesEntered);
        const Status status = store_.runUnit([&]() -> Status {
            if (Status s = moveLineBack(line); !s) return s;
            return keepLines(next);
        });
        if (!readStatus(status)) return;
        takeLines(next);
    }
    emptyEntryRow();
    showChangedLines(line);
    host_.showMessage(kLineDeletedMessage);
}

bool TransferScreen::save(Status* unreached) {
    if (boxValue(asn) < 1) {
        host_.showMessage(kNoLinesMessage);
        return false;
    }
    const std::optional<std::int32_t> permit = toInt32(boxValue(rf));
    if (!permit) {
        host_.showMessage(kPermitNumberInvalidMessage);
        return false;
    }
    const double notes = boxValue(gf);
    if (!std::isfinite(notes)) {
        host_.showMessage(kBadValueMessage);
        return false;
    }
    InvoiceRecord record = transfer;
    for (int i = 0; i < 2; ++i) {
        const std::optional<BoxedDate> date = readDateBoxes(td[i], tm[i], ty[i], DateRule::Real);
        if (!date) {
            host_.showMessage(kBadDateMessage);
            host_.moveFocus(i == 0 ? "td(0)" : "td(1)");
            return false;
        }
        record.day[i] = date->day;
        record.month[i] = date->month;
        record.year[i] = date->year;
    }
    record.invoiceValue = notes;
    record.accountantName.set(trimBlanks(mh));
    record.paymentType = 0;
    record.invoiceNumber = *permit;
    // The branches the stock moved between, as the item columns name them.
    record.partyBalances[0] = fromBranch;
    record.partyBalances[1] = toBranch;
    record.lineCount = linesEntered;
    record.savedBy = context_.accountantNumber;
    record.savedInBranch = fromBranch;
    record.savedOn = workingDayCount(context_);
    const Status status = store_.runUnit([&] {
        record.recordNumber = store_.recordCount(DataFile::Transfers) + 1;
        if (Status s = store_.writeRecord(DataFile::Transfers, record.recordNumber, record); !s) return s;
        return keepLines({});
    });
    if (!readStatus(status, unreached)) return false;
    host_.showMessage(kSavedMessage);
    // A saved transfer is finished: saving again, or "الغاء", must not act on
    // its lines a second time.
    clearLines();
    host_.moveFocus("no(19)");
    return true;
}

void TransferScreen::saveTransfer() { save(); }

Status TransferScreen::moveAllBack() {
    return store_.runUnit([&]() -> Status {
        for (int line = 0; line < linesEntered; ++line)
            if (Status s = moveLineBack(line); !s) return s;
        return keepLines({});
    });
}

void TransferScreen::cancelTransfer() {
    if (linesEntered > 0) {
        Status unreached = Status::ok();
        if (!readStatus(moveAllBack(), &unreached)) {
            if (!unreached) closeUnreached(unreached);
            return;
        }
        clearLines();
    }
    host_.closeScreen();
}

// The lines and their stock stay as the last unit that reached the server
// left them (the screen shows no line that did not); the branch's next
// opening shows those still waiting. The store's message says whether this
// last attempt saved nothing or whether that is not known.
void TransferScreen::closeUnreached(const Status& failure) {
    if (!host_.askYesNo(failure.message() + "\n\n" + kCloseUnreachedQuestion, kApplicationTitle)) return;
    clearLines();
    host_.closeScreen();
}

void TransferScreen::closeWindow() {
    if (linesEntered == 0) {
        host_.closeScreen();
        return;
    }
    switch (host_.askYesNoCancel(kUnsavedTransferQuestion)) {
        case ScreenHost::Answer::Yes: {
            Status unreached = Status::ok();
            if (save(&unreached))
                host_.closeScreen();
            else if (!unreached)
                closeUnreached(unreached);
            return;
        }
        case ScreenHost::Answer::No: cancelTransfer(); return;
        case ScreenHost::Answer::Cancel: return;
    }
}

}  // namespace zandrel
