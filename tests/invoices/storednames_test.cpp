// Names come from the master data as the user typed them. The invoice screens
// and the item picker show them exactly as stored, blanks included, even when
// they look like markup: a label or a message never renders a name as rich
// text, so what the user sees and what an assistive tool reads is the name.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "common/screenid.h"
#include "common/windows/widgets.h"
#include "invoicefixture_support.h"
#include "invoices/windows/invoicewindow.h"
#include "invoices/windows/itempickerwindow.h"
#include "support/guiapp.h"
#include "support/guikeys.h"

namespace zandrel {
namespace {

using testing::activate;
using testing::findControl;
using testing::InvoiceFiles;
using testing::typeAndEnter;

// What an assistive tool reads from a widget.
std::string spoken(QWidget* widget) {
    return fromQt(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name));
}

constexpr const char* kItemName = "<b>حليب  كامل</b>";
constexpr const char* kSupplierName = "<i>مورد</i>  1";
constexpr const char* kCategoryName = "<u>البان</u> &amp; <p>";

class StoredNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        category = files.addCategory(4, kCategoryName);
        item = files.addItem(101, kItemName, 4, static_cast<std::int16_t>(category), {{kStock, 5}});
        files.addParty(DataFile::Suppliers, kSupplierName, {0, 0, 0});
        // Answers each message box, keeping what its text reads as shown.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            shownMessages.push_back(spoken(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))));
            box->accept();
        });
        timer.start(10);
    }

    InvoiceFiles files;
    QTimer timer;
    std::vector<std::string> shownMessages;
    std::int32_t category = 0;
    std::int32_t item = 0;
};

TEST_F(StoredNamesTest, TheInvoiceScreenShowsPartyCategoryAndItemNamesAsStored) {
    // Code 300 names the record of item 101: the lookup warns with the name.
    ASSERT_TRUE(files.store->writeIndexEntry(300, item).isOk());
    InvoiceWindow window(*files.store, files.context, InvoiceKind::Purchase,
                         ScreenRequest{ScreenId::PurchaseInvoice, "الفرع الثاني", "سالم", 0, {}}, {}, nullptr);
    window.show();
    activate(window);
    typeAndEnter(window, "1");
    EXPECT_EQ(spoken(findControl<QLabel>(window, "mr1")), kSupplierName);

    QTest::mouseClick(findControl<QLineEdit>(window, "fa_19"), Qt::LeftButton);
    typeAndEnter(window, "4");
    EXPECT_EQ(spoken(findControl<QLabel>(window, "fa1_19")), kCategoryName);

    typeAndEnter(window, "300");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shownMessages.empty(); }, 2000));
    EXPECT_EQ(shownMessages, std::vector<std::string>{std::string(" رقم الصنف موجوديوجد خطاء ") + kItemName});
    EXPECT_EQ(spoken(findControl<QLabel>(window, "nx_19")), kItemName);
}

// The picker's names are pressed to choose an item, so an assistive tool
// reads their text itself; what a person sees is compared with the same text
// drawn as plain text in a label of the same look.
TEST_F(StoredNamesTest, ThePickerShowsItemNamesAsStored) {
    ItemPickerWindow picker(*files.store, files.context, ScreenRequest{ScreenId::ItemPicker, {}, {}, 2, "4"}, {},
                            nullptr);
    picker.show();
    QLabel* name = findControl<QLabel>(picker, "nx_0");
    EXPECT_TRUE(name->text().startsWith(toQt(kItemName)));
    QLabel* plain = makeGreyLabel(&picker, name->alignment());
    plain->setTextFormat(Qt::PlainText);
    // The name's row is marked, as the list has the focus.
    plain->setBackgroundRole(name->backgroundRole());
    plain->setText(name->text());
    plain->setGeometry(name->geometry().translated(0, name->height() * 30));
    plain->show();
    EXPECT_EQ(name->grab().toImage(), plain->grab().toImage());
}

}  // namespace
}  // namespace zandrel
