// The windows driven by keys, as a user drives them: the keys go to the
// window, where the focus really is, and the records are checked in the files.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/guiapp.h"
#include "host_support.h"
#include "masterdata/windows/categorieswindow.h"
#include "masterdata/windows/itemcardwindow.h"
#include "masterdata/windows/supplierswindow.h"
#include "store/hijri.h"

namespace zandrel::testing {
namespace {

class WindowsTest : public StoreFixture {
protected:
    void open(ScreenWindow& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    static std::string focused() {
        QWidget* widget = QApplication::focusWidget();
        return widget ? fromQt(widget->accessibleDescription()) : std::string();
    }
    // One key a character, Arabic included, to the window's focus.
    static void type(ScreenWindow& window, const char* text) {
        for (const QChar c : QString::fromUtf8(text))
            QTest::sendKeyEvent(QTest::Click, window.windowHandle(), Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
    }
    static void enter(ScreenWindow& window) { QTest::keyClick(window.windowHandle(), Qt::Key_Return); }
    static void typeAndEnter(ScreenWindow& window, const char* text) {
        type(window, text);
        enter(window);
    }
};

TEST_F(WindowsTest, CategoryTypedAndSaved) {
    CategoriesWindow window(*store, context, ScreenRequest{ScreenId::Categories, {}, {}, 0, {}}, {}, nullptr);
    EXPECT_EQ(window.objectName(), "Form24");
    open(window);
    EXPECT_EQ(focused(), "fa");
    typeAndEnter(window, "5");
    EXPECT_EQ(focused(), "nx");
    typeAndEnter(window, "ألبان");
    EXPECT_EQ(focused(), "Command4");
    // Enter in a box never pressed the button.
    EXPECT_EQ(fileBytes(DataFile::Categories).size(), 0u);
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);

    const auto bytes = fileBytes(DataFile::Categories);
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(i32At(bytes, 0), 1);
    EXPECT_EQ(i32At(bytes, 4), 5);
    EXPECT_EQ(textAt(bytes, 8, 40), padded("ألبان", 40));
    EXPECT_EQ(focused(), "fa");
    auto* l1 = window.findChild<QLabel*>("l1_0");
    ASSERT_NE(l1, nullptr);
    EXPECT_EQ(fromQt(l1->text()), "ألبان");
    EXPECT_EQ(fromQt(l1->toolTip()), "1426/03/07");
}

TEST_F(WindowsTest, ItemTypedAlongTheCardsPathAndSaved) {
    CategoryRecord category;
    category.recordNumber = 1;
    category.categoryCode = 40;
    category.name.set("ألبان");
    put(DataFile::Categories, 1, category);

    ItemCardWindow window(*store, context, ScreenRequest{ScreenId::ItemCard, {}, {}, 0, {}}, {}, nullptr);
    EXPECT_EQ(window.objectName(), "Form6");
    open(window);
    EXPECT_EQ(focused(), "no");
    typeAndEnter(window, "25");
    EXPECT_EQ(focused(), "nx(0)");
    typeAndEnter(window, "حليب");
    typeAndEnter(window, "لبن");
    enter(window);
    EXPECT_EQ(focused(), "gn(0)");
    typeAndEnter(window, "12");
    typeAndEnter(window, "3");
    for (int row = 2; row <= 9; ++row) {
        EXPECT_EQ(focused(), "gn(" + std::to_string(row) + ")");
        // A read-only figure takes the focus and Enter but no typing.
        typeAndEnter(window, "9");
    }
    typeAndEnter(window, "4.5");
    enter(window);
    typeAndEnter(window, "6");
    typeAndEnter(window, "6.5");
    EXPECT_EQ(focused(), "ms1(0)");
    // No supplier is found in an empty box: the focus stays.
    enter(window);
    EXPECT_EQ(focused(), "ms1(0)");
    EXPECT_EQ(fileBytes(DataFile::Items).size(), 0u);

    auto* co = window.findChild<QComboBox*>("co");
    ASSERT_NE(co, nullptr);
    co->setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(co->currentIndex(), 1);
    QTest::mouseClick(window.findChild<QPushButton*>("Command1"), Qt::LeftButton);

    const auto items = fileBytes(DataFile::Items);
    ASSERT_EQ(items.size(), 12440u);
    EXPECT_EQ(i32At(items, 4), 25);
    EXPECT_EQ(i32At(items, 8), 40);
    EXPECT_EQ(i16At(items, 12), 1);
    EXPECT_EQ(textAt(items, 72, 40), padded("حليب", 40));
    EXPECT_EQ(textAt(items, 112, 40), padded("لبن", 40));
    const double expected[kFigureRows] = {12, 3, 0, 0, 0, 0, 0, 0, 0, 0, 4.5, 0, 6, 6.5, 0, 0, 0, 0, 0};
    for (int row = 0; row < kFigureRows; ++row)
        EXPECT_EQ(f64At(items, 232 + static_cast<std::size_t>(row * 51 + 1) * 8), expected[row]) << row;
    EXPECT_EQ(i32At(fileBytes(DataFile::ItemIndex), 96), 1);
    EXPECT_EQ(focused(), "no");
    EXPECT_EQ(fromQt(window.findChild<QLabel*>("lf")->text()), "1");
}

TEST_F(WindowsTest, SupplierTypedAndSaved) {
    SuppliersWindow window(*store, context, ScreenRequest{ScreenId::Suppliers, "الفرع الاول", "أحمد", 0, {}}, {},
                           nullptr);
    EXPECT_EQ(window.objectName(), "Form7");
    EXPECT_EQ(fromQt(window.findChild<QLabel*>("fra")->text()), "الفرع الاول");
    open(window);
    EXPECT_EQ(focused(), "nx");
    typeAndEnter(window, "شركة النور");
    EXPECT_EQ(focused(), "rg");
    EXPECT_EQ(fromQt(window.findChild<QLineEdit*>("rg")->text()), "1");
    enter(window);
    EXPECT_EQ(focused(), "rx(0)");
    typeAndEnter(window, "شارع الملك");
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(focused(), "rx(" + std::to_string(i) + ")");
        enter(window);
    }
    EXPECT_EQ(focused(), "rm");
    typeAndEnter(window, "750");
    EXPECT_EQ(focused(), "Command4");
    EXPECT_EQ(fileBytes(DataFile::Suppliers).size(), 0u);
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);

    const auto bytes = fileBytes(DataFile::Suppliers);
    ASSERT_EQ(bytes.size(), 716u);
    EXPECT_EQ(i32At(bytes, 0), 1);
    EXPECT_EQ(textAt(bytes, 4, 40), padded("شركة النور", 40));
    EXPECT_EQ(i32At(bytes, 44), 1);
    EXPECT_EQ(textAt(bytes, 48, 50), padded("شارع الملك", 50));
    EXPECT_EQ(f64At(bytes, 658), 750);
    EXPECT_EQ(f64At(bytes, 708), *dayCountFromHijri(1426, 3, 7));
    EXPECT_EQ(focused(), "nx");
    EXPECT_EQ(fromQt(window.findChild<QLabel*>("l4_0")->text()), "750");
    EXPECT_EQ(fromQt(window.findChild<QLabel*>("lf")->text()), "2");
}

}  // namespace
}  // namespace zandrel::testing
