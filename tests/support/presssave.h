#pragma once
// The save action that sweepFaults calls for a screen: presses the screen's
// save and gives ok when the screen said exactly what it says on success
// (nothing, or "تم الحفظ"), otherwise the first thing it said.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/datafiles.h"

namespace zandrel::testing {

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
