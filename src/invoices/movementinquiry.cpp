#include "invoices/movementinquiry.h"

#include <algorithm>

#include "store/bytes.h"
#include "store/layouts.h"
#include "store/number.h"

namespace zandrel {

MovementInquiryScreen::MovementInquiryScreen(RecordStore& store, ScreenHost& host) : store_(store), host_(host) {}

void MovementInquiryScreen::setItemNumber(const std::string& number) {
    sn = number;
    refreshMovements();
}

void MovementInquiryScreen::chooseKind(int option) {
    if (option != 0 && option != 1) return;
    o1 = option;
    refreshMovements();
}

void MovementInquiryScreen::refreshMovements() {
    const double value = boxValue(sn);
    const auto code = toInt32(value);
    if (value < 1 || !code) return;
    std::int32_t record = 0;
    if (host_.reportFailure(store_.readIndexEntry(*code, record))) return;
    // The card hands over only items it found; an entry naming no record
    // leaves the table as it is.
    if (record < 1) return;
    ItemRecord item;
    if (host_.reportFailure(store_.readRecord(DataFile::Items, record, item))) return;

    nx = item.names[0].shown();
    const int kind = o1 == 0 ? kMovementPurchase : kMovementSale;
    ll = kind == kMovementPurchase ? "المورد" : "العميل";
    invoiceFile_ = kind == kMovementPurchase ? DataFile::PurchaseInvoices : DataFile::SalesInvoices;
    af = std::to_string(item.movementCount[kind]);

    // A count beyond the slots of the list (a damaged record) lists every slot.
    const int count = std::clamp(item.movementCount[kind], 0, kMovementSlots);
    listed_.clear();
    for (int s = 0; s < count; ++s) listed_.emplace_back(item.movementInvoice(s, kind), item.movementLine(s, kind));
    vMaximum = count > 0 ? (count - 1) / kMovementRows : 0;
    vValue = 0;
    showPage();
}

void MovementInquiryScreen::scrollTo(int page) {
    if (page < 0 || page > vMaximum) return;
    vValue = page;
    showPage();
}

void MovementInquiryScreen::emptyRow(int r) {
    for (auto* column : {&l, &l1, &l2, &l3, &l4, &l5, &l6, &l7, &l8, &l9, &l10}) (*column)[r].clear();
}

void MovementInquiryScreen::showPage() {
    const std::int32_t invoiceCount = store_.recordCount(invoiceFile_);
    for (int r = 0; r < kMovementRows; ++r) emptyRow(r);
    std::array<std::uint8_t, InvoiceRecord::kSize> slot;
    for (int r = 0; r < kMovementRows; ++r) {
        const std::size_t m = static_cast<std::size_t>(vValue) * kMovementRows + static_cast<std::size_t>(r);
        if (m >= listed_.size()) break;
        const auto [number, line] = listed_[m];
        // A movement naming no stored invoice or no line slot (a damaged
        // record) keeps its row empty.
        if (number < 1 || number > invoiceCount || line < 0 || line >= kInvoiceLines) continue;
        // The invoice's header fields and its one line, read from the slot.
        if (host_.reportFailure(store_.readRecordBytes<InvoiceRecord>(invoiceFile_, number, slot))) return;
        const std::uint8_t* p = slot.data();
        const auto text = [p](std::size_t at) {
            decltype(InvoiceRecord::partyName) t;
            bytes::getRaw(p + at, t.bytes);
            return t.stored();
        };
        const auto figure = [p, at = line](int element) {
            return bytes::getF64(p + invoiceLayout::lineFigure(at, element));
        };
        l[r] = std::to_string(m + 1);
        l1[r] = std::to_string(bytes::getI32(p + invoiceLayout::kInvoiceNumber));
        l2[r] = std::to_string(line + 1);
        l3[r] = text(invoiceLayout::kPartyName);
        l4[r] = text(invoiceLayout::kBranchName);
        l5[r] = text(invoiceLayout::kAccountantName);
        l6[r] = plainForm(figure(kLineStock));
        l7[r] = plainForm(figure(kLineQuantity));
        l8[r] = plainForm(figure(kLinePrice));
        // From the two shown texts, as the row shows them.
        l9[r] = plainForm(boxValue(l7[r]) * boxValue(l8[r]));
        l10[r] = std::to_string(bytes::getI16(p + invoiceLayout::kYear)) + "/" +
                 std::to_string(bytes::getI16(p + invoiceLayout::kMonth)) + "/" +
                 std::to_string(bytes::getI16(p + invoiceLayout::kDay));
    }
}

}  // namespace zandrel
