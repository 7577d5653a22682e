// A list's cells show their texts as they are stored, never as markup, and
// offer assistive tools the press and double-click actions, which report the
// row and cell exactly as the mouse's click and double click.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "common/windows/pagedlistview.h"
#include "common/windows/pressable.h"
#include "support/guiapp.h"

namespace zandrel {
namespace {

TEST(Pressable, AListCellIsPressedAndDoubleClickedAsTheMouseDoes) {
    PagedListView view({{"الرقم", "l", 40}, {"الاسم", "l1", 120}}, {}, nullptr);
    view.QWidget::show();
    QSignalSpy numbers(&view, &PagedListView::numberClicked);
    QSignalSpy clicks(&view, &PagedListView::cellClicked);
    QSignalSpy doubles(&view, &PagedListView::cellDoubleClicked);

    QLabel* name = view.cell(3, 1);
    name->setText(QStringLiteral("مؤسسة النور"));
    QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(name);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("مؤسسة النور")) << "the shown text is its name";
    EXPECT_EQ(cell->text(QAccessible::Description), QStringLiteral("l1(3)"));
    ASSERT_NE(cell->actionInterface(), nullptr);
    EXPECT_EQ(cell->actionInterface()->actionNames(),
              (QStringList{QAccessibleActionInterface::pressAction(), QString::fromLatin1(kDoubleClickAction)}));

    // The press clicks once the call has returned, as a pressed button's
    // does, so a screen it opens never blocks the tool's call.
    cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0], (QList<QVariant>{3, 1}));
    EXPECT_EQ(numbers.count(), 0);

    QAccessible::queryAccessibleInterface(view.cell(5, 0))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();  // a press clicks once the call has returned
    ASSERT_EQ(numbers.count(), 1);
    EXPECT_EQ(numbers[0], (QList<QVariant>{5}));

    // A stored name is shown as it is, never as markup.
    name->setText(QStringLiteral("<b>حليب  كامل</b>"));
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("<b>حليب  كامل</b>"));
    EXPECT_EQ(name->textFormat(), Qt::PlainText);

    cell->actionInterface()->doAction(QString::fromLatin1(kDoubleClickAction));
    QCoreApplication::processEvents();  // a press clicks once the call has returned
    ASSERT_EQ(doubles.count(), 1);
    EXPECT_EQ(doubles[0], (QList<QVariant>{3, 1}));

    // A disabled list takes no press, as it takes no click.
    EXPECT_EQ(clicks.count(), 4) << "a double click clicks twice, as the mouse's does";
    view.setEnabled(false);
    EXPECT_FALSE(name->isEnabled());
    cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();  // a press clicks once the call has returned
    EXPECT_EQ(clicks.count(), 4);
}

}  // namespace
}  // namespace zandrel
