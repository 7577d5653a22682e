#include "invoices/movementinquiry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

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
    listed_.reserve(static_cast<std::size_t>(count));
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
    for (auto* column : {&l, &l1, &l2, &l3, &l4, &l5, &l6, &l7, &l8, &l9, &l10}) (*column)[r].assign({});
}

namespace {

constexpr std::size_t kTextBytes = kWidth<decltype(InvoiceRecord::partyName)>;

// What a row shows of one invoice, copied out of its slot as it is read.
struct RowFields {
    std::int32_t line = -1;  // -1: the row stays empty
    std::int32_t invoiceNumber = 0;
    std::array<std::uint8_t, kTextBytes> party, branch, accountant;
    double stock, quantity, price;
    std::int16_t year, month, day;
};

// fromWindows1256 of a text field, written into `cell`.
void writeFieldText(MovementInquiryScreen::Cell& cell, const std::array<std::uint8_t, kTextBytes>& field) {
    cell.end(writeUtf8(fieldBytes(field.data(), field.size()), cell.room()));
}

void writeWhole(MovementInquiryScreen::Cell& cell, std::int64_t value) {
    cell.end(writeWholeNumber(value, cell.room()));
}

void writeFigure(MovementInquiryScreen::Cell& cell, double value) { cell.end(writePlainForm(value, cell.room())); }

}  // namespace

// The page's invoices are read first, one after another, and its rows
// written after, so that the writing runs on its own and not between two
// reads each time.
void MovementInquiryScreen::showPage() {
    const std::int32_t invoiceCount = store_.recordCount(invoiceFile_);
    const std::size_t first = static_cast<std::size_t>(vValue) * kMovementRows;
    std::array<RowFields, kMovementRows> rows;
    // The invoices the rows name, and the rows that name them.
    std::array<std::int32_t, kMovementRows> numbers;
    std::array<std::size_t, kMovementRows> rowOf;
    std::size_t named = 0;
    for (std::size_t r = 0; r < rows.size() && first + r < listed_.size(); ++r) {
        const auto [number, line] = listed_[first + r];
        // A movement naming no stored invoice or no line slot (a damaged
        // record) keeps its row empty.
        if (number < 1 || number > invoiceCount || line < 0 || line >= kInvoiceLines) continue;
        rows[r].line = line;
        numbers[named] = number;
        rowOf[named++] = r;
    }
    // The invoice's header fields and its one line. A failed read leaves its
    // row and the ones after it empty.
    std::size_t read = 0;
    const Status status =
        store_.visitRecords(invoiceFile_, std::span(numbers.data(), named), [&](std::int32_t, const std::uint8_t* p) {
            RowFields& row = rows[rowOf[read++]];
            const std::int32_t line = row.line;
            row.invoiceNumber = bytes::getI32(p + invoiceLayout::kInvoiceNumber);
            std::memcpy(row.party.data(), p + invoiceLayout::kPartyName, kTextBytes);
            std::memcpy(row.branch.data(), p + invoiceLayout::kBranchName, kTextBytes);
            std::memcpy(row.accountant.data(), p + invoiceLayout::kAccountantName, kTextBytes);
            row.stock = bytes::getF64(p + invoiceLayout::lineFigure(line, kLineStock));
            row.quantity = bytes::getF64(p + invoiceLayout::lineFigure(line, kLineQuantity));
            row.price = bytes::getF64(p + invoiceLayout::lineFigure(line, kLinePrice));
            row.year = bytes::getI16(p + invoiceLayout::kYear);
            row.month = bytes::getI16(p + invoiceLayout::kMonth);
            row.day = bytes::getI16(p + invoiceLayout::kDay);
            return true;
        });
    if (host_.reportFailure(status))
        for (std::size_t r = read < named ? rowOf[read] : rows.size(); r < rows.size(); ++r) rows[r].line = -1;
    for (int r = 0; r < kMovementRows; ++r) {
        const RowFields& row = rows[static_cast<std::size_t>(r)];
        if (row.line < 0) {
            emptyRow(r);
            continue;
        }
        writeWhole(l[r], static_cast<std::int64_t>(first) + r + 1);
        writeWhole(l1[r], row.invoiceNumber);
        writeWhole(l2[r], row.line + 1);
        writeFieldText(l3[r], row.party);
        writeFieldText(l4[r], row.branch);
        writeFieldText(l5[r], row.accountant);
        writeFigure(l6[r], row.stock);
        writeFigure(l7[r], row.quantity);
        writeFigure(l8[r], row.price);
        // From the values of the two shown texts, as the row shows them: a
        // text of no number ("inf", "nan") reads as 0.
        const auto shown = [](double figure) { return std::isfinite(figure) ? shownValue(figure) : 0.0; };
        writeFigure(l9[r], shown(row.quantity) * shown(row.price));
        char* at = l10[r].room();
        for (const std::int16_t part : {row.year, row.month, row.day}) {
            at = std::to_chars(at, at + 6, part).ptr;
            *at++ = '/';
        }
        l10[r].end(at - 1);
    }
}

}  // namespace zandrel
