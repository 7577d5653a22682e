#pragma once
// The suppliers screen (Form7): the list of suppliers with their totals, the
// searches by name and by supplier number, and the save, which rewrites a
// supplier brought up in place and keeps every field the screen does not edit.

#include <array>
#include <string>

#include "shell/pagedlist.h"
#include "shell/screenhost.h"
#include "store/datafiles.h"
#include "store/workcontext.h"

namespace zandrel {

// List columns shared by the supplier and customer lists: l "الرقم", l1 the
// name, l2 "معلومات" (the first information line), l3 "مسدد", l4 "اجل",
// l5 "المجموع", l6 "اخر تعامل".
inline constexpr int kPartyColumns = 7;
bool fillPartyRow(const PartyRecord& record, ListRow& row);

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

    std::string nx;
    std::string rg;
    std::array<std::string, 11> rx;
    std::string rm;
    std::string lf;
    std::string fra;
    std::string mh;
    PagedList list;

private:
    // `rg` follows every change of `lf`: a new supplier's number is proposed
    // as its record number.
    void setLf(const std::string& text);
    void bringUp(std::int32_t k, const PartyRecord& record);
    // Asks about the first supplier that `matches` and brings it up on Yes.
    // Returns whether one matched.
    template <class Match>
    bool search(const Match& matches, const std::string& question);
    void clearBoxes();

    RecordStore& store_;
    const WorkContext& context_;
    ScreenHost& host_;
};

}  // namespace zandrel
