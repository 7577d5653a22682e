#pragma once
// Posting a typed invoice: the checks that need the files, then the writes in
// their fixed order. Purchases raise the stock and recompute the average cost
// of the current branch; sales lower it and recompute the average sale price.
// Both record the movement in each item's list, add the net value to the
// party and change the accountant's balance. Nothing is written before every
// check has passed.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/messages.h"
#include "invoices/invoicegrid.h"
#include "invoices/invoiceheader.h"

namespace zandrel {

inline constexpr const char* kInvoiceNumberOutOfRangeMessage = "رقم الفاتوره غير صحيح";

// What a save takes from the screen, converted to the fields it fills.
struct InvoicePosting {
    InvoiceKind kind = InvoiceKind::Purchase;
    std::int32_t party = 0;        // record number of the supplier or customer
    std::int16_t paymentType = 0;  // 0 cash, 1 credit
    double net = 0;
    double discount = 0;
    double gross = 0;
    std::int32_t invoiceNumber = 0;
    std::int16_t lineCount = 0;
    // Element 0: the invoice date; element 1: the party's previous invoice date.
    std::array<std::int16_t, 2> day{}, month{}, year{};
    std::array<double, 3> accountantBalances{};
    std::array<double, 3> partyBalances{};
    std::string accountantName, branchName, partyName;
};

// The checks of the screen's own texts, each with its message: no lines, no
// party, and every value that does not fit its field. Empty after a message.
std::optional<InvoicePosting> takeScreenValues(InvoiceKind kind, const InvoiceHeader& header, const InvoiceGrid& grid,
                                               ScreenHost& host);

// Checks the movement lists of the lines' items, then writes the party, the
// items, (purchases) the branch record, the invoice appended to its file, and
// the accountant. `invoice` is the draft with its line fields; it is completed
// and carries its record number afterwards. Refused, with the screen's
// message, when a check fails; the store's failure when a read or write does.
Status postInvoice(RecordStore& store, const WorkContext& context, InvoiceRecord& invoice,
                   const std::array<std::int32_t, kInvoiceLines>& lineItemRecord, const InvoicePosting& posting);

// The weighted average of a figure rounded as the money form "##,##0.00"
// shows it: (figure × held + quantity × price) ÷ (held + quantity), or the
// price when held + quantity is 0.
double postedAverage(double figure, double held, double quantity, double price);

}  // namespace zandrel
