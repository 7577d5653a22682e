// The transfer window driven through its widgets: a transfer of two lines
// typed with Enter along the screen's paths and saved, lines taken back and
// removed by clicks on their numbers, and the window closed with unsaved
// lines, each checked in the bytes of the files.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <deque>

#include "common/screenid.h"
#include "invoices/invoicefixture_support.h"
#include "support/guiapp.h"
#include "support/guikeys.h"
#include "transfers/windows/transferwindow.h"

namespace zandrel {
namespace {

using testing::activate;
using testing::enter;
using testing::f64At;
using testing::findControl;
using testing::focused;
using testing::i16At;
using testing::i32At;
using testing::InvoiceFiles;
using testing::textAt;
using testing::typeAndEnter;
using namespace testing::offsets;

// The fixture lays down two stock items, opens a transfer window over the file set and answers its
// message boxes from a timer while a test types and clicks. Keystrokes go in through the shared
// typing helpers, and results are read back two ways: from the widgets through text(), and from
// the stored records through stocks() and recordBytes(). Boxes are logged in messages and
// questions take their reply from answers, so a reply has to be queued before the action that
// raises its question. Stock moves as soon as a line is confirmed, while the transfer record
// appears on saving, which is why the tests check the two files separately.
class TransferWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        addItem(101, "حليب", 10, 4);
        addItem(102, "جبن", 5, 0);
        closer.setInterval(10);
        // A modal box runs its own event loop inside the call that opened it, so the test code
        // cannot press its button; this timer still fires in that loop and does it.
        QObject::connect(&closer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            messages.push_back(fromQt(box->text()));
            QMessageBox::StandardButton press = QMessageBox::Ok;
            // A box with an Ok button is a plain notice and uses up no queued answer. Any other
            // box takes the front answer, which must be one of its buttons, or falls back to
            // Cancel, then No, when the queue is empty.
            if (!box->button(QMessageBox::Ok)) {
                press = answers.empty() ? (box->button(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No)
                                        : answers.front();
                if (!answers.empty()) answers.pop_front();
            }
            box->button(press)->click();
        });
        // Started before the window is built, so a box raised during construction or showing would
        // be answered too.
        closer.start();
        window = std::make_unique<TransferWindow>(
            *files.store, files.context, ScreenRequest{ScreenId::Transfer, {}, {}, 0, {}}, ScreenOpener{}, nullptr);
        window->show();
        activate(*window);
    }

    // The two stocks go to figures 1 and 2, matching the branches 1 and 2 that the tests type as
    // source and destination.
    void addItem(std::int32_t code, const std::string& name, double fromStock, double toStock) {
        ItemRecord item = InvoiceFiles::item(code, name, 4, 1);
        item.figure(kStock, 1) = fromStock;
        item.figure(kStock, 2) = toStock;
        files.addItem(item);
    }
    // Takes the record number, not the item code: item 101 is record 1 and item 102 is record 2,
    // by the order they were added. The values come from the file's bytes, so they show what was
    // really written.
    std::vector<double> stocks(std::int32_t record) {
        const auto bytes = files.recordBytes(DataFile::Items, record, ItemRecord::kSize);
        return {f64At(bytes, itemAt::figure(kStock, 1)), f64At(bytes, itemAt::figure(kStock, 2))};
    }

    // Tries a label first and then a line edit, because the window's texts are spread over both
    // kinds of widget.
    QString text(const char* name) {
        if (auto* label = window->findChild<QLabel*>(QString::fromLatin1(name))) return label->text();
        return findControl<QLineEdit>(*window, name)->text();
    }
    // The count covers everything logged since messages was last cleared, not just new boxes. A
    // timeout records a failure but lets the test go on.
    void waitForMessages(std::size_t count) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return messages.size() >= count; }, 2000));
    }
    // Branches 1 and 2, then Enter along the dates to the permit number.
    void typeBranchesAndDates() {
        typeAndEnter(*window, "1");
        typeAndEnter(*window, "2");
        for (int i = 0; i < 3; ++i) enter(*window);
    }
    void click(const char* name) { QTest::mouseClick(findControl<QWidget>(*window, name), Qt::LeftButton); }

    InvoiceFiles files;
    QTimer closer;
    std::vector<std::string> messages;
    std::deque<QMessageBox::StandardButton> answers;
    // Declared last so that it is destroyed first, while the store and context it was given in
    // files still exist.
    std::unique_ptr<TransferWindow> window;
};

TEST_F(TransferWindowTest, TwoLinesTypedAlongTheEnterPathsAndSaved) {
    EXPECT_EQ(window->objectName(), "Form15");
    EXPECT_EQ(window->windowTitle(), "التحويل");
    EXPECT_EQ(window->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(text("mh"), "سالم");
    EXPECT_EQ(text("td_1"), "7");
    EXPECT_EQ(text("ty_0"), "1445");
    EXPECT_TRUE(findControl<QLineEdit>(*window, "td_1")->isReadOnly());
    EXPECT_TRUE(findControl<QLineEdit>(*window, "no_0")->isReadOnly());
    EXPECT_FALSE(findControl<QLineEdit>(*window, "km_19")->isEnabled());
    // Line labels show the index plus one, so nl_18 reads 19, whereas nl_19 belongs to the entry
    // row and shows the number of the line being entered.
    EXPECT_EQ(text("nl_18"), "19");
    EXPECT_EQ(text("asn"), "0");
    EXPECT_EQ(focused(), "tf(0)");

    typeAndEnter(*window, "1");
    EXPECT_EQ(focused(), "tf(1)");
    EXPECT_FALSE(findControl<QLineEdit>(*window, "tf_0")->isEnabled());
    typeAndEnter(*window, "2");
    EXPECT_EQ(focused(), "td(1)");
    enter(*window);
    EXPECT_EQ(focused(), "tm(1)");
    enter(*window);
    EXPECT_EQ(focused(), "ty(1)");
    enter(*window);
    EXPECT_EQ(focused(), "rf");
    typeAndEnter(*window, "55");
    EXPECT_EQ(focused(), "gf");
    typeAndEnter(*window, "9");
    EXPECT_EQ(focused(), "no(19)");

    typeAndEnter(*window, "101");
    EXPECT_EQ(focused(), "km(19)");
    EXPECT_EQ(text("nx_19"), "حليب");
    EXPECT_EQ(text("nx1_19"), "10");
    EXPECT_EQ(text("nx2_19"), "4");
    typeAndEnter(*window, "3");
    EXPECT_EQ(focused(), "no(19)");
    // Confirming 3 pieces moves the stock at once, before any save: 10 - 3 = 7 at the source and 4
    // + 3 = 7 at the destination.
    EXPECT_EQ(stocks(1), (std::vector<double>{7, 7}));
    EXPECT_EQ(text("nx3_0"), "7");
    EXPECT_EQ(text("nx4_0"), "7");
    EXPECT_EQ(text("nl_19"), "2");
    EXPECT_EQ(text("asn"), "1");
    EXPECT_EQ(findControl<QLineEdit>(*window, "km_0")->accessibleName(), "الكميه 1");

    typeAndEnter(*window, "102");
    typeAndEnter(*window, "2");
    EXPECT_EQ(stocks(2), (std::vector<double>{3, 2}));
    EXPECT_EQ(text("asn"), "2");
    // No Enter along the way pressed "حفظ".
    EXPECT_TRUE(files.fileBytes(DataFile::Transfers).empty());
    EXPECT_TRUE(messages.empty());

    click("Command1");
    waitForMessages(1);
    EXPECT_EQ(messages, std::vector<std::string>{"تم الحفظ"});
    ASSERT_EQ(files.fileBytes(DataFile::Transfers).size(), kInvoiceSlot);
    const auto t = files.recordBytes(DataFile::Transfers, 1, InvoiceRecord::kSize);
    // Transfers are stored in the invoice record layout: the party balances hold the two branch
    // numbers, the invoice number holds rf and the invoice value holds gf.
    EXPECT_EQ(f64At(t, invoiceAt::partyBalance(0)), 1);
    EXPECT_EQ(f64At(t, invoiceAt::partyBalance(1)), 2);
    EXPECT_EQ(i32At(t, invoiceAt::invoiceNumber), 55);
    EXPECT_EQ(f64At(t, invoiceAt::invoiceValue), 9);
    EXPECT_EQ(i16At(t, invoiceAt::day(1)), 7);
    EXPECT_EQ(i16At(t, invoiceAt::month(1)), 3);
    EXPECT_EQ(i16At(t, invoiceAt::year(1)), 1445);
    // The name is stored in Windows-1256, one byte per letter, hence four bytes to compare.
    EXPECT_EQ(textAt(t, invoiceAt::accountantName, 4), "\xD3\xC7\xE1\xE3");  // "سالم"
    EXPECT_EQ(i32At(t, invoiceAt::recordNumber), 1);
    EXPECT_EQ(i32At(t, invoiceAt::lineItemCode(0)), 101);
    EXPECT_EQ(i32At(t, invoiceAt::lineItemCode(1)), 102);
    EXPECT_EQ(i32At(t, invoiceAt::lineItemCode(2)), 0);
    const double figures[2][5] = {{10, 4, 7, 7, 3}, {5, 0, 3, 2, 2}};
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 5; ++j) EXPECT_EQ(f64At(t, invoiceAt::lineFigure(k, j)), figures[k][j]) << k << j;
    EXPECT_EQ(i16At(t, invoiceAt::lineCount), 2);
    EXPECT_EQ(i32At(t, invoiceAt::savedInBranch), 1);
    // The screen is empty for the next transfer; the stock stays moved.
    EXPECT_EQ(text("asn"), "0");
    EXPECT_EQ(text("no_0"), "");
    EXPECT_EQ(text("nl_19"), "1");
    EXPECT_EQ(stocks(1), (std::vector<double>{7, 7}));
}

TEST_F(TransferWindowTest, ClicksOnLineNumbersTakeALineBackAndRemoveIt) {
    typeBranchesAndDates();
    enter(*window);
    enter(*window);
    typeAndEnter(*window, "101");
    typeAndEnter(*window, "3");
    typeAndEnter(*window, "102");
    typeAndEnter(*window, "2");

    // Line 1 back into the entry row, confirmed again with 5.
    click("nl_0");
    EXPECT_EQ(text("nl_19"), "1");
    EXPECT_EQ(text("no_19"), "101");
    EXPECT_TRUE(findControl<QLineEdit>(*window, "km_19")->isEnabled());
    QLineEdit* km = findControl<QLineEdit>(*window, "km_19");
    km->setFocus();
    // Selecting everything makes the typed 5 replace the quantity in the field instead of being
    // added to its digits.
    km->selectAll();
    typeAndEnter(*window, "5");
    // The new quantity counts from the stock before the line's first confirmation: 10 - 5 = 5 and
    // 4 + 5 = 9, not 7 - 5 = 2.
    EXPECT_EQ(stocks(1), (std::vector<double>{5, 9}));
    EXPECT_EQ(text("km_0"), "5");
    EXPECT_EQ(text("asn"), "2");

    // Line 2 removed, after its question: its stock moves back.
    click("nl_1");
    answers = {QMessageBox::No};
    click("nl_19");
    waitForMessages(1);
    EXPECT_EQ(messages, std::vector<std::string>{"حذف البند رقم 2؟"});
    EXPECT_EQ(text("asn"), "2");
    // Cleared so that the next wait counts from zero and expects both the repeated question and
    // the notice that follows a Yes.
    messages.clear();
    answers = {QMessageBox::Yes};
    click("nl_19");
    waitForMessages(2);
    EXPECT_EQ(messages, (std::vector<std::string>{"حذف البند رقم 2؟", "تم الحذف "}));
    // The 2 pieces go back: 3 + 2 = 5 at the source and 2 - 2 = 0 at the destination.
    EXPECT_EQ(stocks(2), (std::vector<double>{5, 0}));
    EXPECT_EQ(text("asn"), "1");
    EXPECT_EQ(text("no_1"), "");

    // "الغاء" gives line 1's stock back and closes the window.
    click("Command2");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000));
    EXPECT_EQ(stocks(1), (std::vector<double>{10, 4}));
    EXPECT_TRUE(files.fileBytes(DataFile::Transfers).empty());
}

TEST_F(TransferWindowTest, ClosingWithUnsavedLinesAsksFirst) {
    typeBranchesAndDates();
    enter(*window);
    enter(*window);
    typeAndEnter(*window, "101");
    typeAndEnter(*window, "3");

    // Cancel, by the close button: the window stays, the stock moved.
    answers = {QMessageBox::Cancel};
    window->close();
    waitForMessages(1);
    EXPECT_EQ(messages, std::vector<std::string>{"التحويل غير محفوظ، هل تريد حفظه؟"});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(stocks(1), (std::vector<double>{7, 7}));

    // No, by Escape: the stock moves back and the window closes.
    answers = {QMessageBox::No};
    // The key is sent to the native window handle, so it takes Qt's normal route to the focused
    // widget and shortcuts.
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    // Two, because the question answered with Cancel is still in the list.
    waitForMessages(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000));
    EXPECT_EQ(stocks(1), (std::vector<double>{10, 4}));
    EXPECT_TRUE(files.fileBytes(DataFile::Transfers).empty());
}

TEST_F(TransferWindowTest, ClosingAndSaving) {
    typeBranchesAndDates();
    enter(*window);
    enter(*window);
    typeAndEnter(*window, "102");
    typeAndEnter(*window, "1");
    // One answer is enough for two boxes: the question takes the Yes, and the saved notice has an
    // Ok button and needs none.
    answers = {QMessageBox::Yes};
    window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000));
    EXPECT_EQ(messages, (std::vector<std::string>{"التحويل غير محفوظ، هل تريد حفظه؟", "تم الحفظ"}));
    EXPECT_EQ(i32At(files.recordBytes(DataFile::Transfers, 1, InvoiceRecord::kSize), invoiceAt::lineItemCode(0)), 102);
    // One piece of item 102 moved and stays moved after saving: 5 - 1 = 4 and 0 + 1 = 1.
    EXPECT_EQ(stocks(2), (std::vector<double>{4, 1}));
}

TEST_F(TransferWindowTest, EveryControlCarriesItsNameAndASpokenName) {
    testing::expectEveryControlNamed(*window);
    // Controls are looked up here by the parenthesised form that focused() also reports, while the
    // widget searches above use the underscore form, such as tf_0.
    for (const char* name : {"tf(0)", "tf(1)", "td(0)", "ty(1)", "rf", "gf", "no(19)", "km(19)", "nl(19)", "nx4(0)",
                             "asn", "mh", "V", "Command1", "Command2"})
        EXPECT_NE(window->control(name), nullptr) << name;
    EXPECT_EQ(window->control("tf(0)")->accessibleName(), "من فرع");
    // Spoken names in a row count from one, so index 3 is read out as 4.
    EXPECT_EQ(window->control("no(3)")->accessibleName(), "رقم الصنف 4");
}

}  // namespace
}  // namespace zandrel
