#pragma once
// A small shop written into an empty store, in a folder or on a server, as
// its screens would have saved it: a category, items in records 1, 2, ...
// pointed at by the item index, suppliers and customers, accountant 1, the
// fifty branch records and empty invoices.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/datafiles.h"

namespace zandrel::testing {

// One figure of an item: row `row` (kStock, kAverageCost...) of a branch.
struct ShopFigure {
    int row = kStock;
    int branch = 1;
    double value = 0;
};

struct ShopItem {
    std::int32_t code = 0;
    std::string name;
    std::vector<ShopFigure> figures;
};

struct Shop {
    // The category of every item, in record 1; with code 0 there is none and
    // the items name none.
    std::int32_t categoryCode = 0;
    std::string categoryName;
    std::vector<ShopItem> items;
    // The names of the suppliers and of the customers, in records 1, 2, ...;
    // each holds the same balances.
    std::vector<std::string> suppliers;
    std::vector<std::string> customers;
    std::array<double, 3> partyBalances{};
    std::string accountantName;
    std::array<double, 4> accountantBalances{};
    bool branches = false;
    // Empty invoices in each of the purchase and sales files.
    std::int32_t invoices = 0;
};

// `count` items with the codes first, first + 1, ..., each named `name`, a
// blank and its place (1, 2, ...), or unnamed where `name` is empty, and each
// holding `figures`.
std::vector<ShopItem> numberedItems(int count, std::int32_t first, const std::string& name = {},
                                    const std::vector<ShopFigure>& figures = {});

// Writes `shop` into `store` in one unit, as a save does: one round trip to a
// server, however far away, and the store's counters recomputed after it. A
// failure fails the test.
void writeShop(RecordStore& store, const Shop& shop);

}  // namespace zandrel::testing
