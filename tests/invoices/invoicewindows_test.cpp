// The two invoice windows driven through their widgets: a purchase invoice of
// three lines and a sales invoice of two, typed with Enter along the screens'
// paths, one item chosen in the real item picker, both saved, and every file
// they wrote compared byte for byte with the bytes expected at the layouts'
// offsets.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <memory>

#include "common/messages.h"
#include "common/screenid.h"
#include "invoicefixture_support.h"
#include "invoices/windows/invoicewindow.h"
#include "invoices/windows/itempickerwindow.h"
#include "store/text.h"
#include "support/guiapp.h"
#include "support/guikeys.h"

namespace zandrel {
namespace {

using testing::activate;
using testing::enter;
using testing::findControl;
using testing::focused;
using testing::InvoiceFiles;
using testing::put16;
using testing::put32;
using testing::putF64;
using testing::putText;
using testing::type;
using testing::typeAndEnter;
using namespace testing::offsets;

// The first invoice of a file as the typed purchase and sale save it, before
// its party and lines: dated 7/3/1445 after the party's last invoice of
// 9/2/1445, with the accountant and the branch shown and the save stamp.
std::vector<std::uint8_t> firstInvoice(double savedOn) {
    // Starts from zeros, so any byte the test does not fill in must be zero in the saved file as
    // well.
    std::vector<std::uint8_t> inv(invoiceAt::size, 0);
    // Index 0 holds the invoice's date and index 1 the party's last invoice date, for day, month
    // and year alike.
    put16(inv, invoiceAt::day(0), 7);
    put16(inv, invoiceAt::day(1), 9);
    put16(inv, invoiceAt::month(0), 3);
    put16(inv, invoiceAt::month(1), 2);
    put16(inv, invoiceAt::year(0), 1445);
    put16(inv, invoiceAt::year(1), 1445);
    putText(inv, invoiceAt::accountantName, 40, "سالم");
    putText(inv, invoiceAt::branchName, 40, "الفرع الثاني");
    // The first record of its file. This is separate from the invoice number, which is 120 for the
    // purchase.
    put32(inv, invoiceAt::recordNumber, 1);
    put32(inv, invoiceAt::savedBy, 1);
    put32(inv, invoiceAt::savedInBranch, InvoiceFiles::kBranch);
    putF64(inv, invoiceAt::savedOn, savedOn);
    return inv;
}

// The bytes of a record inside a copy of its whole file.
class FileImage {
public:
    // Keeps its own copy of the bytes, so the image stays at the moment it was taken while the
    // real file goes on changing.
    FileImage(std::vector<std::uint8_t> bytes, std::size_t slot) : bytes_(std::move(bytes)), slot_(slot) {}
    // Offset of byte `at` of record `number`, growing the image to hold it.
    std::size_t at(std::int32_t number, std::size_t offset) {
        // Records count from 1, so record 2 starts one slot into the file.
        const std::size_t start = static_cast<std::size_t>(number - 1) * slot_;
        if (bytes_.size() < start + slot_) bytes_.resize(start + slot_, 0);
        return start + offset;
    }
    // Handed out by reference, so a put that calls at() in the same statement writes into the
    // grown image, whichever argument is evaluated first.
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t slot_;
};

constexpr int kB = InvoiceFiles::kBranch;

ScreenRequest screenRequest(ScreenId screen, const std::string& fra = {}, const std::string& mh = {}) {
    return ScreenRequest{screen, fra, mh, 0, {}};
}

class InvoiceWindowsTest : public ::testing::Test {
protected:
    // Items are added in the order of their record numbers: 101 is record 1, 102 record 2 and 103
    // record 3. The expected bytes below rely on that order.
    void SetUp() override {
        files.addCategory(4, "البان");
        files.addCategory(7, "منظفات");
        // These figures feed the expected averages: 10 in stock at 4 plus 5 bought at 7 make 75 /
        // 15 = 5.
        addItem(101, "حليب", 4, 1, {{kStock, 10}, {kAverageCost, 4}, {kLastCost, 3}});
        addItem(102, "جبن", 4, 1, {});
        // 2 in stock at 1 plus 1 bought at 3 make 5 / 3 = 1.67. For the sale, 10 sold at 4 plus 1
        // sold at 20 make 60 / 11 = 5.45.
        addItem(103, "صابون", 7, 2,
                {{kStock, 2},
                 {kAverageCost, 1},
                 {kLastCost, 1},
                 {kSoldSoFar, 10},
                 {kAverageSalePrice, 4},
                 {kLastSalePrice, 5}});
        // Other items of category 4 after it in the picker's list.
        addItem(104, "لبن", 4, 1, {});
        files.addParty(DataFile::Suppliers, "مورد 1", {0, 0, 0});
        // The saved invoice must keep these balances as they were before it, while the supplier's
        // own first balance grows from 10 to 49.
        files.addParty(DataFile::Suppliers, "مورد 2", {10, 20, 0});
        files.addParty(DataFile::Customers, "عميل 1", {0, 0, 0});
        // Changes the balances alone, so the accountant's other fields keep what the fixture
        // stored.
        AccountantRecord accountant = files.read<AccountantRecord>(DataFile::Accountants, 1);
        accountant.balances = {1000, 0, 0, 0};
        files.write(DataFile::Accountants, 1, accountant);
        BranchRecord branch;
        branch.lastPurchaseInvoiceNumber = 57;
        files.write(DataFile::Branches, kB, branch);
    }

    void addItem(std::int32_t code, const std::string& name, std::int32_t category, std::int16_t categoryRecord,
                 const std::map<int, double>& figures) {
        ItemRecord item = InvoiceFiles::item(code, name, category, categoryRecord);
        // Figures are kept per branch; the ones given go to the branch under test, and the others
        // keep their defaults.
        for (const auto& [row, value] : figures) item.figure(row, kB) = value;
        item.categoryName.set(category == 4 ? "البان" : "منظفات");
        files.addItem(item);
    }

    // The opener of the app: the real item picker, with a double-click on the
    // row that shows `pickedCode`; other screens are only recorded.
    ScreenOpener opener() {
        // The returned function captures the test, so it must not outlive it. It reads pickedCode
        // when the picker is up, not when the opener is made.
        return [this](const ScreenRequest& request, QWidget* parent) -> std::string {
            // Recorded before the kind is looked at, so the picker's own request can be checked
            // too.
            requests.push_back(request);
            if (request.screen != ScreenId::ItemPicker) return {};
            ItemPickerWindow picker(*files.store, files.context, request, opener(), parent);
            // Must be set before exec(), which blocks until the picker closes. With the picker as
            // its context the timer is dropped if the picker is destroyed first.
            QTimer::singleShot(50, &picker, [this, &picker] {
                for (int r = 0; r < kPickerRows; ++r) {
                    auto* code = picker.findChild<QLabel*>(QStringLiteral("nx1_%1").arg(r));
                    if (code && code->text() == toQt(pickedCode)) {
                        // The text of the list's first row, taken before the choice. It tells
                        // where the list starts: for category 4 that is item 101.
                        pickerCategoryShown = picker.findChild<QLabel*>("nx_0")->text().trimmed();
                        QTest::mouseDClick(picker.findChild<QLabel*>(QStringLiteral("nx_%1").arg(r)), Qt::LeftButton);
                        return;
                    }
                }
                // If no row shows the wanted code the picker is closed anyway; otherwise exec()
                // would wait for ever.
                picker.reject();
            });
            picker.exec();
            return picker.givenAnswer();
        };
    }

    void waitForMessages(std::size_t count) {
        // Runs the event loop for up to two seconds until that many messages have come. The count
        // is the total in the list, not the number of new ones.
        EXPECT_TRUE(QTest::qWaitFor([&] { return messages.size() >= count; }, 2000));
    }

    // The purchase screen of branch 2 for "سالم", shown and active.
    std::unique_ptr<InvoiceWindow> openPurchase() {
        const ScreenRequest request = screenRequest(ScreenId::PurchaseInvoice, "الفرع الثاني", "سالم");
        auto purchase = std::make_unique<InvoiceWindow>(*files.store, files.context, InvoiceKind::Purchase, request,
                                                        opener(), nullptr);
        purchase->show();
        // Keys go to the active window's focused box, so the window must be active before anything
        // is typed.
        activate(*purchase);
        return purchase;
    }
    // Supplier 2, invoice number 120 and the proposed date, then three
    // lines: 101 typed, 102 through the picker, which opens on category 4 of
    // fa(19), and 103 of another category, which is only a warning; then the
    // discount 2.
    void typeThePurchase(InvoiceWindow& purchase) {
        typeAndEnter(purchase, "2");
        EXPECT_EQ(findControl<QLabel>(purchase, "mr1")->text(), "مورد 2");
        EXPECT_EQ(focused(), "rf");
        // Selects the proposed 58, so that typing 120 replaces it instead of adding to it.
        QTest::keyClick(purchase.windowHandle(), Qt::Key_A, Qt::ControlModifier);
        typeAndEnter(purchase, "120");
        EXPECT_EQ(focused(), "td(0)");
        EXPECT_EQ(findControl<QLineEdit>(purchase, "td_0")->text(), "7");
        // Three Enters take the proposed day, month and year as they stand and lead to the
        // category box.
        enter(purchase);
        enter(purchase);
        EXPECT_EQ(focused(), "ty(0)");
        enter(purchase);
        EXPECT_EQ(focused(), "fa(19)");
        typeAndEnter(purchase, "4");
        EXPECT_EQ(findControl<QLabel>(purchase, "fa1_19")->text(), "البان");
        EXPECT_EQ(focused(), "no(19)");

        typeAndEnter(purchase, "101");
        EXPECT_EQ(focused(), "km(19)");
        // The last cost of item 101 as stored, 3, in money form.
        EXPECT_EQ(findControl<QLabel>(purchase, "nx2_19")->text(), "3.00");
        typeAndEnter(purchase, "5");
        EXPECT_EQ(focused(), "sr(19)");
        typeAndEnter(purchase, "7");
        EXPECT_EQ(focused(), "no(19)");
        // The finished line has moved to display row 0 with its total, 5 × 7 = 35, and the entry
        // row is free again.
        EXPECT_EQ(findControl<QLabel>(purchase, "nx4_0")->text(), "35");

        // Line 2 through the picker, which opens on category 4 of fa(19).
        pickedCode = "102";
        enter(purchase);
        // Guards back(), which must not be called on an empty list.
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().screen, ScreenId::ItemPicker);
        // The first row is item 101, the first one of category 4, which shows that the picker took
        // the category typed in fa(19).
        EXPECT_EQ(pickerCategoryShown, "حليب");
        // The picker was the active window, so the purchase must be made active again before more
        // keys are sent.
        activate(purchase);
        // The picker only fills in the code. The focus stays there, and the next Enter looks the
        // item up as if the code had been typed.
        EXPECT_EQ(findControl<QLineEdit>(purchase, "no_19")->text(), "102");
        EXPECT_EQ(focused(), "no(19)");
        enter(purchase);
        typeAndEnter(purchase, "2");
        typeAndEnter(purchase, "1.5");

        // Line 3, of another category than fa(19) holds: a warning only.
        typeAndEnter(purchase, "103");
        // This count is for the whole test: the category warning is message 1, and the
        // confirmation of the save will be message 2.
        waitForMessages(1);
        activate(purchase);
        EXPECT_EQ(messages, std::vector<std::string>{"الصنف موجود بفئه اخرى"});
        EXPECT_EQ(focused(), "km(19)");
        typeAndEnter(purchase, "1");
        typeAndEnter(purchase, "3");
        EXPECT_EQ(findControl<QLabel>(purchase, "asn")->text(), "3");
        // The entry row now stands for the fourth line, while asn counts the three finished ones.
        EXPECT_EQ(findControl<QLabel>(purchase, "nl_19")->text(), "4");
        // 5 × 7 + 2 × 1.5 + 1 × 3 = 41.
        EXPECT_EQ(findControl<QLabel>(purchase, "gm")->text(), "41");

        // The Enter path does not pass the discount box, so it is reached with the mouse.
        QTest::mouseClick(findControl<QLineEdit>(purchase, "ksm"), Qt::LeftButton);
        type(purchase, "2");
        // No Enter is pressed: the net follows the typing, 41 - 2 = 39.
        EXPECT_EQ(findControl<QLineEdit>(purchase, "gf")->text(), "39");
    }
    // "حفظ" on the typed purchase, and its confirmation.
    void savePurchase(InvoiceWindow& purchase) {
        // Waits for a total of two messages, so it fits a test in which the purchase has brought
        // up its one warning and nothing else.
        findControl<QPushButton>(purchase, "Command1")->click();
        waitForMessages(2);
    }

    InvoiceFiles files;
    testing::MessageBoxCloser closer;
    // Another name for the closer's own list, so clearing it also starts the counts of
    // waitForMessages again.
    std::vector<std::string>& messages = closer.texts;
    std::vector<ScreenRequest> requests;
    std::string pickedCode;
    QString pickerCategoryShown;
};

TEST_F(InvoiceWindowsTest, PurchaseTypedThroughTheWidgets) {
    const auto window = openPurchase();
    InvoiceWindow& purchase = *window;
    EXPECT_EQ(purchase.objectName(), "Form8");
    EXPECT_EQ(purchase.windowTitle(), "المشتريات");
    EXPECT_EQ(purchase.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(findControl<QLabel>(purchase, "fra")->text(), "الفرع الثاني");
    EXPECT_EQ(findControl<QLineEdit>(purchase, "rf")->text(), "58");
    EXPECT_EQ(findControl<QLabel>(purchase, "o2_0")->text(), "1000");
    // The third payment choice is hidden on a purchase.
    EXPECT_FALSE(findControl<QRadioButton>(purchase, "o1_2")->isVisible());
    // The quantity opens up only after an item has been looked up, which then moves the focus
    // there.
    EXPECT_FALSE(findControl<QLineEdit>(purchase, "km_19")->isEnabled());
    EXPECT_EQ(focused(), "mr");

    typeThePurchase(purchase);
    // Enter in a box never presses "حفظ".
    enter(purchase);
    // Leaves time for a save started by mistake to show its message; the count must still be the
    // single warning.
    QTest::qWait(50);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(files.fileBytes(DataFile::PurchaseInvoices).empty());

    findControl<QPushButton>(purchase, "Command1")->click();
    waitForMessages(2);
    EXPECT_EQ(messages.back(), "تم الحفظ");
    EXPECT_TRUE(purchase.isVisible());
    // The screen stays open for the next purchase: the number goes on from the 120 just saved, not
    // from the 58 first proposed, and the lines are cleared.
    EXPECT_EQ(findControl<QLineEdit>(purchase, "rf")->text(), "121");
    // The purchase was paid in cash, so the balance falls by its net value: 1000 - 39 = 961.
    EXPECT_EQ(findControl<QLabel>(purchase, "o2_0")->text(), "961");
    EXPECT_EQ(findControl<QLabel>(purchase, "asn")->text(), "0");
    EXPECT_EQ(findControl<QLineEdit>(purchase, "no_0")->text(), "");
}

// The purchase saved through the widgets writes the supplier, the items, the
// branch, the accountant and the invoice, byte for byte.
TEST_F(InvoiceWindowsTest, PurchaseSavedThroughTheWidgetsWritesEveryFile) {
    const double savedOn = workingDayCount(files.context);
    // The four images are taken before the window does anything. The expected changes are put into
    // them below, so a byte changed anywhere else makes the comparison fail.
    FileImage items(files.fileBytes(DataFile::Items), kItemSlot);
    FileImage suppliers(files.fileBytes(DataFile::Suppliers), kSupplierSlot);
    FileImage accountants(files.fileBytes(DataFile::Accountants), kAccountantSlot);
    FileImage branches(files.fileBytes(DataFile::Branches), kBranchSlot);

    const auto window = openPurchase();
    InvoiceWindow& purchase = *window;
    typeThePurchase(purchase);
    savePurchase(purchase);

    // Supplier 2: cash + 39 and the last invoice's facts.
    putF64(suppliers.bytes(), suppliers.at(2, partyAt::balance(0)), 49);
    putF64(suppliers.bytes(), suppliers.at(2, partyAt::lastDiscount), 2);
    put32(suppliers.bytes(), suppliers.at(2, partyAt::lastInvoiceNumber), 120);
    putF64(suppliers.bytes(), suppliers.at(2, partyAt::lastInvoiceValue), 39);
    // The date of this invoice replaces the earlier one of 9/2/1445, which the invoice itself
    // keeps at index 1.
    put16(suppliers.bytes(), suppliers.at(2, partyAt::lastDay), 7);
    put16(suppliers.bytes(), suppliers.at(2, partyAt::lastMonth), 3);
    put16(suppliers.bytes(), suppliers.at(2, partyAt::lastYear), 1445);
    EXPECT_EQ(files.fileBytes(DataFile::Suppliers), suppliers.bytes());

    // Items: stock, last purchase quantity, last cost, average cost; the
    // purchase movement of invoice 1 with the line's index.
    struct Bought {
        std::int32_t record;
        double stock, quantity, price, average;
    };
    // Item 101 goes from 10 to 15 in stock with an average cost of 5. Item 102 had neither stock
    // nor cost, so its average is the price paid, 1.5. Item 103 goes from 2 to 3, and 5 / 3 is
    // stored rounded, as 1.67.
    const Bought bought[] = {{1, 15, 5, 7, 5}, {2, 2, 2, 1.5, 1.5}, {3, 3, 1, 3, 1.67}};
    for (int line = 0; line < 3; ++line) {
        const Bought& x = bought[line];
        putF64(items.bytes(), items.at(x.record, itemAt::figure(0, kB)), x.stock);
        putF64(items.bytes(), items.at(x.record, itemAt::figure(4, kB)), x.quantity);
        putF64(items.bytes(), items.at(x.record, itemAt::figure(10, kB)), x.price);
        putF64(items.bytes(), items.at(x.record, itemAt::figure(11, kB)), x.average);
        // The movement refers to the invoice's record number in its file, 1, not to the invoice
        // number 120. The second index is 0 for purchases and 1 for sales.
        put32(items.bytes(), items.at(x.record, itemAt::movementInvoice(0, 0)), 1);
        // The line's index counts from 0, unlike the line numbers shown on the screen.
        put32(items.bytes(), items.at(x.record, itemAt::movementLine(0, 0)), line);
        put32(items.bytes(), items.at(x.record, itemAt::movementCount(0)), 1);
    }
    EXPECT_EQ(files.fileBytes(DataFile::Items), items.bytes());

    // SetUp wrote a branch record with nothing but its last number, so all its other bytes are
    // expected to be zero.
    std::vector<std::uint8_t> branch(branchAt::size, 0);
    put32(branch, branchAt::lastPurchaseInvoiceNumber, 120);
    // The branch is already in the image, so at() does not grow it here and the data pointer stays
    // valid.
    std::memcpy(branches.bytes().data() + branches.at(kB, 0), branch.data(), branchAt::size);
    EXPECT_EQ(files.fileBytes(DataFile::Branches), branches.bytes());

    putF64(accountants.bytes(), accountants.at(1, accountantAt::balance(0)), 961);
    EXPECT_EQ(files.fileBytes(DataFile::Accountants), accountants.bytes());

    {
        std::vector<std::uint8_t> inv = firstInvoice(savedOn);
        put32(inv, invoiceAt::partyNumber, 2);
        putText(inv, invoiceAt::partyName, 40, "مورد 2");
        put16(inv, invoiceAt::paymentType, 0);
        const std::int16_t categories[3] = {4, 4, 7};
        const char* categoryNames[3] = {"البان", "البان", "منظفات"};
        const std::int32_t codes[3] = {101, 102, 103};
        const char* names[3] = {"حليب", "جبن", "صابون"};
        const double figures[3][6] = {{10, 3, 4, 35, 5, 7}, {0, 0, 0, 3, 2, 1.5}, {2, 1, 1, 3, 1, 3}};
        for (int k = 0; k < 3; ++k) {
            put16(inv, invoiceAt::lineCategoryCode(k), categories[k]);
            putText(inv, invoiceAt::lineCategoryName(k), 40, categoryNames[k]);
            put32(inv, invoiceAt::lineItemCode(k), codes[k]);
            putText(inv, invoiceAt::lineItemName(k), 40, names[k]);
            for (int j = 0; j < 6; ++j) putF64(inv, invoiceAt::lineFigure(k, j), figures[k][j]);
        }
        // The balances are those shown while the invoice was typed, 1000 and not the 961 left
        // after the save; the supplier's 10 and 20 are earlier ones in the same way.
        putF64(inv, invoiceAt::accountantBalance(0), 1000);
        putF64(inv, invoiceAt::partyBalance(0), 10);
        putF64(inv, invoiceAt::partyBalance(1), 20);
        put32(inv, invoiceAt::invoiceNumber, 120);
        putF64(inv, invoiceAt::invoiceValue, 39);
        put16(inv, invoiceAt::lineCount, 3);
        putF64(inv, invoiceAt::total, 41);
        putF64(inv, invoiceAt::discount, 2);
        // Compares the whole file, so a second record or extra bytes at the end would fail as
        // well.
        EXPECT_EQ(files.fileBytes(DataFile::PurchaseInvoices), inv);
    }
}

// A box the user cannot type in (the purchase's net, worked out from the
// gross and the discount; the last invoice's date the supplier's lookup
// showed) keeps what the screen put there, whatever a screen reader's bus
// sets into it: the save stores the figures shown.
TEST_F(InvoiceWindowsTest, BoxesNobodyTypesInKeepWhatTheScreenShowedWhenTheBusSetsThem) {
    const auto window = openPurchase();
    InvoiceWindow& purchase = *window;
    typeThePurchase(purchase);
    for (const char* name : {"gf", "td_1", "tm_1", "ty_1", "no_0", "km_0"}) {
        auto* box = findControl<QLineEdit>(purchase, name);
        // The box must refuse typing in the first place; setting it through the accessibility
        // interface takes another way in than the keyboard.
        ASSERT_TRUE(box->isReadOnly()) << name;
        // 1 differs from every value checked below, so a box that let it through to the save would
        // show.
        QAccessible::queryAccessibleInterface(box)->setText(QAccessible::Value, QStringLiteral("1"));
    }
    savePurchase(purchase);
    EXPECT_EQ(messages.back(), "تم الحفظ");
    const auto supplier = files.read<PartyRecord>(DataFile::Suppliers, 2);
    // 10 + 39 = 49: the net shown was added, not the 1 set from outside.
    EXPECT_EQ(supplier.balances[0], 49);
    EXPECT_EQ(supplier.lastInvoiceValue, 39);
    const auto invoice = files.read<InvoiceRecord>(DataFile::PurchaseInvoices, 1);
    EXPECT_EQ(invoice.invoiceValue, 39);
    // Index 1 is the supplier's earlier invoice date, 9/2/1445, as the lookup showed it.
    EXPECT_EQ(invoice.day[1], 9);
    EXPECT_EQ(invoice.month[1], 2);
    EXPECT_EQ(invoice.year[1], 1445);
    EXPECT_EQ(invoice.lineFigures[0][kLineQuantity], 5);
    EXPECT_EQ(files.read<AccountantRecord>(DataFile::Accountants, 1).balances[0], 961);
}

// A sale after that purchase: the customer, the Enter path past the locked
// invoice number, the stock check, credit, the net value typed, and the
// bytes it writes.
TEST_F(InvoiceWindowsTest, SaleTypedThroughTheWidgetsAfterAPurchase) {
    {
        const auto purchase = openPurchase();
        typeThePurchase(*purchase);
        savePurchase(*purchase);
        // The window is closed, and destroyed at the end of the block, before the sale opens over
        // the same files.
        purchase->close();
    }
    const double savedOn = workingDayCount(files.context);
    // Taken after the purchase, so the comparisons below cover the changes of the sale alone, with
    // the purchase's figures and movements as the starting point.
    FileImage items(files.fileBytes(DataFile::Items), kItemSlot);
    FileImage customers(files.fileBytes(DataFile::Customers), kCustomerSlot);
    FileImage accountants(files.fileBytes(DataFile::Accountants), kAccountantSlot);
    FileImage branches(files.fileBytes(DataFile::Branches), kBranchSlot);

    // Drops the purchase's two messages, so the waits below count from 1 again.
    messages.clear();
    InvoiceWindow sales(*files.store, files.context, InvoiceKind::Sales,
                        screenRequest(ScreenId::SalesInvoice, "الفرع الثاني", "سالم"), opener(), nullptr);
    EXPECT_EQ(sales.objectName(), "Form12");
    EXPECT_EQ(sales.windowTitle(), "المبيعات");
    sales.show();
    activate(sales);
    // Sales are numbered from their own file, still empty, so the purchase's 120 has no effect
    // here.
    EXPECT_EQ(findControl<QLineEdit>(sales, "rf")->text(), "1");
    EXPECT_TRUE(findControl<QLineEdit>(sales, "rf")->isReadOnly());
    EXPECT_EQ(focused(), "mr");
    typeAndEnter(sales, "1");
    EXPECT_EQ(findControl<QLabel>(sales, "mr1")->text(), "عميل 1");
    EXPECT_EQ(focused(), "td(0)");
    // The locked invoice number still passes Enter on, to the net value.
    QTest::mouseClick(findControl<QLineEdit>(sales, "rf"), Qt::LeftButton);
    enter(sales);
    EXPECT_EQ(focused(), "gf");
    enter(sales);
    EXPECT_EQ(focused(), "td(0)");
    // Three Enters lead from the day through the month and the year to the category.
    enter(sales);
    enter(sales);
    enter(sales);
    EXPECT_EQ(focused(), "fa(19)");
    typeAndEnter(sales, "4");
    typeAndEnter(sales, "101");
    // 15 is the stock that the purchase left, 10 + 5, so 16 is one too many.
    EXPECT_EQ(findControl<QLabel>(sales, "nx1_19")->text(), "15");
    // More than the stock shown is refused; the box keeps the focus.
    typeAndEnter(sales, "16");
    waitForMessages(1);
    activate(sales);
    EXPECT_EQ(messages.back(), "الكميه لاتكفي");
    EXPECT_EQ(focused(), "km(19)");
    // The refused 16 is still in the box; it is selected so that 3 replaces it.
    QTest::keyClick(sales.windowHandle(), Qt::Key_A, Qt::ControlModifier);
    typeAndEnter(sales, "3");
    typeAndEnter(sales, "9");
    typeAndEnter(sales, "103");
    waitForMessages(2);
    activate(sales);
    EXPECT_EQ(messages.back(), "الصنف موجود بفئه اخرى");
    typeAndEnter(sales, "1");
    typeAndEnter(sales, "20");
    EXPECT_EQ(findControl<QLabel>(sales, "gm")->text(), "47");
    // 3 × 9 + 1 × 20 = 47. No net has been typed yet, so the whole gross stands as discount.
    EXPECT_EQ(findControl<QLabel>(sales, "mkm")->text(), "47");

    // Chooses payment type 1, which decides which balances the save changes.
    QTest::mouseClick(findControl<QRadioButton>(sales, "o1_1"), Qt::LeftButton);
    QTest::mouseClick(findControl<QLineEdit>(sales, "gf"), Qt::LeftButton);
    type(sales, "40");
    EXPECT_EQ(focused(), "gf");
    // 47 - 40 = 7, worked out while typing, with the focus still in the net box.
    EXPECT_EQ(findControl<QLabel>(sales, "mkm")->text(), "7");
    enter(sales);
    EXPECT_EQ(focused(), "td(0)");
    QTest::qWait(50);
    // Still the two warnings: Enter in the net box moved on and saved nothing.
    EXPECT_EQ(messages.size(), 2u);

    findControl<QPushButton>(sales, "Command1")->click();
    waitForMessages(3);
    EXPECT_EQ(messages.back(), "تم الحفظ");
    // Unlike the purchase screen, the sales screen closes once its invoice is saved.
    EXPECT_FALSE(sales.isVisible());

    // On credit the net value goes to the customer's balance 1; balance 0, used for cash, stays as
    // it was.
    putF64(customers.bytes(), customers.at(1, partyAt::balance(1)), 40);
    put16(customers.bytes(), customers.at(1, partyAt::lastPaymentType), 1);
    putF64(customers.bytes(), customers.at(1, partyAt::lastDiscount), 7);
    put32(customers.bytes(), customers.at(1, partyAt::lastInvoiceNumber), 1);
    putF64(customers.bytes(), customers.at(1, partyAt::lastInvoiceValue), 40);
    put16(customers.bytes(), customers.at(1, partyAt::lastDay), 7);
    put16(customers.bytes(), customers.at(1, partyAt::lastMonth), 3);
    put16(customers.bytes(), customers.at(1, partyAt::lastYear), 1445);
    EXPECT_EQ(files.fileBytes(DataFile::Customers), customers.bytes());

    struct Sold {
        std::int32_t record;
        double stock, sold, price, average;
    };
    // Item 101: 15 - 3 = 12 in stock and 3 sold at 9 on average. Item 103: 3 - 1 = 2 in stock, 10
    // + 1 = 11 sold, and (10 × 4 + 20) / 11 = 5.45 on average.
    const Sold sold[] = {{1, 12, 3, 9, 9}, {3, 2, 11, 20, 5.45}};
    for (int line = 0; line < 2; ++line) {
        const Sold& x = sold[line];
        putF64(items.bytes(), items.at(x.record, itemAt::figure(0, kB)), x.stock);
        putF64(items.bytes(), items.at(x.record, itemAt::figure(5, kB)), x.sold);
        putF64(items.bytes(), items.at(x.record, itemAt::figure(17, kB)), x.price);
        putF64(items.bytes(), items.at(x.record, itemAt::figure(18, kB)), x.average);
        // Sales movements have their own place and their own count at index 1, so those of the
        // purchase remain untouched.
        put32(items.bytes(), items.at(x.record, itemAt::movementInvoice(0, 1)), 1);
        put32(items.bytes(), items.at(x.record, itemAt::movementLine(0, 1)), line);
        put32(items.bytes(), items.at(x.record, itemAt::movementCount(1)), 1);
    }
    EXPECT_EQ(files.fileBytes(DataFile::Items), items.bytes());

    // A credit sale raises the accountant's balance 2 by 40 and leaves the cash balance at 961.
    putF64(accountants.bytes(), accountants.at(1, accountantAt::balance(2)), 40);
    EXPECT_EQ(files.fileBytes(DataFile::Accountants), accountants.bytes());
    // A sale leaves the branch record alone, since its number comes from the count of stored
    // sales.
    EXPECT_EQ(files.fileBytes(DataFile::Branches), branches.bytes());

    {
        std::vector<std::uint8_t> inv = firstInvoice(savedOn);
        put32(inv, invoiceAt::partyNumber, 1);
        putText(inv, invoiceAt::partyName, 40, "عميل 1");
        put16(inv, invoiceAt::paymentType, 1);
        put16(inv, invoiceAt::lineCategoryCode(0), 4);
        put16(inv, invoiceAt::lineCategoryCode(1), 7);
        putText(inv, invoiceAt::lineCategoryName(0), 40, "البان");
        putText(inv, invoiceAt::lineCategoryName(1), 40, "منظفات");
        // The cash balance as the purchase left it, shown when the sale was opened.
        putF64(inv, invoiceAt::accountantBalance(0), 961);
        put32(inv, invoiceAt::invoiceNumber, 1);
        putF64(inv, invoiceAt::invoiceValue, 40);
        put32(inv, invoiceAt::lineItemCode(0), 101);
        put32(inv, invoiceAt::lineItemCode(1), 103);
        putText(inv, invoiceAt::lineItemName(0), 40, "حليب");
        putText(inv, invoiceAt::lineItemName(1), 40, "صابون");
        // The same order as for a purchase, but with the last and average sale prices in place of
        // the costs: item 103 has 3, 5 and 4 from before, then 20 = 1 × 20. Item 101 had no sale
        // yet, hence its two zeros.
        const double figures[2][6] = {{15, 0, 0, 27, 3, 9}, {3, 5, 4, 20, 1, 20}};
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 6; ++j) putF64(inv, invoiceAt::lineFigure(k, j), figures[k][j]);
        put16(inv, invoiceAt::lineCount, 2);
        putF64(inv, invoiceAt::total, 47);
        putF64(inv, invoiceAt::discount, 7);
        EXPECT_EQ(files.fileBytes(DataFile::SalesInvoices), inv);
    }
}

TEST_F(InvoiceWindowsTest, PartyButtonsOpenThePartyScreensWithTheLabels) {
    const ScreenRequest request = screenRequest(ScreenId::PurchaseInvoice, "الفرع الثاني", "سالم");
    InvoiceWindow purchase(*files.store, files.context, InvoiceKind::Purchase, request, opener(), nullptr);
    InvoiceWindow sales(*files.store, files.context, InvoiceKind::Sales, request, opener(), nullptr);
    // click() reaches the button's handler even though the window was never shown.
    findControl<QPushButton>(purchase, "Command2")->click();
    findControl<QPushButton>(sales, "Command8")->click();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].screen, ScreenId::Suppliers);
    EXPECT_EQ(requests[1].screen, ScreenId::Customers);
    EXPECT_EQ(requests[1].fra, "الفرع الثاني");
    EXPECT_EQ(requests[1].mh, "سالم");
}

TEST_F(InvoiceWindowsTest, EveryBoxButtonAndBarHasItsControlNameAndASpokenName) {
    const ScreenRequest request = screenRequest(ScreenId::PurchaseInvoice, "الفرع الثاني", "سالم");
    InvoiceWindow purchase(*files.store, files.context, InvoiceKind::Purchase, request, opener(), nullptr);
    InvoiceWindow sales(*files.store, files.context, InvoiceKind::Sales, request, opener(), nullptr);
    for (QWidget* window : {static_cast<QWidget*>(&purchase), static_cast<QWidget*>(&sales)}) {
        window->show();
        // Makes sure there is something to check: a window that built few controls would otherwise
        // pass the naming check with ease.
        ASSERT_GT(window->findChildren<QLineEdit*>().size() + window->findChildren<QAbstractButton*>().size(), 80);
        // The lines' scroll bar too, which a screen reader said without a name.
        testing::expectEveryControlNamed(*window);
        // The spoken name counts the rows from 1, so the box of index 3 is read out as quantity 4.
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(findControl<QLineEdit>(*window, "km_3"))->text(QAccessible::Name),
            "الكميه 4");
        window->close();
    }
}

TEST_F(InvoiceWindowsTest, NoWindowOpensBeforeALogin) {
    // A default context stands for no login, and it must be in place before the window is built.
    files.context = WorkContext{};
    InvoiceWindow sales(*files.store, files.context, InvoiceKind::Sales, screenRequest(ScreenId::SalesInvoice),
                        opener(), nullptr);
    waitForMessages(1);
    // exec() must return at once with a refusal; if the window did open here, the test would hang
    // in it.
    EXPECT_EQ(sales.exec(), QDialog::Rejected);
    EXPECT_EQ(messages, std::vector<std::string>{kLoginFirstMessage});
}

}  // namespace
}  // namespace zandrel
