/*
 * Chooses a branch on the selection screen and checks what confirming writes: the branch number in
 * the shared WorkContext and the branch name on the main screen. Each case starts from its own
 * context and a new main screen.
 */
#include "shell/branchselection.h"

#include <gtest/gtest.h>

#include "support/recordinghost.h"

namespace zandrel {
namespace {

using testing::RecordingHost;

TEST(BranchSelection, TheChosenEntryBecomesTheCurrentBranch) {
    struct Case {
        WorkContext before;
        int chosen;  // -1: confirmed untouched
        std::int32_t branch;
        std::string fr;
    };
    // The branch number is the list index plus one, so index 2 gives branch 3, named "الفرع 2".
    // The untouched case starts in branch 3 and still ends in 1, as the list opens on index 0.
    const Case cases[] = {
        {{2, 1, ""}, 2, 3, "الفرع 2"},        {{2, 1, ""}, 3, 4, "الفرع 3"}, {{2, 1, ""}, 1, 2, "الفرع 1"},
        {{2, 3, ""}, -1, 1, "الفرع الرئيسي"}, {{0, 0, ""}, 2, 3, "الفرع 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fr);
        WorkContext context = c.before;
        context.dateText = "1426/03/05    ";
        MainScreen mainScreen;
        mainScreen.fr = "قديم";
        mainScreen.mh = "سالم";
        // Turns Command1 off beforehand, so confirming would be caught if it reset the buttons.
        mainScreen.applyPermissions({});
        RecordingHost host;
        BranchSelectionScreen screen(context, mainScreen, host);
        screen.load();
        EXPECT_EQ(screen.co1, (std::vector<std::string>{"الفرع الرئيسي", "الفرع 1", "الفرع 2", "الفرع 3"}));
        EXPECT_EQ(screen.co1Index, 0);
        if (c.chosen >= 0) screen.co1Index = c.chosen;
        screen.confirm();
        EXPECT_EQ(context.branchNumber, c.branch);
        EXPECT_EQ(mainScreen.fr, c.fr);
        EXPECT_EQ(host.closeCount, 1);
        // Nothing else moves: the accountant, the date and the buttons.
        EXPECT_EQ(context.accountantNumber, c.before.accountantNumber);
        EXPECT_EQ(context.dateText, "1426/03/05    ");
        EXPECT_EQ(mainScreen.mh, "سالم");
        EXPECT_FALSE(mainScreen.isEnabled("Command1"));
    }
}

}  // namespace
}  // namespace zandrel
