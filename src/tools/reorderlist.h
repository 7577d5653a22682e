#pragma once
// The reorder list: the items of the current branch whose stock is at or below
// their reorder level ("حد الطلب"), with code, name, category, stock, reorder
// level and last cost, sorted by category. One block scan of the items file;
// of each code only its current record counts, the newest one, which the item
// index names (the item card appends a record at every save).

#include <cstdint>
#include <string>
#include <vector>

#include "common/printeddocument.h"
#include "common/screenhost.h"
#include "store/datafiles.h"
#include "store/workcontext.h"

namespace zandrel {

struct ReorderItem {
    std::int32_t itemCode = 0;
    std::string name;  // names[0], trimmed
    std::int32_t categoryCode = 0;
    std::string categoryName;  // trimmed
    double stock = 0;
    double reorderLevel = 0;
    double lastCost = 0;
    bool operator==(const ReorderItem&) const = default;
};

// The items of `branch` at or below their reorder level, by category code and
// then item code. A branch outside the figures' columns lists nothing.
[[nodiscard]] Status fillReorderList(RecordStore& store, std::int32_t branch, std::vector<ReorderItem>& items);

inline constexpr int kReorderColumns = 6;
// The columns of figures: the code, the stock, the reorder level and the last cost.
constexpr bool isReorderFigureColumn(int column) { return column == 0 || column >= 3; }

class ReorderListScreen {
public:
    ReorderListScreen(RecordStore& store, const WorkContext& context, ScreenHost& host);

    // Fills the list; a failed read is said and leaves it empty.
    void load();
    // The list as it prints, with the branch, the accountant and the working date.
    PrintedDocument document() const;

    const std::vector<ReorderItem>& items() const { return items_; }
    // The cells of row `row`: code, name, category, stock, reorder level and last cost.
    std::vector<std::string> cells(std::size_t row) const;
    std::string count() const { return std::to_string(items_.size()); }

    std::string fra;  // the branch's name
    std::string mh;   // the accountant's name

private:
    RecordStore& store_;
    const WorkContext& context_;
    ScreenHost& host_;
    std::vector<ReorderItem> items_;
};

// The captions of the list's columns.
const std::vector<std::string>& reorderCaptions();

}  // namespace zandrel
