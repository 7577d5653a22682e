// The windows of the invoice browsers and of the movement inquiry: names,
// titles and spoken names of every control, boxes that take neither typing
// nor focus, the scroll bars bound to the logic, and the payment option of a
// stored type that names none.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <memory>

#include "common/screenid.h"
#include "invoicefixture_support.h"
#include "invoices/invoiceprint.h"
#include "invoices/windows/invoicebrowserwindow.h"
#include "invoices/windows/movementinquirywindow.h"
#include "support/guiapp.h"
#include "support/guikeys.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

using testing::activate;
using testing::expectEveryControlNamed;
using testing::findControl;
using testing::InvoiceFiles;

// Exercises the browser and inquiry windows against real data files that hold three purchase
// invoices, no sales invoices and one item with thirty purchase movements. Each test builds its
// window on the shared store and context, finds controls by object name, drives them with keys,
// clicks or bar values, and compares the text shown. The expected numbers all follow from the
// records written in SetUp, so a change there moves the expectations below.
class BrowserWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Records 1 to 3 get invoice numbers 71 to 73, so a displayed number tells which record
        // was loaded.
        for (int n = 1; n <= 3; ++n) {
            InvoiceRecord invoice;
            invoice.recordNumber = n;
            invoice.invoiceNumber = 70 + n;
            // Payment types come out as 0, 1 and 7: the first two match an option button, while 7
            // matches none of the three.
            invoice.paymentType = static_cast<std::int16_t>(n == 3 ? 7 : n - 1);
            invoice.partyName.set("طرف " + std::to_string(n));
            invoice.lineCount = 1;
            invoice.lineItemCode[0] = 7;
            invoice.lineFigures[0] = {1, 2, 3, 8, 2, 4};
            files.write(DataFile::PurchaseInvoices, n, invoice);
        }
        const std::int32_t item = files.addItem(7, "حليب", 0, 0);
        ItemRecord record = files.read<ItemRecord>(DataFile::Items, item);
        // The slots cycle through purchase records 1, 2, 3. Slot 20, for example, holds 20 % 3 + 1
        // = 3, the invoice numbered 73.
        for (int s = 0; s < 30; ++s) record.movements[s][kMovementPurchase] = s % 3 + 1;
        record.movementCount[kMovementPurchase] = 30;
        files.write(DataFile::Items, item, record);
    }

    static ScreenRequest request(ScreenId screen, const std::string& text = {}) {
        return ScreenRequest{screen, {}, {}, 0, text};
    }
    // A label that is not found gives an empty string instead of a null dereference, so a
    // comparison with non-empty text fails and the test goes on.
    static QString label(QWidget& window, const char* objectName) {
        QLabel* shown = findControl<QLabel>(window, objectName);
        return shown ? shown->text() : QString();
    }

    InvoiceFiles files;
};

TEST_F(BrowserWindowsTest, EachWindowHasItsFormTitleAndSpokenControls) {
    PurchaseInvoiceBrowserWindow purchases(*files.store, files.context, request(ScreenId::PurchaseInvoiceBrowser), {},
                                           nullptr);
    SalesInvoiceBrowserWindow sales(*files.store, files.context, request(ScreenId::SalesInvoiceBrowser), {}, nullptr);
    MovementInquiryWindow inquiry(*files.store, files.context, request(ScreenId::MovementInquiry, "7"), {}, nullptr);
    const struct {
        QWidget* window;
        const char* form;
        const char* title;
    } windows[] = {
        {&purchases, "Form9", "عرض المشتريات"},
        {&sales, "Form14", "عرض المبيعات"},
        {&inquiry, "Form21", "حركة الصنف"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.form);
        w.window->show();
        EXPECT_EQ(w.window->objectName(), w.form);
        EXPECT_EQ(w.window->windowTitle(), QString::fromUtf8(w.title));
        EXPECT_EQ(w.window->layoutDirection(), Qt::RightToLeft);
        // The frame is measured after show() and includes the window decorations; it must fit
        // within 1366 by 728.
        EXPECT_LE(w.window->frameGeometry().width(), 1366);
        EXPECT_LE(w.window->frameGeometry().height(), 768 - 40);
        expectEveryControlNamed(*w.window);
        // A disabled box takes neither typing nor focus, so this one check covers both.
        for (auto* box : w.window->findChildren<QLineEdit*>())
            EXPECT_FALSE(box->isEnabled()) << fromQt(box->objectName());
        w.window->close();
    }
    // Object names count from 0 and spoken names from 1, so km_3 is announced with the number 4.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(findControl<QLineEdit>(purchases, "km_3"))->text(QAccessible::Name),
              "الكميه 4");
}

TEST_F(BrowserWindowsTest, TabNeverReachesABoxOfTheBrowser) {
    PurchaseInvoiceBrowserWindow browser(*files.store, files.context, request(ScreenId::PurchaseInvoiceBrowser), {},
                                         nullptr);
    browser.show();
    browser.activateWindow();
    // Without an active window focusWidget() is null, and the null checks in the loop would pass
    // without proving anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&browser));
    for (int i = 0; i < 12; ++i) {
        // The key goes to the native window rather than to a chosen widget, so Qt's own focus
        // handling decides where it lands.
        QTest::keyClick(browser.windowHandle(), Qt::Key_Tab);
        EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    }
}

TEST_F(BrowserWindowsTest, TheArrowKeysStepThroughTheInvoices) {
    // SetUp writes purchase invoices only, so this sales browser has no records to step through.
    SalesInvoiceBrowserWindow empty(*files.store, files.context, request(ScreenId::SalesInvoiceBrowser), {}, nullptr);
    PurchaseInvoiceBrowserWindow browser(*files.store, files.context, request(ScreenId::PurchaseInvoiceBrowser), {},
                                         nullptr);
    browser.show();
    activate(browser);
    // The bar must hold the focus from the start, since the arrow keys below are sent to the
    // window and reach whichever widget has it.
    EXPECT_EQ(QApplication::focusWidget(), findControl<QScrollBar>(browser, "v"));
    // The bar moves 0, 1, 2, 1, 3, 0. Home returns it to 0, which loads no record, so the number
    // 73 reached by End stays on display.
    const struct {
        Qt::Key key;
        const char* rf;
    } keys[] = {
        {Qt::Key_Down, "71"}, {Qt::Key_Down, "72"}, {Qt::Key_Up, "71"}, {Qt::Key_End, "73"}, {Qt::Key_Home, "73"}};
    for (const auto& k : keys) {
        QTest::keyClick(browser.windowHandle(), k.key);
        EXPECT_EQ(findControl<QLineEdit>(browser, "rf")->text(), k.rf) << k.key;
    }
    // Over an empty file the bar cannot move and nothing shows.
    empty.show();
    activate(empty);
    QTest::keyClick(empty.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(findControl<QScrollBar>(empty, "v")->value(), 0);
    EXPECT_EQ(findControl<QLineEdit>(empty, "rf")->text(), "");
}

TEST_F(BrowserWindowsTest, TheBarStepsThroughTheFileAndShowsTheStoredOption) {
    PurchaseInvoiceBrowserWindow browser(*files.store, files.context, request(ScreenId::PurchaseInvoiceBrowser), {},
                                         nullptr);
    browser.show();
    auto* v = findControl<QScrollBar>(browser, "v");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->minimum(), 0);
    // Position 0 stands before the first record and positions 1 to 3 select the invoices, so the
    // maximum equals the record count.
    EXPECT_EQ(v->maximum(), 3);
    EXPECT_EQ(v->value(), 0);
    EXPECT_TRUE(findControl<QRadioButton>(browser, "o1_0")->isChecked());
    // Type 7 of the third invoice must clear the option left by the second. Going back to 0 keeps
    // both the number and the cleared options.
    const struct {
        int value;
        const char* rf;
        int checked;  // -1: no option
    } steps[] = {{1, "71", 0}, {2, "72", 1}, {3, "73", -1}, {0, "73", -1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.value);
        v->setValue(step.value);
        EXPECT_EQ(findControl<QLineEdit>(browser, "rf")->text(), step.rf);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(findControl<QRadioButton>(browser, QString("o1_%1").arg(k).toLatin1())->isChecked(),
                      step.checked == k);
    }
    // The options take a click; the logic follows.
    QTest::mouseClick(findControl<QRadioButton>(browser, "o1_2"), Qt::LeftButton);
    EXPECT_EQ(browser.logic().o1, 2);
    // A click on the checked option leaves it checked; a toggle by an
    // assistive tool moves the choice as a click does.
    QTest::mouseClick(findControl<QRadioButton>(browser, "o1_2"), Qt::LeftButton);
    EXPECT_TRUE(findControl<QRadioButton>(browser, "o1_2")->isChecked());
    EXPECT_EQ(browser.logic().o1, 2);
    // toggle() emits toggled but not clicked, so a window that listened only for clicks would
    // leave o1 at 2.
    findControl<QRadioButton>(browser, "o1_1")->toggle();
    EXPECT_EQ(browser.logic().o1, 1);
    EXPECT_FALSE(findControl<QRadioButton>(browser, "o1_2")->isChecked());
}

TEST_F(BrowserWindowsTest, PdfWritesTheInvoiceShownAndSaysWhenNoneIs) {
    PurchaseInvoiceBrowserWindow browser(*files.store, files.context, request(ScreenId::PurchaseInvoiceBrowser), {},
                                         nullptr);
    browser.show();
    auto* print = findControl<QPushButton>(browser, "print");
    auto* pdf = findControl<QPushButton>(browser, "pdf");
    ASSERT_TRUE(print && pdf);
    EXPECT_EQ(print->text(), QStringLiteral("طباعة"));
    EXPECT_EQ(pdf->text(), QStringLiteral("PDF"));
    {
        // The closer has to exist before the click, because its collected texts are compared as
        // soon as click() returns.
        testing::MessageBoxCloser closer;
        pdf->click();
        EXPECT_EQ(closer.texts, std::vector<std::string>{kNoInvoiceShownMessage});
    }
    // Position 2 loads invoice 72, which gives the same button something to write.
    findControl<QScrollBar>(browser, "v")->setValue(2);
    testing::TempDir out;
    const auto written = testing::savePdfThrough(pdf, out.path() / "فاتورة 72");
    ASSERT_TRUE(std::filesystem::exists(written));
    // The size only rules out an empty or nearly empty file; the content of the PDF is not
    // examined.
    EXPECT_GT(std::filesystem::file_size(written), 1000u);
}

TEST_F(BrowserWindowsTest, TheInquiryPagesWithItsBar) {
    MovementInquiryWindow inquiry(*files.store, files.context, request(ScreenId::MovementInquiry, "7"), {}, nullptr);
    inquiry.show();
    EXPECT_EQ(label(inquiry, "sn"), "7");
    EXPECT_EQ(label(inquiry, "ll"), "العميل");
    // The inquiry opens on sales, and the item has purchase movements only, so the count starts at
    // 0.
    EXPECT_EQ(label(inquiry, "af"), "0");
    QTest::mouseClick(findControl<QRadioButton>(inquiry, "o1_0"), Qt::LeftButton);
    EXPECT_EQ(label(inquiry, "af"), "30");
    EXPECT_EQ(label(inquiry, "ll"), "المورد");
    auto* bar = findControl<QScrollBar>(inquiry, "V");
    ASSERT_NE(bar, nullptr);
    // Thirty movements at twenty rows a page fill two pages, which the bar numbers 0 and 1.
    EXPECT_EQ(bar->maximum(), 1);
    EXPECT_EQ(label(inquiry, "l_19"), "20");
    // One single step turns a whole page, so the first row goes from movement 1 to movement 21.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(label(inquiry, "l_0"), "21");
    EXPECT_EQ(label(inquiry, "l1_0"), "73");
    EXPECT_EQ(label(inquiry, "l_9"), "30");
    // Row 10 showed movement 11 on the first page; the second page ends at row 9, so the rows
    // after it must be blanked.
    EXPECT_EQ(label(inquiry, "l_10"), "");
    // Back to sales: the first page again, empty.
    QTest::mouseClick(findControl<QRadioButton>(inquiry, "o1_1"), Qt::LeftButton);
    // The bar stood at 1 before the switch, so both its value and its range have to be reset for
    // the empty list.
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(label(inquiry, "l_0"), "");
}

}  // namespace
}  // namespace zandrel
