// The CSV export: every data file read back by a CSV reader gives the stored
// values, Arabic included; the data files stay byte for byte as they were; a
// cancelled or failed export leaves the folder as it was.

#include "tools/csvexport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "store/errortext.h"
#include "store/hijri.h"
#include "store/number.h"
#include "store/text.h"
#include "support/filebytes.h"
#include "support/planted.h"
#include "support/storefixture.h"
#include "support/tempdir.h"
#include "tools/csvrow.h"

namespace zandrel {
namespace {

using testing::fileBytes;
using testing::StoreFixture;
using testing::TempDir;

using Table = std::vector<std::vector<std::string>>;

// An RFC 4180 reader, written apart from the export: quoted cells with
// doubled quotes, CRLF rows.
Table readCsv(const std::string& text) {
    // There is always one open row: cells go to rows.back(), and CRLF opens the next. A text that
    // ends with CRLF therefore leaves one empty row at the end, which is dropped below.
    Table rows(1);
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Looked for before the closing quote, because both begin with the same character. In
            // "a""b" the first inner quote finds a second one after it, adds a single quote to the
            // cell and skips the second, which gives a"b; the last quote has none after it and
            // closes the cell.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(std::move(cell));
            // A string that was moved from holds an unspecified value, so it is cleared before the
            // next cell is gathered in it.
            cell.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Reached only outside quotes. Within quotes CRLF is part of the cell, and a CR or LF
            // standing alone outside them falls through to the last branch and is kept as text.
            rows.back().push_back(std::move(cell));
            cell.clear();
            rows.emplace_back();
            ++i;
        } else {
            cell += c;
        }
    }
    // Only a row still empty after the last CRLF may be dropped. Text after that point fails here,
    // and its row is then lost from the result. An empty text passes and gives no rows.
    EXPECT_TRUE(rows.back().empty() && cell.empty()) << "the last row does not end with CRLF";
    rows.pop_back();
    return rows;
}

std::string fileText(const std::filesystem::path& path) {
    const auto bytes = fileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// A CSV file read back: its rows by column name.
struct Sheet {
    std::vector<std::string> header;
    Table rows;
    std::string cell(std::size_t row, const std::string& column) const {
        const auto at = std::find(header.begin(), header.end(), column);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a string cannot do. The check after it keeps the index within the header.
        EXPECT_NE(at, header.end()) << "no column " << column;
        if (at == header.end() || row >= rows.size()) return "<none>";
        return rows[row][static_cast<std::size_t>(at - header.begin())];
    }
};

Sheet readSheet(const std::filesystem::path& path) {
    const std::string text = fileText(path);
    // The three bytes are the UTF-8 byte order mark. They are cut off before parsing, or they
    // would become part of the first column's name.
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF") << path;
    // substr throws when its start lies past the end, so a file shorter than three bytes is cut at
    // its own length and read as empty.
    Table table = readCsv(text.substr(std::min<std::size_t>(3, text.size())));
    Sheet sheet;
    if (table.empty()) return sheet;
    sheet.header = table.front();
    // The first row is the header, so sheet row 0 is record 1 and sheet row 49 is record 50.
    sheet.rows.assign(table.begin() + 1, table.end());
    // Sheet::cell indexes a row by the header's position, so a shorter row would be read past its
    // end. This reports such a row but does not stop the test.
    for (const auto& row : sheet.rows) EXPECT_EQ(row.size(), sheet.header.size()) << path;
    return sheet;
}

class CsvExportTest : public ::testing::Test {
protected:
    // Writes the records whose values the table in
    // EveryFileReadsBackAsItsRecordsWithTheDataFilesUnchanged spells out again. A value changed
    // here has to be changed there too.
    void SetUp() override {
        RecordStore& store = *files.store;
        // The day count used for every savedOn that is set. The export shows it twice: as
        // 1448/07/15 and, in the "(ميلادي)" column, as 2026-12-24.
        const double saved = *dayCountFromText("1448/07/15");

        CategoryRecord category;
        category.recordNumber = 1;
        category.categoryCode = 7;
        category.name.set("مواد غذائية");
        category.savedOn = saved;
        files.write(DataFile::Categories, 1, category);

        ItemRecord item;
        item.recordNumber = 1;
        item.itemCode = 12;
        item.categoryCode = 7;
        item.categoryRecord = 1;
        item.categoryName.set("مواد غذائية");
        // The Arabic comma is another character than the CSV separator, so the name has to come
        // back as one cell.
        item.names[0].set("سكر ابيض، ناعم");
        // Begins with an equals sign and holds quotes, so the export has to put an apostrophe
        // before it and double the quotes; read back, it is '=HYPERLINK("x").
        item.names[1].set("=HYPERLINK(\"x\")");
        // The three parts come out as one column, padded to 1426/03/05, with 2005-04-13 beside it.
        // The parts at index 1 stay zero, and the day there is read from a column of its own,
        // expiryDay[1].
        item.expiryDay[0] = 5;
        item.expiryMonth[0] = 3;
        item.expiryYear[0] = 1426;
        // figure(row, branch) is exported as branchFigures[row][branch]. The expected cells fix
        // the rows: kStock is 0, kReorderLevel 1, kLastCost 10 and kSalePrice 12, so the price set
        // here is read from branchFigures[12][50].
        item.figure(kStock, 1) = 12.5;
        item.figure(kReorderLevel, 3) = -2;
        item.figure(kSalePrice, 50) = 100000;
        item.figure(kLastCost, 2) = 0.0001;
        item.movements[4][0] = 3;
        item.movements[4][5] = 2;
        item.movementCount[0] = 5;
        item.supplierNames[0].set("مؤسسة \"النور\"");
        item.notes.set("سطر اول");
        item.savedBy = 2;
        item.savedInBranch = 3;
        item.savedOn = saved;
        files.write(DataFile::Items, 1, item);
        // The same object is written again, so whatever is not set anew is carried over from item
        // 1. A savedOn of 0 has to give two empty cells, not a date.
        item.recordNumber = 2;
        item.itemCode = 13;
        item.names[0].set("شاي");
        item.savedOn = 0;
        files.write(DataFile::Items, 2, item);
        // The index is read back by item code: code 12 is sheet row 11 and holds record number 1,
        // code 13 is row 12 and holds 2. Codes without an item, such as 1 in row 0, give 0.
        ASSERT_TRUE(store.writeIndexEntry(12, 1));
        ASSERT_TRUE(store.writeIndexEntry(13, 2));

        InvoiceRecord invoice;
        invoice.partyNumber = 1;
        invoice.partyName.set("مورد اول");
        invoice.paymentType = 1;
        invoice.lineItemCode[0] = 12;
        invoice.lineItemName[0].set("سكر");
        // The sums agree: 2.5 times 4 is 10, and 10 less the discount of 1.25 is the invoice value
        // 8.75. The quantity is read back from lineFigures[0][4] and the line total from
        // lineFigures[0][3].
        invoice.lineFigures[0][kLineQuantity] = 2.5;
        invoice.lineFigures[0][kLinePrice] = 4;
        invoice.lineFigures[0][kLineTotal] = 10;
        invoice.lineCategoryCode[0] = 7;
        invoice.lineCount = 1;
        invoice.total = 10;
        invoice.discount = 1.25;
        invoice.invoiceValue = 8.75;
        invoice.invoiceNumber = 58;
        // Each invoice has two dates, one for each array index. The second is all zeros here and
        // has to be written as 0/0/0 with an empty Gregorian cell.
        invoice.day = {15, 0};
        invoice.month = {7, 0};
        invoice.year = {1448, 0};
        invoice.recordNumber = 1;
        invoice.savedOn = saved;
        files.write(DataFile::PurchaseInvoices, 1, invoice);
        // The sales invoice carries a date that does not exist, day 31 of month 13. It has to be
        // written as stored, 1448/13/31, with an empty Gregorian cell. The second date is an
        // ordinary one and comes out padded as 1445/02/09.
        invoice.day = {31, 9};
        invoice.month = {13, 2};
        invoice.year = {1448, 1445};
        files.write(DataFile::SalesInvoices, 1, invoice);

        PartyRecord party;
        party.recordNumber = 1;
        party.name.set("مورد اول");
        party.partyCode = 44;
        // A text that begins with a plus sign gets an apostrophe in the CSV. The balance of -20
        // below is a number and is written without one.
        party.details[5].set("+966-50-123");
        party.balances = {1.5, -20, 0};
        party.lastDay = 15;
        party.lastMonth = 7;
        party.lastYear = 1448;
        files.write(DataFile::Suppliers, 1, party);
        party.name.set("عميل");
        party.partyCode = 0;
        files.write(DataFile::Customers, 1, party);
        files.write(DataFile::Customers, 2, party);

        // The second text is the password that NoPasswordLeavesTheDataFolder searches the exported
        // files for; the two have to stay the same.
        files.addAccountant({"سالم", "sesame-open", {1, 0, 1, 0, 0, 0, 0, 1}, {150.5, 0, -3}, "مدير"});

        VoucherRecord voucher;
        voucher.recordNumber = 1;
        voucher.day = 1;
        voucher.month = 1;
        voucher.year = 1440;
        voucher.name.set("ايجار");
        voucher.amount = 150;
        voucher.voucherNumber = 9;
        files.write(DataFile::ReceiptVouchers, 1, voucher);

        BranchRecord branch;
        // The branch's number is not set in the record, yet the sheet is expected to give 2 in row
        // 1 and 50 in row 49: it follows the record's place in the file.
        for (std::int32_t n = 1; n <= 50; ++n) files.write(DataFile::Branches, n, branch);
        branch.lastPurchaseInvoiceNumber = 37;
        files.write(DataFile::Branches, 2, branch);

        // The counts themselves are dropped. Asking for them touches every data file once before
        // the snapshot, so that anything the store does on first use is already in `before` and is
        // not taken for a change made by the export.
        for (DataFile file : kAllDataFiles) store.recordCount(file);
        before = files.allFiles();
    }

    // Compares with the snapshot from the end of SetUp. A test that writes more records has to
    // take `before` again before it calls this.
    void expectDataFilesUnchanged() {
        for (DataFile file : kAllDataFiles)
            EXPECT_EQ(files.fileBytes(file), before[static_cast<int>(file)]) << dataFileInfo(file).name;
    }

    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(out.path()))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted to be compared with a
        // sorted list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The data and the export have separate folders, so folderEntries() sees only what the export
    // or the test itself put in `out`.
    StoreFixture files;
    TempDir out;
    // Keyed by the DataFile's integer value.
    std::map<int, std::vector<std::uint8_t>> before;
};

TEST_F(CsvExportTest, FileNamesFollowTheDataFiles) {
    // Written out as literals because the other tests ask csvFileName itself for the names they
    // expect and would agree with a wrong one.
    EXPECT_EQ(csvFileName(DataFile::Items), "الاصناف.csv");
    EXPECT_EQ(csvFileName(DataFile::PurchaseInvoices), "فاتورة شراء.csv");
    EXPECT_EQ(csvFileName(DataFile::CustomerSettlements), "تسديد اجل2.csv");
    EXPECT_EQ(csvFileName(DataFile::Categories), "الفئات.csv");
}

TEST_F(CsvExportTest, EveryFileReadsBackAsItsRecordsWithTheDataFilesUnchanged) {
    std::vector<std::int64_t> reports;
    // The callback's result decides whether the export goes on: true continues, false cancels.
    const ExportResult result = exportCsv(*files.store, out.path(), [&](std::int64_t done, std::int64_t total) {
        reports.push_back(done);
        EXPECT_LE(done, total);
        return true;
    });
    ASSERT_EQ(result.outcome, ExportOutcome::Done) << result.message;
    expectDataFilesUnchanged();
    ASSERT_GE(reports.size(), 2u);
    // The reported count may stand still between two calls but never fall.
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));

    std::vector<std::string> expectedNames;
    for (DataFile file : kAllDataFiles) expectedNames.push_back(csvFileName(file));
    std::sort(expectedNames.begin(), expectedNames.end());
    // The whole listing is compared, so a leftover ".part" file fails as surely as a missing CSV
    // file.
    EXPECT_EQ(folderEntries(), expectedNames);

    std::map<DataFile, Sheet> sheets;
    for (DataFile file : kAllDataFiles) {
        sheets[file] = readSheet(out.path() / csvFileName(file));
        // Header and row count are checked for every file, including those the table of cells
        // below does not mention.
        EXPECT_EQ(sheets[file].header, csvHeader(file)) << dataFileInfo(file).name;
        EXPECT_EQ(static_cast<std::int32_t>(sheets[file].rows.size()), files.store->recordCount(file))
            << dataFileInfo(file).name;
    }

    // The expected cells are literals and not results of the export's own formatting, so a mistake
    // there cannot hide on both sides of the comparison.
    const struct {
        DataFile file;
        std::size_t row;  // from 0: record row + 1
        const char* column;
        const char* cell;
    } cells[] = {
        {DataFile::Items, 0, "recordNumber", "1"},
        {DataFile::Items, 0, "itemCode", "12"},
        {DataFile::Items, 0, "categoryName", "مواد غذائية"},
        {DataFile::Items, 0, "names[0]", "سكر ابيض، ناعم"},
        {DataFile::Items, 0, "names[1]", "'=HYPERLINK(\"x\")"},
        {DataFile::Items, 0, "names[3]", ""},
        {DataFile::Items, 0, "expiryYear[0]/expiryMonth[0]/expiryDay[0]", "1426/03/05"},
        {DataFile::Items, 0, "expiryYear[0]/expiryMonth[0]/expiryDay[0] (ميلادي)", "2005-04-13"},
        {DataFile::Items, 0, "expiryDay[1]", "0"},
        {DataFile::Items, 0, "branchFigures[0][1]", "12.5"},
        {DataFile::Items, 0, "branchFigures[1][3]", "-2"},
        {DataFile::Items, 0, "branchFigures[12][50]", "100000"},
        {DataFile::Items, 0, "branchFigures[10][2]", "0.0001"},
        {DataFile::Items, 0, "branchFigures[18][0]", "0"},
        {DataFile::Items, 0, "movements[4][0]", "3"},
        {DataFile::Items, 0, "movements[4][5]", "2"},
        {DataFile::Items, 0, "movementCount[0]", "5"},
        {DataFile::Items, 0, "supplierNames[0]", "مؤسسة \"النور\""},
        {DataFile::Items, 0, "notes", "سطر اول"},
        {DataFile::Items, 0, "savedBy", "2"},
        {DataFile::Items, 0, "savedInBranch", "3"},
        {DataFile::Items, 0, "savedOn", "1448/07/15"},
        {DataFile::Items, 0, "savedOn (ميلادي)", "2026-12-24"},
        {DataFile::Items, 1, "names[0]", "شاي"},
        {DataFile::Items, 1, "savedOn", ""},
        {DataFile::Items, 1, "savedOn (ميلادي)", ""},
        {DataFile::ItemIndex, 11, "itemCode", "12"},
        {DataFile::ItemIndex, 11, "itemRecordNumber", "1"},
        {DataFile::ItemIndex, 12, "itemRecordNumber", "2"},
        {DataFile::ItemIndex, 0, "itemRecordNumber", "0"},
        {DataFile::PurchaseInvoices, 0, "partyName", "مورد اول"},
        {DataFile::PurchaseInvoices, 0, "paymentType", "1"},
        {DataFile::PurchaseInvoices, 0, "lineItemCode[0]", "12"},
        {DataFile::PurchaseInvoices, 0, "lineItemName[0]", "سكر"},
        {DataFile::PurchaseInvoices, 0, "lineItemName[50]", ""},
        {DataFile::PurchaseInvoices, 0, "lineFigures[0][4]", "2.5"},
        {DataFile::PurchaseInvoices, 0, "lineFigures[0][3]", "10"},
        {DataFile::PurchaseInvoices, 0, "lineCategoryCode[0]", "7"},
        {DataFile::PurchaseInvoices, 0, "invoiceValue", "8.75"},
        {DataFile::PurchaseInvoices, 0, "discount", "1.25"},
        {DataFile::PurchaseInvoices, 0, "year[0]/month[0]/day[0]", "1448/07/15"},
        {DataFile::PurchaseInvoices, 0, "year[0]/month[0]/day[0] (ميلادي)", "2026-12-24"},
        {DataFile::PurchaseInvoices, 0, "year[1]/month[1]/day[1]", "0/0/0"},
        {DataFile::PurchaseInvoices, 0, "year[1]/month[1]/day[1] (ميلادي)", ""},
        {DataFile::SalesInvoices, 0, "year[0]/month[0]/day[0]", "1448/13/31"},
        {DataFile::SalesInvoices, 0, "year[0]/month[0]/day[0] (ميلادي)", ""},
        {DataFile::SalesInvoices, 0, "year[1]/month[1]/day[1]", "1445/02/09"},
        {DataFile::Suppliers, 0, "name", "مورد اول"},
        {DataFile::Suppliers, 0, "partyCode", "44"},
        {DataFile::Suppliers, 0, "details[5]", "'+966-50-123"},
        {DataFile::Suppliers, 0, "balances[1]", "-20"},
        {DataFile::Suppliers, 0, "lastYear/lastMonth/lastDay", "1448/07/15"},
        {DataFile::Customers, 1, "name", "عميل"},
        {DataFile::Customers, 1, "balances[0]", "1.5"},
        {DataFile::Accountants, 0, "name", "سالم"},
        {DataFile::Accountants, 0, "info", "مدير"},
        {DataFile::Accountants, 0, "permissions[0]", "1"},
        {DataFile::Accountants, 0, "permissions[1]", "0"},
        {DataFile::Accountants, 0, "permissions[7]", "1"},
        {DataFile::Accountants, 0, "balances[0]", "150.5"},
        {DataFile::Accountants, 0, "balances[2]", "-3"},
        {DataFile::ReceiptVouchers, 0, "name", "ايجار"},
        {DataFile::ReceiptVouchers, 0, "amount", "150"},
        {DataFile::ReceiptVouchers, 0, "year/month/day", "1440/01/01"},
        {DataFile::ReceiptVouchers, 0, "year/month/day (ميلادي)", "2018-09-11"},
        {DataFile::Branches, 1, "branchNumber", "2"},
        {DataFile::Branches, 1, "lastPurchaseInvoiceNumber", "37"},
        {DataFile::Branches, 49, "branchNumber", "50"},
        {DataFile::Categories, 0, "categoryCode", "7"},
        {DataFile::Categories, 0, "name", "مواد غذائية"},
        {DataFile::Categories, 0, "savedOn", "1448/07/15"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(sheets[c.file].cell(c.row, c.column), c.cell)
            << dataFileInfo(c.file).name << " row " << c.row << " " << c.column;

    // The comparison with csvHeader passes when a column is missing from both sides; the fixed
    // width does not.
    EXPECT_EQ(sheets[DataFile::Items].header.size(), 2021u);
    // No transfer is written in SetUp, so this is the case of a file without records: it is still
    // exported, with its header alone, and that header is the purchase invoices' one.
    EXPECT_TRUE(sheets[DataFile::Transfers].rows.empty());
    EXPECT_EQ(sheets[DataFile::Transfers].header, csvHeader(DataFile::PurchaseInvoices));
}

TEST_F(CsvExportTest, NoPasswordLeavesTheDataFolder) {
    ASSERT_EQ(exportCsv(*files.store, out.path(), [](std::int64_t, std::int64_t) { return true; }).outcome,
              ExportOutcome::Done);
    // Checks the column's name, while the loop below searches the raw text of every CSV file, so
    // the password is found in whatever column it might turn up.
    const auto header = csvHeader(DataFile::Accountants);
    EXPECT_EQ(std::count(header.begin(), header.end(), "password"), 0);
    for (DataFile file : kAllDataFiles)
        EXPECT_EQ(fileText(out.path() / csvFileName(file)).find("sesame-open"), std::string::npos) << csvFileName(file);
}

TEST_F(CsvExportTest, CancellingLeavesTheFolderAsItWas) {
    // Stands for the file of an earlier export. A cancelled one has to leave these three bytes as
    // they are.
    testing::writeFileBytes(out.path() / csvFileName(DataFile::Items), {'o', 'l', 'd'});
    // The callback agrees `allowed` times and then refuses. With 0 the first call gives 0 < 0 and
    // cancels at once; with 1 the first call gives 0 < 1 and goes on, and the second gives 1 < 1
    // and cancels once work has begun. This needs an export that reports at least twice.
    for (int allowed : {0, 1}) {
        int calls = 0;
        const ExportResult result =
            exportCsv(*files.store, out.path(), [&](std::int64_t, std::int64_t) { return calls++ < allowed; });
        EXPECT_EQ(result.outcome, ExportOutcome::Cancelled);
        // The old items file has to be the only entry, so files begun before the cancel must be
        // gone as well.
        EXPECT_EQ(folderEntries(), std::vector<std::string>{csvFileName(DataFile::Items)});
        EXPECT_EQ(fileText(out.path() / csvFileName(DataFile::Items)), "old");
        expectDataFilesUnchanged();
    }
}

TEST_F(CsvExportTest, AFolderThatCannotBeWrittenFailsNamingTheFile) {
    const auto missing = out.path() / "غير موجود";
    const ExportResult result = exportCsv(*files.store, missing, [](std::int64_t, std::int64_t) { return true; });
    EXPECT_EQ(result.outcome, ExportOutcome::Failed);
    EXPECT_NE(result.message.find(csvFileName(DataFile::Items)), std::string::npos) << result.message;
    // The export must not create the folder it was asked to write to.
    EXPECT_FALSE(std::filesystem::exists(missing));
    expectDataFilesUnchanged();

    // A CSV name taken by a folder: the other files are not put in place.
    std::filesystem::create_directory(out.path() / csvFileName(DataFile::Categories));
    const ExportResult blocked = exportCsv(*files.store, out.path(), [](std::int64_t, std::int64_t) { return true; });
    EXPECT_EQ(blocked.outcome, ExportOutcome::Failed);
    EXPECT_NE(blocked.message.find(csvFileName(DataFile::Categories)), std::string::npos) << blocked.message;
    // The folder that was in the way is all that remains: neither the CSV files of the other data
    // files nor any part file.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{csvFileName(DataFile::Categories)});
    expectDataFilesUnchanged();
}

// The disk refuses the bytes of the items' file (a size limit stands for a
// full disk): at its last piece, written as the file closes, and at a piece
// written while the next one is being made. The export fails naming the
// file and the reason, leaves the folder as it was and reads the data files
// only.
TEST_F(CsvExportTest, AWriteTheDiskRefusesLeavesTheFolderAsItWas) {
    // Enough items for the items' file to be written in several pieces.
    ItemRecord item;
    // Records 1 and 2 are left from SetUp, so this makes 600 items. The remainder keeps the branch
    // index below kBranchColumns. The object is reused, so the stock figures of earlier items stay
    // in it and later rows hold more of them.
    for (std::int32_t n = 3; n <= 600; ++n) {
        item.recordNumber = n;
        item.itemCode = 100 + n;
        item.figure(kStock, n % kBranchColumns) = n;
        files.write(DataFile::Items, n, item);
    }
    // The snapshot from SetUp lacks the new items, and expectDataFilesUnchanged() would report
    // them as changes.
    before = files.allFiles();
    testing::writeFileBytes(out.path() / csvFileName(DataFile::Items), {'o', 'l', 'd'});
    // By default SIGXFSZ ends the process when a write would pass the size limit. Ignored, it lets
    // the write fail with EFBIG, which is the error the export has to report.
    const auto oldAction = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The limit holds for each file by itself, not for the folder as a whole.
    for (const rlim_t limit : {rlim_t{100}, rlim_t{1'500'000}}) {
        SCOPED_TRACE(limit);
        struct rlimit limited = saved;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again without special rights.
        limited.rlim_cur = limit;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        const ExportResult result =
            exportCsv(*files.store, out.path(), [](std::int64_t, std::int64_t) { return true; });
        // The limit holds for the whole process, so it is lifted straight after the export, before
        // a check has to write anything to a file.
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
        EXPECT_EQ(result.outcome, ExportOutcome::Failed);
        EXPECT_NE(result.message.find(csvFileName(DataFile::Items)), std::string::npos) << result.message;
        // The message has to give the system's reason for EFBIG, not just the name of the file.
        EXPECT_NE(result.message.find(systemReason(EFBIG)), std::string::npos) << result.message;
        EXPECT_EQ(folderEntries(), std::vector<std::string>{csvFileName(DataFile::Items)});
        EXPECT_EQ(fileText(out.path() / csvFileName(DataFile::Items)), "old");
        expectDataFilesUnchanged();
    }
    std::signal(SIGXFSZ, oldAction);
}

TEST_F(CsvExportTest, WhileAnotherCopySavesTheExportWaitsAndThenGivesUp) {
    // Through this pipe the child says that it has the lock; without it the export could start
    // first and succeed.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // Another copy of the program holds the folder's lock for 600 ms.
    const pid_t pid = ::fork();
    // A second process is needed because fcntl locks belong to a process: one taken by the test
    // itself would not stand in the way of its own store. The child leaves through _Exit, so it
    // neither runs the fixture's destructors, which it shares a copy of, nor goes on to the
    // remaining tests.
    if (pid == 0) {
        ::close(ready[0]);
        const int fd = ::open((files.dir.path() / kLockFileName).c_str(), O_RDWR | O_CREAT, 0660);
        // Start and length stay zero, and a length of zero means up to the end of the file, so the
        // whole lock file is covered.
        struct flock range {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        // Leaving without the byte closes the pipe's last writing end, so the parent's read
        // returns 0 and its assertion fails instead of waiting forever.
        if (::fcntl(fd, F_SETLK, &range) != 0) std::_Exit(1);
        char one = 1;
        (void)::write(ready[1], &one, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        std::_Exit(0);
    }
    ::close(ready[1]);
    char one = 0;
    // Blocks until the child holds the lock.
    ASSERT_EQ(::read(ready[0], &one, 1), 1);
    ::close(ready[0]);
    // Shorter than the child's 600 ms, so the export gives up after about 100 ms while the lock is
    // still held.
    files.store->setLockWaitLimit(std::chrono::milliseconds(100));
    const ExportResult result = exportCsv(*files.store, out.path(), [](std::int64_t, std::int64_t) { return true; });
    // The child is waited for before the checks, so it has ended and its lock is released when the
    // data files are compared. The status itself is not looked at.
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(result.outcome, ExportOutcome::Failed);
    EXPECT_FALSE(result.message.empty());
    EXPECT_TRUE(folderEntries().empty());
    expectDataFilesUnchanged();
}

// Someone else leaves a link to a file of the user's (symbolic, or a second
// name of it), a FIFO or a file of his own open to everyone where the export
// writes a file before putting it in place: the export refuses, naming that file and what it is, without
// blocking, writes nothing through it, leaves it as it was and puts no CSV
// file in place.
TEST_F(CsvExportTest, APlantedPartFileIsRefusedByNameWithoutBlockingAndLeftAsItWas) {
    // Each kind of plant comes with the words that the refusal has to use for it.
    const struct {
        testing::Plant plant;
        const char* says;
    } plants[] = {{testing::Plant::Link, "رابط رمزي، ليس ملفا عاديا"},
                  {testing::Plant::Fifo, "FIFO"},
                  {testing::Plant::ForeignFile, "موجود من قبل"},
                  {testing::Plant::HardLink, "رابط صلب له اسم اخر، ليس ملفا عاديا"}};
    for (const auto& p : plants) {
        // Every data file's part name is tried in turn, so the refusal is not tied to the first
        // file; whatever was begun for the others has to be gone as well.
        for (DataFile file : kAllDataFiles) {
            const std::string part = csvFileName(file) + ".part";
            SCOPED_TRACE(std::string(testing::plantName(p.plant)) + " as " + part);
            testing::Canary canary;
            testing::plant(p.plant, out.path() / part, canary);
            // Opening a FIFO for writing waits until someone reads from it, so the export runs
            // under a limit of 20 seconds. No value means it did not come back.
            const auto said = testing::runWithin(std::chrono::seconds(20), [&] {
                const ExportResult result =
                    exportCsv(*files.store, out.path(), [](std::int64_t, std::int64_t) { return true; });
                // An export that wrongly succeeds gives "exported", which holds neither the part's
                // name nor the expected words, so the checks below fail and show it.
                return result.outcome == ExportOutcome::Failed ? result.message : std::string("exported");
            });
            ASSERT_TRUE(said.has_value()) << "the export blocked or crashed";
            EXPECT_NE(said->find(part), std::string::npos) << *said;
            EXPECT_NE(said->find(p.says), std::string::npos) << *said;
            EXPECT_EQ(canary.changes(), "");
            EXPECT_EQ(folderEntries(), std::vector<std::string>{part});
            // The mode is everything less the three execute bits: 0777 without 0111 is 0666. The
            // foreign file has to keep it along with its content.
            if (p.plant == testing::Plant::ForeignFile) {
                EXPECT_EQ(fileText(out.path() / part), "theirs");
                EXPECT_EQ(std::filesystem::status(out.path() / part).permissions(),
                          std::filesystem::perms::all &
                              ~(std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                                std::filesystem::perms::others_exec));
            }
            // Makes room for the next plant. For a symbolic link this removes the link and not the
            // file it points to.
            std::filesystem::remove(out.path() / part);
            expectDataFilesUnchanged();
        }
    }
}

// The figures of an item are written in plain form whatever they hold: runs
// of zeros across the rows of a two-dimensional field, negative zero,
// the ends of the positional form, values that round to fifteen digits, and
// the values a damaged file may hold (subnormal, infinite, not a number).
TEST_F(CsvExportTest, EveryFigureIsWrittenInPlainForm) {
    const double inf = std::numeric_limits<double>::infinity();
    // Row and branch are the two indexes of branchFigures. The cells hold at most fifteen
    // significant digits: 67.19999999999999 has sixteen and becomes 67.2, 999999999999999.9 rounds
    // up to 1e+15, and 123456789012345678 keeps 123456789012346 and is filled up with three zeros.
    // 1e-6 is still written out in full, while the value just below it takes an exponent.
    const struct {
        int row;
        int branch;
        double value;
        const char* cell;
    } figures[] = {
        {0, 0, -0.0, "0"},
        {0, 50, 1e15, "1e+15"},
        {1, 0, 1e-6, "0.000001"},
        {1, 1, 9.99999999999e-7, "9.99999999999e-07"},
        {2, 7, 67.19999999999999, "67.2"},
        {2, 8, 0.30000000000000004, "0.3"},
        {3, 49, -1234.25, "-1234.25"},
        {4, 9, 999999999999999.9, "1e+15"},
        {5, 16, 123456789012345678.0, "123456789012346000"},
        {6, 31, -1e300, "-1e+300"},
        {7, 3, std::numeric_limits<double>::denorm_min(), "5e-324"},
        {8, 0, inf, "inf"},
        {8, 1, -inf, "-inf"},
        {8, 2, std::numeric_limits<double>::quiet_NaN(), "nan"},
        {18, 50, 0.1, "0.1"},
    };
    ItemRecord item;
    item.recordNumber = 1;
    for (const auto& f : figures) item.figure(f.row, f.branch) = f.value;
    // The smallest and the largest 32-bit number, at the end of the first and of the last row of
    // the field. The smallest has no positive counterpart in 32 bits, so it breaks a writer that
    // turns the sign first.
    item.movements[0][9] = std::numeric_limits<std::int32_t>::min();
    item.movements[1][0] = -1;
    item.movements[100][9] = std::numeric_limits<std::int32_t>::max();
    // Replaces the whole of record 1 from SetUp, which is why movementCount[0], 5 there, has to
    // read 0 at the end.
    files.write(DataFile::Items, 1, item);
    ASSERT_EQ(exportCsv(*files.store, out.path(), [](std::int64_t, std::int64_t) { return true; }).outcome,
              ExportOutcome::Done);
    const Sheet items = readSheet(out.path() / csvFileName(DataFile::Items));
    ASSERT_EQ(items.header.size(), 2021u);
    // Spells the column as the header does: row 2 and branch 7 give branchFigures[2][7].
    const auto figure = [&](int row, int branch) {
        return items.cell(0, "branchFigures[" + std::to_string(row) + "][" + std::to_string(branch) + "]");
    };
    for (const auto& f : figures) {
        SCOPED_TRACE(f.cell);
        EXPECT_EQ(figure(f.row, f.branch), f.cell);
        // Besides the literal, the cell has to equal what plainForm gives for the same number, so
        // the two ways of writing a figure cannot drift apart.
        EXPECT_EQ(figure(f.row, f.branch), plainForm(f.value));
    }
    // Zeros beside the figures that were set: right after one (0,1 and 1,2), right before one
    // (0,49 and 18,49), and at the start of row 9, which has none. A run of zeros one cell too
    // long or too short would shift a neighbour. Naming the pair type once is enough for the
    // others in the list.
    for (const auto& [row, branch] : {std::pair{0, 1}, {0, 49}, {1, 2}, {9, 0}, {18, 49}})
        EXPECT_EQ(figure(row, branch), "0");
    EXPECT_EQ(items.cell(0, "movements[0][9]"), "-2147483648");
    EXPECT_EQ(items.cell(0, "movements[0][8]"), "0");
    EXPECT_EQ(items.cell(0, "movements[1][0]"), "-1");
    EXPECT_EQ(items.cell(0, "movements[100][9]"), "2147483647");
    EXPECT_EQ(items.cell(0, "movementCount[0]"), "0");
}

// A text field is written as csvTextCell writes its shown text: its padding
// of blanks and zero bytes trimmed, zero bytes within dropped, formulas
// disarmed and separators quoted.
TEST(CsvTextCell, AFieldIsWrittenAsCsvTextCellWritesItsShownText) {
    using namespace std::string_literals;
    // The bytes are Windows-1256 and the cells UTF-8, so three one-byte letters become six bytes.
    // The s suffix keeps zero bytes that would end a plain literal. Byte A0, the no-break space,
    // is not trimmed, so the equals sign after it is not the first character and gets no
    // apostrophe.
    const struct {
        std::string bytes;  // up to 30 bytes, the rest zero
        std::string cell;
    } cases[] = {
        {"", ""},
        {std::string(30, ' '), ""},
        {"\xD3\xDF\xD1" + std::string(27, ' '), "\xD8\xB3\xD9\x83\xD8\xB1"},
        {std::string(9, ' ') + "\xC7" + std::string(10, '\0'), "\xD8\xA7"},
        {"  =SUM(A1)  ", "'=SUM(A1)"},
        {"\0\0-5"s, "'-5"},
        {"a\0,b"s, "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"=\"x\"", "\"'=\"\"x\"\"\""},
        {"\r\nx", "\"'\r\nx\""},
        {"\xA0=x", "\xC2\xA0=x"},
        {"\"", "\"\"\"\""},
        {"abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwxyz0123"},
    };
    for (const auto& c : cases) {
        // The field always has its full 30 bytes, filled with zeros after the given ones. The last
        // case uses all 30 and so has no zero to mark its end.
        std::string field(30, '\0');
        std::copy(c.bytes.begin(), c.bytes.end(), field.begin());
        // Room for the longest cell: a Windows-1256 byte takes up to three bytes in UTF-8 and a
        // quote takes two when doubled, and an apostrophe and the two outer quotes add three. For
        // 30 bytes that is 93.
        std::string cell(3 * field.size() + 3, '\0');
        // writeTextCell returns the position after the last byte it wrote; the distance from the
        // start is the cell's length.
        cell.resize(static_cast<std::size_t>(writeTextCell(field, cell.data()) - cell.data()));
        EXPECT_EQ(cell, c.cell) << c.cell;
        // Ties the direct writer to the path through shownWindows1256 and csvTextCell: both have
        // to give the same cell.
        EXPECT_EQ(cell, csvTextCell(shownWindows1256(field))) << c.cell;
    }
}

TEST(CsvTextCell, FormulasAreDisarmedAndSeparatorsQuoted) {
    // The apostrophe is put in first and then counted as part of the quoted text: =a,b becomes
    // '=a,b and then "'=a,b". Only the first character makes a formula, so a=b stays as it is, and
    // an empty text stays empty without quotes.
    const struct {
        const char* text;
        const char* cell;
    } cases[] = {
        {"سكر", "سكر"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"=1+1", "'=1+1"},
        {"+966", "'+966"},
        {"-5", "'-5"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"=a,b", "\"'=a,b\""},
        {"a=b", "a=b"},
    };
    for (const auto& c : cases) EXPECT_EQ(csvTextCell(c.text), c.cell) << c.text;
}

}  // namespace
}  // namespace zandrel
