#pragma once
// The accountants: names, information, passwords and the eight permissions,
// with the paged list of all accountants, their balances and a mark per
// permission. A save never touches the balances.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/pagedlist.h"
#include "common/screenhost.h"
#include "common/shownboxes.h"
#include "store/datafiles.h"
#include "store/workcontext.h"

namespace zandrel {

inline constexpr int kPermissionBoxes = 8;
inline constexpr const char* kPasswordNotStorableMessage = "كلمة السر اطول من 20 حرفا او فيها حروف لا يحفظها الملف";

// The captions of `o(0)` to `o(7)` and of the list's picture columns, in
// permission order.
const std::array<const char*, kPermissionBoxes>& permissionCaptions();

class AccountantsScreen {
public:
    AccountantsScreen(RecordStore& store, const WorkContext& context, ScreenHost& host);

    // Count, `mg`, `lf` := count + 1 and the scroll bar; the list stays empty
    // until the scroll bar moves or a save is made.
    void load();
    void scrolled(int value);
    // Enter walks `nx`, `rx`, `pas` and then to "حفظ".
    void enterInName();
    void enterInInfo();
    void enterInPassword();
    // A click on the number of row `row`: that accountant into the boxes.
    void clickNumber(int row);
    // A click on `o(index)`.
    void setPermission(int index, bool checked);
    // "حفظ": writes the accountant numbered `lf`, or a new one when `lf` is 0.
    void save();
    // "تراجع".
    void cancel();

    // A box `o(i)` is shown checked when its element is at least 1, as the
    // list's marks show it.
    bool isChecked(int index) const { return o[static_cast<std::size_t>(index)] >= 1; }

    std::string nx;   // name
    std::string rx;   // information
    std::string pas;  // password
    // The elements `o(0)` to `o(7)` stand for. They hold the loaded values
    // until the user clicks a box; a save writes only those changed since the
    // accountant was chosen, and leaves the others as the file holds them.
    std::array<std::int16_t, kPermissionBoxes> o{};
    PagedList list;  // columns `l` to `l5`, picture columns `pp` to `pp7`; `lf`, `mg`

private:
    void clearEntry();
    // nx, rx, pas, o(0..7), in that order.
    std::vector<std::string> typedBoxes() const;

    RecordStore& store_;
    const WorkContext& context_;
    ScreenHost& host_;
    ShownBoxes shown_;  // the boxes as the accountant chosen showed them
};

}  // namespace zandrel
