#pragma once
// The record types of the fourteen data files, each with its exact size.
// Every type has one encode and one decode that write and read it field by
// field at the offsets of its layout (store/layouts.h); nothing is copied to
// disk as a struct.

#include <array>
#include <cstddef>
#include <cstdint>

#include "store/text.h"

namespace zandrel {

// ---- Item record (file 1) and item index (file 4) --------------------------

inline constexpr int kFigureRows = 19;
inline constexpr int kBranchColumns = 51;
inline constexpr int kMovementSlots = 101;
inline constexpr int kMovementKinds = 5;
// A movement slot holds, for each kind, the invoice's record number and then,
// kMovementKinds columns further, the line within it.
inline constexpr int kMovementColumns = 2 * kMovementKinds;
inline constexpr int kMovementPurchase = 0;
inline constexpr int kMovementSale = 1;
// Item codes run from 1 to the largest that the eight-character code box can
// type; the index holds one entry per code and never grows past this one.
inline constexpr std::int32_t kMaxItemCode = 99'999'999;

// Rows of branchFigures.
enum FigureRow : int {
    kStock = 0,
    kReorderLevel = 1,
    kTotal = 2,
    kOpeningStock = 3,
    kLastPurchaseQuantity = 4,
    kSoldSoFar = 5,
    kPurchaseReturns = 6,
    kSalesReturns = 7,
    kReservedForSale = 8,
    kBoughtNotInStock = 9,
    kLastCost = 10,
    kAverageCost = 11,
    kSalePrice = 12,
    kSecondSalePrice = 13,
    kStockAtAverageCost = 14,
    kStockAtLastCost = 15,
    kStockAtSalePrice = 16,
    kLastSalePrice = 17,
    kAverageSalePrice = 18,
};

struct ItemRecord {
    static constexpr std::size_t kSize = 12440;

    std::int32_t recordNumber = 0;
    std::int32_t itemCode = 0;
    std::int32_t categoryCode = 0;
    std::int16_t categoryRecord = 0;
    FixedText<40> categoryName;
    std::array<std::int16_t, 3> expiryDay{};
    std::array<std::int16_t, 3> expiryMonth{};
    std::array<std::int16_t, 3> expiryYear{};
    std::array<FixedText<40>, 4> names{};
    // branchFigures[row][branch]: row r of branch b.
    std::array<std::array<double, kBranchColumns>, kFigureRows> branchFigures{};
    // movements[slot][column]: column k (0 to 4) is the invoice record number of
    // a movement of kind k, column kMovementKinds + k the line index within
    // that invoice.
    std::array<std::array<std::int32_t, kMovementColumns>, kMovementSlots> movements{};
    std::array<std::int32_t, kMovementKinds> movementCount{};
    std::array<FixedText<30>, 10> supplierNames{};
    std::array<std::int32_t, 5> supplierNumbers{};
    FixedText<60> notes;
    std::int32_t savedBy = 0;
    std::int32_t savedInBranch = 0;
    double savedOn = 0;

    double& figure(int row, int branch) { return branchFigures[row][branch]; }
    double figure(int row, int branch) const { return branchFigures[row][branch]; }
    std::int32_t movementInvoice(int slot, int kind) const { return movements[slot][kind]; }
    std::int32_t movementLine(int slot, int kind) const { return movements[slot][kMovementKinds + kind]; }
    void setMovement(int slot, int kind, std::int32_t invoice, std::int32_t line) {
        movements[slot][kind] = invoice;
        movements[slot][kMovementKinds + kind] = line;
    }

    bool operator==(const ItemRecord&) const = default;
};

void encode(const ItemRecord& record, std::uint8_t* out);
void decode(const std::uint8_t* in, ItemRecord& record);

// ---- Invoice record (files 2, 7 and 8) -------------------------------------

inline constexpr int kInvoiceLines = 51;

struct InvoiceRecord {
    static constexpr std::size_t kSize = 7070;

    std::int32_t partyNumber = 0;
    FixedText<40> partyName;
    std::int16_t paymentType = 0;  // 0 cash, 1 credit, 2 bank
    std::array<std::int16_t, kInvoiceLines> lineCategoryCode{};
    std::array<FixedText<40>, kInvoiceLines> lineCategoryName{};
    std::array<double, 3> accountantBalances{};
    std::array<double, 3> partyBalances{};
    std::int32_t invoiceNumber = 0;
    double invoiceValue = 0;
    std::array<std::int16_t, 2> day{};
    std::array<std::int16_t, 2> month{};
    std::array<std::int16_t, 2> year{};
    FixedText<40> accountantName;
    FixedText<40> branchName;
    std::int32_t recordNumber = 0;
    std::array<std::int32_t, kInvoiceLines> lineItemCode{};
    std::array<FixedText<40>, kInvoiceLines> lineItemName{};
    // lineFigures[k][j]: element j (a LineFigure) of line k.
    std::array<std::array<double, 6>, kInvoiceLines> lineFigures{};
    std::int16_t lineCount = 0;
    double total = 0;
    double discount = 0;
    std::int32_t savedBy = 0;
    std::int32_t savedInBranch = 0;
    double savedOn = 0;

    bool operator==(const InvoiceRecord&) const = default;
};

// Elements of InvoiceRecord::lineFigures.
enum LineFigure : int {
    kLineStock = 0,
    kLineLastPrice = 1,     // purchases: last cost; sales: last sale price
    kLineAveragePrice = 2,  // purchases: average cost; sales: average sale price
    kLineTotal = 3,
    kLineQuantity = 4,
    kLinePrice = 5,
};

// Elements of InvoiceRecord::lineFigures in a transfer (file 8).
enum TransferLineFigure : int {
    kFromBefore = 0,  // stock in the branch the stock leaves, before the line
    kToBefore = 1,    // stock in the branch it goes to, before
    kFromAfter = 2,   // stock in the branch it leaves, after
    kToAfter = 3,     // stock in the branch it goes to, after
    kMoved = 4,       // the quantity moved
};

void encode(const InvoiceRecord& record, std::uint8_t* out);
void decode(const std::uint8_t* in, InvoiceRecord& record);

// ---- Party record (suppliers, file 3; customers, file 6) --------------------

struct PartyRecord {
    static constexpr std::size_t kSize = 716;

    std::int32_t recordNumber = 0;
    FixedText<40> name;
    std::int32_t partyCode = 0;
    std::array<FixedText<50>, 12> details{};
    std::int16_t lastPaymentType = 0;
    std::array<double, 3> balances{};  // 0 cash, 1 credit, 2 bank
    double lastDiscount = 0;
    std::int32_t lastInvoiceNumber = 0;
    double lastInvoiceValue = 0;
    std::int16_t lastDay = 0;
    std::int16_t lastMonth = 0;
    std::int16_t lastYear = 0;
    std::int32_t savedBy = 0;
    std::int32_t savedInBranch = 0;
    double savedOn = 0;

    bool operator==(const PartyRecord&) const = default;
};

void encode(const PartyRecord& record, std::uint8_t* out);
void decode(const std::uint8_t* in, PartyRecord& record);

// ---- Accountant record (file 5) --------------------------------------------

inline constexpr int kPermissionCount = 8;  // elements 0 to 7 are in use

struct AccountantRecord {
    static constexpr std::size_t kSize = 286;

    std::int32_t recordNumber = 0;
    FixedText<40> name;
    FixedText<20> password;
    FixedText<20> info;
    std::array<std::uint8_t, 20> unused84{};
    std::int16_t unused104 = 0;
    std::array<std::int16_t, 51> permissions{};
    std::array<double, 4> balances{};  // 0 cash, 1 credit purchases, 2 credit sales
    std::array<std::uint8_t, 4> unused240{};
    std::array<std::uint8_t, 20> unused244{};
    std::array<std::uint8_t, 6> unused264{};
    std::int32_t savedBy = 0;
    std::int32_t savedInBranch = 0;
    double savedOn = 0;

    bool operator==(const AccountantRecord&) const = default;
};

void encode(const AccountantRecord& record, std::uint8_t* out);
void decode(const std::uint8_t* in, AccountantRecord& record);

// ---- Branch record (file 13) -----------------------------------------------

struct BranchRecord {
    static constexpr std::size_t kSize = 88;

    std::array<std::uint8_t, 64> unused0{};
    std::int32_t lastPurchaseInvoiceNumber = 0;
    std::array<std::uint8_t, 20> unused68{};

    bool operator==(const BranchRecord&) const = default;
};

void encode(const BranchRecord& record, std::uint8_t* out);
void decode(const std::uint8_t* in, BranchRecord& record);

// ---- Category record (file 14) ---------------------------------------------

struct CategoryRecord {
    static constexpr std::size_t kSize = 64;

    std::int32_t recordNumber = 0;
    std::int32_t categoryCode = 0;
    FixedText<40> name;
    std::int32_t savedBy = 0;
    std::int32_t savedInBranch = 0;
    double savedOn = 0;

    bool operator==(const CategoryRecord&) const = default;
};

void encode(const CategoryRecord& record, std::uint8_t* out);
void decode(const std::uint8_t* in, CategoryRecord& record);

// ---- Voucher record (settlements, files 9 and 10; vouchers, 11 and 12) ------

struct VoucherRecord {
    static constexpr std::size_t kSize = 150;

    std::int32_t recordNumber = 0;
    std::int32_t partyNumber = 0;
    std::int16_t day = 0;
    std::int16_t month = 0;
    std::int16_t year = 0;
    FixedText<40> name;
    std::int32_t amount = 0;
    std::int32_t voucherNumber = 0;
    std::int32_t balanceShown = 0;
    std::array<std::uint8_t, 8> unused66{};
    FixedText<60> notes;
    std::int32_t savedBy = 0;
    std::int32_t savedInBranch = 0;
    double savedOn = 0;

    bool operator==(const VoucherRecord&) const = default;
};

void encode(const VoucherRecord& record, std::uint8_t* out);
void decode(const std::uint8_t* in, VoucherRecord& record);

}  // namespace zandrel
