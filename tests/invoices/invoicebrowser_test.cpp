// The invoice browsers: the scroll range taken at loading, every control
// overwritten from the stored record exactly as stored, values outside the
// file ignored, and "حفظ" checking and never writing.

#include "invoices/invoicebrowser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "invoicefixture_support.h"
#include "invoices/invoiceprint.h"
#include "support/recordinghost.h"

namespace zandrel {
namespace {

using testing::InvoiceFiles;
using testing::RecordingHost;

// An invoice of `lines` lines whose figures tell the line apart: line k has
// item code 100 + k, stock k, quantity k + 0.5 and price 2, and figures that a
// recomputation would change (the stored total is not the sum of the lines).
InvoiceRecord invoiceOf(std::int32_t number, int lines, std::int16_t paymentType = 0) {
    InvoiceRecord invoice;
    // The record number serves twice: add() writes the record at this slot, and the browser shows
    // it in lf once it has read the record back.
    invoice.recordNumber = number;
    invoice.partyNumber = 3;
    invoice.partyName.set("مورد الشمال");
    invoice.paymentType = paymentType;
    invoice.accountantBalances = {1500, -20.25, 7};
    invoice.partyBalances = {100, 12.5, 0};
    invoice.invoiceNumber = 57;
    invoice.invoiceValue = 85;
    // Index 0 and index 1 are two separate dates, here 5/3/1426 and 9/2/1425. No part repeats in
    // the other date, so a swapped box fails the header test.
    invoice.day = {5, 9};
    invoice.month = {3, 2};
    invoice.year = {1426, 1425};
    invoice.accountantName.set("سالم");
    invoice.branchName.set("الفرع الرئيسي");
    // The loop does not check `lines` against the size of the record's line arrays, so callers
    // must stay within it.
    for (int k = 0; k < lines; ++k) {
        invoice.lineItemCode[k] = 100 + k;
        invoice.lineItemName[k].set("صنف " + std::to_string(k + 1));
        // The order is stock, last price, average, total, quantity, price. Line k = 1 holds 1,
        // 1234.5, 3.25, 999, 1.5 and 2. Its product would be 3, so a shown 999 can have come only
        // from the stored figure.
        invoice.lineFigures[k] = {double(k), 1234.5, 3.25, 999, k + 0.5, 2};
    }
    invoice.lineCount = static_cast<std::int16_t>(lines);
    // Total 100 less discount 15 gives the invoice value 85 set above, so the header figures agree
    // with each other though not with the lines.
    invoice.total = 100;
    invoice.discount = 15;
    return invoice;
}

// Tests write their invoices first and call open() afterwards, because the scroll range is taken
// when the screen opens. The host records the messages, so a test can also assert that none
// appeared.
class InvoiceBrowserTest : public ::testing::Test {
protected:
    // Writing at slot recordNumber lengthens the file as needed: one invoice numbered 40000 in an
    // empty file makes a count of 40000.
    void add(DataFile file, const InvoiceRecord& invoice) { files.write(file, invoice.recordNumber, invoice); }

    // Opening again destroys the previous screen, so a reference returned by an earlier call must
    // not be used afterwards. The files and the host carry over.
    InvoiceBrowserScreen& open(InvoiceKind kind) {
        screen = std::make_unique<InvoiceBrowserScreen>(kind, *files.store, host);
        screen->open();
        return *screen;
    }

    // Row r as the browser shows it: code, name, stock, last, average,
    // quantity, price, total.
    std::vector<std::string> row(int r) const {
        const auto& s = *screen;
        return {s.no[r], s.nx[r], s.nx1[r], s.nx2[r], s.nx3[r], s.km[r], s.sr[r], s.nx4[r]};
    }
    // An unused row after an invoice has been shown: zeros with an empty name. Before the first
    // invoice is shown the code box is empty instead of "0".
    static std::vector<std::string> emptyLine() { return {"0", "", "0", "0", "0", "0", "0", "0"}; }

    InvoiceFiles files;
    RecordingHost host;
    // Declared last so that it is destroyed first, while the store and the host it was built with
    // still exist.
    std::unique_ptr<InvoiceBrowserScreen> screen;
};

TEST_F(InvoiceBrowserTest, OpensEmptyWithTheCountAsMaximum) {
    for (int n = 1; n <= 3; ++n) add(DataFile::PurchaseInvoices, invoiceOf(n, 1));
    auto& s = open(InvoiceKind::Purchase);
    EXPECT_EQ(s.vMaximum, 3);
    EXPECT_EQ(s.vValue, 0);
    EXPECT_EQ(s.lf, "");
    EXPECT_EQ(s.mr1, "");
    // The line count and the discount start as "0", while the number and name boxes start empty.
    EXPECT_EQ(s.asn, "0");
    EXPECT_EQ(s.mkm, "0");
    EXPECT_EQ(s.o1, 0);
    EXPECT_EQ(s.no[0], "");
}

TEST_F(InvoiceBrowserTest, AnEmptyFileGivesMaximumZeroAndNothingToShow) {
    auto& s = open(InvoiceKind::Sales);
    EXPECT_EQ(s.vMaximum, 0);
    // With a maximum of 0, position 1 is already outside the file, so the request changes no box
    // and raises no message.
    s.scrollTo(1);
    EXPECT_EQ(s.lf, "");
    EXPECT_EQ(s.asn, "0");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(InvoiceBrowserTest, ShowsEveryHeaderControlAsStored) {
    add(DataFile::PurchaseInvoices, invoiceOf(1, 2));
    auto& s = open(InvoiceKind::Purchase);
    s.scrollTo(1);
    struct Shown {
        const char* control;
        std::string text;
        std::string expected;
    };
    // Each entry pairs a box with the literal text expected, and the control name serves to
    // identify the entry that failed.
    const std::vector<Shown> table = {
        {"lf", s.lf, "1"},          {"mh", s.mh, "سالم"},
        {"mr", s.mr, "3"},          {"mr1", s.mr1, "مورد الشمال"},
        {"o2(0)", s.o2[0], "1500"}, {"o2(1)", s.o2[1], "-20.25"},
        {"o2(2)", s.o2[2], "7"},    {"rm(0)", s.rm[0], "100"},
        {"rm(1)", s.rm[1], "12.5"}, {"rm(2)", s.rm[2], "0"},
        {"td(0)", s.td[0], "5"},    {"tm(0)", s.tm[0], "3"},
        {"ty(0)", s.ty[0], "1426"}, {"td(1)", s.td[1], "9"},
        {"tm(1)", s.tm[1], "2"},    {"ty(1)", s.ty[1], "1425"},
        {"rf", s.rf, "57"},         {"gf", s.gf, "85"},
        {"asn", s.asn, "2"},        {"gm", s.gm, "100"},
        {"mkm", s.mkm, "15"},
    };
    for (const auto& shown : table) EXPECT_EQ(shown.text, shown.expected) << shown.control;
    // The stored line total (999), not quantity × price.
    EXPECT_EQ(row(1), (std::vector<std::string>{"101", "صنف 2", "1", "1234.5", "3.25", "1.5", "2", "999"}));
    EXPECT_EQ(s.o1, 0);
    EXPECT_TRUE(host.messages.empty());
}

// Going from a longer invoice to a shorter one must overwrite the rows no longer used. Without
// that, rows 4 to 10 would still show codes 103 to 109 of invoice 1.
TEST_F(InvoiceBrowserTest, SteppingFromTenLinesToThreeAndBackToZero) {
    add(DataFile::PurchaseInvoices, invoiceOf(1, 10));
    add(DataFile::PurchaseInvoices, invoiceOf(2, 3));
    auto& s = open(InvoiceKind::Purchase);
    s.scrollTo(1);
    EXPECT_EQ(s.asn, "10");
    EXPECT_EQ(row(9)[0], "109");
    s.scrollTo(2);
    EXPECT_EQ(s.lf, "2");
    EXPECT_EQ(s.asn, "3");
    EXPECT_EQ(row(2)[0], "102");
    for (int r = 3; r < kBrowserRows; ++r) EXPECT_EQ(row(r), emptyLine()) << "row " << r + 1;
    // Back to 0: no invoice has that number, invoice 2 stays.
    s.scrollTo(0);
    // The bar's position and the invoice shown can differ: the value is 0 while invoice 2 stays on
    // the screen.
    EXPECT_EQ(s.vValue, 0);
    EXPECT_EQ(s.lf, "2");
    EXPECT_EQ(s.asn, "3");
    EXPECT_EQ(row(2)[0], "102");
}

TEST_F(InvoiceBrowserTest, ValuesOutsideTheFileAreIgnored) {
    add(DataFile::SalesInvoices, invoiceOf(1, 4));
    auto& s = open(InvoiceKind::Sales);
    s.scrollTo(1);
    // The file holds one invoice. 2 is just past its end, 40000 is also beyond a signed 16-bit
    // number, -1 is below the range and 0 is the bar's resting position. Calling showInvoice
    // directly tests its own range check, without going through scrollTo.
    for (int value : {2, 40000, -1, 0}) {
        s.showInvoice(value);
        EXPECT_EQ(s.lf, "1") << value;
        EXPECT_EQ(s.asn, "4") << value;
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(InvoiceBrowserTest, TheStoredPaymentOptionIsSelected) {
    add(DataFile::PurchaseInvoices, invoiceOf(1, 1, 1));
    add(DataFile::PurchaseInvoices, invoiceOf(2, 1, 0));
    add(DataFile::PurchaseInvoices, invoiceOf(3, 1, 2));
    add(DataFile::PurchaseInvoices, invoiceOf(4, 1, 7));
    auto& s = open(InvoiceKind::Purchase);
    // Stored types 0 to 2 select the option of that number, and 7 matches none, which gives -1.
    // The last step returns to invoice 1 to prove that an option can be selected again after none
    // was.
    const std::vector<std::pair<int, int>> table = {{1, 1}, {2, 0}, {3, 2}, {4, -1}, {1, 1}};
    for (const auto& [number, option] : table) {
        s.scrollTo(number);
        EXPECT_EQ(s.o1, option) << "invoice " << number;
    }
    // Choosing another option changes the screen only.
    const auto before = files.allFiles();
    // Invoice 1, stored with type 1, is on the screen here, so option 0 is a real change and would
    // show in the files if it were written.
    s.choosePayment(0);
    EXPECT_EQ(s.o1, 0);
    EXPECT_EQ(files.allFiles(), before);
}

TEST_F(InvoiceBrowserTest, InvoicesPastASixteenBitBarCanBeReached) {
    // Only the last slot is written; the file's length makes the count.
    add(DataFile::SalesInvoices, invoiceOf(40000, 2));
    auto& s = open(InvoiceKind::Sales);
    EXPECT_EQ(s.vMaximum, 40000);
    s.scrollTo(40000);
    EXPECT_EQ(s.lf, "40000");
    EXPECT_EQ(s.asn, "2");
    // 32768 is the first number past the signed 16-bit limit of 32767. Its slot lies inside the
    // file but was not written, so it reads as zeros: lf shows the stored number 0, not the
    // position asked for.
    s.scrollTo(32768);
    EXPECT_EQ(s.lf, "0");
    EXPECT_EQ(s.asn, "0");
}

TEST_F(InvoiceBrowserTest, TwentyFiveLinesShowTheFirstTwentyAndTheStoredCount) {
    add(DataFile::PurchaseInvoices, invoiceOf(1, 25));
    auto& s = open(InvoiceKind::Purchase);
    s.scrollTo(1);
    EXPECT_EQ(s.asn, "25");
    EXPECT_EQ(row(0)[0], "100");
    EXPECT_EQ(row(19)[0], "119");
}

// Both files hold an invoice 1, with different parties and line counts, so reading the wrong file
// would show at once.
TEST_F(InvoiceBrowserTest, TheSalesBrowserShowsTheCustomerAndReadsTheSalesFile) {
    add(DataFile::PurchaseInvoices, invoiceOf(1, 1));
    InvoiceRecord sale = invoiceOf(1, 2);
    sale.partyNumber = 8;
    sale.partyName.set("عميل نقدي");
    add(DataFile::SalesInvoices, sale);
    auto& s = open(InvoiceKind::Sales);
    s.scrollTo(1);
    EXPECT_EQ(s.mr, "8");
    EXPECT_EQ(s.mr1, "عميل نقدي");
    EXPECT_EQ(s.asn, "2");
}

TEST_F(InvoiceBrowserTest, TextsNeverSetShowEmptyAndStoredBlanksAreTrimmed) {
    InvoiceRecord invoice;  // all zero: no text was ever set
    // The number is set because add() uses it as the slot. All other fields stay zero.
    invoice.recordNumber = 1;
    add(DataFile::PurchaseInvoices, invoice);
    InvoiceRecord padded = invoiceOf(2, 1);
    padded.partyName.set("   مورد   ");
    add(DataFile::PurchaseInvoices, padded);
    auto& s = open(InvoiceKind::Purchase);
    s.scrollTo(1);
    EXPECT_EQ(s.mh, "");
    EXPECT_EQ(s.mr1, "");
    // A zero record has no lines, so its first row looks like any unused row.
    EXPECT_EQ(row(0), emptyLine());
    s.scrollTo(2);
    EXPECT_EQ(s.mr1, "مورد");
}

TEST_F(InvoiceBrowserTest, PrintsTheInvoiceShownAndNothingBeforeOne) {
    add(DataFile::SalesInvoices, invoiceOf(1, 2));
    add(DataFile::SalesInvoices, invoiceOf(2, 5));
    InvoiceBrowserScreen& browser = open(InvoiceKind::Sales);
    // Before an invoice is shown, document() returns no value and gives the reason as a message.
    EXPECT_FALSE(browser.document().has_value());
    EXPECT_EQ(host.messages, std::vector<std::string>{kNoInvoiceShownMessage});
    // Clearing the expected message lets the final check prove that the later prints raised none.
    host.forget();

    browser.scrollTo(2);
    auto document = browser.document();
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->title, "فاتورة بيع");
    // The document has one row for each of the invoice's five lines, without the browser's unused
    // rows.
    EXPECT_EQ(document->rows.size(), 5u);
    // Back to 0 the second invoice stays shown, and so it prints.
    browser.scrollTo(0);
    document = browser.document();
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->rows.size(), 5u);
    browser.scrollTo(1);
    EXPECT_EQ(browser.document()->rows.size(), 2u);
    EXPECT_TRUE(host.messages.empty());
}

// The checks stop at the first failure, so each case expects exactly one message. The files are
// compared before and after each save.
TEST_F(InvoiceBrowserTest, SaveChecksItemsThenLinesThenPartyAndWritesNothing) {
    InvoiceRecord noLines = invoiceOf(1, 0);
    noLines.partyName = {};
    add(DataFile::PurchaseInvoices, noLines);
    add(DataFile::PurchaseInvoices, invoiceOf(2, 3));
    InvoiceRecord noParty = invoiceOf(3, 2);
    noParty.partyName = {};
    add(DataFile::PurchaseInvoices, noParty);
    InvoiceRecord negative = invoiceOf(4, 0);
    // A negative count must be treated as no lines, like a count of 0.
    negative.lineCount = -3;
    add(DataFile::PurchaseInvoices, negative);

    struct Case {
        const char* what;
        int shown;  // 0: nothing shown yet
        std::string message;
    };
    // The line number comes before the text in the message, so the expected string is joined in
    // that order.
    const std::string firstLine = std::string("1") + "يوجد خطاء بالبند رقم ";
    // Cases 1 and 3 lack a party as well, yet get the message about the items or the line, which
    // shows that those checks run before the party check.
    const std::vector<Case> table = {
        {"nothing shown", 0, "لايوجد اصناف"},   {"no lines and no party", 1, "لايوجد اصناف"},
        {"a shown invoice", 2, firstLine},      {"lines before the empty party", 3, firstLine},
        {"a count below 0", 4, "لايوجد اصناف"},
    };
    for (const auto& c : table) {
        // A new screen for each case keeps an invoice shown earlier from counting in the first,
        // "nothing shown" case.
        auto& s = open(InvoiceKind::Purchase);
        if (c.shown > 0) s.scrollTo(c.shown);
        const auto before = files.allFiles();
        host.forget();
        s.save();
        EXPECT_EQ(host.messages, std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(files.allFiles(), before) << c.what;
        // The save must also leave the screen as it was, with the same invoice number or still
        // empty.
        EXPECT_EQ(s.lf, c.shown > 0 ? std::to_string(c.shown) : "") << c.what;
    }
}

}  // namespace
}  // namespace zandrel
