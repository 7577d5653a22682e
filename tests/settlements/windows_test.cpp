// Settlements and vouchers driven through the real windows: a supplier's
// settlement opened by a click on its row number in the suppliers list, a
// receipt and a payment typed along their Enter paths, and the files checked.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/mainwindow.h"
#include "common/screenid.h"
#include "files_support.h"
#include "settlements/windows/settlementwindow.h"
#include "settlements/windows/voucherwindow.h"
#include "support/guiapp.h"
#include "support/guikeys.h"

namespace zandrel::testing {
namespace {

// Runs `step` once the modal window `form` is on top and active.
void whenShown(const QString& form, std::function<void(QWidget*)> step) {
    // Has to be called before the click that opens the window: a modal window holds up the caller
    // in its own event loop, and this timer is what still runs inside it. It looks every 10 ms and
    // goes on waiting while another window is on top.
    auto* timer = new QTimer();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, form, step] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != form) return;
        // Stopped before the step runs, because the step can open further modal windows whose
        // event loops would fire the timer again and repeat it.
        timer->stop();
        timer->deleteLater();
        modal->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
        step(modal);
    });
    timer->start();
}

// Types into whatever has the focus in `window`.
void typeText(QWidget* window, const QString& text) {
    // A plain ASCII character can be sent as a key click. Arabic letters have no Latin-1 code, so
    // they go as a key event with an unknown key that carries the text.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(window->windowHandle(), c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, window->windowHandle(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Sent to the window and not to a given control, so Qt delivers it to whatever has the focus, as
// with a real keyboard.
void press(QWidget* window, Qt::Key key) { QTest::keyClick(window->windowHandle(), key); }

// The control that has the focus in `window`, or takes it when the window is
// active again after a message box.
std::string focusName(QWidget* window) {
    QWidget* focus = window->focusWidget();
    // The accessible description holds the control name in the form "ge(0)", while the object name
    // of the same box is "ge_0".
    return focus ? fromQt(focus->accessibleDescription()) : std::string();
}

std::string labelText(QWidget* window, const char* objectName) {
    auto* label = window->findChild<QLabel*>(objectName);
    // A label that is not found gives a text that no expectation matches, so the test fails with a
    // readable message and does not dereference null.
    return label ? fromQt(label->text()) : "(missing)";
}

class WindowsTest : public SettlementFiles {
protected:
    // The records are written before the window is built. The supplier used below is the second,
    // at cash 100 and credit 500.
    WindowsTest() {
        addAccountant("سالم", {1000, -500, 0});
        addParty(DataFile::Suppliers, "مورد اول", {0, 40, 0});
        addParty(DataFile::Suppliers, "مؤسسة النور", {100, 500, 0});
        // These two names reach the settlement and voucher windows through the main window; the
        // tests look for them in the labels fra and mh.
        mainScreen.fr = "الفرع الثاني";
        mainScreen.mh = "سالم";
        window = std::make_unique<MainWindow>(*store, context, mainScreen);
        window->show();
    }

    // Declared before the window that is built from it. Members are destroyed in reverse order, so
    // the window goes first.
    MainScreen mainScreen;
    std::unique_ptr<MainWindow> window;
};

TEST_F(WindowsTest, ASettlementFromTheSupplierListThenAReceiptAndAPayment) {
    // Each save ends in a modal message box that would hold up the test. The closer gathers their
    // texts for the check at the end.
    MessageBoxCloser closer;

    bool settled = false;
    // The steps are nested like the windows. The outer one arranges the inner one and then clicks
    // the row, and that click returns when the settlement window has closed. The captured locals
    // therefore outlive both steps.
    whenShown("Form7", [&](QWidget* suppliers) {
        whenShown("Form18", [&](QWidget* settlement) {
            EXPECT_EQ(settlement->windowTitle().toStdString(), "تسديد اجل الموردين");
            EXPECT_EQ(labelText(settlement, "no"), "2");
            EXPECT_EQ(labelText(settlement, "nx"), "مؤسسة النور");
            EXPECT_EQ(labelText(settlement, "gl"), "500");
            EXPECT_EQ(labelText(settlement, "fra"), "الفرع الثاني");
            EXPECT_EQ(labelText(settlement, "lf"), "1");
            EXPECT_EQ(focusName(settlement), "ge(0)");
            typeText(settlement, "200");
            // No Enter path: Enter neither moves nor saves.
            press(settlement, Qt::Key_Return);
            EXPECT_EQ(focusName(settlement), "ge(0)");
            EXPECT_TRUE(fileBytes(DataFile::SupplierSettlements).empty());
            const std::pair<const char*, QString> boxes[] = {
                {"ge(1)", "77"}, {"dem", "دفعة"}, {"td", "5"}, {"tm", "3"}, {"ty", "1445"}};
            // Tab comes before the typing, so each pair names the box just reached and the text
            // that goes into it.
            for (const auto& [box, text] : boxes) {
                press(settlement, Qt::Key_Tab);
                EXPECT_EQ(focusName(settlement), box);
                typeText(settlement, text);
            }
            press(settlement, Qt::Key_Tab);
            ASSERT_EQ(focusName(settlement), "Command4");
            // The save button has the focus here, so Enter presses it, unlike in the amount box
            // above.
            press(settlement, Qt::Key_Return);
            EXPECT_EQ(focusName(settlement), "ge(0)");
            EXPECT_EQ(labelText(settlement, "l2_8"), "300");
            EXPECT_EQ(labelText(settlement, "lf"), "2");
            EXPECT_EQ(labelText(settlement, "mg"), "1");
            EXPECT_EQ(settlement->findChild<QLineEdit*>("ge_0")->text().toStdString(), "");
            settled = true;
            settlement->findChild<QPushButton*>("Command1")->click();
        });
        // Row labels count from 0, so l_1 is the second row and opens supplier 2.
        QTest::mouseClick(suppliers->findChild<QLabel*>("l_1"), Qt::LeftButton);
        suppliers->findChild<QPushButton*>("Command1")->click();
    });
    window->button("Command2")->click();
    // The click returns after the windows have closed, so the flag is final. Without this check,
    // an assertion that ended the step early would not stop the test here, since it leaves just
    // the lambda.
    ASSERT_TRUE(settled);

    EXPECT_EQ(partyBalances(DataFile::Suppliers, 2), (std::array<double, 3>{300, 300, 0}));
    EXPECT_EQ(accountantBalances(), (std::array<double, 3>{800, -300, 0}));
    expectVoucherBytes(fileBytes(DataFile::SupplierSettlements),
                       {1, 2, 5, 3, 1445, "مؤسسة النور", 200, 77, 500, "دفعة"}, 1, kBranch,
                       *dayCountFromHijri(1445, 3, 7));

    // A receipt, then a payment, each typed along its Enter path.
    const struct {
        const char* button;
        const char* form;
        const char* title;
        const char* amount;
        const char* rsBefore;
        const char* rsAfter;
    } vouchers[] = {
        {"Command15", "Form22", "سند قبض", "250", "800", "1050"},
        {"Command14", "Form23", "سند صرف", "100", "1050", "950"},
    };
    for (const auto& v : vouchers) {
        SCOPED_TRACE(v.form);
        bool saved = false;
        whenShown(v.form, [&](QWidget* screen) {
            EXPECT_EQ(screen->windowTitle().toStdString(), v.title);
            EXPECT_EQ(labelText(screen, "rs"), v.rsBefore);
            EXPECT_EQ(labelText(screen, "mh"), "سالم");
            EXPECT_EQ(focusName(screen), "nx");
            // Each pair holds the text for the box that has the focus now and the control that
            // Enter should lead to next. The first text is thus the reason, typed into nx before
            // the focus moves to ge(0), and the last is the year, after which the save button
            // follows.
            const std::pair<const char*, QString> path[] = {{"ge(0)", "مصروفات"}, {"ge(1)", v.amount}, {"dem", "12"},
                                                            {"td", "ملاحظة"},     {"tm", "9"},         {"ty", "4"},
                                                            {"Command4", "1445"}};
            for (const auto& [next, text] : path) {
                // Over what the box shows: the date boxes open on the working date.
                QTest::keyClick(screen->windowHandle(), Qt::Key_A, Qt::ControlModifier);
                typeText(screen, text);
                press(screen, Qt::Key_Return);
                EXPECT_EQ(focusName(screen), next);
            }
            // The loop ends on the save button, and this Enter presses it.
            press(screen, Qt::Key_Return);
            EXPECT_EQ(labelText(screen, "rs"), v.rsAfter);
            EXPECT_EQ(focusName(screen), "ge(0)");
            EXPECT_EQ(screen->findChild<QLineEdit*>("nx")->text().toStdString(), "مصروفات");
            saved = true;
            screen->findChild<QPushButton*>("Command1")->click();
        });
        window->button(v.button)->click();
        ASSERT_TRUE(saved);
    }
    // The second balance stays at the -300 left by the settlement, since vouchers move the cash
    // alone.
    EXPECT_EQ(accountantBalances(), (std::array<double, 3>{950, -300, 0}));
    const double savedOn = *dayCountFromHijri(1445, 3, 7);
    // The receipt stores the total before it, 800, and the payment below stores 1050, which is the
    // total the receipt left.
    expectVoucherBytes(fileBytes(DataFile::ReceiptVouchers), {1, 0, 9, 4, 1445, "مصروفات", 250, 12, 800, "ملاحظة"}, 1,
                       kBranch, savedOn);
    expectVoucherBytes(fileBytes(DataFile::PaymentVouchers), {1, 0, 9, 4, 1445, "مصروفات", 100, 12, 1050, "ملاحظة"}, 1,
                       kBranch, savedOn);
    // One message for the settlement and one for each voucher, with no other box in between.
    EXPECT_EQ(closer.texts, (std::vector<std::string>{"تم الحفظ", "تم الحفظ", "تم الحفظ"}));
}

TEST_F(WindowsTest, ACustomerRowNumberOpensTheCustomerSettlement) {
    // Added after the main window was built, so the customer list has to read the file when it
    // opens.
    addParty(DataFile::Customers, "عميل نقدي", {10, 20, 0});
    addParty(DataFile::Customers, "مؤسسة الامل", {0, 125.5, 0});
    bool shown = false;
    whenShown("Form19", [&](QWidget* customers) {
        whenShown("Form20", [&](QWidget* settlement) {
            EXPECT_EQ(settlement->windowTitle().toStdString(), "تسديد اجل العملاء");
            EXPECT_EQ(labelText(settlement, "no"), "2");
            EXPECT_EQ(labelText(settlement, "nx"), "مؤسسة الامل");
            EXPECT_EQ(labelText(settlement, "gl"), "125.5");
            EXPECT_EQ(labelText(settlement, "mh"), "سالم");
            shown = true;
            settlement->findChild<QPushButton*>("Command1")->click();
        });
        QTest::mouseClick(customers->findChild<QLabel*>("l_1"), Qt::LeftButton);
        customers->findChild<QPushButton*>("Command1")->click();
    });
    // Taken once the customers are in the file. Looking at a settlement and closing it must write
    // nothing.
    const auto before = allFiles();
    window->button("Command8")->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(allFiles(), before);
}

// Each of the four windows: every box, button and bar carries its control
// name and a spoken name, and the list's number header is `tare1(15)`.
TEST_F(WindowsTest, EveryControlOfTheFourWindowsIsNamed) {
    // One request serves both settlement windows, since the kind is passed to each of them
    // separately.
    const ScreenRequest party{ScreenId::SupplierSettlement, "الفرع الثاني", "سالم", 2, "مؤسسة النور"};
    const ScreenRequest names{ScreenId::ReceiptVoucher, "الفرع الثاني", "سالم", 0, {}};
    // Party 2 has to exist among the customers as well; the fixture adds suppliers only.
    addParty(DataFile::Customers, "عميل نقدي", {0, 0, 0});
    addParty(DataFile::Customers, "مؤسسة الامل", {0, 0, 0});
    // The windows are built directly and never shown, because names can be checked without a
    // display loop or the main window.
    SettlementWindow suppliers(*store, context, SettlementKind::Supplier, party, {}, nullptr);
    SettlementWindow customers(*store, context, SettlementKind::Customer, party, {}, nullptr);
    VoucherWindow receipts(*store, context, VoucherKind::Receipt, names, {}, nullptr);
    VoucherWindow payments(*store, context, VoucherKind::Payment, names, {}, nullptr);
    for (QWidget* w : std::initializer_list<QWidget*>{&suppliers, &customers, &receipts, &payments}) {
        SCOPED_TRACE(fromQt(w->objectName()));
        expectEveryControlNamed(*w);
        // Object names write the index with an underscore, tare1_15, and the accessible
        // description gives the same control as tare1(15).
        auto* header = w->findChild<QLabel*>("tare1_15");
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->accessibleDescription(), "tare1(15)");
        EXPECT_EQ(header->text(), "الرقم");
    }
}

}  // namespace
}  // namespace zandrel::testing
