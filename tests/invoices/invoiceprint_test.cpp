// A stored invoice printed: its page fields and lines, and a PDF of 51 lines
// that runs over two pages, read back with poppler's pdftotext.

#include "invoices/invoiceprint.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/windows/documentprinter.h"
#include "store/number.h"
#include "support/guiapp.h"
#include "support/recordinghost.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

using testing::RecordingHost;
using testing::TempDir;

// An invoice of `lines` lines: line k has code 1001 + k, quantity k + 1 and
// price 12.5 × (k + 1).
InvoiceRecord invoiceOf(int lines) {
    InvoiceRecord invoice;
    invoice.partyNumber = 3;
    invoice.partyName.set("مؤسسة النور");
    invoice.accountantName.set("سالم");
    invoice.branchName.set("الفرع الرئيسي");
    invoice.invoiceNumber = 58;
    // Index 0 is the invoice's own date; index 1, the party's last invoice date, stays zero.
    invoice.day = {15, 0};
    invoice.month = {7, 0};
    invoice.year = {1448, 0};
    invoice.recordNumber = 1;
    double total = 0;
    // The line arrays have a fixed size, so the caller must not ask for more lines than the record
    // holds; the tests go up to 51.
    for (int k = 0; k < lines; ++k) {
        invoice.lineItemCode[k] = 1001 + k;
        invoice.lineItemName[k].set("صنف رقم " + std::to_string(k + 1));
        invoice.lineFigures[k][kLineQuantity] = k + 1;
        invoice.lineFigures[k][kLinePrice] = 12.5 * (k + 1);
        // Quantity times price: line k = 1 has 2 × 25 = 50. Three lines add up to 12.5 + 50 +
        // 112.5 = 175, and 51 lines to 569,075.
        invoice.lineFigures[k][kLineTotal] = 12.5 * (k + 1) * (k + 1);
        total += invoice.lineFigures[k][kLineTotal];
    }
    invoice.lineCount = static_cast<std::int16_t>(lines);
    invoice.total = total;
    // The discount is the same for any number of lines, so an invoice of one line, 12.5, has a
    // value of -87.5.
    invoice.discount = 100;
    invoice.invoiceValue = total - 100;
    return invoice;
}

TEST(InvoiceDocument, TheHeaderTheLinesInMoneyFormAndTheTotals) {
    InvoiceRecord invoice = invoiceOf(3);
    // These figures no longer agree with each other, 2.5 × 25 being 62.5, which shows that the
    // document prints the stored line total and does not work it out again.
    invoice.lineFigures[1][kLineQuantity] = 2.5;
    invoice.lineFigures[1][kLineTotal] = 1234.5;
    const PrintedDocument purchase = invoiceDocument(InvoiceKind::Purchase, invoice);
    EXPECT_EQ(purchase.title, "فاتورة شراء");
    // The order matters as well as the content: the other tests pick header entries by index, such
    // as 2 for the date and 5 for the payment type.
    const std::vector<std::pair<std::string, std::string>> header{
        {"الفرع", "الفرع الرئيسي"}, {"رقم الفاتوره", "58"}, {"تاريخ الفاتوره", "1448/07/15 — 2026-12-24"},
        {"المورد", "مؤسسة النور"},  {"المحاسب", "سالم"},    {"نوع الدفع", "نقد"},
        {"رقم المورد", "3"},
    };
    EXPECT_EQ(purchase.header, header);
    // Guards the reads of columns 0 and 4 below.
    ASSERT_EQ(purchase.columns.size(), 5u);
    EXPECT_EQ(purchase.columns[0].caption, "رقم الصنف");
    EXPECT_EQ(purchase.columns[4].caption, "الاجمالي");
    ASSERT_EQ(purchase.rows.size(), 3u);
    EXPECT_EQ(purchase.rows[0], (std::vector<std::string>{"1001", "صنف رقم 1", "1", "12.50", "12.50"}));
    // The quantity keeps its plain form, 2.5, while price and total get two decimals and a
    // thousands comma.
    EXPECT_EQ(purchase.rows[1], (std::vector<std::string>{"1002", "صنف رقم 2", "2.5", "25.00", "1,234.50"}));
    // The invoice total is still the stored 175, not the sum of the changed rows, and the value is
    // 175 - 100 = 75.
    const std::vector<std::pair<std::string, std::string>> totals{
        {"الاجمالي", moneyForm(invoice.total)}, {"الخصم", "100.00"}, {"قيمة الفاتوره", moneyForm(invoice.total - 100)}};
    EXPECT_EQ(purchase.totals, totals);

    const PrintedDocument sales = invoiceDocument(InvoiceKind::Sales, invoice);
    EXPECT_EQ(sales.title, "فاتورة بيع");
    EXPECT_EQ(sales.header[3].first, "العميل");
    EXPECT_EQ(sales.header[6].first, "رقم العميل");
}

TEST(InvoiceDocument, ShowsItsPaymentTypeAndProposesItsNameAndNumberForAPdf) {
    const struct {
        // A type without a name of its own, here 7, is printed as its number instead of being
        // dropped.
        std::int16_t type;
        const char* shown;
    } cases[] = {{0, "نقد"}, {1, "اجل"}, {2, "بنك"}, {7, "7"}};
    for (const auto& c : cases) {
        InvoiceRecord invoice = invoiceOf(1);
        invoice.paymentType = c.type;
        const PrintedDocument document = invoiceDocument(InvoiceKind::Purchase, invoice);
        EXPECT_EQ(document.header[5], (std::pair<std::string, std::string>{"نوع الدفع", c.shown}));
    }
    InvoiceRecord invoice = invoiceOf(1);
    invoice.invoiceNumber = 77;
    // The proposed file name is the title followed by the invoice number, so it differs between a
    // purchase and a sale of the same number.
    EXPECT_EQ(invoiceDocument(InvoiceKind::Purchase, invoice).fileName, "فاتورة شراء 77");
    EXPECT_EQ(invoiceDocument(InvoiceKind::Sales, invoice).fileName, "فاتورة بيع 77");
}

TEST(InvoiceDocument, OnlyTheLinesInUseAndNoMoreThanTheRecordHolds) {
    InvoiceRecord invoice = invoiceOf(51);
    // An item code of 0 marks a line as unused even inside the line count, so 51 lines give 50
    // rows.
    invoice.lineItemCode[4] = 0;  // an unused line
    EXPECT_EQ(invoiceDocument(InvoiceKind::Purchase, invoice).rows.size(), 50u);
    invoice.lineCount = 2;
    EXPECT_EQ(invoiceDocument(InvoiceKind::Purchase, invoice).rows.size(), 2u);
    for (std::int16_t damaged : {std::int16_t{-1}, std::int16_t{0}}) {
        invoice.lineCount = damaged;
        EXPECT_TRUE(invoiceDocument(InvoiceKind::Purchase, invoice).rows.empty());
    }
    // The largest 16-bit count must not lead past the line arrays; the rows stay the 50 in use.
    invoice.lineCount = 32767;
    EXPECT_EQ(invoiceDocument(InvoiceKind::Purchase, invoice).rows.size(), 50u);
    // A date that is no real date is printed as stored.
    invoice.day[0] = 31;
    invoice.month[0] = 13;
    EXPECT_EQ(invoiceDocument(InvoiceKind::Purchase, invoice).header[2].second, "1448/13/31");
}

TEST(PrintedInvoice, ReadsTheShownInvoiceOrSaysThereIsNone) {
    // Declared before the store, so the folder is removed after the store is destroyed.
    TempDir dir;
    std::unique_ptr<RecordStore> store;
    ASSERT_TRUE(RecordStore::open(dir.path(), store));
    RecordingHost host;
    ASSERT_TRUE(store->writeRecord(DataFile::SalesInvoices, 1, invoiceOf(2)));
    // 0 means no invoice is shown, 2 is one past the single record, and -1 is below the range;
    // each gives the same message.
    for (std::int32_t n : {0, 2, -1}) {
        host.forget();
        EXPECT_FALSE(printedInvoice(*store, InvoiceKind::Sales, n, host).has_value()) << n;
        EXPECT_EQ(host.messages, std::vector<std::string>{kNoInvoiceShownMessage});
    }
    host.forget();
    const auto document = printedInvoice(*store, InvoiceKind::Sales, 1, host);
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->rows.size(), 2u);
    EXPECT_TRUE(host.messages.empty());
    // The purchase file holds none.
    EXPECT_FALSE(printedInvoice(*store, InvoiceKind::Purchase, 1, host).has_value());
}

// Returns what the command writes to standard output. A command that cannot start gives an empty
// text and its exit status is not kept, so a failure shows up as text the caller does not find.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    // fread adds no terminating zero, so exactly the n bytes read are appended.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

// pdftotext writes Arabic in its presentation forms between direction marks:
// the letters as typed, the marks dropped and blanks run together.
std::string plainText(const std::string& extracted) {
    // Compatibility composition folds the Arabic presentation forms back to the plain letters the
    // expected texts are typed in.
    QString text = QString::fromStdString(extracted).normalized(QString::NormalizationForm_KC);
    text.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
    // Line breaks are left alone, because the PDF test cuts out single rows by them.
    text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    return text.toStdString();
}

int pageCount(const std::string& pdfinfo) {
    const auto at = pdfinfo.find("Pages:");
    // 6 is the length of "Pages:", and atoi skips the blanks after it. Without that caption the
    // result is -1, which matches no expected count.
    return at == std::string::npos ? -1 : std::atoi(pdfinfo.c_str() + at + 6);
}

bool havePoppler() {
    return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") == 0;
}

TEST(InvoicePdf, FiftyOneLinesRunOverTwoPagesWithEveryCodeAndTotal) {
    if (!havePoppler()) GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    TempDir dir;
    const std::string path = (dir.path() / "فاتورة.pdf").string();
    const InvoiceRecord invoice = invoiceOf(51);
    // With the mask at 0 the process takes no permission bits away, so the mode checked below is
    // the one writePdf gives. The old mask is put back before the assertion, which could leave the
    // test early.
    const mode_t umask = ::umask(0);
    const bool written = writePdf(invoiceDocument(InvoiceKind::Purchase, invoice), QString::fromStdString(path));
    ::umask(umask);
    ASSERT_TRUE(written);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u) << "other users of the machine cannot read it";

    // Quoted for the shell, which holds as long as the path contains no single quote.
    const std::string quoted = "'" + path + "'";
    const std::string info = run("pdfinfo " + quoted);
    EXPECT_EQ(pageCount(info), 2) << info;
    EXPECT_NE(info.find("A4"), std::string::npos) << info;

    std::string pages[2];
    for (int p = 0; p < 2; ++p)
        pages[p] = plainText(run("pdftotext -layout -f " + std::to_string(p + 1) + " -l " + std::to_string(p + 1) +
                                 " " + quoted + " -"));
    const std::string all = pages[0] + pages[1];
    for (int k = 0; k < 51; ++k) {
        // Each line stands whole on one page: its code and its total together.
        const std::string code = std::to_string(1001 + k);
        const std::string total = moneyForm(invoice.lineFigures[k][kLineTotal]);
        // A code found on both pages would mean a repeated line, and one found on neither a lost
        // line, so the count must be exactly 1.
        int pagesWithCode = 0;
        for (const std::string& page : pages) {
            const auto line = page.find(code);
            if (line == std::string::npos) continue;
            ++pagesWithCode;
            // If the code stands on the page's first row, rfind gives npos, and adding 1 wraps it
            // to 0, the start of the page.
            const auto start = page.rfind('\n', line) + 1;
            const std::string row = page.substr(start, page.find('\n', line) - start);
            EXPECT_NE(row.find(total), std::string::npos) << code << " " << total << ": " << row;
        }
        EXPECT_EQ(pagesWithCode, 1) << code;
    }
    EXPECT_NE(all.find(moneyForm(invoice.invoiceValue)), std::string::npos);
    // The header on both pages; the page caption at each foot.
    for (int p = 0; p < 2; ++p) {
        EXPECT_NE(pages[p].find("58"), std::string::npos) << p;
        EXPECT_NE(pages[p].find("2026-12-24"), std::string::npos) << p;
        // Extraction loses a blank beside the digits; blanks aside, the caption stands whole.
        std::string unblanked = pages[p];
        std::erase(unblanked, ' ');
        EXPECT_NE(unblanked.find("صفحة" + std::to_string(p + 1) + "من2"), std::string::npos) << pages[p];
    }
    // The totals close the last page only.
    EXPECT_EQ(pages[0].find(moneyForm(invoice.invoiceValue)), std::string::npos);
}

TEST(InvoicePdf, ThePrinterLaysTheSamePages) {
    if (!havePoppler()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    TempDir dir;
    const std::string path = (dir.path() / "printed.pdf").string();
    // A printer at its own resolution, printing to a file as a print dialog's
    // "print to file" does.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(QString::fromStdString(path));
    // Paper and margins are set here, so the page count does not hang on the machine's default
    // paper.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                      QPageLayout::Millimeter));
    ASSERT_TRUE(paintDocument(printer, invoiceDocument(InvoiceKind::Sales, invoiceOf(51))));
    EXPECT_EQ(pageCount(run("pdfinfo '" + path + "'")), 2);
    const std::string text = plainText(run("pdftotext -layout '" + path + "' -"));
    // 1051 is the code of the last line, 1001 + 50, so finding it shows that the lines were
    // painted to the end.
    EXPECT_NE(text.find("1051"), std::string::npos);
    EXPECT_NE(text.find("فاتورة بيع"), std::string::npos);
}

}  // namespace
}  // namespace zandrel
