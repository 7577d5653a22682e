/*
 * Lists the customers, opens the settlement of a clicked one and appends new ones. `lf` is a copy
 * of the list's value, so it is taken again after each load or refresh of the list.
 */
#include "masterdata/customers.h"

#include "common/screenid.h"
#include "masterdata/partylist.h"

namespace zandrel {

CustomersScreen::CustomersScreen(RecordStore& store, const WorkContext& context, ScreenHost& host)
    : list(partyList(store, DataFile::Customers)), store_(store), context_(context), host_(host) {}

void CustomersScreen::load() {
    list.load();
    lf = list.lf;
}

void CustomersScreen::enterNx() { host_.moveFocus("rx"); }

void CustomersScreen::enterRx() { host_.moveFocus("Command4"); }

void CustomersScreen::clickNumber(int row) {
    const std::int32_t k = list.rowNumber(row);
    // This test comes before `rows` is indexed below, so a row without a record opens nothing.
    if (k < 1) return;
    host_.openScreen(ScreenRequest{ScreenId::CustomerSettlement, trimBlanks(fra), trimBlanks(mh), k,
                                   trimBlanks(list.rows[static_cast<std::size_t>(row)].cells[1])});
}

void CustomersScreen::save() {
    if (host_.refuseUnkeptText({{"nx", nx}, {"rx", rx}})) return;
    const Status status = store_.runUnit([&]() -> Status {
        // The count is read inside the unit, so that the number and the write belong together:
        // with 41 customers the new one becomes 42.
        const std::int32_t n = store_.recordCount(DataFile::Customers) + 1;
        PartyRecord record;
        record.recordNumber = n;
        record.name.set(trimBlanks(nx));
        const std::string information = trimBlanks(rx);
        if (!information.empty()) record.details[0].set(information);
        stampSave(record, context_);
        return store_.writeRecord(DataFile::Customers, n, record);
    });
    // A failed save returns before the boxes are cleared, so the typed texts stay for another try.
    if (host_.reportFailure(status)) return;
    list.refreshCount();
    lf = list.lf;
    rx.clear();
    nx.clear();
    host_.moveFocus("nx");
    // The new record is last, so the count must be refreshed first.
    list.showRecord(list.count());
}

void CustomersScreen::cancel() { host_.closeScreen(); }

void CustomersScreen::scrolled(int value) { list.scrollTo(value); }

}  // namespace zandrel
