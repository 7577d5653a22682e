/*
 * Builds the paged list over one party file, passing a callback that turns a record into cells 1
 * to 6 and leaves cell 0 alone.
 */
#include "masterdata/partylist.h"

namespace zandrel {

bool fillPartyRow(const PartyRecord& record, ListRow& row) {
    row.cells[1] = record.name.shown();
    row.cells[2] = record.details[0].shown();
    row.cells[3] = cellAmount(record.balances[0]);
    row.cells[4] = cellAmount(record.balances[1]);
    // Added as numbers before formatting: 30 and 12 show 42.
    row.cells[5] = cellAmount(record.balances[0] + record.balances[1]);
    row.cells[6] = cellDate(record.lastDay, record.lastMonth, record.lastYear);
    return true;
}

PagedList partyList(RecordStore& store, DataFile file) {
    return PagedList(store, file, kPartyColumns, 0, PagedList::recordRows(fillPartyRow));
}

}  // namespace zandrel
