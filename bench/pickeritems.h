#pragma once
// The items the picker benchmarks open the picker over: `items` records in
// `categories` categories (item r in category r % categories + 1), each with
// a stock and a sale price in `branch`, and indexed under its code as the
// item card indexes it.

#include <cstdlib>
#include <string>

#include "store/datafiles.h"

namespace zandrel::bench {

inline void writePickerItems(RecordStore& store, int items, int categories, int branch) {
    for (int c = 1; c <= categories; ++c) {
        CategoryRecord category;
        category.recordNumber = c;
        category.categoryCode = 100 + c;
        category.name.set("فئة " + std::to_string(c));
        if (!store.writeRecord(DataFile::Categories, c, category)) std::abort();
    }
    ItemRecord item;
    for (int r = 1; r <= items; ++r) {
        const int c = r % categories + 1;
        item.recordNumber = r;
        item.itemCode = r;
        item.categoryCode = 100 + c;
        item.categoryRecord = static_cast<std::int16_t>(c);
        item.names[0].set("صنف " + std::to_string(r));
        item.figure(kStock, branch) = r % 37;
        item.figure(kSalePrice, branch) = 1.25 * (r % 101);
        if (!store.writeRecord(DataFile::Items, r, item)) std::abort();
        if (!store.writeIndexEntry(r, r)) std::abort();
    }
}

}  // namespace zandrel::bench
