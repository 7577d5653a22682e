// What was posted reads back: a purchase on credit and a cash sale typed
// through the real invoice windows, then read in the two invoice browsers
// that the main screen's buttons open, and in the movement inquiry that the
// item card's "معلومات" opens, all through the program's own screen opener.

#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/mainwindow.h"
#include "common/screenid.h"
#include "invoices/invoicefixture_support.h"
#include "invoices/windows/invoicewindow.h"
#include "store/datafiles.h"
#include "support/guiapp.h"
#include "support/guikeys.h"

namespace zandrel {
namespace {

using testing::activate;
using testing::enter;
using testing::findControl;
using testing::MessageBoxCloser;
using testing::type;
using testing::typeAndEnter;

// Posts a credit purchase and a cash sale through real InvoiceWindow objects, then opens the
// reading windows from the main screen and compares their boxes with what was typed. The posting
// helpers run first, since the browsers and the inquiry show what they saved. whileOpen drives
// each modal window from a timer while the click that opened it is still blocked. The closer
// gathers message texts across the whole test, so later steps wait for the list to grow instead of
// looking for a first entry.
class ReadBackTest : public ::testing::Test {
protected:
    // Sets the figures the later checks are computed from. Item 101 starts with 10 in stock and
    // 102 is given no stock figure. The accountant's first balance of 1000 is the number expected
    // in o2_0 of the purchase browser. The supplier and the customer are each the first of their
    // file, which is why the helpers type "1" for both.
    void SetUp() override {
        mainScreen.fr = "الفرع الثاني";
        mainScreen.mh = "سالم";
        std::array<std::int16_t, 51> permissions{};
        for (int k = 0; k < 8; ++k) permissions[k] = 1;
        mainScreen.applyPermissions(permissions);

        AccountantRecord accountant = files.accountant(1);
        accountant.balances = {1000, 0, 0, 0};
        files.write(DataFile::Accountants, 1, accountant);
        const std::int32_t category = files.addCategory(4, "البان");
        files.addItem(101, "حليب", 4, static_cast<std::int16_t>(category), {{kStock, 10}});
        files.addItem(102, "جبن", 4, static_cast<std::int16_t>(category));
        files.addParty(DataFile::Suppliers, "مورد الشمال", {0, 0, 0});
        files.addParty(DataFile::Customers, "عميل نقدي", {0, 0, 0});
    }

    // Looks for a label of that name first, then for a line edit, so callers need not know which
    // kind shows the value. A missing control records a failure and gives an empty string, and the
    // test goes on to its next check.
    static QString text(QWidget* window, const char* control) {
        if (auto* label = window->findChild<QLabel*>(control)) return label->text();
        if (auto* box = window->findChild<QLineEdit*>(control)) return box->text();
        ADD_FAILURE() << "no control " << control;
        return {};
    }
    // Each control shows its text.
    static void expectTexts(QWidget* window, const std::vector<std::pair<const char*, QString>>& texts) {
        for (const auto& [control, expected] : texts) EXPECT_EQ(text(window, control), expected) << control;
    }
    template <class W>
    static W* find(QWidget* window, const char* control) {
        return findControl<W>(*window, control);
    }

    // Runs `open`, which shows a modal window, and `body` on that window once
    // it is the active modal one; then closes it.
    static void whileOpen(const QString& form, const std::function<void()>& open,
                          const std::function<void(QWidget*)>& body) {
        // open() does not return until the modal window closes, so the work has to come from a
        // timer that the modal window's own event loop serves. That is why poll starts before
        // open() is called.
        bool ran = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // Waits for the expected form by object name and until it is active, because the body
            // sends it keys and clicks. Ticks that find no modal window, or another one, are
            // passed over.
            if (ran || !modal || modal->objectName() != form || !modal->isActiveWindow()) return;
            // Set before the body runs: the body may process events itself, through qWaitFor or a
            // nested whileOpen, and a further tick must not start it again.
            ran = true;
            poll.stop();
            body(modal);
            // Closing the window is what lets open() return. A failed ASSERT in the body leaves
            // just the body's lambda, so this line is still reached.
            modal->close();
        });
        poll.start();
        open();
        EXPECT_TRUE(ran) << form.toStdString();
    }

    // Types two lines for supplier 1: 2.5 × 4 = 10 of item 101 and 3 × 2 = 6 of item 102, 16
    // together. The invoice number and the date are passed with Enter, so they keep the values the
    // window proposed; the browser later expects invoice 1 of 1445/3/7.
    void postPurchase() {
        const ScreenRequest request{ScreenId::PurchaseInvoice, mainScreen.fr, mainScreen.mh, 0, {}};
        InvoiceWindow purchase(*files.store, files.context, InvoiceKind::Purchase, request, {}, nullptr);
        purchase.show();
        activate(purchase);
        typeAndEnter(purchase, "1");  // the supplier, then rf
        enter(purchase);              // td(0)
        enter(purchase);
        enter(purchase);
        enter(purchase);  // fa(19)
        typeAndEnter(purchase, "4");
        typeAndEnter(purchase, "101");
        typeAndEnter(purchase, "2.5");
        typeAndEnter(purchase, "4");
        typeAndEnter(purchase, "102");
        typeAndEnter(purchase, "3");
        typeAndEnter(purchase, "2");
        // Option 1 is credit. The sale leaves its options alone and is expected to read back with
        // o1_0 checked.
        QTest::mouseClick(find<QRadioButton>(&purchase, "o1_1"), Qt::LeftButton);
        find<QPushButton>(&purchase, "Command1")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !closer->texts.empty(); }, 2000));
        EXPECT_EQ(closer->texts.back(), "تم الحفظ");
    }

    // Types one line for customer 1: 1 × 6 of item 101. It must follow postPurchase, because the
    // sale's browser expects 12.5 in stock at this line, the opening 10 plus the 2.5 bought.
    void postSale() {
        const ScreenRequest request{ScreenId::SalesInvoice, mainScreen.fr, mainScreen.mh, 0, {}};
        InvoiceWindow sale(*files.store, files.context, InvoiceKind::Sales, request, {}, nullptr);
        sale.show();
        activate(sale);
        typeAndEnter(sale, "1");  // the customer, then td(0)
        enter(sale);
        enter(sale);
        enter(sale);  // fa(19)
        typeAndEnter(sale, "4");
        typeAndEnter(sale, "101");
        typeAndEnter(sale, "1");
        typeAndEnter(sale, "6");
        // gf is reached by a click and given the line's total, 1 × 6 = 6; the purchase leaves this
        // box untouched.
        QTest::mouseClick(find<QLineEdit>(&sale, "gf"), Qt::LeftButton);
        type(sale, "6");
        // The closer already holds the purchase's message, so the wait is for one more than there
        // were, not for a list that isn't empty.
        const std::size_t before = closer->texts.size();
        find<QPushButton>(&sale, "Command1")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return closer->texts.size() > before; }, 2000));
        EXPECT_EQ(closer->texts.back(), "تم الحفظ");
    }

    testing::InvoiceFiles files;
    MainScreen mainScreen;
    std::unique_ptr<MessageBoxCloser> closer = std::make_unique<MessageBoxCloser>();
};

TEST_F(ReadBackTest, PostedInvoicesReadBackInTheBrowsersAndTheMovementInquiry) {
    postPurchase();
    postSale();
    // A snapshot of the files after both postings; the last line of the test compares with it to
    // show that reading changed nothing.
    const auto posted = files.allFiles();

    MainWindow main(*files.store, files.context, mainScreen);
    main.show();
    activate(main);

    whileOpen(
        "Form9", [&] { main.button("Command4")->click(); },
        [&](QWidget* browser) {
            EXPECT_EQ(browser->windowTitle(), "عرض المشتريات");
            auto* v = find<QScrollBar>(browser, "v");
            // One purchase was posted, so the bar runs from 0 to 1. At 0 no invoice is shown yet
            // and lf is empty; a single step up brings invoice 1.
            EXPECT_EQ(v->maximum(), 1);
            EXPECT_EQ(text(browser, "lf"), "");
            v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            EXPECT_TRUE(find<QRadioButton>(browser, "o1_1")->isChecked());
            // asn counts the two lines and gm totals them, 10 + 6 = 16. nx1_0 is the stock before
            // this purchase, 10, though the purchase and the sale have since made it 11.5. Row 2
            // holds no line and reads "0" with an empty name. The ns1 labels number the rows from
            // index 5, so ns1_5 is 1 and ns1_24 is 20.
            expectTexts(browser,
                        {
                            {"lf", "1"},     {"mh", "سالم"},   {"mr", "1"},    {"mr1", "مورد الشمال"}, {"o2_0", "1000"},
                            {"rf", "1"},     {"td_0", "7"},    {"tm_0", "3"},  {"ty_0", "1445"},       {"asn", "2"},
                            {"gm", "16"},    {"gf", "16"},     {"mkm", "0"},   {"no_0", "101"},        {"nx_0", "حليب"},
                            {"nx1_0", "10"}, {"km_0", "2.5"},  {"sr_0", "4"},  {"nx4_0", "10"},        {"no_1", "102"},
                            {"km_1", "3"},   {"sr_1", "2"},    {"nx4_1", "6"}, {"no_2", "0"},          {"nx_2", ""},
                            {"ns1_5", "1"},  {"ns1_24", "20"},
                        });
            for (const char* box : {"mr", "rf", "gf", "td_0", "td_1", "no_0", "km_0", "sr_19"})
                EXPECT_FALSE(find<QLineEdit>(browser, box)->isEnabled()) << box;
            // Back to 0 keeps the invoice; the save checks and writes nothing.
            v->triggerAction(QAbstractSlider::SliderSingleStepSub);
            EXPECT_EQ(text(browser, "lf"), "1");
            const std::size_t before = closer->texts.size();
            find<QPushButton>(browser, "Command1")->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return closer->texts.size() > before; }, 2000));
            EXPECT_EQ(closer->texts.back(), std::string("1") + "يوجد خطاء بالبند رقم ");
        });

    activate(main);
    whileOpen(
        "Form14", [&] { main.button("Command6")->click(); },
        [&](QWidget* browser) {
            EXPECT_EQ(browser->windowTitle(), "عرض المبيعات");
            auto* v = find<QScrollBar>(browser, "v");
            EXPECT_EQ(v->maximum(), 1);
            v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            EXPECT_TRUE(find<QRadioButton>(browser, "o1_0")->isChecked());
            // nx1_0 is the stock the sale found, 10 + 2.5 = 12.5, not the 11.5 left after it.
            expectTexts(browser, {{"mr1", "عميل نقدي"},
                                  {"rf", "1"},
                                  {"asn", "1"},
                                  {"nx1_0", "12.5"},
                                  {"km_0", "1"},
                                  {"sr_0", "6"},
                                  {"gf", "6"}});
        });

    activate(main);
    whileOpen(
        "Form6", [&] { main.button("Command1")->click(); },
        [&](QWidget* card) {
            typeAndEnter(*card, "101");
            // The name appearing shows that the lookup has finished; the inquiry is opened for the
            // item on the card, so Command3 must wait for it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return text(card, "nx_0").trimmed() == "حليب"; }, 2000));
            activate(*card);
            // A whileOpen inside another: the outer timer is already stopped, and the inner one
            // has its own flag and waits for Form21 on top of the card.
            whileOpen(
                "Form21", [&] { find<QPushButton>(card, "Command3")->click(); },
                [&](QWidget* inquiry) {
                    EXPECT_EQ(inquiry->windowTitle(), "حركة الصنف");
                    expectTexts(inquiry, {{"sn", "101"}, {"nx", "حليب"}});
                    // Before an option is chosen, the sales.
                    EXPECT_FALSE(find<QRadioButton>(inquiry, "o1_0")->isChecked());
                    EXPECT_FALSE(find<QRadioButton>(inquiry, "o1_1")->isChecked());
                    expectTexts(inquiry, {{"ll", "العميل"}, {"af", "1"}, {"l7_0", "1"}});
                    EXPECT_EQ(text(inquiry, "l3_0").trimmed(), "عميل نقدي");
                    QTest::mouseClick(find<QRadioButton>(inquiry, "o1_0"), Qt::LeftButton);
                    // The option switches the rows at once, without a further button. The purchase
                    // line reads 2.5 × 4 = 10 in l7_0 to l9_0, and the empty l_1 shows that the
                    // sale is not mixed in as a second row.
                    expectTexts(inquiry, {{"ll", "المورد"},
                                          {"af", "1"},
                                          {"l_0", "1"},
                                          {"l1_0", "1"},
                                          {"l2_0", "1"},
                                          {"l6_0", "10"},
                                          {"l7_0", "2.5"},
                                          {"l8_0", "4"},
                                          {"l9_0", "10"},
                                          {"l10_0", "1445/3/7"},
                                          {"l_1", ""}});
                    EXPECT_EQ(text(inquiry, "l3_0").trimmed(), "مورد الشمال");
                    EXPECT_EQ(text(inquiry, "l4_0").trimmed(), "الفرع الثاني");
                    EXPECT_EQ(text(inquiry, "l5_0").trimmed(), "سالم");
                });
        });

    EXPECT_EQ(files.allFiles(), posted);
}

}  // namespace
}  // namespace zandrel
