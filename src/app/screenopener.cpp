#include "app/screenopener.h"

#include <memory>

#include "invoices/windows/invoicebrowserwindow.h"
#include "invoices/windows/itempickerwindow.h"
#include "invoices/windows/movementinquirywindow.h"
#include "invoices/windows/purchaseinvoicewindow.h"
#include "invoices/windows/salesinvoicewindow.h"
#include "masterdata/windows/categorieswindow.h"
#include "masterdata/windows/customerswindow.h"
#include "masterdata/windows/itemcardwindow.h"
#include "tools/windows/reorderlistwindow.h"
#include "masterdata/windows/supplierswindow.h"
#include "settlements/windows/settlementwindow.h"
#include "settlements/windows/voucherwindow.h"
#include "common/messages.h"
#include "shell/windows/accountantswindow.h"
#include "shell/windows/branchselectionwindow.h"
#include "tools/windows/exportwindow.h"
#include "common/windows/messagebox.h"
#include "transfers/windows/transferwindow.h"

namespace zandrel {
namespace {

template <class Window, class... Extra>
std::unique_ptr<ScreenWindow> make(RecordStore& store, WorkContext& context, const ScreenRequest& request,
                                   ScreenOpener opener, QWidget* parent, Extra&... extra) {
    return std::make_unique<Window>(store, context, extra..., request, std::move(opener), parent);
}

}  // namespace

std::string AppScreens::open(const ScreenRequest& request, QWidget* parent) {
    if (needsLogin(request.screen) && !context_.loggedIn()) {
        showMessageBox(parent, QMessageBox::NoIcon, toQt(kApplicationTitle), toQt(kLoginFirstMessage),
                       QMessageBox::Ok);
        return {};
    }
    if (request.screen == ScreenId::Export) {
        runCsvExport(store_, parent);
        return {};
    }
    const std::unique_ptr<ScreenWindow> window = create(request, parent);
    if (!window) return {};
    window->exec();
    return window->givenAnswer();
}

std::unique_ptr<ScreenWindow> AppScreens::create(const ScreenRequest& request, QWidget* parent) {
    const auto go = [&](auto tag, auto&... extra) -> std::unique_ptr<ScreenWindow> {
        using Window = typename decltype(tag)::type;
        return make<Window>(store_, context_, request, opener(), parent, extra...);
    };
    switch (request.screen) {
        case ScreenId::BranchSelection: return go(std::type_identity<BranchSelectionWindow>{}, mainScreen_);
        case ScreenId::Accountants: return go(std::type_identity<AccountantsWindow>{});
        case ScreenId::Categories: return go(std::type_identity<CategoriesWindow>{});
        case ScreenId::ItemCard: return go(std::type_identity<ItemCardWindow>{});
        case ScreenId::Suppliers: return go(std::type_identity<SuppliersWindow>{});
        case ScreenId::Customers: return go(std::type_identity<CustomersWindow>{});
        case ScreenId::ItemPicker: return go(std::type_identity<ItemPickerWindow>{});
        case ScreenId::PurchaseInvoice: return go(std::type_identity<PurchaseInvoiceWindow>{});
        case ScreenId::SalesInvoice: return go(std::type_identity<SalesInvoiceWindow>{});
        case ScreenId::ReorderList: return go(std::type_identity<ReorderListWindow>{});
        case ScreenId::PurchaseInvoiceBrowser: return go(std::type_identity<PurchaseInvoiceBrowserWindow>{});
        case ScreenId::SalesInvoiceBrowser: return go(std::type_identity<SalesInvoiceBrowserWindow>{});
        case ScreenId::MovementInquiry: return go(std::type_identity<MovementInquiryWindow>{});
        case ScreenId::SupplierSettlement:
        case ScreenId::CustomerSettlement: {
            SettlementKind kind = request.screen == ScreenId::SupplierSettlement ? SettlementKind::Supplier
                                                                                 : SettlementKind::Customer;
            return go(std::type_identity<SettlementWindow>{}, kind);
        }
        case ScreenId::ReceiptVoucher:
        case ScreenId::PaymentVoucher: {
            VoucherKind kind = request.screen == ScreenId::ReceiptVoucher ? VoucherKind::Receipt : VoucherKind::Payment;
            return go(std::type_identity<VoucherWindow>{}, kind);
        }
        case ScreenId::Transfer: return go(std::type_identity<TransferWindow>{});
        // Screens of later versions open nothing yet.
        default: return nullptr;
    }
}

}  // namespace zandrel
