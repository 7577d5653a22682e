// The reorder list's window: the table shows the logic's rows under their
// captions, the count, and the two print buttons by their control names.

#include "tools/windows/reorderlistwindow.h"
#include "common/screenid.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <memory>

#include "support/guiapp.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

TEST(ReorderListWindow, ShowsTheItemsToReorderWithTheirCountAndPrintButtons) {
    testing::TempDir dir;
    std::unique_ptr<RecordStore> store;
    ASSERT_TRUE(RecordStore::open(dir.path(), store));
    WorkContext context{1, 3, workingDateText("1448/07/15")};
    // Codes 5, 6 and 7 become records 1, 2 and 3.
    for (std::int32_t code : {5, 6, 7}) {
        ItemRecord item;
        item.recordNumber = code - 4;
        item.itemCode = code;
        item.categoryName.set("البان");
        item.names[0].set("حليب " + std::to_string(code));
        // Item 6, with 50 against a level of 10, is the one left out, so the table has two rows
        // and row 1 is item 7.
        item.figure(kStock, 3) = code == 6 ? 50 : 2;
        item.figure(kReorderLevel, 3) = 10;
        item.figure(kLastCost, 3) = 1234.5;
        ASSERT_TRUE(store->writeRecord(DataFile::Items, item.recordNumber, item));
    }
    // The branch text names 2 while the context holds 3, where the figures are stored: the label
    // shows the request's text and the rows follow the context.
    ScreenRequest request{ScreenId::ReorderList, "الفرع 2", "سالم", 0, {}};
    // No separate load is called, so the rows must be in place once the constructor returns.
    ReorderListWindow window(*store, context, request, {}, nullptr);
    EXPECT_EQ(window.objectName(), QStringLiteral("ReorderList"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("الاصناف تحت حد الطلب"));

    // qobject_cast gives null for a missing control or one of another type, so each result is
    // asserted before it is used.
    auto* list = qobject_cast<QTableView*>(window.control("li"));
    ASSERT_NE(list, nullptr);
    QAbstractItemModel* model = list->model();
    ASSERT_EQ(model->rowCount(), 2);
    // The view knows the rows too, not only the model.
    EXPECT_EQ(list->verticalHeader()->count(), 2);
    ASSERT_EQ(model->columnCount(), 6);
    EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("حد الطلب"));
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("5"));
    EXPECT_EQ(model->index(1, 1).data().toString(), QStringLiteral("حليب 7"));
    EXPECT_EQ(model->index(1, 2).data().toString(), QStringLiteral("البان"));
    EXPECT_EQ(model->index(1, 3).data().toString(), QStringLiteral("2"));
    // 1234.5 gains a thousands separator and a second decimal.
    EXPECT_EQ(model->index(1, 5).data().toString(), QStringLiteral("1,234.50"));

    auto* count = qobject_cast<QLabel*>(window.control("mg"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text(), QStringLiteral("2"));
    auto* fra = qobject_cast<QLabel*>(window.control("fra"));
    ASSERT_NE(fra, nullptr);
    EXPECT_EQ(fra->text(), QStringLiteral("الفرع 2"));
    auto* print = qobject_cast<QPushButton*>(window.control("print"));
    auto* pdf = qobject_cast<QPushButton*>(window.control("pdf"));
    ASSERT_NE(print, nullptr);
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(print->text(), QStringLiteral("طباعة"));
    EXPECT_EQ(pdf->text(), QStringLiteral("PDF"));
    // In a dialog, Enter presses an auto-default button that has the focus, which here would start
    // a print.
    EXPECT_FALSE(print->autoDefault());

    // "PDF" asks for a file name and writes the list there, ".pdf" added.
    testing::TempDir out;
    const auto written = testing::savePdfThrough(pdf, out.path() / "حد الطلب");
    ASSERT_TRUE(std::filesystem::exists(written));
    // Existence alone would accept an empty file, so the size shows that content was written.
    EXPECT_GT(std::filesystem::file_size(written), 1000u);
}

}  // namespace
}  // namespace zandrel
