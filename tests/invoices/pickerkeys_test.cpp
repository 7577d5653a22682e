// The item picker driven by keys alone, through the real windows: Enter in
// the purchase screen's empty item box opens the picker with its list
// focused, the arrows and the page keys move the mark and scroll the pages,
// Enter hands the marked code back, and Escape closes with nothing chosen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "common/screenid.h"
#include "invoicefixture_support.h"
#include "invoices/windows/invoicewindow.h"
#include "invoices/windows/itempickerwindow.h"
#include "support/guiapp.h"
#include "support/guikeys.h"

namespace zandrel {
namespace {

using testing::activate;
using testing::findControl;
using testing::focused;
using testing::InvoiceFiles;
using testing::type;
using testing::typeAndEnter;

const ScreenRequest kPurchase{ScreenId::PurchaseInvoice, "الفرع الثاني", "سالم", 0, {}};

class PickerKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.addCategory(3, "خضار");
        const auto dairy = static_cast<std::int16_t>(files.addCategory(4, "البان"));
        files.addItem(90, "جزر", 3, 1);
        // 45 items of the category, codes 201 to 245.
        for (int i = 1; i <= 45; ++i)
            files.addItem(200 + i, "صنف " + std::to_string(i), 4, dairy, {{kStock, static_cast<double>(i)}});
        files.addParty(DataFile::Suppliers, "مورد 1", {0, 0, 0});
    }

    // The purchase screen, typed by keys up to its empty item box with the
    // category 4 in fa(19).
    void startPurchase(InvoiceWindow& window) {
        window.show();
        activate(window);
        typeAndEnter(window, "1");
        ASSERT_EQ(focused(), "rf");
        typeAndEnter(window, "1");
        ASSERT_EQ(focused(), "td(0)");
        for (int i = 0; i < 3; ++i) testing::enter(window);
        ASSERT_EQ(focused(), "fa(19)");
        typeAndEnter(window, "4");
        ASSERT_EQ(focused(), "no(19)");
    }

    // The opener of the app for the picker: the real window, shown modally;
    // `drive` runs once it is active.
    ScreenOpener opener() {
        return [this](const ScreenRequest& request, QWidget* parent) -> std::string {
            if (request.screen != ScreenId::ItemPicker) return {};
            ItemPickerWindow picker(*files.store, files.context, request, {}, parent);
            QTimer::singleShot(0, &picker, [this, &picker] {
                // The picker becomes the focus window once its showing is through.
                EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == picker.windowHandle(); }));
                drive(picker);
                if (picker.isVisible()) {
                    ADD_FAILURE() << "the picker stayed open";
                    picker.done(0);
                }
            });
            picker.exec();
            ++pickerOpenings;
            return picker.givenAnswer();
        };
    }

    // The purchase screen typed up to its item box, where Enter opens the
    // picker, which `drive` drives; then the screen is active again.
    void pickThroughKeys(InvoiceWindow& window) {
        startPurchase(window);
        ASSERT_EQ(focused(), "no(19)");
        testing::enter(window);
        ASSERT_EQ(pickerOpenings, 1);
        activate(window);
    }

    static void press(QWidget& window, Qt::Key key) { QTest::keyClick(window.windowHandle(), key); }
    static QLabel* cell(QWidget& window, const char* array, int row) {
        return window.findChild<QLabel*>(QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(row));
    }

    InvoiceFiles files;
    std::function<void(ItemPickerWindow&)> drive;
    int pickerOpenings = 0;
};

TEST_F(PickerKeysTest, TheKeysAloneChooseAnItemPastTheFirstPage) {
    drive = [](ItemPickerWindow& picker) {
        // Each key, then the row that holds the focus and its mark, the
        // bar's value, and the code the marked row shows.
        struct Step {
            Qt::Key key;
            int row;
            int bar;
            const char* code;
        };
        const Step steps[] = {
            {Qt::Key_unknown, 0, 0, "201"},  // as the picker opens
            {Qt::Key_Down, 1, 0, "202"},       {Qt::Key_Down, 2, 0, "203"},      {Qt::Key_PageDown, 2, 20, "223"},
            {Qt::Key_PageDown, 17, 25, "243"}, {Qt::Key_End, 19, 25, "245"},     {Qt::Key_Up, 18, 25, "244"},
            {Qt::Key_Home, 0, 0, "201"},       {Qt::Key_PageDown, 0, 20, "221"}, {Qt::Key_Up, 0, 19, "220"},
            {Qt::Key_Down, 1, 19, "221"},      {Qt::Key_Down, 2, 19, "222"},
        };
        auto* bar = findControl<QScrollBar>(picker, "V");
        ASSERT_NE(bar, nullptr);
        for (const Step& step : steps) {
            SCOPED_TRACE(::testing::Message() << "key " << step.key << " to row " << step.row);
            if (step.key != Qt::Key_unknown) press(picker, step.key);
            EXPECT_EQ(focused(), "nx(" + std::to_string(step.row) + ")");
            EXPECT_EQ(bar->value(), step.bar);
            EXPECT_EQ(cell(picker, "nx1", step.row)->text(), step.code);
            for (const char* array : {"nx", "nx1", "nx2", "nx3"})
                EXPECT_EQ(cell(picker, array, step.row)->backgroundRole(), QPalette::Highlight) << array;
            EXPECT_EQ(cell(picker, "nx1", step.row == 0 ? 1 : 0)->backgroundRole(), QPalette::Midlight);
        }
        press(picker, Qt::Key_Return);
        EXPECT_EQ(picker.givenAnswer(), "222");
    };
    InvoiceWindow window(*files.store, files.context, InvoiceKind::Purchase, kPurchase, opener(), nullptr);
    pickThroughKeys(window);
    EXPECT_EQ(findControl<QLineEdit>(window, "no_19")->text(), "222");
    EXPECT_EQ(focused(), "no(19)");
    testing::enter(window);
    EXPECT_EQ(focused(), "km(19)");
    EXPECT_EQ(findControl<QLabel>(window, "nx_19")->text().trimmed(), "صنف 22");
}

// Tab goes round the list, the category list and the search box; Enter in
// the search box gives the list the focus; Escape chooses nothing.
TEST_F(PickerKeysTest, TabReachesTheListAndEscapeChoosesNothing) {
    drive = [](ItemPickerWindow& picker) {
        ASSERT_EQ(focused(), "nx(0)");
        const char* const round[] = {"co", "ns", "nx(0)", "co"};
        for (const char* next : round) {
            QTest::keyClick(picker.windowHandle(), Qt::Key_Tab);
            EXPECT_EQ(focused(), next);
        }
        QTest::keyClick(picker.windowHandle(), Qt::Key_Tab);
        type(picker, "3");
        ASSERT_EQ(focused(), "ns");
        EXPECT_EQ(cell(picker, "nx1", 0)->text(), "203") << "the names with 3: 3, 13, 23, 30 to 39 and 43";
        testing::enter(picker);
        EXPECT_EQ(focused(), "nx(0)");
        press(picker, Qt::Key_End);
        EXPECT_EQ(focused(), "nx(13)");
        EXPECT_EQ(cell(picker, "nx1", 13)->text(), "243");
        press(picker, Qt::Key_Escape);
        EXPECT_EQ(picker.givenAnswer(), "");
    };
    InvoiceWindow window(*files.store, files.context, InvoiceKind::Purchase, kPurchase, opener(), nullptr);
    pickThroughKeys(window);
    EXPECT_EQ(findControl<QLineEdit>(window, "no_19")->text(), "");
    EXPECT_EQ(focused(), "no(19)");
}

}  // namespace
}  // namespace zandrel
