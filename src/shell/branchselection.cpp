/*
 * Offers four fixed branch names and, on confirmation, puts the chosen one into the work context
 * and the main screen.
 */
#include "shell/branchselection.h"

#include "shell/login.h"
#include "store/text.h"

namespace zandrel {

BranchSelectionScreen::BranchSelectionScreen(WorkContext& context, MainScreen& mainScreen, ScreenHost& host)
    : context_(context), mainScreen_(mainScreen), host_(host) {}

void BranchSelectionScreen::load() {
    co1 = {kMainBranchName, "الفرع 1", "الفرع 2", "الفرع 3"};
    co1Index = 0;
}

void BranchSelectionScreen::confirm() {
    // Without a valid choice the screen stays open and nothing changes. Position 2 gives branch
    // number 3.
    if (co1Index < 0 || co1Index >= static_cast<int>(co1.size())) return;
    context_.branchNumber = co1Index + 1;
    mainScreen_.fr = trimBlanks(co1[static_cast<std::size_t>(co1Index)]);
    host_.closeScreen();
}

}  // namespace zandrel
