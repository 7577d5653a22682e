#include "invoices/posting.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "common/dateboxes.h"
#include "store/number.h"

namespace zandrel {
namespace {

constexpr const char* kNoPartyMessage = "لايوجد مورد";

// The figures of the current branch that a line changes: rows 0, 4, 10 and 11
// for a purchase, rows 0, 5, 17 and 18 for a sale.
void postLineFigures(ItemRecord& item, bool purchase, int branch, double quantity, double price) {
    const double stock = item.figure(kStock, branch);
    if (purchase) {
        item.figure(kAverageCost, branch) = postedAverage(item.figure(kAverageCost, branch), stock, quantity, price);
        item.figure(kLastCost, branch) = price;
        item.figure(kLastPurchaseQuantity, branch) = quantity;
        item.figure(kStock, branch) = stock + quantity;
    } else {
        const double sold = item.figure(kSoldSoFar, branch);
        item.figure(kAverageSalePrice, branch) =
            postedAverage(item.figure(kAverageSalePrice, branch), sold, quantity, price);
        item.figure(kLastSalePrice, branch) = price;
        item.figure(kStock, branch) = stock - quantity;
        item.figure(kSoldSoFar, branch) = sold + quantity;
    }
}

bool postedFiguresFinite(const ItemRecord& item, bool purchase, int branch) {
    const std::array<int, 4> rows = purchase
                                        ? std::array<int, 4>{kStock, kLastPurchaseQuantity, kLastCost, kAverageCost}
                                        : std::array<int, 4>{kStock, kSoldSoFar, kLastSalePrice, kAverageSalePrice};
    return std::all_of(rows.begin(), rows.end(), [&](int row) { return std::isfinite(item.figure(row, branch)); });
}

}  // namespace

double postedAverage(double figure, double held, double quantity, double price) {
    const double amount = held + quantity;
    // Two decimals as a number, never read back through the grouped money
    // text ("1,234.57" would read as 1).
    if (amount == 0) return roundToCents(price);
    return roundToCents((figure * held + quantity * price) / amount);
}

std::optional<InvoicePosting> takeScreenValues(InvoiceKind kind, const InvoiceHeader& header, const InvoiceGrid& grid,
                                               ScreenHost& host) {
    if (boxValue(grid.asn) < 1) {
        host.showMessage(kNoLinesMessage);
        return std::nullopt;
    }
    if (trimBlanks(header.mr1).empty()) {
        host.showMessage(kNoPartyMessage);
        return std::nullopt;
    }
    InvoicePosting posting;
    posting.kind = kind;
    posting.party = header.shownParty;
    posting.paymentType = static_cast<std::int16_t>(header.o1 == 1 ? 1 : 0);

    const auto number = toInt32(boxValue(header.rf));
    if (!number) {
        host.showMessage(kInvoiceNumberOutOfRangeMessage);
        return std::nullopt;
    }
    posting.invoiceNumber = *number;
    for (int k = 0; k < 2; ++k) {
        // The invoice's date is the one the save stores as typed; the
        // party's last date is the one its lookup showed, 0/0/0 for a party
        // that never had an invoice.
        const std::optional<BoxedDate> date =
            readDateBoxes(header.td[k], header.tm[k], header.ty[k], k == 0 ? DateRule::Real : DateRule::Fits);
        if (!date) {
            host.showMessage(kBadDateMessage);
            if (k == 0) host.moveFocus("td(0)");
            return std::nullopt;
        }
        posting.day[k] = date->day;
        posting.month[k] = date->month;
        posting.year[k] = date->year;
    }
    // asn is the count of stored lines, at most 51.
    posting.lineCount = *toInt16(boxValue(grid.asn));

    posting.net = boxValue(header.gf);
    posting.discount = boxValue(kind == InvoiceKind::Purchase ? header.ksm : header.mkm);
    posting.gross = boxValue(grid.gm);
    // The box that is computed shows "inf" or "nan" (which read 0) when the
    // typed one is not finite or the difference overflows; both differences
    // are therefore checked, not only the values read.
    if (!std::isfinite(posting.net) || !std::isfinite(posting.discount) || !std::isfinite(posting.gross) ||
        !std::isfinite(posting.gross - posting.net) || !std::isfinite(posting.gross - posting.discount)) {
        host.showMessage(kBadValueMessage);
        return std::nullopt;
    }
    // Every stored line carries the quantity and price accepted for its item;
    // a stored line whose item was replaced in the entry row and never
    // committed has neither, and is refused as its quantity step refuses.
    for (int i = 0; i < grid.linesEntered; ++i) {
        const auto& figures = grid.draftInvoice.lineFigures[i];
        if (!std::all_of(figures.begin(), figures.end(), [](double x) { return std::isfinite(x); })) {
            host.showMessage(kBadValueMessage);
            return std::nullopt;
        }
        if (!(figures[kLineQuantity] > 0)) {
            host.showMessage(kind == InvoiceKind::Purchase ? plainForm(figures[kLineQuantity])
                                                           : std::string(kShortStockMessage));
            return std::nullopt;
        }
        if (!(figures[kLinePrice] > 0)) {
            host.showMessage(plainForm(figures[kLinePrice]));
            return std::nullopt;
        }
    }
    for (int k = 0; k < 3; ++k) {
        posting.accountantBalances[k] = boxValue(header.o2[k]);
        posting.partyBalances[k] = boxValue(header.rm[k]);
    }
    posting.accountantName = trimBlanks(header.mh);
    posting.branchName = trimBlanks(header.fra);
    posting.partyName = trimBlanks(header.mr1);
    return posting;
}

namespace {

// What the check step read and worked out, for the write step.
struct CheckedPosting {
    // The lines' items, each read once (by record number), with every line
    // that reaches it posted to it in order: what the write step stores, but
    // for the movements, whose invoice number is known only then.
    std::vector<std::pair<std::int32_t, ItemRecord>> items;
    // For each line, its item's place in `items` and the movement slot it takes.
    std::array<std::size_t, kInvoiceLines> lineItem{};
    std::array<int, kInvoiceLines> lineSlot{};
    PartyRecord party;
    AccountantRecord accountant;
    int accountantColumn = 0;
    double accountantBalance = 0;
};

// The check step: nothing is written. Ok when every check passes, otherwise
// refused with why the invoice may not be posted, or the store's failure.
Status checkPosting(RecordStore& store, const WorkContext& context, const InvoiceRecord& invoice,
                    const std::array<std::int32_t, kInvoiceLines>& lineItemRecord, const InvoicePosting& posting,
                    CheckedPosting& checked) {
    const bool purchase = posting.kind == InvoiceKind::Purchase;
    const int kind = purchase ? kMovementPurchase : kMovementSale;
    const int branch = context.branchNumber;

    // The lines are first posted to their items as read here, in order, so
    // that the checks see what the writes will hold (the write step stores
    // these very records); an item that two lines reach is checked with both. Every movement needs a free slot of its
    // kind (a count below 0, or a damaged one near the top of its range, names none); every figure posted must be
    // finite. A line whose item record lies beyond the items file (an index entry past the file) would make up a record
    // there.
    const std::int32_t itemCount = store.recordCount(DataFile::Items);
    auto& posted = checked.items;
    posted.reserve(static_cast<std::size_t>(std::max<int>(posting.lineCount, 0)));
    for (int i = 0; i < posting.lineCount; ++i) {
        if (lineItemRecord[i] > itemCount) return Status::refused(kErrorFoundMessage);
        auto held =
            std::find_if(posted.begin(), posted.end(), [&](const auto& p) { return p.first == lineItemRecord[i]; });
        if (held == posted.end()) {
            held = posted.emplace(posted.end(), lineItemRecord[i], ItemRecord{});
            if (Status s = store.readRecord(DataFile::Items, lineItemRecord[i], held->second); !s) return s;
        }
        checked.lineItem[i] = static_cast<std::size_t>(held - posted.begin());
        ItemRecord& item = held->second;
        const double stockBefore = item.figure(kStock, branch);
        const std::int32_t filled = item.movementCount[kind];
        if (filled < 0 || filled >= kMovementSlots) return Status::refused(kErrorFoundMessage);
        checked.lineSlot[i] = filled;
        ++item.movementCount[kind];
        // The stock (and a sale's count of sold) takes the quantity only when
        // taking it off again gives the figure back.
        const double quantity = invoice.lineFigures[i][kLineQuantity];
        if (!addsExactly(stockBefore, purchase ? quantity : -quantity) ||
            (!purchase && !addsExactly(item.figure(kSoldSoFar, branch), quantity)))
            return Status::refused(kBadValueMessage);
        postLineFigures(item, purchase, branch, quantity, invoice.lineFigures[i][kLinePrice]);
        if (!postedFiguresFinite(item, purchase, branch)) return Status::refused(kBadValueMessage);
        // A sale's quantity was checked against the stock shown at its
        // lookup; another copy may have sold since, so it is checked again
        // against the stock read here.
        if (!purchase && invoice.lineFigures[i][kLineQuantity] > stockBefore)
            return Status::refused(kShortStockMessage);
    }

    // The party's and the accountant's new balances are checked before the
    // first write, too; the accountant's record is read here, for the check
    // and for its write at the end, which no write before it touches.
    const DataFile partyFile = partyFileOf(posting.kind);
    if (Status s = store.readRecord(partyFile, posting.party, checked.party); !s) return s;
    if (Status s = store.readRecord(DataFile::Accountants, context.accountantNumber, checked.accountant); !s) return s;
    checked.accountantColumn = purchase || posting.paymentType != 1 ? posting.paymentType : 2;
    const double accountantChange = purchase ? -posting.net : posting.net;
    checked.accountantBalance = checked.accountant.balances[checked.accountantColumn] + accountantChange;
    if (!addsExactly(checked.party.balances[posting.paymentType], posting.net) ||
        !addsExactly(checked.accountant.balances[checked.accountantColumn], accountantChange))
        return Status::refused(kBadValueMessage);
    return Status::ok();
}

// The invoice record as it is appended: the draft's lines and nothing beyond
// them (a line looked up in the entry row but never committed is no line of
// the invoice), then the screen's values and the save stamp.
void completeInvoice(InvoiceRecord& invoice, const InvoicePosting& posting, const WorkContext& context) {
    for (int k = posting.lineCount; k < kInvoiceLines; ++k) clearLine(invoice, k);
    invoice.invoiceValue = posting.net;
    invoice.accountantName.set(posting.accountantName);
    invoice.partyNumber = posting.party;
    invoice.branchName.set(posting.branchName);
    invoice.partyName.set(posting.partyName);
    invoice.paymentType = posting.paymentType;
    invoice.accountantBalances = posting.accountantBalances;
    invoice.partyBalances = posting.partyBalances;
    invoice.invoiceNumber = posting.invoiceNumber;
    invoice.day = posting.day;
    invoice.month = posting.month;
    invoice.year = posting.year;
    invoice.lineCount = posting.lineCount;
    invoice.total = posting.gross;
    invoice.discount = posting.discount;
    stampSave(invoice, context);
}

// The write step, in order: the party, the items (each once, as the check
// step posted them, with the movements added), (purchases) the branch record,
// the invoice appended to its file, and the accountant.
Status writePosting(RecordStore& store, const WorkContext& context, InvoiceRecord& invoice, InvoicePosting posting,
                    CheckedPosting& checked) {
    const bool purchase = posting.kind == InvoiceKind::Purchase;
    const int kind = purchase ? kMovementPurchase : kMovementSale;
    const DataFile partyFile = partyFileOf(posting.kind);
    const DataFile invoiceFile = invoiceFileOf(posting.kind);
    const int branch = context.branchNumber;

    // The invoice is appended at the count read inside the unit. A sale's
    // number is that count + 1, which its locked box showed when the screen
    // opened; another copy may have sold since, so it is taken afresh here and
    // two copies never store one number twice.
    const std::int32_t number = store.recordCount(invoiceFile) + 1;
    invoice.recordNumber = number;
    if (!purchase) posting.invoiceNumber = number;

    PartyRecord& party = checked.party;
    party.lastPaymentType = posting.paymentType;
    party.balances[posting.paymentType] += posting.net;
    party.lastDiscount = posting.discount;
    party.lastInvoiceNumber = posting.invoiceNumber;
    party.lastInvoiceValue = posting.net;
    party.lastDay = posting.day[0];
    party.lastMonth = posting.month[0];
    party.lastYear = posting.year[0];
    if (Status s = store.writeRecord(partyFile, posting.party, party); !s) return s;

    for (int i = 0; i < posting.lineCount; ++i)
        checked.items[checked.lineItem[i]].second.setMovement(checked.lineSlot[i], kind, number, i);
    for (const auto& [record, item] : checked.items)
        if (Status s = store.writeRecord(DataFile::Items, record, item); !s) return s;

    completeInvoice(invoice, posting, context);
    if (purchase) {
        BranchRecord branchRecord;
        branchRecord.lastPurchaseInvoiceNumber = posting.invoiceNumber;
        if (Status s = store.writeRecord(DataFile::Branches, branch, branchRecord); !s) return s;
    }
    if (Status s = store.writeRecord(invoiceFile, number, invoice); !s) return s;

    checked.accountant.balances[checked.accountantColumn] = checked.accountantBalance;
    if (Status s = store.writeRecord(DataFile::Accountants, context.accountantNumber, checked.accountant); !s) return s;
    return Status::ok();
}

}  // namespace

Status postInvoice(RecordStore& store, const WorkContext& context, InvoiceRecord& invoice,
                   const std::array<std::int32_t, kInvoiceLines>& lineItemRecord, const InvoicePosting& posting) {
    // Each line posts to its item's current record (another copy may have
    // saved the item's card since the lookup).
    // A store across a network fetches the lines' index entries, and then
    // their items, each in one go.
    store.readAhead(DataFile::ItemIndex,
                    {invoice.lineItemCode.begin(), invoice.lineItemCode.begin() + posting.lineCount});
    std::array<std::int32_t, kInvoiceLines> records = lineItemRecord;
    for (int i = 0; i < posting.lineCount; ++i)
        if (Status s = followItemRecord(store, invoice.lineItemCode[i], records[i]); !s) return s;
    store.readAhead(DataFile::Items, {records.begin(), records.begin() + posting.lineCount});
    CheckedPosting checked;
    if (Status s = checkPosting(store, context, invoice, records, posting, checked); !s) return s;
    return writePosting(store, context, invoice, posting, checked);
}

}  // namespace zandrel
