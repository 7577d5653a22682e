// The windows driven by keys, as a user drives them: the keys go to the
// window, where the focus really is, and the records are checked in the files.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "common/screenid.h"
#include "host_support.h"
#include "masterdata/windows/categorieswindow.h"
#include "masterdata/windows/customerswindow.h"
#include "masterdata/windows/itemcardwindow.h"
#include "masterdata/windows/supplierswindow.h"
#include "store/hijri.h"
#include "support/guiapp.h"
#include "support/guikeys.h"
#include "support/offsets.h"

namespace zandrel::testing {
namespace {

using namespace offsets;

// Opens real windows over the same store and host data as the screen tests. Keys are sent to the
// window rather than to a chosen widget, so a wrong focus step puts the text in the wrong box and
// the file checks fail.
class WindowsTest : public MasterDataTest {
protected:
    // Focus checks and key events depend on the window being active, and activation is
    // asynchronous on many platforms, so the helper waits for it before the test types anything.
    void open(ScreenWindow& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Types each text into its box, which holds the focus when its turn
    // comes, and Enter after it.
    static void typeAlong(ScreenWindow& window, const std::vector<std::pair<std::string, QString>>& path) {
        // The focus is checked before each text is typed, so a broken step is reported at the box
        // where it happens and not only in the saved record.
        for (const auto& [box, text] : path) {
            EXPECT_EQ(focused(), box);
            typeAndEnter(window, text);
        }
    }
    // The Enter after the last box moved the focus to the save button without
    // pressing it; Space presses it.
    void pressSaveWithSpace(ScreenWindow& window, DataFile file) {
        EXPECT_EQ(focused(), "Command4");
        // An empty file at this point proves that the Enter which reached the button did not save.
        // The helper therefore suits only tests that begin without records in that file.
        EXPECT_EQ(fileBytes(file).size(), 0u);
        QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    }
};

TEST_F(WindowsTest, CategoryTypedAndSaved) {
    // The branch and accountant labels stay empty on this screen even when the
    // opener hands names over.
    CategoriesWindow window(*store, context, ScreenRequest{ScreenId::Categories, "الفرع الاول", "أحمد", 0, {}}, {},
                            nullptr);
    EXPECT_EQ(window.objectName(), "Form24");
    EXPECT_EQ(fromQt(window.findChild<QLabel*>("fra")->text()), "");
    EXPECT_EQ(fromQt(window.findChild<QLabel*>("mh")->text()), "");
    open(window);
    typeAlong(window, {{"fa", "5"}, {"nx", "ألبان"}});
    pressSaveWithSpace(window, DataFile::Categories);

    const auto bytes = fileBytes(DataFile::Categories);
    // One record of 64 bytes is the whole file, so the single Space press saved exactly once.
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(i32At(bytes, categoryAt::recordNumber), 1);
    EXPECT_EQ(i32At(bytes, categoryAt::categoryCode), 5);
    EXPECT_EQ(decodedTextAt(bytes, categoryAt::name, 40), padded("ألبان", 40));
    // The focus returns to the code box, ready for the next category, and the first list row
    // already shows the saved name.
    EXPECT_EQ(focused(), "fa");
    auto* l1 = window.findChild<QLabel*>("l1_0");
    ASSERT_NE(l1, nullptr);
    EXPECT_EQ(fromQt(l1->text()), "ألبان");
    // The tooltip pads month and day to two digits, unlike the last-invoice date in the suppliers
    // list.
    EXPECT_EQ(fromQt(l1->toolTip()), "1426/03/07");
}

TEST_F(WindowsTest, ItemTypedAlongTheCardsPathAndSaved) {
    CategoryRecord category;
    category.recordNumber = 1;
    // The code 40 differs from the record number 1 so that the two category fields of the saved
    // item can be told apart.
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
    // Enter without text passes over a name box that is left empty and reaches the first figure.
    enter(window);
    EXPECT_EQ(focused(), "gn(0)");
    typeAndEnter(window, "12");
    typeAndEnter(window, "3");
    for (int row = 2; row <= 9; ++row) {
        EXPECT_EQ(focused(), "gn(" + std::to_string(row) + ")");
        // A read-only figure takes the focus and Enter but no typing.
        typeAndEnter(window, "9");
    }
    // The loop ended on row 9, so 4.5 goes to row 10, the bare Enter skips row 11, and 6 and 6.5
    // go to rows 12 and 13. From there the focus leaves the figures for ms1(0), passing rows 14 to
    // 18 by.
    typeAndEnter(window, "4.5");
    enter(window);
    typeAndEnter(window, "6");
    typeAndEnter(window, "6.5");
    EXPECT_EQ(focused(), "ms1(0)");
    // No supplier is found in an empty box: the focus stays.
    enter(window);
    EXPECT_EQ(focused(), "ms1(0)");
    // Walking through the whole card with Enter has written nothing; only the button below saves.
    EXPECT_EQ(fileBytes(DataFile::Items).size(), 0u);

    auto* co = window.findChild<QComboBox*>("co");
    ASSERT_NE(co, nullptr);
    // The Enter path stops at ms1(0), so the test moves the focus to the category box itself.
    co->setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_Down);
    // Entry 1 is the one stored category, as the code 40 and category record 1 in the saved item
    // confirm.
    EXPECT_EQ(co->currentIndex(), 1);
    QTest::mouseClick(window.findChild<QPushButton*>("Command1"), Qt::LeftButton);

    const auto items = fileBytes(DataFile::Items);
    ASSERT_EQ(items.size(), kItemSlot);
    EXPECT_EQ(i32At(items, itemAt::itemCode), 25);
    EXPECT_EQ(i32At(items, itemAt::categoryCode), 40);
    EXPECT_EQ(i16At(items, itemAt::categoryRecord), 1);
    EXPECT_EQ(decodedTextAt(items, itemAt::name(0), 40), padded("حليب", 40));
    EXPECT_EQ(decodedTextAt(items, itemAt::name(1), 40), padded("لبن", 40));
    // Rows 2 to 9 are expected to be 0 although 9 was typed into each of them, which proves that
    // the read-only boxes ignored the keys.
    const double expected[kFigureRows] = {12, 3, 0, 0, 0, 0, 0, 0, 0, 0, 4.5, 0, 6, 6.5, 0, 0, 0, 0, 0};
    for (int row = 0; row < kFigureRows; ++row) EXPECT_EQ(f64At(items, itemAt::figure(row, 1)), expected[row]) << row;
    // The index is addressed by item code: code 25 has the entry at (25 - 1) * kIndexSlot, and
    // that entry holds the record number, 1.
    EXPECT_EQ(i32At(fileBytes(DataFile::ItemIndex), (25 - 1) * kIndexSlot), 1);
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
    // The number box already offers 1, the code for the first supplier, so Enter alone accepts it.
    // No stored supplier has that number, so no question interrupts the way to rx(0).
    EXPECT_EQ(fromQt(window.findChild<QLineEdit*>("rg")->text()), "1");
    enter(window);
    EXPECT_EQ(focused(), "rx(0)");
    typeAndEnter(window, "شارع الملك");
    // Boxes left empty still take part in the walk, and each Enter must move exactly one box on.
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(focused(), "rx(" + std::to_string(i) + ")");
        enter(window);
    }
    typeAlong(window, {{"rm", "750"}});
    pressSaveWithSpace(window, DataFile::Suppliers);

    const auto bytes = fileBytes(DataFile::Suppliers);
    ASSERT_EQ(bytes.size(), kSupplierSlot);
    EXPECT_EQ(i32At(bytes, partyAt::recordNumber), 1);
    EXPECT_EQ(decodedTextAt(bytes, partyAt::name, 40), padded("شركة النور", 40));
    EXPECT_EQ(i32At(bytes, partyAt::partyCode), 1);
    EXPECT_EQ(decodedTextAt(bytes, partyAt::detail(0), 50), padded("شارع الملك", 50));
    // The amount typed into rm lands in the second balance, and the list label l4_0 shows the same
    // figure after the save.
    EXPECT_EQ(f64At(bytes, partyAt::balance(1)), 750);
    EXPECT_EQ(f64At(bytes, partyAt::savedOn), *dayCountFromHijri(1426, 3, 7));
    EXPECT_EQ(focused(), "nx");
    EXPECT_EQ(fromQt(window.findChild<QLabel*>("l4_0")->text()), "750");
    EXPECT_EQ(fromQt(window.findChild<QLabel*>("lf")->text()), "2");
}

TEST_F(WindowsTest, CodeListShowsOverThePictureAndAClickedLineGoesIntoTheCode) {
    // Only index entries are written, code 3 for record 1 and code 7 for record 2, with no item
    // records behind them. The list can therefore be filled from the index alone, and the unused
    // codes in between must not appear.
    ASSERT_TRUE(store->writeIndexEntry(3, 1).isOk());
    ASSERT_TRUE(store->writeIndexEntry(7, 2).isOk());
    ItemCardWindow window(*store, context, ScreenRequest{ScreenId::ItemCard, {}, {}, 0, {}}, {}, nullptr);
    open(window);
    auto* li = window.findChild<QListView*>("li");
    ASSERT_NE(li, nullptr);
    EXPECT_FALSE(li->isVisible());
    QTest::mouseClick(window.findChild<QPushButton*>("Command2"), Qt::LeftButton);
    ASSERT_TRUE(li->isVisible());
    ASSERT_EQ(li->model()->rowCount(), 2);
    EXPECT_EQ(li->model()->index(0, 0).data().toString(), "3");
    EXPECT_EQ(li->model()->index(1, 0).data().toString(), "7");
    // A Qt item view receives its mouse events on the viewport, and visualRect is given in
    // viewport coordinates, so the click is aimed there at the centre of the second line.
    QTest::mouseClick(li->viewport(), Qt::LeftButton, {}, li->visualRect(li->model()->index(1, 0)).center());
    EXPECT_EQ(fromQt(window.findChild<QLineEdit*>("no")->text()), "7");

    QWidget* im = window.findChild<QWidget*>("Im");
    ASSERT_NE(im, nullptr);
    // The move event is built by hand and sent straight to the picture, so the result does not
    // depend on where the real pointer is. Moving over the picture is what hides the list again.
    QMouseEvent move(QEvent::MouseMove, QPointF(4, 4), im->mapToGlobal(QPointF(4, 4)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(im, &move);
    EXPECT_FALSE(li->isVisible());

    // The code box takes eight characters at most.
    auto* no = window.findChild<QLineEdit*>("no");
    // The clicked code 7 is still in the box, so it is cleared first; otherwise it would use up
    // one of the eight places.
    no->setFocus();
    no->clear();
    type(window, "123456789");
    EXPECT_EQ(fromQt(no->text()), "12345678");
}

TEST_F(WindowsTest, CustomerTypedAndSaved) {
    CustomersWindow window(*store, context, ScreenRequest{ScreenId::Customers, "الفرع الاول", "أحمد", 0, {}}, {},
                           nullptr);
    EXPECT_EQ(window.objectName(), "Form19");
    open(window);
    // A customer has a single information box, named rx without an index, and the Enter after it
    // goes straight to the save button.
    typeAlong(window, {{"nx", "سالم"}, {"rx", "الحي الشرقي"}});
    pressSaveWithSpace(window, DataFile::Customers);
    const auto bytes = fileBytes(DataFile::Customers);
    ASSERT_EQ(bytes.size(), kCustomerSlot);
    // Customer records are read with the same party offsets as suppliers, although their slot size
    // is a constant of its own.
    EXPECT_EQ(decodedTextAt(bytes, partyAt::name, 40), padded("سالم", 40));
    EXPECT_EQ(decodedTextAt(bytes, partyAt::detail(0), 50), padded("الحي الشرقي", 50));
    EXPECT_EQ(fromQt(window.findChild<QLabel*>("l2_0")->text()), "الحي الشرقي");
    EXPECT_EQ(fromQt(window.findChild<QLabel*>("lf")->text()), "2");
    EXPECT_EQ(focused(), "nx");
}

// Every box, list and button carries its control name twice (objectName
// "rx_3", description "rx(3)") and every box a spoken name.
TEST_F(WindowsTest, EveryControlIsNamed) {
    // All four windows get the same request, which is enough here because only their controls are
    // examined and nothing is shown or saved.
    const ScreenRequest request{ScreenId::Suppliers, {}, {}, 0, {}};
    CategoriesWindow categories(*store, context, request, {}, nullptr);
    SuppliersWindow suppliers(*store, context, request, {}, nullptr);
    CustomersWindow customers(*store, context, request, {}, nullptr);
    ItemCardWindow card(*store, context, request, {}, nullptr);
    for (QDialog* window : std::initializer_list<QDialog*>{&categories, &suppliers, &customers, &card}) {
        const std::string form = fromQt(window->objectName());
        // The combo box's own inner edit and popup list are Qt's, not the screen's.
        const auto own = [](QWidget* w) { return !w->parentWidget()->inherits("QComboBox"); };
        std::vector<QWidget*> controls;
        for (auto* w : window->findChildren<QLineEdit*>())
            if (own(w)) controls.push_back(w);
        for (auto* w : window->findChildren<QListView*>())
            if (own(w)) controls.push_back(w);
        for (auto* w : window->findChildren<QComboBox*>()) controls.push_back(w);
        for (auto* w : window->findChildren<QPushButton*>()) controls.push_back(w);
        ASSERT_FALSE(controls.empty()) << form;
        for (QWidget* control : controls) {
            std::string described = fromQt(control->accessibleDescription());
            ASSERT_FALSE(described.empty()) << form << " " << fromQt(control->objectName());
            // Both parentheses become underscores and the last one is dropped, so rx(3) turns into
            // rx_3_ and then rx_3, while a name without an index such as Command4 stays as it is.
            for (char& c : described)
                if (c == '(' || c == ')') c = '_';
            if (!described.empty() && described.back() == '_') described.pop_back();
            EXPECT_EQ(fromQt(control->objectName()), described) << form;
            // Buttons are exempt from the check for a spoken name; boxes and lists must have one.
            if (!control->inherits("QPushButton")) {
                EXPECT_FALSE(control->accessibleName().isEmpty()) << form << " " << described;
            }
        }
    }
    // control takes the form with parentheses, and these look up high indexes, such as gn(18), the
    // last of the 19 figure rows counted from 0.
    EXPECT_NE(suppliers.control("rx(10)"), nullptr);
    EXPECT_NE(card.control("gn(18)"), nullptr);
    EXPECT_NE(card.control("ms1(3)"), nullptr);
}

TEST_F(WindowsTest, ListScreensAreBorderlessAndTheItemCardIsNot) {
    const ScreenRequest request{ScreenId::Suppliers, {}, {}, 0, {}};
    CategoriesWindow categories(*store, context, request, {}, nullptr);
    SuppliersWindow suppliers(*store, context, request, {}, nullptr);
    CustomersWindow customers(*store, context, request, {}, nullptr);
    ItemCardWindow card(*store, context, request, {}, nullptr);
    for (QDialog* window : std::initializer_list<QDialog*>{&categories, &suppliers, &customers, &card}) {
        // The item card is the one window expected to keep its frame, while being modal and laid
        // out right to left is required of all four.
        const bool borderless = window != &card;
        EXPECT_TRUE(window->isModal()) << fromQt(window->objectName());
        EXPECT_EQ(window->windowFlags().testFlag(Qt::FramelessWindowHint), borderless) << fromQt(window->objectName());
        EXPECT_EQ(window->layoutDirection(), Qt::RightToLeft) << fromQt(window->objectName());
    }
}

}  // namespace
}  // namespace zandrel::testing
