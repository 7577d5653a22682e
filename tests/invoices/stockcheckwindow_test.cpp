// The sales stock check driven through the real sales window: a quantity
// accepted for one item cannot be posted for another item looked up in the
// same entry row afterwards.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "invoicefixture_support.h"
#include "invoices/windows/salesinvoicewindow.h"
#include "support/guiapp.h"

namespace zandrel {
namespace {

using testing::InvoiceFiles;
using testing::MessageBoxCloser;

// Each test starts with two items in one category, A (code 101, stock 100) and B (code 102, stock
// 1), so a quantity of 50 suits A but not B.
class StockCheckWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::int32_t category = files.addCategory(4, "البان");
        a = files.addItem(101, "حليب", 4, static_cast<std::int16_t>(category), {{kStock, 100}});
        b = files.addItem(102, "جبن", 4, static_cast<std::int16_t>(category), {{kStock, 1}});
        files.addParty(DataFile::Customers, "عميل 1", {0, 0, 0});
    }

    QLineEdit* box(QWidget& window, const char* name) {
        auto* widget = window.findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    static void activate(QWidget& window) {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Keys go to the window handle, not to a named box, so they land wherever the window has put
    // the focus. A wrong focus move therefore shows up as text in the wrong box.
    static void typeAndEnter(QWidget& window, const char* text) {
        for (const char* c = text; *c; ++c) QTest::keyClick(window.windowHandle(), *c);
        QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    }
    // Reads the accessible description, so boxes are named "km(19)" here, while box() finds the
    // same box by its object name "km_19". Gives an empty string when nothing has the focus.
    static std::string focused() {
        QWidget* w = QApplication::focusWidget();
        return w ? fromQt(w->accessibleDescription()) : std::string();
    }
    // The count runs from the start of the test, since closer.texts is not cleared between steps:
    // 1, 2, then 3.
    void waitForMessages(std::size_t count) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return closer.texts.size() >= count; }, 2000));
    }
    // Reads the item record through the files, so it tells what was posted, not what the window
    // shows.
    double stockOf(std::int32_t record) {
        return files.read<ItemRecord>(DataFile::Items, record).figure(kStock, InvoiceFiles::kBranch);
    }

    InvoiceFiles files;
    MessageBoxCloser closer;
    std::int32_t a = 0;
    std::int32_t b = 0;
};

TEST_F(StockCheckWindowTest, TheSecondLookUpClosesThePriceBoxAndBsStockStays) {
    SalesInvoiceWindow window(*files.store, files.context,
                              ScreenRequest{ScreenId::SalesInvoice, "الفرع الثاني", "سالم", 0, {}}, {},
                              nullptr);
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
    // Selecting the old text makes 102 replace it instead of being typed into it.
    box(window, "no_19")->selectAll();
    typeAndEnter(window, "102");
    EXPECT_EQ(focused(), "km(19)");
    EXPECT_TRUE(box(window, "km_19")->isEnabled());
    // The price box was opened by the 50 accepted for A; looking up B must shut it until a
    // quantity passes for B.
    EXPECT_FALSE(box(window, "sr_19")->isEnabled());
    EXPECT_TRUE(closer.texts.empty());

    // Taken just before the save, so the comparison covers what that click alone could write.
    const auto before = files.allFiles();
    window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    waitForMessages(1);
    EXPECT_EQ(closer.texts, std::vector<std::string>{"لايوجد اصناف"});
    EXPECT_TRUE(files.allFiles() == before);
    EXPECT_EQ(stockOf(b), 1);

    // The quantity 50 is now checked against B's stock, and refused.
    activate(window);
    // Nothing is retyped: Return alone sends the 50 left in the box through the check again, now
    // against a stock of 1.
    QTest::mouseClick(box(window, "km_19"), Qt::LeftButton);
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    waitForMessages(2);
    EXPECT_EQ(closer.texts.back(), "الكميه لاتكفي");
    // The message box took the activation, so the window needs it back before more keys are sent.
    activate(window);
    EXPECT_FALSE(box(window, "sr_19")->isEnabled());

    // One piece of B is what can be sold.
    box(window, "km_19")->selectAll();
    // A quantity equal to the stock passes: B goes from 1 to 0, and A keeps its 100.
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

}  // namespace
}  // namespace zandrel
