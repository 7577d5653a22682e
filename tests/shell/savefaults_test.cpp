// An accountant saved, new and changed, and the first start's branch records,
// under every write failure, half write, dead disk and stop of the process:
// the files are as before or as after, and doing it again writes once.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "shell/accountants.h"
#include "shell/mainscreen.h"
#include "store/hijri.h"
#include "store/workcontext.h"
#include "support/faultfs.h"
#include "support/presssave.h"
#include "support/serverfaults.h"

namespace zandrel {
namespace {

// Two accountants, the second with balances a posting left.
void twoAccountants(RecordStore& store) {
    for (std::int32_t n = 1; n <= 2; ++n) {
        AccountantRecord accountant;
        accountant.recordNumber = n;
        accountant.name.set("محاسب " + std::to_string(n));
        accountant.balances = {10.0 * n, 1, 2, 0};
        ASSERT_TRUE(store.writeRecord(DataFile::Accountants, n, accountant).isOk());
    }
}

std::function<Status()> accountantsSave(RecordStore& store, bool changeSecond) {
    auto held = std::make_shared<testing::HeldScreen<AccountantsScreen>>(store);
    AccountantsScreen& screen = *held->screen;
    if (changeSecond) {
        screen.scrolled(1);
        screen.clickNumber(1);
        EXPECT_EQ(screen.list.lf, "2");
    }
    screen.nx = "أحمد";
    screen.pas = "سر";
    screen.setPermission(3, true);
    return testing::pressSave(held, {});
}

// A new accountant and a changed one, each through `sweep`.
void sweepBothSaves(void (*sweep)(const testing::UnitKind&)) {
    for (const bool changeSecond : {false, true}) {
        SCOPED_TRACE(changeSecond ? "changed" : "new");
        sweep({twoAccountants, [changeSecond](RecordStore& store) { return accountantsSave(store, changeSecond); }});
    }
}

TEST(ShellSaveFaults, AnAccountantIsWrittenWholeOrNotAtAll) { sweepBothSaves(testing::sweepFaults); }

TEST(ShellSaveFaults, OnAServerAnAccountantIsWrittenWholeOrNotAtAllWhereverTheConnectionBreaks) {
    sweepBothSaves(testing::sweepConnectionFaults);
}

TEST(ShellSaveFaults, TheFirstStartWritesAllFiftyBranchesOrNone) {
    testing::sweepFaults({[](RecordStore&) {},
                          [](RecordStore& store) -> std::function<Status()> {
                              return [&store]() {
                                  WorkContext context;
                                  bool loginNeeded = false;
                                  return startUp(store, context, todayDayCount(), loginNeeded);
                              };
                          }});
}

}  // namespace
}  // namespace zandrel
