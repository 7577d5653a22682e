#pragma once
// Where each field of each record lies, in bytes from the start of the
// record, written down from the record layouts of the data files rather than
// taken from the store's own layout code: the byte tests compare what the
// store writes against these. Arrays are element after element from index 0.

#include <cstddef>

namespace zandrel::testing::offsets {

// Slot lengths of the data files; a customer's record fills only the start of
// its slot.
constexpr std::size_t kItemSlot = 12440;
constexpr std::size_t kInvoiceSlot = 7070;
constexpr std::size_t kSupplierSlot = 716;
constexpr std::size_t kIndexSlot = 4;
constexpr std::size_t kAccountantSlot = 286;
constexpr std::size_t kCustomerSlot = 12440;
constexpr std::size_t kVoucherSlot = 150;
constexpr std::size_t kBranchSlot = 88;
constexpr std::size_t kCategorySlot = 64;

namespace itemAt {
constexpr std::size_t size = 12440;
constexpr std::size_t recordNumber = 0;
constexpr std::size_t itemCode = 4;
constexpr std::size_t categoryCode = 8;
constexpr std::size_t categoryRecord = 12;
constexpr std::size_t categoryName = 14;  // 40 characters
constexpr std::size_t expiryDay = 54;     // 3 × 16 bits, element 0 used
constexpr std::size_t expiryMonth = 60;
constexpr std::size_t expiryYear = 66;
// Name i of 4, 40 characters each.
constexpr std::size_t name(int i) { return 72 + static_cast<std::size_t>(i) * 40; }
// Figure row r (0 to 18) of branch column b (0 to 50).
constexpr std::size_t figure(int row, int branch) { return 232 + static_cast<std::size_t>(row * 51 + branch) * 8; }
// The invoice and the line of movement slot s (0 to 100) of kind k (0 to 4).
constexpr std::size_t movementInvoice(int slot, int kind) {
    return 7984 + static_cast<std::size_t>(slot * 10 + kind) * 4;
}
constexpr std::size_t movementLine(int slot, int kind) {
    return 7984 + static_cast<std::size_t>(slot * 10 + 5 + kind) * 4;
}
constexpr std::size_t movementCount(int kind) { return 12024 + static_cast<std::size_t>(kind) * 4; }
// Supplier name i of 10, 30 characters each; element 3 is the stock category text.
constexpr std::size_t supplierName(int i) { return 12044 + static_cast<std::size_t>(i) * 30; }
constexpr std::size_t supplierNumber(int i) { return 12344 + static_cast<std::size_t>(i) * 4; }
constexpr std::size_t notes = 12364;  // 60 characters
constexpr std::size_t savedBy = 12424;
constexpr std::size_t savedInBranch = 12428;
constexpr std::size_t savedOn = 12432;
}  // namespace itemAt

namespace invoiceAt {
constexpr std::size_t size = 7070;
constexpr std::size_t partyNumber = 0;
constexpr std::size_t partyName = 4;  // 40 characters
constexpr std::size_t paymentType = 44;
constexpr std::size_t lineCategoryCode(int line) { return 46 + static_cast<std::size_t>(line) * 2; }
constexpr std::size_t lineCategoryName(int line) { return 148 + static_cast<std::size_t>(line) * 40; }
constexpr std::size_t accountantBalance(int i) { return 2188 + static_cast<std::size_t>(i) * 8; }
constexpr std::size_t partyBalance(int i) { return 2212 + static_cast<std::size_t>(i) * 8; }
constexpr std::size_t invoiceNumber = 2236;
constexpr std::size_t invoiceValue = 2240;
// Element 0: the invoice's date; element 1: the party's previous one (for a
// transfer, the transfer date).
constexpr std::size_t day(int i) { return 2248 + static_cast<std::size_t>(i) * 2; }
constexpr std::size_t month(int i) { return 2252 + static_cast<std::size_t>(i) * 2; }
constexpr std::size_t year(int i) { return 2256 + static_cast<std::size_t>(i) * 2; }
constexpr std::size_t accountantName = 2260;  // 40 characters
constexpr std::size_t branchName = 2300;      // 40 characters
constexpr std::size_t recordNumber = 2340;
constexpr std::size_t lineItemCode(int line) { return 2344 + static_cast<std::size_t>(line) * 4; }
constexpr std::size_t lineItemName(int line) { return 2548 + static_cast<std::size_t>(line) * 40; }
// Figure j (0 to 5) of a line.
constexpr std::size_t lineFigure(int line, int j) { return 4588 + static_cast<std::size_t>(line * 48 + j * 8); }
constexpr std::size_t lineCount = 7036;
constexpr std::size_t total = 7038;
constexpr std::size_t discount = 7046;
constexpr std::size_t savedBy = 7054;
constexpr std::size_t savedInBranch = 7058;
constexpr std::size_t savedOn = 7062;
}  // namespace invoiceAt

namespace partyAt {
constexpr std::size_t size = 716;
constexpr std::size_t recordNumber = 0;
constexpr std::size_t name = 4;  // 40 characters
constexpr std::size_t partyCode = 44;
// Detail i of 12, 50 characters each.
constexpr std::size_t detail(int i) { return 48 + static_cast<std::size_t>(i) * 50; }
constexpr std::size_t lastPaymentType = 648;
constexpr std::size_t balance(int i) { return 650 + static_cast<std::size_t>(i) * 8; }
constexpr std::size_t lastDiscount = 674;
constexpr std::size_t lastInvoiceNumber = 682;
constexpr std::size_t lastInvoiceValue = 686;
constexpr std::size_t lastDay = 694;
constexpr std::size_t lastMonth = 696;
constexpr std::size_t lastYear = 698;
constexpr std::size_t savedBy = 700;
constexpr std::size_t savedInBranch = 704;
constexpr std::size_t savedOn = 708;
}  // namespace partyAt

namespace accountantAt {
constexpr std::size_t size = 286;
constexpr std::size_t recordNumber = 0;
constexpr std::size_t name = 4;         // 40 characters
constexpr std::size_t password = 44;    // 20 characters
constexpr std::size_t info = 64;        // 20 characters
constexpr std::size_t unusedText = 84;  // 20 zero bytes
constexpr std::size_t unused16 = 104;
constexpr std::size_t permission(int i) { return 106 + static_cast<std::size_t>(i) * 2; }
constexpr std::size_t balance(int i) { return 208 + static_cast<std::size_t>(i) * 8; }
constexpr std::size_t unused4 = 240;
constexpr std::size_t unusedText2 = 244;  // 20 zero bytes
constexpr std::size_t unused6 = 264;
constexpr std::size_t savedBy = 270;
constexpr std::size_t savedInBranch = 274;
constexpr std::size_t savedOn = 278;
}  // namespace accountantAt

namespace branchAt {
constexpr std::size_t size = 88;
constexpr std::size_t lastPurchaseInvoiceNumber = 64;
}  // namespace branchAt

namespace categoryAt {
constexpr std::size_t size = 64;
constexpr std::size_t recordNumber = 0;
constexpr std::size_t categoryCode = 4;
constexpr std::size_t name = 8;  // 40 characters
constexpr std::size_t savedBy = 48;
constexpr std::size_t savedInBranch = 52;
constexpr std::size_t savedOn = 56;
}  // namespace categoryAt

namespace voucherAt {
constexpr std::size_t size = 150;
constexpr std::size_t recordNumber = 0;
constexpr std::size_t partyNumber = 4;
constexpr std::size_t day = 8;
constexpr std::size_t month = 10;
constexpr std::size_t year = 12;
constexpr std::size_t name = 14;  // 40 characters
constexpr std::size_t amount = 54;
constexpr std::size_t voucherNumber = 58;
constexpr std::size_t balanceShown = 62;
constexpr std::size_t unused8 = 66;
constexpr std::size_t notes = 74;  // 60 characters
constexpr std::size_t savedBy = 134;
constexpr std::size_t savedInBranch = 138;
constexpr std::size_t savedOn = 142;
}  // namespace voucherAt

// The worked figures of the layouts, so a slip in a formula above cannot pass.
static_assert(itemAt::figure(0, 3) == 256 && itemAt::figure(11, 1) == 4728);
static_assert(itemAt::movementInvoice(4, 0) == 8144 && itemAt::movementLine(4, 0) == 8164);
static_assert(itemAt::savedOn + 8 == itemAt::size);
static_assert(invoiceAt::lineItemCode(50) == 2544 && invoiceAt::lineItemName(50) == 4548);
static_assert(invoiceAt::lineFigure(50, 0) == 6988 && invoiceAt::lineFigure(50, 5) + 8 == invoiceAt::lineCount);
static_assert(invoiceAt::savedOn + 8 == invoiceAt::size);
static_assert(partyAt::savedOn + 8 == partyAt::size && 2 * kCustomerSlot == 24880);
static_assert(accountantAt::savedOn + 8 == accountantAt::size);
static_assert(categoryAt::savedOn + 8 == categoryAt::size);
static_assert(voucherAt::savedOn + 8 == voucherAt::size);

}  // namespace zandrel::testing::offsets
