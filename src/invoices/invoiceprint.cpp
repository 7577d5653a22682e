#include "invoices/invoiceprint.h"

#include <algorithm>

#include "store/hijri.h"
#include "store/number.h"

namespace zandrel {
namespace {

// The invoice date as typed, "yyyy/mm/dd" with its Gregorian date beside it,
// or the three numbers as stored when they name no real date.
std::string invoiceDate(const InvoiceRecord& invoice) {
    const int year = invoice.year[0], month = invoice.month[0], day = invoice.day[0];
    if (!isValidHijri(year, month, day))
        return std::to_string(year) + "/" + std::to_string(month) + "/" + std::to_string(day);
    return hijriWithGregorian(hijriText({year, month, day}));
}

// The payment type as the entry screens caption its options; a stored type
// that names none of them shows as stored.
std::string paymentTypeText(std::int16_t type) {
    switch (type) {
        case 0: return "نقد";
        case 1: return "اجل";
        case 2: return "بنك";
        default: return std::to_string(type);
    }
}

}  // namespace

PrintedDocument invoiceDocument(InvoiceKind kind, const InvoiceRecord& invoice) {
    const bool purchase = kind == InvoiceKind::Purchase;
    PrintedDocument document;
    document.title = purchase ? "فاتورة شراء" : "فاتورة بيع";
    document.fileName = document.title + " " + std::to_string(invoice.invoiceNumber);
    document.header = {
        {"الفرع", invoice.branchName.shown()},
        {"رقم الفاتوره", std::to_string(invoice.invoiceNumber)},
        {"تاريخ الفاتوره", invoiceDate(invoice)},
        {purchase ? "المورد" : "العميل", invoice.partyName.shown()},
        {"المحاسب", invoice.accountantName.shown()},
        {"نوع الدفع", paymentTypeText(invoice.paymentType)},
        {purchase ? "رقم المورد" : "رقم العميل", std::to_string(invoice.partyNumber)},
    };
    document.columns = {
        {"رقم الصنف", 2, true}, {"اسم", 6, false}, {"الكميه", 2, true}, {"السعر", 3, true}, {"الاجمالي", 3, true},
    };
    // The lines in use; a damaged count is held to the record's 51 lines.
    const int lines = std::clamp<int>(invoice.lineCount, 0, kInvoiceLines);
    for (int k = 0; k < lines; ++k) {
        if (invoice.lineItemCode[k] == 0) continue;
        const auto& figures = invoice.lineFigures[k];
        document.rows.push_back({std::to_string(invoice.lineItemCode[k]), invoice.lineItemName[k].shown(),
                                 plainForm(figures[kLineQuantity]), moneyForm(figures[kLinePrice]),
                                 moneyForm(figures[kLineTotal])});
    }
    document.totals = {
        {"الاجمالي", moneyForm(invoice.total)},
        {"الخصم", moneyForm(invoice.discount)},
        {"قيمة الفاتوره", moneyForm(invoice.invoiceValue)},
    };
    return document;
}

std::optional<PrintedDocument> printedInvoice(RecordStore& store, InvoiceKind kind, std::int32_t recordNumber,
                                              ScreenHost& host) {
    const DataFile file = invoiceFileOf(kind);
    if (recordNumber < 1 || recordNumber > store.recordCount(file)) {
        host.showMessage(kNoInvoiceShownMessage);
        return std::nullopt;
    }
    InvoiceRecord invoice;
    if (host.reportFailure(store.readRecord(file, recordNumber, invoice))) return std::nullopt;
    return invoiceDocument(kind, invoice);
}

}  // namespace zandrel
