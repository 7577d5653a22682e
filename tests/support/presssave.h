#pragma once
// The save action that sweepFaults calls for a screen: presses the screen's
// save and gives ok when the screen said exactly what it says on success
// (nothing, or "تم الحفظ"), otherwise the first thing it said.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "store/datafiles.h"
#include "store/workcontext.h"
#include "support/recordinghost.h"

namespace zandrel::testing {

// A screen with its host and context, loaded (or opened, for a screen that
// can refuse to open), with what that said forgotten.
template <class Screen>
struct HeldScreen {
    RecordingHost host;
    WorkContext context;
    std::unique_ptr<Screen> screen;

    // Accountant 3 logged in in branch 1 on 1426/03/07.
    explicit HeldScreen(RecordStore& store) : HeldScreen(store, WorkContext{3, 1, workingDateText("1426/03/07")}) {}
    HeldScreen(RecordStore& store, WorkContext loggedIn) : context(std::move(loggedIn)) {
        screen = std::make_unique<Screen>(store, context, host);
        if constexpr (requires { screen->load(); }) {
            screen->load();
        } else {
            EXPECT_TRUE(screen->open());
        }
        host.forget();
    }
    // A screen that `open` makes, given the context and host held here, and
    // opens as it needs to.
    template <class Open>
    HeldScreen(WorkContext loggedIn, Open open) : context(std::move(loggedIn)) {
        screen = open(context, host);
        host.forget();
    }
};

// `Held` keeps the screen alive: it has a RecordingHost `host` and a
// pointer-like `screen` with save().
template <class Held>
std::function<Status()> pressSave(std::shared_ptr<Held> held, std::vector<std::string> success) {
    return [held, success]() -> Status {
        held->host.forget();
        held->screen->save();
        if (held->host.messages == success) return Status::ok();
        return Status::refused(held->host.messages.empty() ? std::string() : held->host.messages.front());
    };
}

}  // namespace zandrel::testing
