/*
 * Turns a screen request into a modal window or a tool run by way of the registry's row. The
 * windows it builds receive an opener bound to this object, so a screen can open further screens
 * through the same path.
 */
#include "app/screenopener.h"

#include "app/screenregistry.h"
#include "common/messages.h"
#include "common/windows/messagebox.h"

namespace zandrel {

std::string AppScreens::open(const ScreenRequest& request, QWidget* parent) {
    const std::optional<ScreenRow> row = screenRow(request.screen);
    if (!row) return {};
    // Checked here and not in create(), which builds the window without a login.
    if (row->needsLogin && !context_.loggedIn()) {
        showMessageBox(parent, QMessageBox::NoIcon, toQt(kApplicationTitle), toQt(kLoginFirstMessage), QMessageBox::Ok);
        return {};
    }
    if (row->run) {
        row->run(store_, parent);
        return {};
    }
    const std::unique_ptr<ScreenWindow> window = create(request, parent);
    if (!window) return {};
    window->exec();
    return window->givenAnswer();
}

std::unique_ptr<ScreenWindow> AppScreens::create(const ScreenRequest& request, QWidget* parent) {
    const std::optional<ScreenRow> row = screenRow(request.screen);
    if (!row || !row->create) return nullptr;
    return row->create(ScreenParts{store_, context_, mainScreen_, opener()}, request, parent);
}

}  // namespace zandrel
