/*
 * Fills the boxes around the invoice lines and keeps the totals in step with the grid, with
 * purchase and sale working in opposite directions: a purchase derives the net value from the
 * discount, a sale the discount from the net value. Opening comes first, as it checks the login
 * before any record is read by branch or accountant number. A party lookup then fills the party's
 * boxes and sets the number the save relies on. The gross is read from the grid whenever a total
 * is recalculated; no copy of it is kept here.
 */
#include "invoices/invoiceheader.h"

#include "common/dateboxes.h"
#include "common/enterpath.h"
#include "common/messages.h"
#include "common/screenid.h"
#include "store/hijri.h"
#include "store/number.h"

namespace zandrel {

// Only stores references and reads nothing, so the grid, the store and the context must outlive
// the header.
InvoiceHeader::InvoiceHeader(InvoiceKind kind, RecordStore& store, const WorkContext& context, ScreenHost& host,
                             const InvoiceGrid& grid)
    : kind_(kind), store_(store), context_(context), host_(host), grid_(grid) {}

bool InvoiceHeader::open() {
    // Every figure the screen shows and posts is the branch's column of an
    // item and the accountant's record: without a login there are neither.
    if (!context_.loggedIn() || context_.branchNumber >= kBranchColumns) {
        host_.showMessage(kLoginFirstMessage);
        return false;
    }
    showWorkingDate(context_, td[0], tm[0], ty[0]);
    if (kind_ == InvoiceKind::Purchase) {
        BranchRecord branch;
        const Status status = store_.readRecord(DataFile::Branches, context_.branchNumber, branch);
        if (host_.reportFailure(status)) return false;
        // A purchase continues the numbering in the branch's own record, while a sale counts the
        // sales file, whatever the branch. Both widen to 64 bits before adding 1, so a stored
        // 2147483647 proposes 2147483648 instead of overflowing.
        rf = std::to_string(static_cast<std::int64_t>(branch.lastPurchaseInvoiceNumber) + 1);
    } else {
        rf = std::to_string(static_cast<std::int64_t>(store_.recordCount(DataFile::SalesInvoices)) + 1);
    }
    if (!showAccountantBalances()) return false;
    host_.moveFocus("mr");
    return true;
}

bool InvoiceHeader::showAccountantBalances() {
    AccountantRecord accountant;
    const Status status = store_.readRecord(DataFile::Accountants, context_.accountantNumber, accountant);
    if (host_.reportFailure(status)) return false;
    for (int k = 0; k < 3; ++k) o2[k] = plainForm(accountant.balances[k]);
    return true;
}

// A refused number or a failed read returns before anything is assigned, so the boxes and
// `shownParty` go on describing the previous party together.
void InvoiceHeader::lookUpParty() {
    const std::int32_t count = store_.recordCount(partyFile());
    const double typed = boxValue(mr);
    if (typed < 1 || typed > count) {
        host_.showMessage(kBadSupplierNumberMessage);
        return;
    }
    const std::int32_t number = *toInt32(typed);
    PartyRecord party;
    const Status status = store_.readRecord(partyFile(), number, party);
    if (host_.reportFailure(status)) return;
    for (int k = 0; k < 3; ++k) rm[k] = plainForm(party.balances[k]);
    mr1 = party.name.shown();
    td[1] = std::to_string(party.lastDay);
    tm[1] = std::to_string(party.lastMonth);
    ty[1] = std::to_string(party.lastYear);
    shownParty = number;
    host_.moveFocus(kind_ == InvoiceKind::Purchase ? "rf" : "td(0)");
}

void InvoiceHeader::enterIn(const std::string& control) {
    static constexpr EnterStep kPurchasePath[] = {
        {"rf", "td(0)"}, {"td(0)", "tm(0)"}, {"tm(0)", "ty(0)"}, {"ty(0)", "fa(19)"}, {"gf", "td(0)"}};
    static constexpr EnterStep kSalesPath[] = {
        {"rf", "gf"}, {"td(0)", "tm(0)"}, {"tm(0)", "ty(0)"}, {"ty(0)", "fa(19)"}, {"gf", "td(0)"}};
    followEnterPath(kind_ == InvoiceKind::Purchase ? std::span<const EnterStep>(kPurchasePath)
                                                   : std::span<const EnterStep>(kSalesPath),
                    control, host_);
}

// Recalculates the side that is not typed: with a gross of 500, a purchase discount of 20 gives a
// net of 480, and a sale's net of 480 gives a discount of 20.
void InvoiceHeader::grossChanged() {
    if (kind_ == InvoiceKind::Purchase)
        netFromDiscount();
    else
        discountFromNet();
}

void InvoiceHeader::discountChanged() {
    if (kind_ == InvoiceKind::Purchase) netFromDiscount();
}

// On a purchase `gf` is itself the computed result, so a change of it calculates nothing back.
void InvoiceHeader::netChanged() {
    if (kind_ == InvoiceKind::Sales) discountFromNet();
}

void InvoiceHeader::netFromDiscount() { gf = plainForm(boxValue(grid_.gm) - boxValue(ksm)); }

void InvoiceHeader::discountFromNet() { mkm = plainForm(boxValue(grid_.gm) - boxValue(gf)); }

void InvoiceHeader::openPartyScreen() {
    host_.openScreen(ScreenRequest{kind_ == InvoiceKind::Purchase ? ScreenId::Suppliers : ScreenId::Customers,
                                   trimBlanks(fra),
                                   trimBlanks(mh),
                                   0,
                                   {}});
}

std::string InvoiceHeader::invoiceDateGregorian() const {
    return gregorianOfHijri(boxValue(ty[0]), boxValue(tm[0]), boxValue(td[0]));
}

}  // namespace zandrel
