// Posting purchase and sales invoices: the checks before any write, the
// figures, the movement lists, the party, branch, invoice and accountant
// records as the files hold them, and the screen afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "invoices/posting.h"
#include "invoicescreen_support.h"
#include "store/number.h"

namespace zandrel {
namespace {

using testing::f64At;
using testing::i16At;
using testing::i32At;
using testing::InvoiceFiles;
using testing::RecordingHost;
using testing::textAt;
using namespace testing::offsets;

constexpr int kB = InvoiceFiles::kBranch;

// Each test fills the files, opens a screen of one kind, looks up a party, types lines and saves,
// then reads the files back. The helpers here shorten those steps. Checks by offset look at the
// stored bytes, so they also catch a field written in the wrong place, which reading whole records
// back through the same code could hide.
class PostingTest : public testing::InvoiceScreenTest {
protected:
    void SetUp() override {
        // The category comes first because item() passes on the number returned here. Both party
        // files get the same layout: record 1 has zero balances, and record 2 has different
        // non-zero ones, so an amount added to the wrong element or the wrong party shows up.
        category = files.addCategory(4, "البان");
        files.addParty(DataFile::Suppliers, "مورد 1", {0, 0, 0});
        files.addParty(DataFile::Suppliers, "مورد 2", {10, 20, 0});
        files.addParty(DataFile::Customers, "عميل 1", {0, 0, 0});
        files.addParty(DataFile::Customers, "عميل 2", {1, 2, 0});
    }

    // Returns the item's record number in the items file, which is not its code. Lines are typed
    // with the code, while readItem() and recordBytes() need the record number.
    std::int32_t item(std::int32_t code, const std::map<int, double>& figures) {
        return files.addItem(code, "صنف " + std::to_string(code), 4, static_cast<std::int16_t>(category), figures);
    }

    // The figures pass through text, as they would from the keyboard, so a price such as 3.3
    // reaches the grid as typed characters and not as a ready double.
    void line(std::int32_t code, double quantity, double price) {
        testing::typeLine(screen->grid, std::to_string(code), plainForm(quantity), plainForm(price));
    }
    // The sales screen's net value, typed.
    void net(const std::string& value) {
        // The text must be in the box before the handler runs. A sale works from the net to the
        // discount: lines worth 50 with a net of 40 are stored with a discount of 10.
        screen->header.gf = value;
        screen->header.netChanged();
    }
    void save() {
        // Messages from opening, look-ups and typing are dropped first, so a test can compare the
        // whole message list and see exactly what the save itself said.
        host.forget();
        screen->save();
    }
    ItemRecord readItem(std::int32_t record) { return files.read<ItemRecord>(DataFile::Items, record); }

    // Set by SetUp and narrowed to 16 bits when an item is made. It is kept apart from the
    // category code 4, which items carry as well.
    std::int32_t category = 0;
};

TEST_F(PostingTest, PostedAverageIsTheMoneyFormsNumber) {
    struct Case {
        double figure, held, quantity, price, expected;
    };
    // The columns are the average so far, the quantity held, the quantity and price of the line,
    // and the expected result. The new average is (figure × held + price × quantity) / (held +
    // quantity), rounded to two decimals. In the last row -4 + 4 leaves 0 to divide by, so the
    // line's price is taken instead.
    const Case cases[] = {
        {4, 10, 5, 7, 5},              // (40 + 35) / 15
        {1, 2, 1, 2, 1.33},            // 1.3333...
        {0, 0, 3, 1234.567, 1234.57},  // never read back through "1,234.57"
        {0, 0, 2, 1.345, 1.35},        // the money form's half goes away from zero
        {5, 10, 10, 5, 5},
        {9, -4, 4, 6.5, 6.5},  // nothing held after the line: its price
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(postedAverage(c.figure, c.held, c.quantity, c.price), c.expected)
            << c.figure << " " << c.held << " " << c.quantity << " " << c.price;
}

// Two lines make 5 × 7 + 1 × 2 = 37, and the discount of 15 leaves a net of 22. That 22 is what
// moves the supplier's and the accountant's balances, while the items are costed at the line
// prices, without the discount.
TEST_F(PostingTest, PurchaseRaisesStockAndCostsAndWritesEveryRecord) {
    const auto first = item(101, {{kStock, 10}, {kAverageCost, 4}, {kLastCost, 3}});
    const auto second = item(102, {{kStock, 2}, {kAverageCost, 1}});
    // Seven invoices already on file make the next record 8. The number typed below is 120, so the
    // checks can tell where the record number is stored and where the typed number is.
    files.addInvoices(DataFile::PurchaseInvoices, 7);
    // The record is read, changed and written back so that its other fields survive. This comes
    // before open(), so the screen starts from these balances, and their different values show
    // which element a posting touched.
    AccountantRecord accountant = files.read<AccountantRecord>(DataFile::Accountants, 1);
    accountant.balances = {500, 40, 3, 0};
    files.write(DataFile::Accountants, 1, accountant);

    open(InvoiceKind::Purchase);
    party("2");
    screen->header.rf = "120";
    // The discount is entered while the grid is still empty. The net of 22 checked after the two
    // lines therefore shows that adding a line works the net out again with the discount already
    // given.
    screen->header.ksm = "15";
    screen->header.discountChanged();
    line(101, 5, 7);
    line(102, 1, 2);
    EXPECT_EQ(screen->header.gf, "22");  // 37 - 15
    save();
    EXPECT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});
    EXPECT_EQ(host.closeCount, 0);

    // Items: rows 0, 4, 10, 11 of the branch and the purchase movement.
    const auto a = files.recordBytes(DataFile::Items, first, ItemRecord::kSize);
    // Stock goes from 10 to 15, and the average becomes (4 × 10 + 7 × 5) / 15 = 5. The last cost
    // is simply the price of this line.
    EXPECT_EQ(f64At(a, itemAt::figure(kStock, kB)), 15);
    EXPECT_EQ(f64At(a, itemAt::figure(kLastPurchaseQuantity, kB)), 5);
    EXPECT_EQ(f64At(a, itemAt::figure(kLastCost, kB)), 7);
    EXPECT_EQ(f64At(a, itemAt::figure(kAverageCost, kB)), 5);
    // The arguments are the slot in the list and the kind of movement, 0 for a purchase and 1 for
    // a sale. The movement holds the invoice's record number 8, not the typed 120, and the line
    // within that invoice counted from 0.
    EXPECT_EQ(i32At(a, itemAt::movementInvoice(0, 0)), 8);
    EXPECT_EQ(i32At(a, itemAt::movementLine(0, 0)), 0);
    EXPECT_EQ(i32At(a, itemAt::movementCount(0)), 1);
    EXPECT_EQ(i32At(a, itemAt::movementCount(1)), 0);
    EXPECT_EQ(f64At(a, itemAt::figure(kStock, kB + 1)), 0);  // other branches stay
    const auto b = files.recordBytes(DataFile::Items, second, ItemRecord::kSize);
    // (1 × 2 + 2 × 1) / 3 is 1.333..., and the comparison is exact, so the rounded figure itself
    // must be in the file.
    EXPECT_EQ(f64At(b, itemAt::figure(kAverageCost, kB)), 1.33);
    EXPECT_EQ(f64At(b, itemAt::figure(kStock, kB)), 3);
    EXPECT_EQ(i32At(b, itemAt::movementInvoice(0, 0)), 8);
    EXPECT_EQ(i32At(b, itemAt::movementLine(0, 0)), 1);

    // The supplier shown: cash element + net, the last invoice's facts.
    const auto s = files.recordBytes(DataFile::Suppliers, 2, PartyRecord::kSize);
    EXPECT_EQ(textAt(s, partyAt::name, 6), "\xE3\xE6\xD1\xCF \x32");  // "مورد 2" in Windows-1256
    EXPECT_EQ(i16At(s, partyAt::lastPaymentType), 0);
    // Payment option 0 moves element 0 alone: 10 + 22 = 32, while element 1 keeps its 20.
    EXPECT_EQ(f64At(s, partyAt::balance(0)), 32);
    EXPECT_EQ(f64At(s, partyAt::balance(1)), 20);
    EXPECT_EQ(f64At(s, partyAt::lastDiscount), 15);
    EXPECT_EQ(i32At(s, partyAt::lastInvoiceNumber), 120);
    EXPECT_EQ(f64At(s, partyAt::lastInvoiceValue), 22);
    EXPECT_EQ(i16At(s, partyAt::lastDay), 7);
    EXPECT_EQ(i16At(s, partyAt::lastMonth), 3);
    EXPECT_EQ(i16At(s, partyAt::lastYear), 1445);

    // The branch record: all zero but the last invoice number.
    const auto branch = files.recordBytes(DataFile::Branches, kB, branchAt::size);
    // The whole record is walked byte by byte. Only the four bytes of the last purchase invoice
    // number may differ from zero, so a stray write anywhere else in the record fails with its
    // offset.
    for (std::size_t i = 0; i < branch.size(); ++i) {
        if (i < branchAt::lastPurchaseInvoiceNumber || i >= branchAt::lastPurchaseInvoiceNumber + 4) {
            EXPECT_EQ(branch[i], 0) << i;
        }
    }
    EXPECT_EQ(i32At(branch, branchAt::lastPurchaseInvoiceNumber), 120);

    // The invoice appended as record 8.
    EXPECT_EQ(files.fileBytes(DataFile::PurchaseInvoices).size(), 8 * kInvoiceSlot);
    const auto inv = files.recordBytes(DataFile::PurchaseInvoices, 8, invoiceAt::size);
    EXPECT_EQ(i32At(inv, invoiceAt::partyNumber), 2);
    EXPECT_EQ(i16At(inv, invoiceAt::paymentType), 0);
    EXPECT_EQ(i16At(inv, invoiceAt::lineCategoryCode(0)), 4);
    // The invoice keeps the balances as they stood before this posting: 500 for the accountant,
    // who ends at 478, and 10 for the supplier, who ends at 32. Filling these fields after the
    // balances are updated would break this.
    EXPECT_EQ(f64At(inv, invoiceAt::accountantBalance(0)), 500);
    EXPECT_EQ(f64At(inv, invoiceAt::accountantBalance(1)), 40);
    EXPECT_EQ(f64At(inv, invoiceAt::accountantBalance(2)), 3);
    EXPECT_EQ(f64At(inv, invoiceAt::partyBalance(0)), 10);
    EXPECT_EQ(f64At(inv, invoiceAt::partyBalance(1)), 20);
    EXPECT_EQ(i32At(inv, invoiceAt::invoiceNumber), 120);
    EXPECT_EQ(f64At(inv, invoiceAt::invoiceValue), 22);
    // An invoice stores two dates, here 7/3/1445 at index 0 and 9/2/1445 at index 1. The
    // supplier's last invoice date checked above is the one at index 0.
    EXPECT_EQ(i16At(inv, invoiceAt::day(0)), 7);
    EXPECT_EQ(i16At(inv, invoiceAt::day(1)), 9);
    EXPECT_EQ(i16At(inv, invoiceAt::month(0)), 3);
    EXPECT_EQ(i16At(inv, invoiceAt::month(1)), 2);
    EXPECT_EQ(i16At(inv, invoiceAt::year(0)), 1445);
    EXPECT_EQ(i16At(inv, invoiceAt::year(1)), 1445);
    EXPECT_EQ(i32At(inv, invoiceAt::recordNumber), 8);
    EXPECT_EQ(i32At(inv, invoiceAt::lineItemCode(0)), 101);
    EXPECT_EQ(i32At(inv, invoiceAt::lineItemCode(1)), 102);
    EXPECT_EQ(i32At(inv, invoiceAt::lineItemCode(2)), 0);
    // The first three figures of a line are also those from before the posting: stock is 10 here
    // although the item record now says 15.
    EXPECT_EQ(f64At(inv, invoiceAt::lineFigure(0, 0)), 10);  // stock shown
    EXPECT_EQ(f64At(inv, invoiceAt::lineFigure(0, 1)), 3);   // last cost shown
    EXPECT_EQ(f64At(inv, invoiceAt::lineFigure(0, 2)), 4);   // average shown
    // Figures 3, 4 and 5 are the line total, the quantity and the price: 5 × 7 = 35.
    EXPECT_EQ(f64At(inv, invoiceAt::lineFigure(0, 3)), 35);
    EXPECT_EQ(f64At(inv, invoiceAt::lineFigure(0, 4)), 5);
    EXPECT_EQ(f64At(inv, invoiceAt::lineFigure(0, 5)), 7);
    EXPECT_EQ(f64At(inv, invoiceAt::lineFigure(1, 3)), 2);
    EXPECT_EQ(i16At(inv, invoiceAt::lineCount), 2);
    EXPECT_EQ(f64At(inv, invoiceAt::total), 37);
    EXPECT_EQ(f64At(inv, invoiceAt::discount), 15);
    EXPECT_EQ(i32At(inv, invoiceAt::savedBy), 1);
    EXPECT_EQ(i32At(inv, invoiceAt::savedInBranch), kB);
    EXPECT_EQ(f64At(inv, invoiceAt::savedOn), workingDayCount(files.context));

    // The accountant: cash element − net.
    const auto acc = files.recordBytes(DataFile::Accountants, 1, accountantAt::size);
    EXPECT_EQ(f64At(acc, accountantAt::balance(0)), 478);
    EXPECT_EQ(f64At(acc, accountantAt::balance(1)), 40);

    // The screen: cleared, the next number proposed, balances read again.
    const InvoiceHeader& h = screen->header;
    // The proposal follows the typed number, 120 + 1. Counting the records would have given 9.
    EXPECT_EQ(h.rf, "121");
    EXPECT_EQ(h.o2[0], "478");
    EXPECT_EQ(h.mr, "");
    EXPECT_EQ(h.mr1, "");
    EXPECT_EQ(h.gf, "");
    // The next invoice is dated on the working date again, as at the opening.
    EXPECT_EQ(h.td[0] + "/" + h.tm[0] + "/" + h.ty[0], "7/3/1445");
    EXPECT_EQ(h.ty[1], "");
    // Saving does not empty every box. The discount stays at 15, and the supplier's balance box
    // still shows 10 although the file now holds 32.
    EXPECT_EQ(h.ksm, "15");
    EXPECT_EQ(h.rm[0], "10");
    EXPECT_EQ(screen->grid.asn, "0");
    EXPECT_EQ(screen->grid.gm, "");
    // Row 19 is the entry row, and its line number starts again at 1 for the next invoice. The
    // draft compared below must equal a fresh record, or lines of the saved invoice could reach
    // the next one.
    EXPECT_EQ(screen->grid.nl[19], "1");
    EXPECT_EQ(screen->grid.no[0], "");
    EXPECT_EQ(screen->grid.draftInvoice, InvoiceRecord{});
}

TEST_F(PostingTest, CashAndCreditElements) {
    struct Case {
        InvoiceKind kind;
        int option;
        int partyElement;
        int accountantElement;
        double accountantChange;
    };
    // Purchases take the net from the accountant and sales add it. Cash uses element 0 on both
    // sides. Credit uses element 1 of the party, but for the accountant it is element 1 after a
    // purchase and element 2 after a sale.
    const Case cases[] = {
        {InvoiceKind::Purchase, 0, 0, 0, -85},
        {InvoiceKind::Purchase, 1, 1, 1, -85},
        {InvoiceKind::Sales, 0, 0, 0, 85},
        {InvoiceKind::Sales, 1, 1, 2, 85},
    };
    std::int32_t code = 200;
    // The cases share the same files, and two of them post to the same party, so balances build up
    // from one case to the next. Each case therefore compares with records read just before it,
    // not with fixed totals.
    for (const Case& c : cases) {
        const DataFile partyFile = c.kind == InvoiceKind::Purchase ? DataFile::Suppliers : DataFile::Customers;
        item(++code, {{kStock, 50}});
        const PartyRecord partyBefore = files.read<PartyRecord>(partyFile, 1);
        const AccountantRecord accountantBefore = files.read<AccountantRecord>(DataFile::Accountants, 1);
        open(c.kind);
        screen->header.o1 = c.option;
        party("1");
        line(code, 10, 10);
        // The two screens reach the same figures from opposite ends. A purchase is given the
        // discount of 15 and derives the net of 85; a sale is given the net of 85 and derives the
        // discount of 15.
        if (c.kind == InvoiceKind::Purchase) {
            screen->header.ksm = "15";
            screen->header.discountChanged();
        } else {
            net("85");
        }
        save();
        ASSERT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});
        const PartyRecord partyAfter = files.read<PartyRecord>(partyFile, 1);
        const AccountantRecord accountantAfter = files.read<AccountantRecord>(DataFile::Accountants, 1);
        // Every element is compared, so an amount added to the right one and also to a wrong one
        // still fails.
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(partyAfter.balances[k], partyBefore.balances[k] + (k == c.partyElement ? 85 : 0));
            EXPECT_EQ(accountantAfter.balances[k],
                      accountantBefore.balances[k] + (k == c.accountantElement ? c.accountantChange : 0));
        }
        EXPECT_EQ(partyAfter.lastPaymentType, c.option);
        EXPECT_EQ(partyAfter.lastDiscount, 15);
        EXPECT_EQ(partyAfter.lastInvoiceValue, 85);
        EXPECT_EQ(partyAfter.name, partyBefore.name);
        const DataFile invoiceFile =
            c.kind == InvoiceKind::Purchase ? DataFile::PurchaseInvoices : DataFile::SalesInvoices;
        // Records are numbered from 1, so the record count is also the number of the invoice just
        // appended.
        const auto invoice = files.read<InvoiceRecord>(invoiceFile, files.store->recordCount(invoiceFile));
        EXPECT_EQ(invoice.total, 100);
        EXPECT_EQ(invoice.discount, 15);
        EXPECT_EQ(invoice.invoiceValue, 85);
        EXPECT_EQ(invoice.paymentType, c.option);
    }
}

TEST_F(PostingTest, MovementListsAcceptThe101stAndRefuseThe102nd) {
    for (InvoiceKind kind : {InvoiceKind::Purchase, InvoiceKind::Sales}) {
        const int movementKind = kind == InvoiceKind::Purchase ? kMovementPurchase : kMovementSale;
        const std::int32_t base = kind == InvoiceKind::Purchase ? 300 : 400;
        const auto free = item(base, {{kStock, 50}});
        const auto full = item(base + 1, {{kStock, 50}});
        const auto broken = item(base + 2, {{kStock, 50}});
        // Only the counts are set, since they alone decide whether a slot is left. The slots run
        // from 0 to 100: a count of 100 leaves the last one, 101 leaves none, and -1 cannot be
        // used as an index.
        for (auto [record, count] : {std::pair{free, 100}, std::pair{full, 101}, std::pair{broken, -1}}) {
            ItemRecord stored = readItem(record);
            stored.movementCount[movementKind] = count;
            files.write(DataFile::Items, record, stored);
        }

        // A full list, or a count that names no slot, stops the whole save.
        for (std::int32_t refused : {base + 1, base + 2}) {
            open(kind);
            party("1");
            // The line that could be posted comes first. A save that wrote items as it checked
            // them would already have changed this one before meeting the refused line, and the
            // file comparison would show it.
            line(base, 1, 1);
            line(refused, 1, 1);
            const auto before = files.allFiles();
            save();
            EXPECT_EQ(host.messages, std::vector<std::string>{"يوجد خطاء"}) << refused;
            EXPECT_EQ(files.allFiles(), before);
            EXPECT_EQ(host.closeCount, 0);
            // Both lines are still in the grid after the refusal, so nothing has to be typed
            // again.
            EXPECT_EQ(screen->grid.asn, "2");
        }

        open(kind);
        party("1");
        line(base, 1, 1);
        save();
        EXPECT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});
        const auto bytes = files.recordBytes(DataFile::Items, free, ItemRecord::kSize);
        EXPECT_EQ(i32At(bytes, itemAt::movementCount(movementKind)), 101);
        // The movement goes into slot 100 and names invoice 1. The two refused saves before it
        // used up no invoice number.
        EXPECT_EQ(i32At(bytes, itemAt::movementInvoice(100, movementKind)), 1);
        EXPECT_EQ(i32At(bytes, itemAt::movementLine(100, movementKind)), 0);
    }
}

TEST_F(PostingTest, ChecksBeforeAnyWrite) {
    item(101, {{kStock, 5}});
    struct Case {
        InvoiceKind kind;
        bool withLine;
        bool withParty;
        std::string rf, day, month, year;
        std::string message;
    };
    // Each row breaks one check. 3000000000 is above the 32-bit limit of 2147483647, 40000 is
    // above the 16-bit limit of 32767, and 1e999 is too large even for a double. Converting
    // without a range check would store some other number instead of refusing.
    const Case cases[] = {
        {InvoiceKind::Purchase, false, true, "1", "1", "1", "1445", "لايوجد اصناف"},
        {InvoiceKind::Sales, false, true, "1", "1", "1", "1445", "لايوجد اصناف"},
        {InvoiceKind::Purchase, true, false, "1", "1", "1", "1445", "لايوجد مورد"},
        {InvoiceKind::Sales, true, false, "1", "1", "1", "1445", "لايوجد مورد"},
        {InvoiceKind::Purchase, true, true, "3000000000", "1", "1", "1445", kInvoiceNumberOutOfRangeMessage},
        {InvoiceKind::Sales, true, true, "1e999", "1", "1", "1445", kInvoiceNumberOutOfRangeMessage},
        {InvoiceKind::Purchase, true, true, "1", "1e999", "1", "1445", kBadDateMessage},
        {InvoiceKind::Sales, true, true, "1", "1", "1e999", "1445", kBadDateMessage},
        {InvoiceKind::Purchase, true, true, "1", "1", "1", "1e999", kBadDateMessage},
        {InvoiceKind::Purchase, true, true, "1", "40000", "1", "1445", kBadDateMessage},
        {InvoiceKind::Sales, true, true, "1", "1", "1", "1e6", kBadDateMessage},
        {InvoiceKind::Sales, true, true, "1", "1", "-70000", "1445", kBadDateMessage},
        // Numbers that fit but name no date of the calendar.
        {InvoiceKind::Purchase, true, true, "1", "16", "13", "1448", kBadDateMessage},
        {InvoiceKind::Sales, true, true, "1", "31", "1", "1445", kBadDateMessage},
        {InvoiceKind::Purchase, true, true, "1", "30", "2", "1445", kBadDateMessage},
        {InvoiceKind::Sales, true, true, "1", "0", "1", "1445", kBadDateMessage},
        {InvoiceKind::Purchase, true, true, "1", "1", "1", "0", kBadDateMessage},
        {InvoiceKind::Sales, true, true, "1", "", "", "", kBadDateMessage},
        {InvoiceKind::Purchase, true, true, "1", "", "", "", kBadDateMessage},
    };
    for (const Case& c : cases) {
        open(c.kind);
        if (c.withParty) party("1");
        if (c.withLine) line(101, 1, 1);
        // These boxes are set after open(), because opening fills in a number and the working date
        // and would overwrite them.
        screen->header.rf = c.rf;
        screen->header.td[0] = c.day;
        screen->header.tm[0] = c.month;
        screen->header.ty[0] = c.year;
        const auto before = files.allFiles();
        save();
        EXPECT_EQ(host.messages, std::vector<std::string>{c.message}) << c.message;
        if (c.message == kBadDateMessage) {
            // The cursor goes to the day box whichever part is wrong, as with month 13 or year 0.
            EXPECT_EQ(host.focus(), "td(0)");
        }
        EXPECT_EQ(files.allFiles(), before);
        EXPECT_EQ(host.closeCount, 0);
    }
}

TEST_F(PostingTest, AnItemRecordBeyondTheItemsFileIsRefused) {
    item(101, {{kStock, 5}});
    // Index entry 300 names record 9 of a file of one record: the lookup
    // warns and fills the line from the zeros read there.
    ASSERT_TRUE(files.store->writeIndexEntry(300, 9).isOk());
    open(InvoiceKind::Purchase);
    party("1");
    line(101, 1, 1);
    host.forget();
    line(300, 1, 1);
    EXPECT_EQ(host.messages, (std::vector<std::string>{" رقم الصنف موجوديوجد خطاء ", "الصنف موجود بفئه اخرى"}));
    EXPECT_EQ(screen->grid.asn, "2");
    const auto before = files.allFiles();
    save();
    EXPECT_EQ(host.messages, std::vector<std::string>{"يوجد خطاء"});
    EXPECT_EQ(files.allFiles(), before);
}

TEST_F(PostingTest, PostsToThePartyOfTheLastLookUp) {
    item(101, {{kStock, 5}});
    open(InvoiceKind::Purchase);
    party("2");
    screen->header.mr = "1";  // typed afterwards without Enter
    line(101, 1, 10);
    const PartyRecord untouched = files.read<PartyRecord>(DataFile::Suppliers, 1);
    save();
    ASSERT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});
    EXPECT_EQ(files.read<PartyRecord>(DataFile::Suppliers, 1), untouched);
    // Supplier 2 was the one looked up, so it takes the 1 × 10: 10 + 10 = 20. Going by the text in
    // the box would have charged supplier 1.
    EXPECT_EQ(files.read<PartyRecord>(DataFile::Suppliers, 2).balances[0], 20);
    const auto invoice = files.read<InvoiceRecord>(DataFile::PurchaseInvoices, 1);
    EXPECT_EQ(invoice.partyNumber, 2);
    EXPECT_EQ(invoice.partyName.shown(), "مورد 2");
}

// The average sale price is weighted by what was sold before, not by stock: (4 × 10 + 7 × 5) / 15
// = 5. Item 102 has no earlier sales, so its average is the price 3. Selling all 5 of its stock is
// allowed and leaves 0.
TEST_F(PostingTest, SaleLowersStockRecomputesTheSalePriceAndCloses) {
    const auto sold = item(101, {{kStock, 20}, {kSoldSoFar, 10}, {kAverageSalePrice, 4}});
    const auto first = item(102, {{kStock, 5}});
    files.addInvoices(DataFile::SalesInvoices, 12);
    open(InvoiceKind::Sales);
    EXPECT_EQ(screen->header.rf, "13");
    screen->header.o1 = 1;
    party("2");
    line(101, 5, 7);
    line(102, 5, 3);
    EXPECT_EQ(screen->header.mkm, "50");
    net("40");
    save();
    EXPECT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});
    // A sale closes the screen once it is saved, whereas a purchase leaves it open for the next
    // invoice.
    EXPECT_EQ(host.closeCount, 1);

    const auto a = files.recordBytes(DataFile::Items, sold, ItemRecord::kSize);
    EXPECT_EQ(f64At(a, itemAt::figure(kStock, kB)), 15);
    EXPECT_EQ(f64At(a, itemAt::figure(kSoldSoFar, kB)), 15);
    EXPECT_EQ(f64At(a, itemAt::figure(kLastSalePrice, kB)), 7);
    EXPECT_EQ(f64At(a, itemAt::figure(kAverageSalePrice, kB)), 5);
    EXPECT_EQ(i32At(a, itemAt::movementInvoice(0, 1)), 13);
    EXPECT_EQ(i32At(a, itemAt::movementLine(0, 1)), 0);
    EXPECT_EQ(i32At(a, itemAt::movementCount(1)), 1);
    EXPECT_EQ(i32At(a, itemAt::movementCount(0)), 0);
    const auto b = files.recordBytes(DataFile::Items, first, ItemRecord::kSize);
    EXPECT_EQ(f64At(b, itemAt::figure(kStock, kB)), 0);
    EXPECT_EQ(f64At(b, itemAt::figure(kAverageSalePrice, kB)), 3);
    EXPECT_EQ(f64At(b, itemAt::figure(kSoldSoFar, kB)), 5);
    EXPECT_EQ(i32At(b, itemAt::movementLine(0, 1)), 1);

    const auto c = files.recordBytes(DataFile::Customers, 2, PartyRecord::kSize);
    EXPECT_EQ(i16At(c, partyAt::lastPaymentType), 1);
    // Credit goes to element 1: 2 + 40 = 42. The invoice checked below keeps the 2 from before the
    // sale.
    EXPECT_EQ(f64At(c, partyAt::balance(1)), 42);
    EXPECT_EQ(f64At(c, partyAt::lastDiscount), 10);
    EXPECT_EQ(i32At(c, partyAt::lastInvoiceNumber), 13);
    EXPECT_EQ(f64At(c, partyAt::lastInvoiceValue), 40);
    // Still two slots, so the customer's record was rewritten in place and not appended as a new
    // one.
    EXPECT_EQ(files.fileBytes(DataFile::Customers).size(), 2 * kCustomerSlot);

    const auto inv = files.recordBytes(DataFile::SalesInvoices, 13, invoiceAt::size);
    EXPECT_EQ(i32At(inv, invoiceAt::recordNumber), 13);
    EXPECT_EQ(i32At(inv, invoiceAt::invoiceNumber), 13);
    EXPECT_EQ(f64At(inv, invoiceAt::total), 50);
    EXPECT_EQ(f64At(inv, invoiceAt::discount), 10);
    EXPECT_EQ(f64At(inv, invoiceAt::invoiceValue), 40);
    EXPECT_EQ(f64At(inv, invoiceAt::partyBalance(1)), 2);
    // Lines 2 to 50 unused: code 0 and zero-byte names.
    for (int k = 2; k < 51; ++k) {
        EXPECT_EQ(i32At(inv, invoiceAt::lineItemCode(k)), 0);
        EXPECT_EQ(textAt(inv, invoiceAt::lineItemName(k), 40), std::string(40, '\0'));
    }
    EXPECT_EQ(f64At(files.recordBytes(DataFile::Accountants, 1, accountantAt::size), accountantAt::balance(2)), 40);
    // No branch record is written by a sale.
    EXPECT_TRUE(files.fileBytes(DataFile::Branches).empty());
}

// Another copy of the program may sell while this screen is open: the sale
// takes the number after the invoices the file holds at the save, not the one
// its locked box showed at opening, so no two sales share a number.
TEST_F(PostingTest, ASaleTakesTheNumberAfterTheInvoicesTheFileHoldsAtTheSave) {
    const auto sold = item(101, {{kStock, 20}});
    files.addInvoices(DataFile::SalesInvoices, 12);
    open(InvoiceKind::Sales);
    EXPECT_EQ(screen->header.rf, "13");
    party("2");
    line(101, 5, 7);
    net("35");
    files.addInvoices(DataFile::SalesInvoices, 1);  // invoice 13, by another copy
    save();
    EXPECT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});

    // The number 14 has to agree in the invoice, the customer's record and the item's movement. A
    // movement left at 13 would point to the other copy's sale.
    const auto inv = files.recordBytes(DataFile::SalesInvoices, 14, invoiceAt::size);
    EXPECT_EQ(i32At(inv, invoiceAt::invoiceNumber), 14);
    EXPECT_EQ(i32At(inv, invoiceAt::recordNumber), 14);
    EXPECT_EQ(i32At(files.recordBytes(DataFile::Customers, 2, PartyRecord::kSize), partyAt::lastInvoiceNumber), 14);
    EXPECT_EQ(i32At(files.recordBytes(DataFile::Items, sold, ItemRecord::kSize), itemAt::movementInvoice(0, 1)), 14);
}

// The stock a sale's quantity was checked against may have been sold by
// another copy since the lookup: the save checks it again and, short, writes
// nothing; a single copy, with nothing sold in between, posts as before.
TEST_F(PostingTest, ASaleShortOfTheStockAtTheSaveWritesNothing) {
    const auto sold = item(101, {{kStock, 20}});
    open(InvoiceKind::Sales);
    party("2");
    line(101, 15, 7);
    net("105");
    // The quantity of 15 was accepted against a stock of 20, but only 10 are left now. The
    // snapshot is taken after this write, so the other copy's change does not count as one made by
    // the save.
    ItemRecord elsewhere = readItem(sold);
    elsewhere.figure(kStock, kB) = 10;  // another copy sold 10
    files.write(DataFile::Items, sold, elsewhere);
    const auto before = files.allFiles();
    save();
    EXPECT_EQ(host.messages, std::vector<std::string>{"الكميه لاتكفي"});
    EXPECT_TRUE(files.allFiles() == before);
    EXPECT_EQ(host.closeCount, 0);
}

// Another copy's item card saves an item of the open invoice: the card
// appends the item as a new record and points the index at it. The posting
// moves the stock of that current record and leaves the old copy alone.
TEST_F(PostingTest, ALinePostsToTheItemsCurrentRecordWhenAnotherCopySavedItsCard) {
    const auto old = item(101, {{kStock, 10}});
    open(InvoiceKind::Purchase);
    party("1");
    line(101, 5, 2);
    ItemRecord saved = readItem(old);
    // The new copy carries its own record number, one past the end of the file. The record is
    // written before the index entry that names it, so the index does not point at a record that
    // is not there yet.
    saved.recordNumber = files.store->recordCount(DataFile::Items) + 1;
    const std::int32_t current = saved.recordNumber;
    files.write(DataFile::Items, current, saved);
    ASSERT_TRUE(files.store->writeIndexEntry(101, current));
    const auto oldBytes = files.recordBytes(DataFile::Items, old, ItemRecord::kSize);
    save();
    EXPECT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});

    EXPECT_EQ(files.recordBytes(DataFile::Items, old, ItemRecord::kSize), oldBytes);
    const auto now = files.recordBytes(DataFile::Items, current, ItemRecord::kSize);
    // The new record started as a copy with 10 in stock, and the line adds 5. The movement belongs
    // to this record as well.
    EXPECT_EQ(f64At(now, itemAt::figure(kStock, kB)), 15);
    EXPECT_EQ(i32At(now, itemAt::movementCount(0)), 1);
    EXPECT_EQ(i32At(now, itemAt::movementInvoice(0, 0)), 1);
}

TEST_F(PostingTest, ALineNeverCommittedIsNeitherChargedNorStored) {
    item(101, {{kStock, 10}});
    const auto pending = item(102, {{kStock, 10}, {kAverageCost, 4}});
    for (InvoiceKind kind : {InvoiceKind::Purchase, InvoiceKind::Sales}) {
        open(kind);
        party("1");
        line(101, 2, 5);
        // Item 102 looked up and given a quantity and a price, the quantity
        // entered once more, the line never committed.
        InvoiceGrid& grid = screen->grid;
        grid.no[19] = "102";
        grid.lookUpItem();
        grid.km[19] = "3";
        grid.quantityStep(19);
        grid.sr[19] = "7";
        grid.quantityStep(19);
        // The entry row shows 3 × 7 = 21, yet the invoice total stays at 10, the 2 × 5 of the
        // committed line. Only that total may be charged.
        EXPECT_EQ(grid.nx4[19], "21");
        EXPECT_EQ(grid.gm, "10");
        if (kind == InvoiceKind::Sales) net("10");
        const ItemRecord untouched = readItem(pending);
        const DataFile partyFile = kind == InvoiceKind::Purchase ? DataFile::Suppliers : DataFile::Customers;
        const double before = files.read<PartyRecord>(partyFile, 1).balances[0];
        save();
        ASSERT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});
        EXPECT_EQ(readItem(pending), untouched);
        EXPECT_EQ(files.read<PartyRecord>(partyFile, 1).balances[0], before + 10);
        const DataFile invoiceFile =
            kind == InvoiceKind::Purchase ? DataFile::PurchaseInvoices : DataFile::SalesInvoices;
        const auto inv = files.recordBytes(invoiceFile, 1, invoiceAt::size);
        // The count alone is not enough: the slot after the last line must also hold no code,
        // names or figures of the pending item.
        EXPECT_EQ(i16At(inv, invoiceAt::lineCount), 1);
        EXPECT_EQ(f64At(inv, invoiceAt::total), 10);
        EXPECT_EQ(i32At(inv, invoiceAt::lineItemCode(1)), 0);
        EXPECT_EQ(i16At(inv, invoiceAt::lineCategoryCode(1)), 0);
        EXPECT_EQ(textAt(inv, invoiceAt::lineCategoryName(1), 40), std::string(40, '\0'));
        EXPECT_EQ(textAt(inv, invoiceAt::lineItemName(1), 40), std::string(40, '\0'));
        for (int j = 0; j < 6; ++j) EXPECT_EQ(f64At(inv, invoiceAt::lineFigure(1, j)), 0) << j;
    }
}

// 12 × 3.3 and 24 × 1.15 add up to 67.19999999999999 in binary: the screen
// shows 67.2, as a spreadsheet does, and the invoice and the supplier store
// the figures the screen showed.
TEST_F(PostingTest, APurchaseStoresTheFiguresItsScreenShowed) {
    item(101, {{kStock, 0}});
    item(102, {{kStock, 0}});
    open(InvoiceKind::Purchase);
    party("1");
    line(101, 12, 3.3);
    line(102, 24, 1.15);
    EXPECT_EQ(grid().nx4[0], "39.6");
    EXPECT_EQ(grid().nx4[1], "27.6");
    EXPECT_EQ(grid().gm, "67.2");
    EXPECT_EQ(screen->header.gf, "67.2");
    save();
    ASSERT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});
    const auto invoice = files.read<InvoiceRecord>(DataFile::PurchaseInvoices, 1);
    // The comparison is exact, so a stored sum of 67.19999999999999 would fail. The line totals
    // are held to the same rule, which keeps them in step with the total.
    EXPECT_EQ(invoice.total, 67.2);
    EXPECT_EQ(invoice.invoiceValue, 67.2);
    EXPECT_EQ(invoice.lineFigures[0][kLineTotal], 39.6);
    EXPECT_EQ(invoice.lineFigures[1][kLineTotal], 27.6);
    EXPECT_EQ(files.read<PartyRecord>(DataFile::Suppliers, 1).balances[0], 67.2);
}

// The net box is left untouched and counts as 0, so the full 2 × 50 = 100 becomes the discount.
// The customer's balance stays at 1, and the sale is still stored.
TEST_F(PostingTest, SaleWithAnEmptyNetValuePostsZero) {
    item(101, {{kStock, 5}});
    open(InvoiceKind::Sales);
    party("2");
    line(101, 2, 50);
    save();
    ASSERT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});
    const PartyRecord customer = files.read<PartyRecord>(DataFile::Customers, 2);
    EXPECT_EQ(customer.balances[0], 1);
    EXPECT_EQ(customer.lastDiscount, 100);
    const auto invoice = files.read<InvoiceRecord>(DataFile::SalesInvoices, 1);
    EXPECT_EQ(invoice.discount, 100);
    EXPECT_EQ(invoice.invoiceValue, 0);
}

}  // namespace
}  // namespace zandrel
