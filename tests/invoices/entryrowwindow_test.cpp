// The entry row driven through the real invoice windows: a quantity accepted
// for one item cannot be posted for another item looked up in the same row
// afterwards, and a figure the logic shows in a box of eight characters is
// shown whole, so that the figure read back from the box is the one shown.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/screenid.h"
#include "invoicefixture_support.h"
#include "invoices/windows/invoicewindow.h"
#include "store/number.h"
#include "support/guiapp.h"
#include "support/guikeys.h"

namespace zandrel {
namespace {

using testing::activate;
using testing::findControl;
using testing::focused;
using testing::InvoiceFiles;
using testing::MessageBoxCloser;
using testing::typeAndEnter;

const ScreenRequest kPurchaseRequest{ScreenId::PurchaseInvoice, "الفرع الثاني", "سالم", 0, {}};

class EntryRowWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::int32_t category = files.addCategory(4, "البان");
        a = files.addItem(101, "حليب", 4, static_cast<std::int16_t>(category), {{kStock, 100}});
        b = files.addItem(102, "جبن", 4, static_cast<std::int16_t>(category), {{kStock, 1}});
        files.addParty(DataFile::Customers, "عميل 1", {0, 0, 0});
        files.addParty(DataFile::Suppliers, "مورد 1", {0, 0, 0});
    }

    static QLineEdit* box(QWidget& window, const char* name) { return findControl<QLineEdit>(window, name); }
    // Shows the purchase screen, chooses supplier 1 and puts the focus in
    // no(19).
    static void startPurchase(InvoiceWindow& window) {
        window.show();
        activate(window);
        typeAndEnter(window, "1");
        QTest::mouseClick(box(window, "no_19"), Qt::LeftButton);
    }
    void waitForMessages(std::size_t count) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return closer.texts.size() >= count; }, 2000));
    }
    double stockOf(std::int32_t record) {
        return files.read<ItemRecord>(DataFile::Items, record).figure(kStock, InvoiceFiles::kBranch);
    }

    InvoiceFiles files;
    MessageBoxCloser closer;
    std::int32_t a = 0;
    std::int32_t b = 0;
};

TEST_F(EntryRowWindowTest, TheSecondLookUpClosesThePriceBoxAndBsStockStays) {
    InvoiceWindow window(*files.store, files.context, InvoiceKind::Sales,
                         ScreenRequest{ScreenId::SalesInvoice, "الفرع الثاني", "سالم", 0, {}}, {}, nullptr);
    window.show();
    activate(window);
    typeAndEnter(window, "1");
    ASSERT_EQ(focused(), "td(0)");
    QTest::mouseClick(box(window, "no_19"), Qt::LeftButton);
    typeAndEnter(window, "101");
    ASSERT_EQ(focused(), "km(19)");
    typeAndEnter(window, "50");
    ASSERT_EQ(focused(), "sr(19)");
    EXPECT_TRUE(box(window, "sr_19")->isEnabled());

    // Item B into the same entry row.
    QTest::mouseClick(box(window, "no_19"), Qt::LeftButton);
    box(window, "no_19")->selectAll();
    typeAndEnter(window, "102");
    EXPECT_EQ(focused(), "km(19)");
    EXPECT_TRUE(box(window, "km_19")->isEnabled());
    EXPECT_FALSE(box(window, "sr_19")->isEnabled());
    EXPECT_TRUE(closer.texts.empty());

    const auto before = files.allFiles();
    window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    waitForMessages(1);
    EXPECT_EQ(closer.texts, std::vector<std::string>{"لايوجد اصناف"});
    EXPECT_TRUE(files.allFiles() == before);
    EXPECT_EQ(stockOf(b), 1);

    // The quantity 50 is now checked against B's stock, and refused.
    activate(window);
    QTest::mouseClick(box(window, "km_19"), Qt::LeftButton);
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    waitForMessages(2);
    EXPECT_EQ(closer.texts.back(), "الكميه لاتكفي");
    activate(window);
    EXPECT_FALSE(box(window, "sr_19")->isEnabled());

    // One piece of B is what can be sold.
    box(window, "km_19")->selectAll();
    typeAndEnter(window, "1");
    EXPECT_EQ(focused(), "sr(19)");
    typeAndEnter(window, "5");
    EXPECT_EQ(focused(), "no(19)");
    window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    waitForMessages(3);
    EXPECT_EQ(closer.texts.back(), "تم الحفظ");
    EXPECT_EQ(stockOf(b), 0);
    EXPECT_EQ(stockOf(a), 100);
}

// A net value of nine characters in the purchase screen's locked net box, and
// a quantity of nine digits loaded back into the entry row's quantity box:
// neither is cut, so the save posts the net shown and the quantity step
// keeps the quantity.
TEST_F(EntryRowWindowTest, FiguresLongerThanTheBoxesAreShownWholeAndReadBackWhole) {
    InvoiceWindow window(*files.store, files.context, InvoiceKind::Purchase, kPurchaseRequest, {}, nullptr);
    startPurchase(window);
    typeAndEnter(window, "101");
    typeAndEnter(window, "12");
    typeAndEnter(window, "1234.567");
    const double first = 12 * 1234.567;
    EXPECT_EQ(box(window, "gf")->text(), toQt(plainForm(first)));
    ASSERT_GT(box(window, "gf")->text().size(), 8);

    typeAndEnter(window, "102");
    typeAndEnter(window, "1e8");
    typeAndEnter(window, "1");
    EXPECT_EQ(box(window, "km_1")->text(), "100000000");
    QTest::mouseClick(window.findChild<QLabel*>(QStringLiteral("nl_1")), Qt::LeftButton);
    EXPECT_EQ(box(window, "km_19")->text(), "100000000");
    QTest::mouseClick(box(window, "km_19"), Qt::LeftButton);
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    EXPECT_EQ(focused(), "sr(19)");
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    const double gross = first + 1e8;
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("gm"))->text(), toQt(plainForm(gross)));

    window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    waitForMessages(1);
    EXPECT_EQ(closer.texts, std::vector<std::string>{"تم الحفظ"});
    EXPECT_EQ(files.read<PartyRecord>(DataFile::Suppliers, 1).balances[0], gross);
    EXPECT_EQ(stockOf(b), 1 + 1e8);
}

// A screen reader presses a line number as a mouse clicks it: the line loads
// into the entry row, and the entry row's own number deletes it.
TEST_F(EntryRowWindowTest, AnAssistiveToolPressesTheLineNumbersAsAClickDoes) {
    qputenv("ZANDREL_CONTROL_NAMES", "1");
    InvoiceWindow window(*files.store, files.context, InvoiceKind::Purchase, kPurchaseRequest, {}, nullptr);
    startPurchase(window);
    for (const char* line : {"101", "2", "3", "102", "4", "5"}) typeAndEnter(window, line);
    ASSERT_EQ(window.findChild<QLabel*>(QStringLiteral("asn"))->text(), "2");

    const auto press = [&](const char* name, const QString& action) {
        QAccessibleInterface* label =
            QAccessible::queryAccessibleInterface(window.findChild<QLabel*>(QString::fromLatin1(name)));
        ASSERT_NE(label, nullptr);
        ASSERT_NE(label->actionInterface(), nullptr) << name;
        EXPECT_TRUE(label->actionInterface()->actionNames().contains(action)) << name;
        label->actionInterface()->doAction(action);
        QCoreApplication::processEvents();  // a press clicks once the call has returned
    };
    press("nl_0", QAccessibleActionInterface::pressAction());
    EXPECT_EQ(box(window, "no_19")->text(), "101");
    EXPECT_EQ(box(window, "km_19")->text(), "2");
    // The question's buttons are pressed by their control names: No keeps
    // the line, Yes deletes it.
    closer.reply = "No";
    press("nl_19", QAccessibleActionInterface::pressAction());
    waitForMessages(1);
    EXPECT_EQ(closer.texts, std::vector<std::string>{"حذف البند رقم 1؟"});
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("asn"))->text(), "2");
    closer.texts.clear();
    closer.reply = "Yes";
    press("nl_19", QAccessibleActionInterface::pressAction());
    waitForMessages(2);
    EXPECT_EQ(closer.texts, (std::vector<std::string>{"حذف البند رقم 1؟", "تم الحذف "}));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("asn"))->text(), "1");
    EXPECT_EQ(box(window, "no_0")->text(), "102");
}

}  // namespace
}  // namespace zandrel
