#include "invoices/posting.h"

#include <utility>
#include <vector>

#include "store/number.h"

namespace zandrel {
namespace {

PostingResult failed(const Status& status) { return {false, status.message()}; }

}  // namespace

double postedAverage(double figure, double held, double quantity, double price) {
    const double amount = held + quantity;
    // Two decimals as a number, never read back through the grouped money
    // text ("1,234.57" would read as 1).
    if (amount == 0) return roundToCents(price);
    return roundToCents((figure * held + quantity * price) / amount);
}

std::optional<InvoicePosting> takeScreenValues(InvoiceKind kind, const InvoiceHeader& header,
                                               const InvoiceGrid& grid, ScreenHost& host) {
    if (boxValue(grid.asn) < 1) {
        host.showMessage("لايوجد اصناف");
        return std::nullopt;
    }
    if (trimBlanks(header.mr1).empty()) {
        host.showMessage("لايوجد مورد");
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
        const auto day = toInt16(boxValue(header.td[k]));
        const auto month = toInt16(boxValue(header.tm[k]));
        const auto year = toInt16(boxValue(header.ty[k]));
        if (!day || !month || !year) {
            host.showMessage(kDateOutOfRangeMessage);
            return std::nullopt;
        }
        posting.day[k] = *day;
        posting.month[k] = *month;
        posting.year[k] = *year;
    }
    // asn is the count of stored lines, at most 51.
    posting.lineCount = *toInt16(boxValue(grid.asn));

    posting.net = boxValue(header.gf);
    posting.discount = boxValue(kind == InvoiceKind::Purchase ? header.ksm : header.mkm);
    posting.gross = boxValue(grid.gm);
    for (int k = 0; k < 3; ++k) {
        posting.accountantBalances[k] = boxValue(header.o2[k]);
        posting.partyBalances[k] = boxValue(header.rm[k]);
    }
    posting.accountantName = trimBlanks(header.mh);
    posting.branchName = trimBlanks(header.fra);
    posting.partyName = trimBlanks(header.mr1);
    return posting;
}

PostingResult postInvoice(RecordStore& store, const WorkContext& context, InvoiceRecord& invoice,
                          const std::array<std::int32_t, kInvoiceLines>& lineItemRecord,
                          const InvoicePosting& posting) {
    const bool purchase = posting.kind == InvoiceKind::Purchase;
    const int kind = purchase ? kMovementPurchase : kMovementSale;
    const DataFile partyFile = purchase ? DataFile::Suppliers : DataFile::Customers;
    const DataFile invoiceFile = purchase ? DataFile::PurchaseInvoices : DataFile::SalesInvoices;
    const int branch = context.branchNumber;
    const int lines = posting.lineCount;

    // Every movement needs a free slot of its kind; an item that two lines
    // reach needs two. A count below 0 names no slot either. A line whose item
    // record lies beyond the items file (an index entry past the file) would
    // make up a record there.
    const std::int32_t itemCount = store.recordCount(DataFile::Items);
    std::vector<std::pair<std::int32_t, int>> needed;
    for (int i = 0; i < lines; ++i) {
        if (lineItemRecord[i] > itemCount) return {false, "يوجد خطاء"};
        ItemRecord item;
        if (Status s = store.readRecord(DataFile::Items, lineItemRecord[i], item); !s) return failed(s);
        int movements = 1;
        for (auto& [record, count] : needed)
            if (record == lineItemRecord[i]) movements = ++count;
        if (movements == 1) needed.emplace_back(lineItemRecord[i], 1);
        const std::int32_t filled = item.movementCount[kind];
        if (filled < 0 || filled + movements > kMovementSlots) return {false, "يوجد خطاء"};
    }

    PartyRecord party;
    if (Status s = store.readRecord(partyFile, posting.party, party); !s) return failed(s);
    party.lastPaymentType = posting.paymentType;
    party.balances[posting.paymentType] += posting.net;
    party.lastDiscount = posting.discount;
    party.lastInvoiceNumber = posting.invoiceNumber;
    party.lastInvoiceValue = posting.net;
    party.lastDay = posting.day[0];
    party.lastMonth = posting.month[0];
    party.lastYear = posting.year[0];
    if (Status s = store.writeRecord(partyFile, posting.party, party); !s) return failed(s);

    const std::int32_t number = store.recordCount(invoiceFile) + 1;
    invoice.recordNumber = number;

    for (int i = 0; i < lines; ++i) {
        ItemRecord item;
        if (Status s = store.readRecord(DataFile::Items, lineItemRecord[i], item); !s) return failed(s);
        const double quantity = invoice.lineFigures[i][kLineQuantity];
        const double price = invoice.lineFigures[i][kLinePrice];
        const double stock = item.figure(kStock, branch);
        if (purchase) {
            item.figure(kAverageCost, branch) =
                postedAverage(item.figure(kAverageCost, branch), stock, quantity, price);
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
        const int slot = item.movementCount[kind];
        item.movements[slot][kind] = number;
        item.movements[slot][5 + kind] = i;
        ++item.movementCount[kind];
        if (Status s = store.writeRecord(DataFile::Items, lineItemRecord[i], item); !s) return failed(s);
    }

    // The record holds its lines and nothing beyond them: a line looked up in
    // the entry row but never committed is no line of the invoice.
    for (int k = lines; k < kInvoiceLines; ++k) clearLine(invoice, k);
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
    invoice.savedBy = context.accountantNumber;
    invoice.savedInBranch = context.branchNumber;
    invoice.savedOn = workingDayCount(context);

    if (purchase) {
        BranchRecord branchRecord;
        branchRecord.lastPurchaseInvoiceNumber = posting.invoiceNumber;
        if (Status s = store.writeRecord(DataFile::Branches, branch, branchRecord); !s) return failed(s);
    }
    if (Status s = store.writeRecord(invoiceFile, number, invoice); !s) return failed(s);

    AccountantRecord accountant;
    if (Status s = store.readRecord(DataFile::Accountants, context.accountantNumber, accountant); !s)
        return failed(s);
    if (purchase)
        accountant.balances[posting.paymentType] -= posting.net;
    else
        accountant.balances[posting.paymentType == 1 ? 2 : posting.paymentType] += posting.net;
    if (Status s = store.writeRecord(DataFile::Accountants, context.accountantNumber, accountant); !s)
        return failed(s);
    return {true, {}};
}

}  // namespace zandrel
