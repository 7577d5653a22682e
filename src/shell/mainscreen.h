#pragma once
// The main screen's logic: start-up, the buttons with their captions and the
// permissions that enable them, and what each button opens.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/screenhost.h"
#include "store/datafiles.h"
#include "store/workcontext.h"

namespace zandrel {

struct MainButton {
    std::string control;             // "Command7"
    std::string caption;             // blanks included
    std::optional<ScreenId> screen;  // empty for "خروج"
    bool copiesLabels;               // copies `fr` and `mh` into the opened screen
    int permission;                  // the permissions element that enables it; -1: always enabled
    bool visible;
};

// The buttons in their order from top to bottom; the hidden `Command9` last.
const std::vector<MainButton>& mainButtons();

struct MenuEntry {
    std::string control;  // "f7"
    std::string caption;
    std::string shortcut;  // "F7"
    std::string button;    // the button whose action it runs and whose state it follows
};

// The menu "الفواتير".
const std::vector<MenuEntry>& invoicesMenu();
inline constexpr const char* kInvoicesMenuCaption = "الفواتير";

// The menu "ادوات"; its entries are the tools of the program's screen
// registry.
inline constexpr const char* kToolsMenuCaption = "ادوات";

// Start-up, in order: today's Hijri date into the working date, then, when the
// branch file holds no record, its fifty all-zero records. `loginNeeded` says
// whether a login must be shown (the accountants file holds a record).
[[nodiscard]] Status startUp(RecordStore& store, WorkContext& context, double today, bool& loginNeeded);

// What the main window's status bar says about the data files' access after
// opening: which files were closed to other users and which could not be;
// empty when every file was already closed to them.
std::string accessNote(const AccessReport& report);

// What the main window's status bar says while no accountant exists: how a
// first start goes on. Empty once the accountants file holds a record; it
// recomputes the accountant count.
std::string firstStartNote(RecordStore& store);
inline constexpr const char* kFirstStartNote = "أضف محاسبا من شاشة المحاسبين، ثم أعد تشغيل البرنامج لتسجيل الدخول";

class MainScreen {
public:
    MainScreen();

    std::string fr;  // the current branch name
    std::string mh;  // the logged-in accountant's name

    bool isEnabled(const std::string& control) const;
    // `Command1` to `Command8` from permissions elements 0 to 7: only the
    // value 1 enables.
    void applyPermissions(const std::array<std::int16_t, 51>& permissions);

    // The request that a button (or its menu entry) makes, with the labels
    // copied trimmed where the button copies them; empty when the button is
    // disabled or opens nothing.
    std::optional<ScreenRequest> requestFor(const std::string& control) const;
    // The request of an entry of the menu "ادوات", which is always enabled:
    // the labels copied trimmed.
    ScreenRequest toolRequest(ScreenId screen) const;

private:
    std::array<bool, 9> commandEnabled_{};  // index 1 to 8: Command1 to Command8
};

}  // namespace zandrel
