#pragma once
// Every screen of the program, one row each: how its window is built, whether
// it needs a login, and the entry of the main screen's menu "ادوات" that opens
// it. The opener, the main window's tools menu and the tests that walk every
// window all read these rows; a new screen is one more row.

#include <memory>
#include <optional>
#include <vector>

#include "common/screenid.h"
#include "common/windows/screenwindow.h"
#include "shell/mainscreen.h"
#include "store/datafiles.h"
#include "store/workcontext.h"

class QWidget;

namespace zandrel {

// What a window is built over.
struct ScreenParts {
    RecordStore& store;
    WorkContext& context;
    MainScreen& mainScreen;
    ScreenOpener opener;
};

using WindowFactory = std::unique_ptr<ScreenWindow> (*)(const ScreenParts& parts, const ScreenRequest& request,
                                                        QWidget* parent);
// A tool that runs its own dialogs instead of a screen window (the export).
using ToolRun = void (*)(RecordStore& store, QWidget* parent);

// An entry of the menu "ادوات": always enabled, without a shortcut.
struct ToolsEntry {
    const char* control;  // "export"
    const char* caption;  // "تصدير"
};

struct ScreenRow {
    ScreenId id = ScreenId::Login;
    WindowFactory create = nullptr;  // null: no window of its own (the login, the export)
    ToolRun run = nullptr;
    // The screen reads or writes the logged-in accountant's or the current
    // branch's record: before a login it does not open, and
    // kLoginFirstMessage says why.
    bool needsLogin = false;
    std::optional<ToolsEntry> tools = std::nullopt;
};

// The row of a screen; empty for a value that names no screen. The ids run
// from 0 without a gap, so walking them up to the first empty row visits
// every screen.
std::optional<ScreenRow> screenRow(ScreenId id);
// Every row, in the ids' order.
std::vector<ScreenRow> screenRows();

}  // namespace zandrel
