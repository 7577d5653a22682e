#pragma once
// The choice of the current branch among four fixed names; entry k stands for
// branch k + 1. Nothing is read from or written to the files.

#include <string>
#include <vector>

#include "common/screenhost.h"
#include "shell/mainscreen.h"
#include "store/workcontext.h"

namespace zandrel {

class BranchSelectionScreen {
public:
    BranchSelectionScreen(WorkContext& context, MainScreen& mainScreen, ScreenHost& host);

    // The four branches, the main branch chosen whatever the current one is.
    void load();
    // `Command1`: the chosen branch becomes current and the main screen's `fr`.
    void confirm();

    std::vector<std::string> co1;  // the branches' names
    int co1Index = -1;             // the chosen position, -1 for none

private:
    WorkContext& context_;
    MainScreen& mainScreen_;
    ScreenHost& host_;
};

}  // namespace zandrel
