#pragma once
// Opens every screen that a button or another screen asks for, modally on top
// of the window that asked.

#include <memory>
#include <string>

#include "common/windows/screenwindow.h"
#include "shell/mainscreen.h"
#include "store/datafiles.h"
#include "store/workcontext.h"

class QWidget;

namespace zandrel {

class AppScreens {
public:
    AppScreens(RecordStore& store, WorkContext& context, MainScreen& mainScreen)
        : store_(store), context_(context), mainScreen_(mainScreen) {}

    // Shows the screen, or runs the tool, and returns the screen's answer once
    // it has closed.
    std::string open(const ScreenRequest& request, QWidget* parent);
    // The screen's window, built but not shown; null for a screen without a
    // window of its own (the login, the export).
    std::unique_ptr<ScreenWindow> create(const ScreenRequest& request, QWidget* parent);
    ScreenOpener opener() {
        return [this](const ScreenRequest& request, QWidget* parent) { return open(request, parent); };
    }

private:
    RecordStore& store_;
    WorkContext& context_;
    MainScreen& mainScreen_;
};

}  // namespace zandrel
