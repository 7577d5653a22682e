#pragma once
// A stored invoice as it is printed: the branch, the invoice number, the
// invoice date in Hijri with its Gregorian date beside it, the party and the
// accountant above the lines; each line's code, name, quantity, price and
// total; then the gross, the discount and the net value. Figures of money in
// money form.

#include <cstdint>
#include <optional>

#include "common/printeddocument.h"
#include "common/screenhost.h"
#include "invoices/invoicegrid.h"
#include "store/datafiles.h"

namespace zandrel {

PrintedDocument invoiceDocument(InvoiceKind kind, const InvoiceRecord& invoice);

// Reads invoice `recordNumber` of the kind's file and builds its document;
// empty, after one message, when no invoice is shown or it cannot be read.
std::optional<PrintedDocument> printedInvoice(RecordStore& store, InvoiceKind kind, std::int32_t recordNumber,
                                              ScreenHost& host);
inline constexpr const char* kNoInvoiceShownMessage = "لا توجد فاتورة معروضة";

}  // namespace zandrel
