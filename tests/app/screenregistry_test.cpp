// The screen registry: which screens wait for a login, and the tools the
// menu "ادوات" offers, with the labels they are handed.
#include "app/screenregistry.h"
#include "common/screenid.h"

#include <gtest/gtest.h>

#include <string>

namespace zandrel {
namespace {

const ScreenRow* toolRow(const std::vector<ScreenRow>& rows, const std::string& control) {
    for (const ScreenRow& row : rows)
        if (row.tools && row.tools->control == control) return &row;
    return nullptr;
}

TEST(ScreenRegistry, TheToolsExportAndListTheItemsToReorderWhateverThePermissions) {
    EXPECT_STREQ(kToolsMenuCaption, "ادوات");
    const std::vector<ScreenRow> rows = screenRows();
    const ScreenRow* exported = toolRow(rows, "export");
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(exported->id, ScreenId::Export);
    EXPECT_STREQ(exported->tools->caption, "تصدير");
    EXPECT_FALSE(exported->needsLogin);
    const ScreenRow* reorder = toolRow(rows, "reorder");
    ASSERT_NE(reorder, nullptr);
    EXPECT_EQ(reorder->id, ScreenId::ReorderList);
    EXPECT_STREQ(reorder->tools->caption, "الاصناف تحت حد الطلب");
    // The list is of the current branch, which a login chooses.
    EXPECT_TRUE(reorder->needsLogin);

    MainScreen screen;
    screen.fr = " الفرع 1 ";
    screen.mh = "  سالم";
    screen.applyPermissions({});
    const ScreenRequest request = screen.toolRequest(ScreenId::ReorderList);
    EXPECT_EQ(request.screen, ScreenId::ReorderList);
    EXPECT_EQ(request.fra, "الفرع 1");
    EXPECT_EQ(request.mh, "سالم");
}

// The screens that read or write the logged-in accountant's record, the
// current branch's record, or the current branch's column of the items: the
// item card before a login would keep its figures in column 0, which no
// branch shows once someone has logged in.
TEST(ScreenRegistry, TheScreensOfTheAccountantOrTheBranchWaitForALogin) {
    const ScreenId needing[] = {ScreenId::PurchaseInvoice,    ScreenId::SalesInvoice,       ScreenId::Transfer,
                                ScreenId::SupplierSettlement, ScreenId::CustomerSettlement, ScreenId::ReceiptVoucher,
                                ScreenId::PaymentVoucher,     ScreenId::ReorderList,        ScreenId::ItemCard};
    const std::vector<ScreenRow> rows = screenRows();
    ASSERT_GT(rows.size(), static_cast<std::size_t>(ScreenId::ReorderList));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].id, static_cast<ScreenId>(i));
        const bool needs = std::find(std::begin(needing), std::end(needing), rows[i].id) != std::end(needing);
        EXPECT_EQ(rows[i].needsLogin, needs);
    }
}

}  // namespace
}  // namespace zandrel
