/*
 * Writes the store's data files out as CSV files, one row for a record, straight from the stored
 * bytes. The export scans a file slot by slot, withRow gives the slot its record type, and a
 * `walk` overload names the fields in column order to a visitor. The same walk makes the header
 * and the rows: HeaderWalk collects column names from a slot of zeros, RowWalk writes cells, so
 * the two agree only while both visitors give the same number of columns for a call. Finished
 * files are put in place together at the end, and a cancelled export removes what it wrote.
 */
#include "tools/csvexport.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>
#include "store/layouts.h"

#include "store/bytes.h"
#include "store/hijri.h"
#include "tools/csvfile.h"
#include "tools/csvrow.h"

namespace zandrel {
namespace {

// Arabic for "Gregorian". It ends the name of a date's second column, so that the Hijri and
// Gregorian columns of one field have different names.
constexpr const char* kGregorianSuffix = " (ميلادي)";
// How much of the data files is read between two reports of progress.
constexpr std::int64_t kProgressStepBytes = 4 << 20;

// A column's name: a field's name with up to two indices ("branchFigures[0][1]").
struct Name {
    const char* base;
    int i = -1;
    int j = -1;
};

// The first negative index ends the name, so `j` counts only when `i` is set: {"names", 2} gives
// "names[2]", and a name alone stays as it is.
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

// A record's slot, its fields read from their bytes at their offsets in the
// record's layout as a walk asks for them: nothing is decoded into a record.
template <class R>
struct Slot {
    const std::uint8_t* bytes;
};

// Integers are read through the unsigned type of their own width and then cast, which brings the
// sign back: the bytes FE FF read as a 16-bit field give 65534, then -2. Reading from bytes also
// means that a field needs no alignment in the slot.
template <class T>
T littleValue(const std::uint8_t* at) {
    if constexpr (std::is_floating_point_v<T>)
        return bytes::getF64(at);
    else
        return static_cast<T>(bytes::getLittle<std::make_unsigned_t<T>>(at));
}

// An array of numbers of one dimension (rows 0) or two in a slot, one
// element after another from the lowest index.
template <class T>
struct Numbers {
    const std::uint8_t* bytes;
    std::size_t rows;
    std::size_t columns;

    // A one-dimensional array has rows 0, which counts as one row here: 0 rows of 3 columns are 3
    // elements, 2 rows of 4 are 8.
    std::size_t count() const { return std::max<std::size_t>(rows, 1) * columns; }
    T operator[](std::size_t i) const { return littleValue<T>(bytes + i * sizeof(T)); }
};

// An array of texts of N bytes each in a slot.
template <std::size_t N>
struct Texts {
    const std::uint8_t* bytes;
    std::size_t count;

    // The view covers all N bytes, padding included, and points into the slot, so it must not be
    // kept longer than the slot's bytes.
    std::string_view operator[](std::size_t i) const {
        return std::string_view(reinterpret_cast<const char*>(bytes + i * N), N);
    }
};

// Chooses by a field's declared type how its bytes are read. The general case has no body, so a
// record field of a type without a specialisation below stops the build instead of being exported
// wrongly.
template <class T>
struct FieldOf;
template <class T>
requires std::is_arithmetic_v<T>
struct FieldOf<T> {
    static T at(const std::uint8_t* p) { return littleValue<T>(p); }
};
template <std::size_t N>
struct FieldOf<FixedText<N>> {
    static std::string_view at(const std::uint8_t* p) { return std::string_view(reinterpret_cast<const char*>(p), N); }
};
template <class T, std::size_t N>
requires std::is_arithmetic_v<T>
struct FieldOf<std::array<T, N>> {
    static Numbers<T> at(const std::uint8_t* p) { return {p, 0, N}; }
};
// The outer array gives the rows and the inner one the columns: std::array<std::array<T, 4>, 2>
// becomes 2 rows of 4, the inner index running fastest in the bytes.
template <class T, std::size_t M, std::size_t N>
struct FieldOf<std::array<std::array<T, M>, N>> {
    static Numbers<T> at(const std::uint8_t* p) { return {p, N, M}; }
};
template <std::size_t K, std::size_t N>
struct FieldOf<std::array<FixedText<K>, N>> {
    static Texts<K> at(const std::uint8_t* p) { return {p, N}; }
};

// Has no body because it is named only inside decltype, where it draws the field's type out of a
// pointer to member.
template <class R, class T>
T memberType(T R::*);

// The field `Member` of the record in `slot`.
template <auto Member, class R>
auto field(const Slot<R>& slot) {
    // Type and offset both come from `Member`, so a walk cannot read a field with the wrong width.
    // Arrays and texts come back as views into the slot, single numbers as values.
    return FieldOf<decltype(memberType(Member))>::at(slot.bytes + offsetOf(Member));
}

// Walks the header: each field gives its column's name, a date two names.
class HeaderWalk {
public:
    std::vector<std::string> names;

    void integer(const Name& name, std::int64_t) { names.push_back(nameText(name)); }
    void number(const Name& name, double) { names.push_back(nameText(name)); }
    // An array of numbers: a column for each.
    template <class T>
    void numbers(const char* name, const Numbers<T>& values) {
        // The column index runs fastest, which is the order of the elements in the slot.
        // RowWalk::numbers writes them flat in that order, so these loops must not be swapped. Two
        // rows of two give [0][0], [0][1], [1][0], [1][1].
        for (std::size_t i = 0; i < std::max<std::size_t>(values.rows, 1); ++i)
            for (std::size_t j = 0; j < values.columns; ++j)
                names.push_back(values.rows == 0 ? nameText({name, static_cast<int>(j)})
                                                 : nameText({name, static_cast<int>(i), static_cast<int>(j)}));
    }
    void text(const Name& name, std::string_view) { names.push_back(nameText(name)); }
    void dayCount(const Name& name, double) { pair(nameText(name)); }
    void typedDate(const char* name, std::int16_t, std::int16_t, std::int16_t) { pair(name); }

private:
    // Hijri first, then Gregorian. RowWalk must write two cells for a date on every path, empty
    // ones included, or the later cells of the row move under the wrong names.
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
    // The rows of a two-dimensional array one after another.
    template <class T>
    void numbers(const char*, const Numbers<T>& values) {
        row_.numbers<T>(values.bytes, values.count());
    }
    void text(const Name&, std::string_view windows1256) { row_.text(windows1256); }
    // Day 0 is a date never set. A count that is no date of the calendars
    // (damaged) is kept as its number.
    void dayCount(const Name&, double value) {
        if (value == 0) {
            row_.plain({});
            row_.plain({});
            return;
        }
        // The Gregorian text is made before the Hijri cell is written because it is also a test:
        // an end equal to the start means that no date came out. A count with a fraction, such as
        // 1000.5, or a Hijri year outside 1 to 9999 also falls back to the number, followed by an
        // empty cell to keep the pair.
        char gregorian[kDateTextMaxChars];
        const char* const gregorianEnd = writeGregorianText(value, gregorian);
        const HijriDate hijri = hijriFromDayCount(value);
        if (gregorianEnd == gregorian || value != std::floor(value) || hijri.year < 1 || hijri.year > 9999) {
            row_.number(value);
            row_.plain({});
            return;
        }
        row_.written([&](char* at) { return writeHijriText(hijri, at); });
        row_.plain(std::string_view(gregorian, static_cast<std::size_t>(gregorianEnd - gregorian)));
    }
    void typedDate(const char*, std::int16_t year, std::int16_t month, std::int16_t day) {
        // This check must come before the conversion below, which takes the day count out of its
        // optional without looking whether there is one.
        if (isValidHijri(year, month, day)) {
            row_.written([&](char* at) { return writeHijriText({year, month, day}, at); });
            row_.written([&](char* at) { return writeGregorianText(*dayCountFromHijri(year, month, day), at); });
            return;
        }
        // The three numbers as stored, "year/month/day".
        row_.written([&](char* at) {
            // A 16-bit number takes at most six characters ("-32768"), which is the room given to
            // to_chars. A slash follows each part and the returned end leaves out the last one:
            // 1446, 13 and 40 give "1446/13/40".
            for (const std::int16_t part : {year, month, day}) {
                at = std::to_chars(at, at + 6, part).ptr;
                *at++ = '/';
            }
            return at - 1;
        });
        row_.plain({});
    }

private:
    CsvRow& row_;
};

template <class W, std::size_t N>
void texts(W& w, const char* name, const Texts<N>& values) {
    for (std::size_t i = 0; i < values.count; ++i) w.text({name, static_cast<int>(i)}, values[i]);
}
// Works for any record with these three fields. It makes four columns, since savedOn is a day
// count and takes two.
template <class W, class R>
void saveStamp(W& w, const Slot<R>& r) {
    w.integer({"savedBy"}, field<&R::savedBy>(r));
    w.integer({"savedInBranch"}, field<&R::savedInBranch>(r));
    w.dayCount({"savedOn"}, field<&R::savedOn>(r));
}

// In all the walks the order of the calls is the order of the columns. No call may depend on a
// record's values: the header comes from a slot of zeros, so a field skipped for some records
// would shift their cells away from its names.
template <class W>
void walk(W& w, const Slot<ItemRecord>& r) {
    using R = ItemRecord;
    w.integer({"recordNumber"}, field<&R::recordNumber>(r));
    w.integer({"itemCode"}, field<&R::itemCode>(r));
    w.integer({"categoryCode"}, field<&R::categoryCode>(r));
    w.integer({"categoryRecord"}, field<&R::categoryRecord>(r));
    w.text({"categoryName"}, field<&R::categoryName>(r));
    const auto day = field<&R::expiryDay>(r);
    const auto month = field<&R::expiryMonth>(r);
    const auto year = field<&R::expiryYear>(r);
    w.typedDate("expiryYear[0]/expiryMonth[0]/expiryDay[0]", year[0], month[0], day[0]);
    // Only element 0 is treated as a date. Elements 1 and 2 stay plain numbers, three columns for
    // each, in the order day, month, year.
    for (std::size_t k = 1; k < 3; ++k) {
        w.integer({"expiryDay", static_cast<int>(k)}, day[k]);
        w.integer({"expiryMonth", static_cast<int>(k)}, month[k]);
        w.integer({"expiryYear", static_cast<int>(k)}, year[k]);
    }
    texts(w, "names", field<&R::names>(r));
    w.numbers("branchFigures", field<&R::branchFigures>(r));
    w.numbers("movements", field<&R::movements>(r));
    w.numbers("movementCount", field<&R::movementCount>(r));
    texts(w, "supplierNames", field<&R::supplierNames>(r));
    w.numbers("supplierNumbers", field<&R::supplierNumbers>(r));
    w.text({"notes"}, field<&R::notes>(r));
    saveStamp(w, r);
}

template <class W>
void walk(W& w, const Slot<InvoiceRecord>& r) {
    using R = InvoiceRecord;
    w.integer({"partyNumber"}, field<&R::partyNumber>(r));
    w.text({"partyName"}, field<&R::partyName>(r));
    w.integer({"paymentType"}, field<&R::paymentType>(r));
    // The line arrays are written in full whatever lineCount says, so that all invoice rows have
    // the same number of columns.
    w.numbers("lineCategoryCode", field<&R::lineCategoryCode>(r));
    texts(w, "lineCategoryName", field<&R::lineCategoryName>(r));
    w.numbers("accountantBalances", field<&R::accountantBalances>(r));
    w.numbers("partyBalances", field<&R::partyBalances>(r));
    w.integer({"invoiceNumber"}, field<&R::invoiceNumber>(r));
    w.number({"invoiceValue"}, field<&R::invoiceValue>(r));
    const auto day = field<&R::day>(r);
    const auto month = field<&R::month>(r);
    const auto year = field<&R::year>(r);
    w.typedDate("year[0]/month[0]/day[0]", year[0], month[0], day[0]);
    w.typedDate("year[1]/month[1]/day[1]", year[1], month[1], day[1]);
    w.text({"accountantName"}, field<&R::accountantName>(r));
    w.text({"branchName"}, field<&R::branchName>(r));
    w.integer({"recordNumber"}, field<&R::recordNumber>(r));
    w.numbers("lineItemCode", field<&R::lineItemCode>(r));
    texts(w, "lineItemName", field<&R::lineItemName>(r));
    w.numbers("lineFigures", field<&R::lineFigures>(r));
    w.integer({"lineCount"}, field<&R::lineCount>(r));
    w.number({"total"}, field<&R::total>(r));
    w.number({"discount"}, field<&R::discount>(r));
    saveStamp(w, r);
}

template <class W>
void walk(W& w, const Slot<PartyRecord>& r) {
    using R = PartyRecord;
    w.integer({"recordNumber"}, field<&R::recordNumber>(r));
    w.text({"name"}, field<&R::name>(r));
    w.integer({"partyCode"}, field<&R::partyCode>(r));
    texts(w, "details", field<&R::details>(r));
    w.integer({"lastPaymentType"}, field<&R::lastPaymentType>(r));
    w.numbers("balances", field<&R::balances>(r));
    w.number({"lastDiscount"}, field<&R::lastDiscount>(r));
    w.integer({"lastInvoiceNumber"}, field<&R::lastInvoiceNumber>(r));
    w.number({"lastInvoiceValue"}, field<&R::lastInvoiceValue>(r));
    w.typedDate("lastYear/lastMonth/lastDay", field<&R::lastYear>(r), field<&R::lastMonth>(r), field<&R::lastDay>(r));
    saveStamp(w, r);
}

template <class W>
void walk(W& w, const Slot<AccountantRecord>& r) {
    using R = AccountantRecord;
    w.integer({"recordNumber"}, field<&R::recordNumber>(r));
    w.text({"name"}, field<&R::name>(r));
    w.text({"info"}, field<&R::info>(r));
    w.numbers("permissions", field<&R::permissions>(r));
    w.numbers("balances", field<&R::balances>(r));
    saveStamp(w, r);
}

template <class W>
void walk(W& w, const Slot<CategoryRecord>& r) {
    using R = CategoryRecord;
    w.integer({"recordNumber"}, field<&R::recordNumber>(r));
    w.integer({"categoryCode"}, field<&R::categoryCode>(r));
    w.text({"name"}, field<&R::name>(r));
    saveStamp(w, r);
}

template <class W>
void walk(W& w, const Slot<VoucherRecord>& r) {
    using R = VoucherRecord;
    w.integer({"recordNumber"}, field<&R::recordNumber>(r));
    w.integer({"partyNumber"}, field<&R::partyNumber>(r));
    w.typedDate("year/month/day", field<&R::year>(r), field<&R::month>(r), field<&R::day>(r));
    w.text({"name"}, field<&R::name>(r));
    w.integer({"amount"}, field<&R::amount>(r));
    w.integer({"voucherNumber"}, field<&R::voucherNumber>(r));
    w.integer({"balanceShown"}, field<&R::balanceShown>(r));
    w.text({"notes"}, field<&R::notes>(r));
    saveStamp(w, r);
}

// The branch record and the index entry store no number of their own: their
// record number, the branch number and the item code, leads the row.
struct BranchRow {
    std::int32_t branchNumber;
    Slot<BranchRecord> record;
};
template <class W>
void walk(W& w, const BranchRow& r) {
    w.integer({"branchNumber"}, r.branchNumber);
    w.integer({"lastPurchaseInvoiceNumber"}, field<&BranchRecord::lastPurchaseInvoiceNumber>(r.record));
}

// Holds two decoded numbers instead of a Slot: the item code is the entry's position in the file
// and the record number is read from the first four bytes of its slot.
struct IndexRow {
    std::int32_t itemCode;
    std::int32_t itemRecordNumber;
};
template <class W>
void walk(W& w, const IndexRow& r) {
    w.integer({"itemCode"}, r.itemCode);
    w.integer({"itemRecordNumber"}, r.itemRecordNumber);
}

// Calls `use` with the row of one slot of `file`.
template <class Use>
void withRow(DataFile file, std::int32_t number, const std::uint8_t* slot, Use&& use) {
    // The type passed to `use` differs from case to case, so `use` must be a generic callable.
    // Files with the same layout share a case. `slot` must hold a whole slot of `file`; `number`
    // matters only for the item index and the branches.
    switch (file) {
        case DataFile::Items: return use(Slot<ItemRecord>{slot});
        case DataFile::PurchaseInvoices:
        case DataFile::SalesInvoices:
        case DataFile::Transfers: return use(Slot<InvoiceRecord>{slot});
        case DataFile::Suppliers:
        case DataFile::Customers: return use(Slot<PartyRecord>{slot});
        case DataFile::ItemIndex: return use(IndexRow{number, bytes::getI32(slot)});
        case DataFile::Accountants: return use(Slot<AccountantRecord>{slot});
        case DataFile::SupplierSettlements:
        case DataFile::CustomerSettlements:
        case DataFile::ReceiptVouchers:
        case DataFile::PaymentVouchers: return use(Slot<VoucherRecord>{slot});
        case DataFile::Branches: return use(BranchRow{number, {slot}});
        case DataFile::Categories: return use(Slot<CategoryRecord>{slot});
    }
}

void appendHeader(CsvFile& csv, DataFile file) {
    const std::vector<std::string> names = csvHeader(file);
    // Allows 2n + 4 bytes for a name of n bytes: the 2n + 3 that csvTextCell allows for a cell,
    // and one for the comma. "itemCode", 8 bytes long, gets 20.
    std::size_t room = 2;
    for (const auto& name : names) room += 2 * name.size() + 4;
    char* const start = csv.room(room);
    char* at = start;
    for (const auto& name : names) {
        at = writeUtf8Cell(name, at);
        *at++ = ',';
    }
    // The comma after the last name is overwritten by the carriage return. This relies on there
    // being at least one column.
    at[-1] = '\r';
    *at++ = '\n';
    csv.filled(at);
}

}  // namespace

// Cuts the last four characters without looking at them, so the data file's name must end in an
// extension of that length.
std::string csvFileName(DataFile file) {
    std::string name = dataFileInfo(file).name;
    return name.substr(0, name.size() - std::string_view(".mdb").size()) + ".csv";
}

std::vector<std::string> csvHeader(DataFile file) {
    HeaderWalk header;
    // The buffer is a full slot long because the walk reads the fields even though HeaderWalk
    // ignores their values. No store is needed, and the names are the same for an empty file.
    const std::vector<std::uint8_t> zeros(dataFileInfo(file).slotLength, 0);
    withRow(file, 0, zeros.data(), [&](const auto& row) { walk(header, row); });
    return header.names;
}

std::string csvTextCell(const std::string& text) {
    // Starts with the largest size a cell may need, then shrinks to what was written.
    std::string cell(2 * text.size() + 3, '\0');
    cell.resize(static_cast<std::size_t>(writeUtf8Cell(text, cell.data()) - cell.data()));
    return cell;
}

namespace {

ExportResult exportFiles(RecordStore& store, const std::filesystem::path& folder, const ExportProgress& progress) {
    // Progress is measured in bytes of slots, not in records, because slot lengths differ between
    // files. The product is formed in 64 bits to keep large files from overflowing.
    std::int64_t total = 0;
    for (DataFile file : kAllDataFiles)
        total += static_cast<std::int64_t>(store.recordCount(file)) *
                 static_cast<std::int64_t>(dataFileInfo(file).slotLength);

    // Keeps hold of all the files begun so far, since an error or a cancel in a later file must
    // remove the earlier ones too.
    std::vector<std::unique_ptr<CsvFile>> written;
    const auto fail = [&](std::string message) {
        for (auto& csv : written) csv->remove();
        return ExportResult{ExportOutcome::Failed, std::move(message)};
    };
    std::int64_t done = 0;
    std::int64_t nextReport = 0;
    // Progress answers false to cancel. Asking before the loop lets a cancel come before any file
    // is created.
    bool cancelled = !progress(0, total);

    for (DataFile file : kAllDataFiles) {
        if (cancelled) break;
        written.push_back(std::make_unique<CsvFile>(folder / csvFileName(file)));
        CsvFile& csv = *written.back();
        if (!csv.open()) return fail(csv.failure("تعذر انشاء"));
        // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding. It has
        // to be the first thing in the file, ahead of the header.
        csv.append("\xEF\xBB\xBF");
        appendHeader(csv, file);

        const std::int64_t slotLength = static_cast<std::int64_t>(dataFileInfo(file).slotLength);
        const std::size_t rowRoom = csvRowRoom(dataFileInfo(file).slotLength);
        bool writeFailed = false;
        const Status status =
            store.scanSlots(file, 1, store.recordCount(file), [&](std::int32_t number, const std::uint8_t* slot) {
                // The row is built directly in the file's buffer. rowRoom has to be an upper bound
                // for any row of this file; the assert below checks that after the writing, and
                // only in builds that keep asserts.
                char* const start = csv.room(rowRoom);
                CsvRow row(start);
                withRow(file, number, slot, [&](const auto& record) {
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
                // nextReport starts at 0, so the first record reports at once, then about every 4
                // MiB across all files. With slots of 1000 bytes the reports come at 1000 and then
                // at 4196000, the first total to reach 4195304.
                if (done >= nextReport) {
                    nextReport = done + kProgressStepBytes;
                    if (!progress(done, total)) {
                        cancelled = true;
                        return false;
                    }
                }
                return true;
            });
        // An error of the scan is looked at before the flags. A cancelled file is not closed here,
        // as it is removed below.
        if (!status) return fail(status.message());
        if (writeFailed || (!cancelled && !csv.close())) return fail(csv.failure("تعذرت الكتابة في"));
    }
    if (cancelled) {
        for (auto& csv : written) csv->remove();
        return {ExportOutcome::Cancelled, {}};
    }
    // Begins only after all the files are written and closed, so a read error, a full disk while
    // writing or a cancel ends the export before any file is put in place.
    for (auto& csv : written)
        if (!csv->putInPlace()) return fail(csv->failure("تعذر حفظ"));
    // The answer is ignored: the files are in place and it is too late to cancel.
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
        // The outcome travels in `result` and the unit is told ok even when the export failed or
        // was cancelled. A failed `unit` therefore speaks of the unit of work itself, and its
        // message replaces the result.
        result = exportFiles(store, folder, progress);
        return Status::ok();
    });
    if (!unit) return {ExportOutcome::Failed, unit.message()};
    return result;
}

}  // namespace zandrel
