// Two copies of the program on one folder: copy 1 brings a record up on a
// record screen, copy 2 then posts, settles or saves over the same record,
// and copy 1 saves a change typed in one box. Every figure and total is what
// the documents give, and copy 1's typed change is there. Files are read as
// bytes at their layouts' offsets.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "common/screenid.h"
#include "invoices/invoicefixture_support.h"
#include "invoices/invoicescreen_support.h"
#include "invoices/purchaseinvoice.h"
#include "invoices/salesinvoice.h"
#include "masterdata/categories.h"
#include "masterdata/customers.h"
#include "masterdata/itemcard.h"
#include "masterdata/suppliers.h"
#include "settlements/settlement.h"
#include "shell/accountants.h"
#include "store/number.h"
#include "store/text.h"
#include "support/filebytes.h"
#include "support/recordinghost.h"

namespace zandrel {
namespace {

using testing::f64At;
using testing::i16At;
using testing::i32At;
using namespace testing::offsets;
// The branch whose column of the item's figures is read back; the offsets of stock, prices and the
// like depend on it.
constexpr int kB = testing::InvoiceFiles::kBranch;

// Plays two running copies in one process: files.store is copy 2 and copy1 is a second RecordStore
// opened on the same folder. Each test loads a screen on copy1, lets copy 2 write through its own
// screens, then changes a box on the first screen and saves. The order is the point, since the
// first screen then holds figures older than the file. The results are read from the record bytes,
// not through either screen, and host1 collects the messages copy 1 raises.
class RecordScreensTwoCopiesTest : public ::testing::Test {
public:
    // Item 11 starts with 20 in stock, a reorder level of 4 and 2 sold; the supplier has 1000000
    // on credit and the customer 300. The expected figures below are these plus or minus the
    // postings. Category 6 is added as record 2 so that the item can be moved to it.
    void SetUp() override {
        files.addCategory(5, "خضار");
        files.addCategory(6, "فواكه");
        files.addItem(11, "طماطم", 5, 1, {{kStock, 20}, {kReorderLevel, 4}, {kSoldSoFar, 2}});
        files.addParty(DataFile::Suppliers, "مورد", {0, 1000000, 0});
        files.addParty(DataFile::Customers, "عميل", {0, 300, 0});
        for (std::int32_t n = 1; n <= 50; ++n) files.write(DataFile::Branches, n, BranchRecord{});
        ASSERT_TRUE(RecordStore::open(files.dir.path(), copy1).isOk());
    }

    // Copy 2 posts an invoice of one line on `option` (0 cash, 1 credit) to party 1.
    void post(InvoiceKind kind, int option, const std::string& code, const std::string& quantity,
              const std::string& price) {
        testing::RecordingHost host;
        std::unique_ptr<InvoiceScreen> screen;
        if (kind == InvoiceKind::Sales)
            screen = std::make_unique<SalesInvoiceScreen>(*files.store, files.context, host);
        else
            screen = std::make_unique<PurchaseInvoiceScreen>(*files.store, files.context, host);
        ASSERT_TRUE(screen->open());
        screen->header.o1 = option;
        screen->header.mr = "1";
        screen->header.lookUpParty();
        // A purchase carries the supplier's own invoice number, typed here, while a sale is given
        // none. Repeated calls reuse 501 and are still expected to save.
        if (kind == InvoiceKind::Purchase) screen->header.rf = "501";
        testing::typeLine(screen->grid, code, quantity, price);
        if (kind == InvoiceKind::Sales) {
            // A sale also gets its net, quantity × price, and netChanged() must follow because
            // setting the field directly does not tell the header. For 8 at 5 this is 40.
            screen->header.gf = plainForm(boxValue(quantity) * boxValue(price));
            screen->header.netChanged();
        }
        // Drops what opening and typing may have said, so the comparison below proves that save()
        // gave exactly one message, the success one.
        host.forget();
        screen->save();
        ASSERT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});
    }

    // Copy 2 settles `amount` of party 1's credit.
    void settle(SettlementKind kind, const std::string& amount) {
        testing::RecordingHost host;
        SettlementScreen screen(kind, *files.store, files.context, host);
        ASSERT_TRUE(screen.open(ScreenRequest{
            kind == SettlementKind::Supplier ? ScreenId::SupplierSettlement : ScreenId::CustomerSettlement, "", "", 1,
            "مورد"}));
        screen.ge[0] = amount;
        screen.ge[1] = "9";
        screen.td = "5";
        screen.tm = "3";
        screen.ty = "1445";
        screen.save();
        ASSERT_EQ(host.messages, std::vector<std::string>{"تم الحفظ"});
    }

    // Finds the record number through the index entry of the code instead of assuming one, then
    // returns the whole record as raw bytes for the offset checks.
    std::vector<std::uint8_t> newestItem(std::int32_t code) {
        std::int32_t r = 0;
        EXPECT_TRUE(files.store->readIndexEntry(code, r).isOk());
        return files.recordBytes(DataFile::Items, r, ItemRecord::kSize);
    }

    testing::InvoiceFiles files;
    std::unique_ptr<RecordStore> copy1;
    testing::RecordingHost host1;
};

// Decodes a text field of n bytes at an offset and drops the blanks around it, so names compare
// without their padding.
std::string trimmedText(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t n) {
    return trimBlanks(testing::decodedTextAt(bytes, at, n));
}

// The item card: copy 2 sells 8 of item 11 and buys 3 after copy 1's lookup.
TEST_F(RecordScreensTwoCopiesTest, TheItemCardKeepsWhatPostingsWroteAfterItsLookup) {
    // The cases run in order on the same files, so each row also expects what earlier rows saved:
    // the notes of the first case stay through the third, and the reorder level of 9 typed in the
    // second is still there in the third.
    const struct Case {
        const char* what;
        std::function<void(ItemCardScreen&)> type;
        double reorder;
        const char* notes;
        std::int16_t categoryRecord;
        std::int32_t categoryCode;
    } cases[] = {
        {"the notes", [](ItemCardScreen& c) { c.dem = "ملاحظة جديدة"; }, 4, "ملاحظة جديدة", 1, 5},
        {"the reorder level", [](ItemCardScreen& c) { c.gn[kReorderLevel] = "9"; }, 9, "ملاحظة جديدة", 1, 5},
        {"the category", [](ItemCardScreen& c) { c.coIndex = 2; }, 9, "ملاحظة جديدة", 2, 6},
    };
    // Running totals of what the documents give. Each case sells 8 and buys 3, so stock goes 20,
    // 15, 10, 5 and the sold figure 2, 10, 18, 26.
    double stock = 20;
    double sold = 2;
    int documents = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ItemCardScreen card(*copy1, files.context, host1);
        card.load();
        card.no = "11";
        card.enterNo();
        // Proves that the card holds the stock from before the postings. Writing that number back
        // at save would undo them, which the stock check below would catch.
        ASSERT_EQ(card.gn[kStock], plainForm(stock));
        post(InvoiceKind::Sales, 0, "11", "8", "5");
        post(InvoiceKind::Purchase, 0, "11", "3", "2");
        stock += 3 - 8;
        sold += 8;
        ++documents;
        c.type(card);
        host1.forget();
        card.save();
        // The card's successful save says nothing, so a message here means a refusal, and its text
        // is shown.
        ASSERT_TRUE(host1.messages.empty()) << host1.lastMessage();

        const auto item = newestItem(11);
        // None of these figures was typed on the card, so they must come from the postings: in the
        // first case stock is 20 - 8 + 3 = 15, where the card still shows 20.
        EXPECT_EQ(f64At(item, itemAt::figure(kStock, kB)), stock);
        EXPECT_EQ(f64At(item, itemAt::figure(kSoldSoFar, kB)), sold);
        EXPECT_EQ(f64At(item, itemAt::figure(kLastSalePrice, kB)), 5);
        EXPECT_EQ(f64At(item, itemAt::figure(kLastPurchaseQuantity, kB)), 3);
        EXPECT_EQ(f64At(item, itemAt::figure(kLastCost, kB)), 2);
        EXPECT_EQ(f64At(item, itemAt::figure(kReorderLevel, kB)), c.reorder);
        // Each posting's movement: purchases are kind 0, sales kind 1.
        EXPECT_EQ(i32At(item, itemAt::movementCount(0)), documents);
        EXPECT_EQ(i32At(item, itemAt::movementCount(1)), documents);
        EXPECT_EQ(trimmedText(item, itemAt::notes, 60), c.notes);
        EXPECT_EQ(i16At(item, itemAt::categoryRecord), c.categoryRecord);
        EXPECT_EQ(i32At(item, itemAt::categoryCode), c.categoryCode);
        EXPECT_EQ(trimmedText(item, 72, 40), "طماطم");
    }
}

// The suppliers screen: copy 2 buys on credit, settles, or both, after copy 1
// brought supplier 1 up; copy 1 types in one box.
TEST_F(RecordScreensTwoCopiesTest, TheSuppliersScreenKeepsTheCreditPostedAfterItBroughtTheSupplierUp) {
    // These cases also build on one another. Credit goes from 1000000 to 1000060 with 30 × 2, then
    // to 999560 after settling 500, which puts 500 in cash. The third purchase adds 10 × 1, but
    // the credit box itself is typed, so the typed 7 wins over the posted sum while cash stays
    // 500.
    const struct Case {
        const char* what;
        std::function<void(RecordScreensTwoCopiesTest&)> other;
        std::function<void(SuppliersScreen&)> type;
        double cash, credit;  // what the documents give, after the case
        const char* name;
        const char* address;
    } cases[] = {
        {"a purchase on credit, then the address typed",
         [](auto& t) { t.post(InvoiceKind::Purchase, 1, "11", "30", "2"); },
         [](SuppliersScreen& s) { s.rx[0] = "شارع الملك"; }, 0, 1000060, "مورد", "شارع الملك"},
        {"a settlement, then the name typed", [](auto& t) { t.settle(SettlementKind::Supplier, "500"); },
         [](SuppliersScreen& s) { s.nx = "مورد جديد"; }, 500, 999560, "مورد جديد", "شارع الملك"},
        {"a purchase on credit, then the credit typed",
         [](auto& t) { t.post(InvoiceKind::Purchase, 1, "11", "10", "1"); }, [](SuppliersScreen& s) { s.rm = "7"; },
         500, 7, "مورد جديد", "شارع الملك"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SuppliersScreen screen(*copy1, files.context, host1);
        screen.load();
        // Scrolling to 1 and double-clicking the first row brings up supplier 1, as the check on
        // lf confirms; it has to happen before the other copy writes.
        screen.scrolled(1);
        screen.doubleClickName(0);
        ASSERT_EQ(screen.lf, "1");
        c.other(*this);
        c.type(screen);
        host1.forget();
        screen.save();
        ASSERT_TRUE(host1.messages.empty()) << host1.lastMessage();

        const auto supplier = files.recordBytes(DataFile::Suppliers, 1, PartyRecord::kSize);
        EXPECT_EQ(f64At(supplier, partyAt::balance(0)), c.cash);
        EXPECT_EQ(f64At(supplier, partyAt::balance(1)), c.credit);
        EXPECT_EQ(trimmedText(supplier, 4, 40), c.name);
        EXPECT_EQ(trimmedText(supplier, 48, 50), c.address);
        // Still one supplier: the save wrote over the record that was brought up and did not
        // append a new one.
        EXPECT_EQ(files.store->recordCount(DataFile::Suppliers), 1);
    }
}

// The customers screen appends at the count read when it saves: a customer
// copy 2 added meanwhile stays, and so does the total its sale posted.
TEST_F(RecordScreensTwoCopiesTest, TheCustomersScreenAppendsAfterWhatAnotherCopyAdded) {
    CustomersScreen screen(*copy1, files.context, host1);
    screen.load();
    // With one customer on file the screen proposes number 2. Copy 2 then takes that number, so a
    // save that trusted lf would write over the customer it added.
    ASSERT_EQ(screen.lf, "2");
    post(InvoiceKind::Sales, 1, "11", "2", "5");
    testing::RecordingHost host2;
    CustomersScreen other(*files.store, files.context, host2);
    other.load();
    other.nx = "عميل ثان";
    other.save();
    screen.nx = "عميل ثالث";
    screen.save();
    ASSERT_TRUE(host1.messages.empty()) << host1.lastMessage();

    EXPECT_EQ(files.store->recordCount(DataFile::Customers), 3);
    const auto first = files.recordBytes(DataFile::Customers, 1, PartyRecord::kSize);
    // The sale on credit of 2 × 5 adds 10 to the customer's 300. Records 2 and 3 then show the
    // order of saving: copy 2's customer first, copy 1's after it.
    EXPECT_EQ(f64At(first, partyAt::balance(1)), 310);
    EXPECT_EQ(trimmedText(files.recordBytes(DataFile::Customers, 2, PartyRecord::kSize), partyAt::name, 40),
              "عميل ثان");
    EXPECT_EQ(trimmedText(files.recordBytes(DataFile::Customers, 3, PartyRecord::kSize), partyAt::name, 40),
              "عميل ثالث");
}

// The categories screen: copy 2 renames category 1 after copy 1 brought it
// up, copy 1 types a new number.
TEST_F(RecordScreensTwoCopiesTest, TheCategoriesScreenKeepsANameAnotherCopySaved) {
    // Both copies bring up category 1 with its old name and number. Copy 2 saves the name first,
    // so when copy 1 saves, its name box is out of date and its number is the one box it changed.
    CategoriesScreen screen(*copy1, files.context, host1);
    screen.load();
    screen.scrolled(1);
    screen.doubleClickNumber(0);
    ASSERT_EQ(screen.lf, "1");
    testing::RecordingHost host2;
    CategoriesScreen other(*files.store, files.context, host2);
    other.load();
    other.scrolled(1);
    other.doubleClickNumber(0);
    ASSERT_EQ(other.lf, "1");
    other.nx = "خضروات";
    other.save();
    screen.fa = "15";
    screen.save();
    ASSERT_TRUE(host1.messages.empty()) << host1.lastMessage();

    const auto category = files.recordBytes(DataFile::Categories, 1, CategoryRecord::kSize);
    // Both changes are in the one record: the number 15 from copy 1 and the name from copy 2, not
    // the old name still standing on copy 1's screen.
    EXPECT_EQ(i32At(category, categoryAt::categoryCode), 15);
    EXPECT_EQ(trimmedText(category, 8, 40), "خضروات");
}

// The accountants screen: copy 2 posts a cash sale (the accountant's cash)
// and changes a permission after copy 1 chose accountant 1; copy 1 types a
// new name.
TEST_F(RecordScreensTwoCopiesTest, TheAccountantsScreenKeepsBalancesAndPermissionsAnotherCopySaved) {
    AccountantsScreen screen(*copy1, files.context, host1);
    screen.load();
    screen.scrolled(1);
    screen.clickNumber(0);
    ASSERT_EQ(screen.list.lf, "1");
    // 4 × 5 for cash puts 20 in the accountant's first balance. It is posted before the second
    // accountants screen loads, so that screen starts from the new balance, while copy 1's was
    // chosen before it.
    post(InvoiceKind::Sales, 0, "11", "4", "5");
    testing::RecordingHost host2;
    AccountantsScreen other(*files.store, files.context, host2);
    other.load();
    other.scrolled(1);
    other.clickNumber(0);
    other.setPermission(3, true);
    other.save();
    // The name is the one thing typed here; the permission and the balance this screen read
    // earlier are both older than the file by now.
    screen.nx = "سالم الجديد";
    screen.save();
    ASSERT_TRUE(host1.messages.empty()) << host1.lastMessage();

    const auto accountant = files.recordBytes(DataFile::Accountants, 1, AccountantRecord::kSize);
    EXPECT_EQ(trimmedText(accountant, 4, 40), "سالم الجديد");
    // Permission 3 is stored as a 16-bit 1 and comes from copy 2's save, the 20 below from the
    // sale; both have to outlast copy 1's later save of the same record.
    EXPECT_EQ(i16At(accountant, accountantAt::permission(3)), 1);
    EXPECT_EQ(f64At(accountant, accountantAt::balance(0)), 20);
}

}  // namespace
}  // namespace zandrel
