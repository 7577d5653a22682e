#pragma once
// The suppliers screen (Form7): the list of suppliers with their totals, the
// searches by name and by supplier number, and the save, which rewrites a
// supplier brought up in place and keeps every field the screen does not edit.

#include <array>
#include <string>
#include <vector>

#include "common/pagedlist.h"
#include "common/screenhost.h"
#include "common/shownboxes.h"
#include "masterdata/partylist.h"
#include "store/datafiles.h"
#include "store/workcontext.h"

namespace zandrel {

class SuppliersScreen {
public:
    SuppliersScreen(RecordStore& store, const WorkContext& context, ScreenHost& host);

    void load();
    void enterNx();
    void enterRg();
    void enterRx(int i);
    void enterRm();
    void doubleClickName(int row);
    void clickNumber(int row);
    void newSupplier();
    void save();
    void cancel();
    void scrolled(int value);

    std::string nx;  // the name
    std::string rg;  // the supplier number, `partyCode`
    // details[0..10]: rx(0..2) the address, rx(3) the line of business,
    // rx(4) the person in charge, rx(5) and rx(6) the phones, rx(7..10) notes
    std::array<std::string, 11> rx;
    std::string rm;   // the credit total, `balances[1]`
    std::string lf;   // the record a save writes: count + 1, or the supplier brought up
    std::string fra;  // the branch, as the opener gave it
    std::string mh;   // the accountant, as the opener gave it
    PagedList list;   // columns `l` to `l6`, the scroll bar `v`, `mg`

private:
    // `rg` follows every change of `lf`: a new supplier's number is proposed
    // as its record number.
    void setLf(const std::string& text);
    // `lf` := count + 1, a new supplier; nothing is brought up.
    void proposeNew();
    void bringUp(std::int32_t k, const PartyRecord& record);
    // Asks about the first supplier that `matches` and brings it up on Yes.
    // Returns whether one matched.
    template <class Match>
    bool search(const Match& matches, const std::string& question);
    void clearBoxes();
    std::vector<std::string> typedBoxes() const;
    static constexpr std::size_t kRmBox = 13;  // rm after nx, rx(0..10) and rg in typedBoxes

    RecordStore& store_;
    const WorkContext& context_;
    ScreenHost& host_;
    // The supplier a search or a double-click brought up last, 0 when `lf`
    // proposes a new one. A search reads the file afresh and may bring up a
    // supplier another copy appended beyond the count the list last saw.
    std::int32_t broughtUp_ = 0;
    // nx, rx(0..10), rg, rm as the supplier brought up showed them.
    ShownBoxes shown_;
};

}  // namespace zandrel
