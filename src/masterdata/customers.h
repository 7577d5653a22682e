#pragma once
// The customers screen (Form19): the list of customers with their totals and
// the save of a new customer, always appended in a whole slot of the
// customers file. Customers are never changed here.

#include <string>

#include "common/pagedlist.h"
#include "common/screenhost.h"
#include "store/datafiles.h"
#include "store/workcontext.h"

namespace zandrel {

class CustomersScreen {
public:
    CustomersScreen(RecordStore& store, const WorkContext& context, ScreenHost& host);

    void load();
    void enterNx();
    void enterRx();
    void clickNumber(int row);
    void save();
    void cancel();
    void scrolled(int value);

    std::string nx;  // the new customer's name
    // Free information: stored, trimmed, as the customer's first details line
    // when it holds more than blanks; otherwise details stay zero bytes.
    std::string rx;
    std::string lf;   // the record the next save appends: count + 1
    std::string fra;  // the branch, as the opener gave it
    std::string mh;   // the accountant, as the opener gave it
    PagedList list;   // columns `l` to `l6`, the scroll bar `v`, `mg`

private:
    RecordStore& store_;
    const WorkContext& context_;
    ScreenHost& host_;
};

}  // namespace zandrel
