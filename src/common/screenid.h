#pragma once
// The screens, by the id a screen asks its host for. Kept apart from the host
// interface so that adding one recompiles only what names screens.

namespace zandrel {

// Every screen another screen may ask for. The main window, the one place that
// knows every window, opens them.
enum class ScreenId {
    Login,
    BranchSelection,
    Accountants,
    Categories,
    ItemCard,
    Suppliers,
    Customers,
    PurchaseInvoice,
    SalesInvoice,
    PurchaseInvoiceBrowser,
    SalesInvoiceBrowser,
    ItemPicker,
    MovementInquiry,
    Transfer,
    SupplierSettlement,
    CustomerSettlement,
    ReceiptVoucher,
    PaymentVoucher,
    Export,
    ReorderList,
    Backup,
};

}  // namespace zandrel
