#pragma once
// The header and footer of both invoice screens: who works (accountant and
// branch, the accountant's balances), the party of the invoice with its
// balances and last invoice date, the invoice number and date, the payment
// type and the totals. The header keeps no state beyond the texts it shows and
// the party of its last successful lookup.

#include <array>
#include <cstdint>
#include <string>

#include "common/screenhost.h"
#include "invoices/invoicegrid.h"
#include "store/datafiles.h"
#include "store/workcontext.h"

namespace zandrel {

class InvoiceHeader {
public:
    InvoiceHeader(InvoiceKind kind, RecordStore& store, const WorkContext& context, ScreenHost& host,
                  const InvoiceGrid& grid);

    std::string mh;                 // the accountant's name
    std::string fra;                // the branch's name
    int o1 = 0;                     // the selected payment option: 0 cash, 1 credit (the bank option is hidden)
    std::array<std::string, 3> o2;  // the accountant's balances; o2(2) is hidden
    std::string mr;                 // the party number typed
    std::string mr1;                // the party's name
    std::array<std::string, 3> rm;  // the party's balances
    // Element 0: the invoice date; element 1: the party's last invoice date.
    std::array<std::string, 2> td, tm, ty;
    std::string rf;         // the invoice number
    std::string gf;         // the net value
    std::string ksm;        // the discount typed (purchase)
    std::string mkm = "0";  // the discount computed (sales)

    // The party shown in mr1 and rm: the record of the last successful lookup,
    // 0 when none. The save posts to this party.
    std::int32_t shownParty = 0;

    // The boxes the user types in: the invoice number `rf` on a purchase (a
    // sale's is proposed), the net value `gf` on a sale (a purchase's follows
    // the discount); the party's last invoice date, td(1), tm(1), ty(1), never.
    bool isTypedRf() const { return kind_ == InvoiceKind::Purchase; }
    bool isTypedGf() const { return kind_ == InvoiceKind::Sales; }
    static constexpr bool kTypedLastInvoiceDate = false;

    DataFile partyFile() const { return partyFileOf(kind_); }

    // The screen loads: the working date, the proposed invoice number and the
    // accountant's balances; false (after one message) when no accountant has
    // logged in or a record cannot be read, and the screen must close.
    bool open();
    // Reads the accountant record again and shows its balances.
    bool showAccountantBalances();

    void lookUpParty();  // Enter in mr
    // Enter in rf, td(0), tm(0), ty(0) or gf: moves the focus along the path.
    void enterIn(const std::string& control);
    void grossChanged();     // a change of gm
    void discountChanged();  // a change of ksm (purchase)
    void netChanged();       // a change of gf (sales)
    void openPartyScreen();  // the party screen button

    // The Gregorian date of the invoice date in td(0), tm(0) and ty(0), shown
    // quietly beside them; empty while they hold no real Hijri date.
    std::string invoiceDateGregorian() const;

private:
    void netFromDiscount();
    void discountFromNet();

    InvoiceKind kind_;
    RecordStore& store_;
    const WorkContext& context_;
    ScreenHost& host_;
    const InvoiceGrid& grid_;
};

}  // namespace zandrel
