#pragma once
// The list that the suppliers and customers screens share: a row per party
// with its totals.

#include "common/pagedlist.h"
#include "store/datafiles.h"

namespace zandrel {

// Columns: l "الرقم", l1 the name, l2 "معلومات" (the first information
// line), l3 "مسدد", l4 "اجل", l5 "المجموع", l6 "اخر تعامل".
inline constexpr int kPartyColumns = 7;
bool fillPartyRow(const PartyRecord& record, ListRow& row);

// The paged list over the parties of `file` (suppliers or customers).
PagedList partyList(RecordStore& store, DataFile file);

}  // namespace zandrel
