#pragma once
// The categories screen (Form24): a category is a user-given number and a
// name in the categories file. A new category's number must be unused; a
// category brought up by a double-click is rewritten in place unchecked.

#include <string>

#include "common/pagedlist.h"
#include "common/screenhost.h"
#include "common/shownboxes.h"
#include "store/datafiles.h"
#include "store/workcontext.h"

namespace zandrel {

class CategoriesScreen {
public:
    // List columns: l "الرقم", l1 "الفئه" (tooltip: date of the last change),
    // l2 "رقم الفئه".
    static constexpr int kColumns = 3;

    CategoriesScreen(RecordStore& store, const WorkContext& context, ScreenHost& host);

    void load();
    void enterFa();
    void enterNx();
    void doubleClickNumber(int row);
    void save();
    void cancel();
    void scrolled(int value);

    std::string fa;  // the category number typed
    std::string nx;  // the category's name
    std::string lf;  // the record a save writes: count + 1, or the category brought up
    PagedList list;  // columns `l`, `l1` (the name), `l2` (the number), the scroll bar `v`, `mg`

private:
    // `found` := the first category record from 1 to `last` whose code
    // equals `code`, or 0.
    Status findCode(std::int32_t code, std::int32_t last, std::int32_t& found);

    RecordStore& store_;
    const WorkContext& context_;
    ScreenHost& host_;
    ShownBoxes shown_;  // fa, nx as the category brought up showed them
};

}  // namespace zandrel
