/*
 * Looks the control up in the screen's table; the first matching step wins, and the host moves the
 * focus.
 */
#include "common/enterpath.h"

#include <string>

#include "common/screenhost.h"

namespace zandrel {

void followEnterPath(std::span<const EnterStep> path, std::string_view control, ScreenHost& host) {
    for (const EnterStep& step : path) {
        if (step.from == control) {
            host.moveFocus(std::string(step.to));
            return;
        }
    }
}

}  // namespace zandrel
