#include "tools/csvexport.h"

#include <array>
#include <cassert>
#include <cmath>
#include <type_traits>

#include "store/bytes.h"
#include "store/hijri.h"
#include "tools/csvfile.h"
#include "tools/csvrow.h"

namespace zandrel {
namespace {

constexpr const char* kGregorianSuffix = " (ميلادي)";
// How much of the data files is read between two reports of progress.
constexpr std::int64_t kProgressStepBytes = 4 << 20;

// A column's name: a field's name with up to two indices ("branchFigures[0][1]").
struct Name {
    const char* base;
    int i = -1;
    int j = -1;
};

std::string nameText(const Name& name) {
    std::string text = name.base;
    for (const int index : {name.i, name.j}) {
        if (index < 0) break;
        text += '[';
        text += std::to_string(index);
        text += ']';
    }
    return text;
}

// Walks the header: each field gives its column's name, a date two names.
class HeaderWalk {
public:
    std::vector<std::string> names;

    void integer(const Name& name, std::int64_t) { names.push_back(nameText(name)); }
    void number(const Name& name, double) { names.push_back(nameText(name)); }
    // An array of numbers, or of arrays of them: a column for each.
    template <class T, std::size_t N>
    void numbers(const char* name, const std::array<T, N>& values) {
        for (std::size_t i = 0; i < N; ++i) {
            if constexpr (std::is_arithmetic_v<T>)
                names.push_back(nameText({name, static_cast<int>(i)}));
            else
                for (std::size_t j = 0; j < values[i].size(); ++j)
                    names.push_back(nameText({name, static_cast<int>(i), static_cast<int>(j)}));
        }
    }
    template <std::size_t N>
    void text(const Name& name, const FixedText<N>&) {
        names.push_back(nameText(name));
    }
    void dayCount(const Name& name, double) { pair(nameText(name)); }
    void typedDate(const char* name, std::int16_t, std::int16_t, std::int16_t) { pair(name); }

private:
    void pair(const std::string& name) {
        names.push_back(name);
        names.push_back(name + kGregorianSuffix);
    }
};

// Walks one record: each field writes its cells into the row.
class RowWalk {
public:
    explicit RowWalk(CsvRow& row) : row_(row) {}

    void integer(const Name&, std::int64_t value) { row_.integer(value); }
    void number(const Name&, double value) { row_.number(value); }
    template <class T, std::size_t N>
    void numbers(const char*, const std::array<T, N>& values) {
        if constexpr (std::is_arithmetic_v<T>)
            row_.numbers(values.data(), N);
        else
            for (std::size_t i = 0; i < N; ++i) row_.numbers(values[i].data(), values[i].size(), i + 1 < N);
    }
    template <std::size_t N>
    void text(const Name&, const FixedText<N>& value) {
        row_.text(value.view());
    }
    // Day 0 is a date never set. A count that is no date of the calendars
    // (damaged) is kept as its number.
    void dayCount(const Name&, double value) {
        if (value == 0) {
            row_.plain({});
            row_.plain({});
            return;
        }
        const std::string gregorian = gregorianText(value);
        const HijriDate hijri = hijriFromDayCount(value);
        if (gregorian.empty() || value != std::floor(value) || hijri.year < 1 || hijri.year > 9999) {
            row_.number(value);
            row_.plain({});
            return;
        }
        row_.plain(hijriText(hijri));
        row_.plain(gregorian);
    }
    void typedDate(const char*, std::int16_t year, std::int16_t month, std::int16_t day) {
        if (isValidHijri(year, month, day)) {
            row_.plain(hijriText({year, month, day}));
            row_.plain(gregorianText(*dayCountFromHijri(year, month, day)));
            return;
        }
        row_.plain(std::to_string(year) + "/" + std::to_string(month) + "/" + std::to_string(day));
        row_.plain({});
    }

private:
    CsvRow& row_;
};

template <class W, class Array>
void texts(W& w, const char* name, const Array& values) {
    for (std::size_t i = 0; i < values.size(); ++i) w.text({name, static_cast<int>(i)}, values[i]);
}
template <class W, class Stamped>
void saveStamp(W& w, const Stamped& r) {
    w.integer({"savedBy"}, r.savedBy);
    w.integer({"savedInBranch"}, r.savedInBranch);
    w.dayCount({"savedOn"}, r.savedOn);
}

template <class W>
void walk(W& w, const ItemRecord& r) {
    w.integer({"recordNumber"}, r.recordNumber);
    w.integer({"itemCode"}, r.itemCode);
    w.integer({"categoryCode"}, r.categoryCode);
    w.integer({"categoryRecord"}, r.categoryRecord);
    w.text({"categoryName"}, r.categoryName);
    w.typedDate("expiryYear[0]/expiryMonth[0]/expiryDay[0]", r.expiryYear[0], r.expiryMonth[0], r.expiryDay[0]);
    for (int k = 1; k < 3; ++k) {
        w.integer({"expiryDay", k}, r.expiryDay[k]);
        w.integer({"expiryMonth", k}, r.expiryMonth[k]);
        w.integer({"expiryYear", k}, r.expiryYear[k]);
    }
    texts(w, "names", r.names);
    w.numbers("branchFigures", r.branchFigures);
    w.numbers("movements", r.movements);
    w.numbers("movementCount", r.movementCount);
    texts(w, "supplierNames", r.supplierNames);
    w.numbers("supplierNumbers", r.supplierNumbers);
    w.text({"notes"}, r.notes);
    saveStamp(w, r);
}

template <class W>
void walk(W& w, const InvoiceRecord& r) {
    w.integer({"partyNumber"}, r.partyNumber);
    w.text({"partyName"}, r.partyName);
    w.integer({"paymentType"}, r.paymentType);
    w.numbers("lineCategoryCode", r.lineCategoryCode);
    texts(w, "lineCategoryName", r.lineCategoryName);
    w.numbers("accountantBalances", r.accountantBalances);
    w.numbers("partyBalances", r.partyBalances);
    w.integer({"invoiceNumber"}, r.invoiceNumber);
    w.number({"invoiceValue"}, r.invoiceValue);
    w.typedDate("year[0]/month[0]/day[0]", r.year[0], r.month[0], r.day[0]);
    w.typedDate("year[1]/month[1]/day[1]", r.year[1], r.month[1], r.day[1]);
    w.text({"accountantName"}, r.accountantName);
    w.text({"branchName"}, r.branchName);
    w.integer({"recordNumber"}, r.recordNumber);
    w.numbers("lineItemCode", r.lineItemCode);
    texts(w, "lineItemName", r.lineItemName);
    w.numbers("lineFigures", r.lineFigures);
    w.integer({"lineCount"}, r.lineCount);
    w.number({"total"}, r.total);
    w.number({"discount"}, r.discount);
    saveStamp(w, r);
}

template <class W>
void walk(W& w, const PartyRecord& r) {
    w.integer({"recordNumber"}, r.recordNumber);
    w.text({"name"}, r.name);
    w.integer({"partyCode"}, r.partyCode);
    texts(w, "details", r.details);
    w.integer({"lastPaymentType"}, r.lastPaymentType);
    w.numbers("balances", r.balances);
    w.number({"lastDiscount"}, r.lastDiscount);
    w.integer({"lastInvoiceNumber"}, r.lastInvoiceNumber);
    w.number({"lastInvoiceValue"}, r.lastInvoiceValue);
    w.typedDate("lastYear/lastMonth/lastDay", r.lastYear, r.lastMonth, r.lastDay);
    saveStamp(w, r);
}

template <class W>
void walk(W& w, const AccountantRecord& r) {
    w.integer({"recordNumber"}, r.recordNumber);
    w.text({"name"}, r.name);
    w.text({"info"}, r.info);
    w.numbers("permissions", r.permissions);
    w.numbers("balances", r.balances);
    saveStamp(w, r);
}

template <class W>
void walk(W& w, const CategoryRecord& r) {
    w.integer({"recordNumber"}, r.recordNumber);
    w.integer({"categoryCode"}, r.categoryCode);
    w.text({"name"}, r.name);
    saveStamp(w, r);
}

template <class W>
void walk(W& w, const VoucherRecord& r) {
    w.integer({"recordNumber"}, r.recordNumber);
    w.integer({"partyNumber"}, r.partyNumber);
    w.typedDate("year/month/day", r.year, r.month, r.day);
    w.text({"name"}, r.name);
    w.integer({"amount"}, r.amount);
    w.integer({"voucherNumber"}, r.voucherNumber);
    w.integer({"balanceShown"}, r.balanceShown);
    w.text({"notes"}, r.notes);
    saveStamp(w, r);
}

// The branch record and the index entry store no number of their own: their
// record number, the branch number and the item code, leads the row.
struct BranchRow {
    std::int32_t branchNumber;
    BranchRecord record;
};
template <class W>
void walk(W& w, const BranchRow& r) {
    w.integer({"branchNumber"}, r.branchNumber);
    w.integer({"lastPurchaseInvoiceNumber"}, r.record.lastPurchaseInvoiceNumber);
}

struct IndexRow {
    std::int32_t itemCode;
    std::int32_t itemRecordNumber;
};
template <class W>
void walk(W& w, const IndexRow& r) {
    w.integer({"itemCode"}, r.itemCode);
    w.integer({"itemRecordNumber"}, r.itemRecordNumber);
}

// A record of each type that every slot of its type is decoded into in turn:
// decoding sets every field, so nothing is left of the slot before, and no
// record is cleared for each slot first.
struct Decoded {
    ItemRecord item;
    InvoiceRecord invoice;
    PartyRecord party;
    AccountantRecord accountant;
    VoucherRecord voucher;
    BranchRow branch;
    CategoryRecord category;
};

template <class R, class Use>
void useDecoded(const std::uint8_t* slot, R& record, Use& use) {
    decode(slot, record);
    use(record);
}

// Calls `use` with the row of one slot of `file`, decoded into `into`.
template <class Use>
void withRow(DataFile file, std::int32_t number, const std::uint8_t* slot, Decoded& into, Use&& use) {
    switch (file) {
        case DataFile::Items: return useDecoded(slot, into.item, use);
        case DataFile::PurchaseInvoices:
        case DataFile::SalesInvoices:
        case DataFile::Transfers: return useDecoded(slot, into.invoice, use);
        case DataFile::Suppliers:
        case DataFile::Customers: return useDecoded(slot, into.party, use);
        case DataFile::ItemIndex: return use(IndexRow{number, bytes::getI32(slot)});
        case DataFile::Accountants: return useDecoded(slot, into.accountant, use);
        case DataFile::SupplierSettlements:
        case DataFile::CustomerSettlements:
        case DataFile::ReceiptVouchers:
        case DataFile::PaymentVouchers: return useDecoded(slot, into.voucher, use);
        case DataFile::Branches:
            into.branch.branchNumber = number;
            decode(slot, into.branch.record);
            return use(into.branch);
        case DataFile::Categories: return useDecoded(slot, into.category, use);
    }
}

void appendHeader(CsvFile& csv, DataFile file) {
    const std::vector<std::string> names = csvHeader(file);
    std::size_t room = 2;
    for (const auto& name : names) room += 2 * name.size() + 4;
    char* const start = csv.room(room);
    char* at = start;
    for (const auto& name : names) {
        at = writeUtf8Cell(name, at);
        *at++ = ',';
    }
    at[-1] = '\r';
    *at++ = '\n';
    csv.filled(at);
}

}  // namespace

std::string csvFileName(DataFile file) {
    std::string name = dataFileInfo(file).name;
    return name.substr(0, name.size() - std::string_view(".mdb").size()) + ".csv";
}

std::vector<std::string> csvHeader(DataFile file) {
    HeaderWalk header;
    const std::vector<std::uint8_t> zeros(dataFileInfo(file).slotLength, 0);
    const auto decoded = std::make_unique<Decoded>();
    withRow(file, 0, zeros.data(), *decoded, [&](const auto& row) { walk(header, row); });
    return header.names;
}

std::string csvTextCell(const std::string& text) {
    std::string cell(2 * text.size() + 3, '\0');
    cell.resize(static_cast<std::size_t>(writeUtf8Cell(text, cell.data()) - cell.data()));
    return cell;
}

namespace {

ExportResult exportFiles(RecordStore& store, const std::filesystem::path& folder, const ExportProgress& progress) {
    std::int64_t total = 0;
    for (DataFile file : kAllDataFiles)
        total += static_cast<std::int64_t>(store.recordCount(file)) *
                 static_cast<std::int64_t>(dataFileInfo(file).slotLength);

    std::vector<std::unique_ptr<CsvFile>> written;
    const auto fail = [&](std::string message) {
        for (auto& csv : written) csv->remove();
        return ExportResult{ExportOutcome::Failed, std::move(message)};
    };
    const auto decoded = std::make_unique<Decoded>();
    std::int64_t done = 0;
    std::int64_t nextReport = 0;
    bool cancelled = !progress(0, total);

    for (DataFile file : kAllDataFiles) {
        if (cancelled) break;
        written.push_back(std::make_unique<CsvFile>(folder / csvFileName(file)));
        CsvFile& csv = *written.back();
        if (!csv.open()) return fail(csv.failure("تعذر انشاء"));
        csv.append("\xEF\xBB\xBF");
        appendHeader(csv, file);

        const std::int64_t slotLength = static_cast<std::int64_t>(dataFileInfo(file).slotLength);
        const std::size_t rowRoom = csvRowRoom(dataFileInfo(file).slotLength);
        bool writeFailed = false;
        const Status status =
            store.scanSlots(file, 1, store.recordCount(file), [&](std::int32_t number, const std::uint8_t* slot) {
                char* const start = csv.room(rowRoom);
                CsvRow row(start);
                withRow(file, number, slot, *decoded, [&](const auto& record) {
                    RowWalk cells(row);
                    walk(cells, record);
                });
                char* const end = row.end();
                assert(static_cast<std::size_t>(end - start) <= rowRoom);
                csv.filled(end);
                if (!csv.flush()) {
                    writeFailed = true;
                    return false;
                }
                done += slotLength;
                if (done >= nextReport) {
                    nextReport = done + kProgressStepBytes;
                    if (!progress(done, total)) {
                        cancelled = true;
                        return false;
                    }
                }
                return true;
            });
        if (!status) return fail(status.message());
        if (writeFailed || (!cancelled && !csv.close())) return fail(csv.failure("تعذرت الكتابة في"));
    }
    if (cancelled) {
        for (auto& csv : written) csv->remove();
        return {ExportOutcome::Cancelled, {}};
    }
    for (auto& csv : written)
        if (!csv->putInPlace()) return fail(csv->failure("تعذر حفظ"));
    progress(total, total);
    return {};
}

}  // namespace

// The export reads inside a unit of work: it holds the folder's lock, so no
// other copy of the program saves halfway through the files it reads, and a
// save left half done by a copy that died is rolled back before it reads.
ExportResult exportCsv(RecordStore& store, const std::filesystem::path& folder, const ExportProgress& progress) {
    ExportResult result;
    const Status unit = store.runUnit([&] {
        result = exportFiles(store, folder, progress);
        return Status::ok();
    });
    if (!unit) return {ExportOutcome::Failed, unit.message()};
    return result;
}

}  // namespace zandrel
