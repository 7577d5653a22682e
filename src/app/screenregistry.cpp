/*
 * Maps each screen id to the way it opens: a factory for a window or a function that runs a tool.
 * Two templates adapt the windows' constructors to the one factory signature, rowOf() holds the
 * table, and screenRow() stamps the id on its result. AppScreens looks up the row of a request,
 * while the main window walks screenRows() for its tools menu.
 */
#include "app/screenregistry.h"

#include "common/screenid.h"
#include "invoices/windows/invoicebrowserwindow.h"
#include "invoices/windows/invoicewindow.h"
#include "invoices/windows/itempickerwindow.h"
#include "invoices/windows/movementinquirywindow.h"
#include "masterdata/windows/categorieswindow.h"
#include "masterdata/windows/customerswindow.h"
#include "masterdata/windows/itemcardwindow.h"
#include "masterdata/windows/supplierswindow.h"
#include "settlements/windows/settlementwindow.h"
#include "settlements/windows/voucherwindow.h"
#include "shell/windows/accountantswindow.h"
#include "shell/windows/branchselectionwindow.h"
#include "tools/windows/backupwindow.h"
#include "tools/windows/exportwindow.h"
#include "tools/windows/reorderlistwindow.h"
#include "transfers/windows/transferwindow.h"

namespace zandrel {
namespace {

// A window built over the store and the context, with `extra` (a kind)
// between them and the request.
template <class Window, auto... extra>
std::unique_ptr<ScreenWindow> window(const ScreenParts& parts, const ScreenRequest& request, QWidget* parent) {
    // Each instantiation is a plain function whose address fits WindowFactory. Without a kind the
    // pack expands to nothing: CustomersWindow gets store, context, request, opener, parent, while
    // window<InvoiceWindow, InvoiceKind::Sales> puts Sales in third place.
    return std::make_unique<Window>(parts.store, parts.context, extra..., request, parts.opener, parent);
}

// A window that also changes what the main screen shows.
template <class Window>
std::unique_ptr<ScreenWindow> mainScreenWindow(const ScreenParts& parts, const ScreenRequest& request,
                                               QWidget* parent) {
    // The window gets the same MainScreen the main window reads, and its changes show once
    // MainWindow::refresh() runs after the screen has closed.
    return std::make_unique<Window>(parts.store, parts.context, parts.mainScreen, request, parts.opener, parent);
}

// One case per id and no default, so that the compiler names an id without a
// row (-Wswitch is an error in this target).
std::optional<ScreenRow> rowOf(ScreenId id) {
    switch (id) {
        // The login opens before the main window does, from the start-up.
        case ScreenId::Login: return ScreenRow{};
        case ScreenId::BranchSelection: return ScreenRow{.create = mainScreenWindow<BranchSelectionWindow>};
        case ScreenId::Accountants: return ScreenRow{.create = window<AccountantsWindow>};
        case ScreenId::Categories: return ScreenRow{.create = window<CategoriesWindow>};
        // The card keeps the figures of the current branch, none before a login.
        case ScreenId::ItemCard: return ScreenRow{.create = window<ItemCardWindow>, .needsLogin = true};
        case ScreenId::Suppliers: return ScreenRow{.create = window<SuppliersWindow>};
        case ScreenId::Customers: return ScreenRow{.create = window<CustomersWindow>};
        case ScreenId::PurchaseInvoice:
            return ScreenRow{.create = window<InvoiceWindow, InvoiceKind::Purchase>, .needsLogin = true};
        case ScreenId::SalesInvoice:
            return ScreenRow{.create = window<InvoiceWindow, InvoiceKind::Sales>, .needsLogin = true};
        case ScreenId::PurchaseInvoiceBrowser: return ScreenRow{.create = window<PurchaseInvoiceBrowserWindow>};
        case ScreenId::SalesInvoiceBrowser: return ScreenRow{.create = window<SalesInvoiceBrowserWindow>};
        case ScreenId::ItemPicker: return ScreenRow{.create = window<ItemPickerWindow>};
        case ScreenId::MovementInquiry: return ScreenRow{.create = window<MovementInquiryWindow>};
        case ScreenId::Transfer: return ScreenRow{.create = window<TransferWindow>, .needsLogin = true};
        case ScreenId::SupplierSettlement:
            return ScreenRow{.create = window<SettlementWindow, SettlementKind::Supplier>, .needsLogin = true};
        case ScreenId::CustomerSettlement:
            return ScreenRow{.create = window<SettlementWindow, SettlementKind::Customer>, .needsLogin = true};
        case ScreenId::ReceiptVoucher:
            return ScreenRow{.create = window<VoucherWindow, VoucherKind::Receipt>, .needsLogin = true};
        case ScreenId::PaymentVoucher:
            return ScreenRow{.create = window<VoucherWindow, VoucherKind::Payment>, .needsLogin = true};
        // AppScreens::open() looks at run before it asks for a window, so create stays null here.
        // Without needsLogin the tool runs before a login too.
        case ScreenId::Export: return ScreenRow{.run = runCsvExport, .tools = ToolsEntry{"export", "تصدير"}};
        case ScreenId::ReorderList:
            return ScreenRow{.create = window<ReorderListWindow>,
                             .needsLogin = true,
                             .tools = ToolsEntry{"reorder", "الاصناف تحت حد الطلب"}};
        case ScreenId::Backup:
            return ScreenRow{.run = runBackupNow, .tools = ToolsEntry{"backup", "نسخة احتياطية الان"}};
    }
    // Reached by a value outside the cases above, which is how the walk in screenRows() finds its
    // end. Login's default row is not empty, so it does not stop the walk.
    return std::nullopt;
}

}  // namespace

std::optional<ScreenRow> screenRow(ScreenId id) {
    std::optional<ScreenRow> row = rowOf(id);
    // rowOf() leaves id at its default, Login. Without this line the tools entry of ReorderList
    // would ask for Login, whose row has neither run nor create, and nothing would open.
    if (row) row->id = id;
    return row;
}

std::vector<ScreenRow> screenRows() {
    std::vector<ScreenRow> rows;
    // The walk has no upper bound to keep up to date, but a gap in the ids would end it early and
    // drop every later screen. Its order is also the order of the tools entries.
    for (int id = 0;; ++id) {
        const std::optional<ScreenRow> row = screenRow(static_cast<ScreenId>(id));
        if (!row) return rows;
        rows.push_back(*row);
    }
}

}  // namespace zandrel
