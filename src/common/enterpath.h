#pragma once
// Where Enter sends the focus from a box that does nothing else on Enter: a
// screen writes its path once, as a table of control names, and follows it.

#include <span>
#include <string_view>

namespace zandrel {

class ScreenHost;

struct EnterStep {
    std::string_view from;  // the control Enter was pressed in, "td(0)"
    std::string_view to;    // the control the focus moves to
};

// Moves the focus to where `path` goes from `control`; Enter in a control the
// path does not name moves nothing.
void followEnterPath(std::span<const EnterStep> path, std::string_view control, ScreenHost& host);

}  // namespace zandrel
