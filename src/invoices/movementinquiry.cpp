#include "invoices/movementinquiry.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "store/bytes.h"
#include "store/layouts.h"
#include "store/number.h"
#include "store/text.h"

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
    // The item's name, its count and its movements of the kind, read from
    // the slot; nothing else of the item is decoded.
    std::array<std::uint8_t, ItemRecord::kSize> item;
    if (host_.reportFailure(store_.readRecordBytes<ItemRecord>(DataFile::Items, record, item))) return;
    const std::uint8_t* p = item.data();

    assignShownWindows1256(nx, fieldBytes(p + itemLayout::kNames, kWidth<decltype(ItemRecord::names)::value_type>));
    const int kind = o1 == 0 ? kMovementPurchase : kMovementSale;
    ll = kind == kMovementPurchase ? "المورد" : "العميل";
    invoiceFile_ = kind == kMovementPurchase ? DataFile::PurchaseInvoices : DataFile::SalesInvoices;
    const std::int32_t stored = bytes::getI32(p + itemLayout::movementCount(kind));
    assignWholeNumber(af, stored);

    // A count beyond the slots of the list (a damaged record) lists every slot.
    const int count = std::clamp(stored, 0, kMovementSlots);
    listed_.clear();
    for (int s = 0; s < count; ++s)
        listed_.emplace_back(bytes::getI32(p + itemLayout::movement(s, kind)),
                             bytes::getI32(p + itemLayout::movement(s, kMovementKinds + kind)));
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
        // Each text written into the row's string in the room it has.
        const std::uint8_t* p = slot.data();
        const auto text = [p](std::string& out, std::size_t at) {
            assignFromWindows1256(out, fieldBytes(p + at, kWidth<decltype(InvoiceRecord::partyName)>));
        };
        const auto figure = [p, at = line](int element) {
            return bytes::getF64(p + invoiceLayout::lineFigure(at, element));
        };
        assignWholeNumber(l[r], static_cast<std::int64_t>(m + 1));
        assignWholeNumber(l1[r], bytes::getI32(p + invoiceLayout::kInvoiceNumber));
        assignWholeNumber(l2[r], line + 1);
        text(l3[r], invoiceLayout::kPartyName);
        text(l4[r], invoiceLayout::kBranchName);
        text(l5[r], invoiceLayout::kAccountantName);
        assignPlainForm(l6[r], figure(kLineStock));
        assignPlainForm(l7[r], figure(kLineQuantity));
        assignPlainForm(l8[r], figure(kLinePrice));
        // From the values of the two shown texts, as the row shows them: a
        // text of no number ("inf", "nan") reads as 0.
        const auto shown = [](double figure) { return std::isfinite(figure) ? shownValue(figure) : 0.0; };
        assignPlainForm(l9[r], shown(figure(kLineQuantity)) * shown(figure(kLinePrice)));
        std::string& date = l10[r];
        const auto add = [&](std::int16_t number) {
            char digits[8];
            date.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
        };
        date.clear();
        add(bytes::getI16(p + invoiceLayout::kYear));
        date += '/';
        add(bytes::getI16(p + invoiceLayout::kMonth));
        date += '/';
        add(bytes::getI16(p + invoiceLayout::kDay));
    }
}

}  // namespace zandrel
