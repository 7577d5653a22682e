// Every stock movement of the transfer screen and its save are units of work:
// whatever write or sync fails, and wherever the process stops, the folder
// holds its files as before the action or as after it, and the action done
// again after a reported failure gives the state after it exactly once; the
// lines kept for a copy that dies before "حفظ" follow the stock. On a
// database server the same holds wherever the connection breaks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "support/faultfs.h"
#include "support/recordinghost.h"
#include "support/serverfaults.h"
#include "support/shop.h"
#include "transfers/transferscreen.h"

namespace zandrel {
namespace {

using testing::RecordingHost;
using testing::sweepConnectionFaults;
using testing::sweepFaults;
using testing::UnitKind;

// Items 101 (record 1) and 102 (record 2). Line 1 of the screens below moved
// 3 of item 101 from branch 1 (10 before) to branch 2 (4 before), line 2 moved
// 2 of item 102 (5 and 0 before); `linesMoved` says whether the files already
// hold those movements.
void prepareItems(RecordStore& store, bool linesMoved) {
    const double moved[2] = {linesMoved ? 3.0 : 0.0, linesMoved ? 2.0 : 0.0};
    testing::Shop shop;
    shop.items = {{101, "حليب", {{kStock, 1, 10 - moved[0]}, {kStock, 2, 4 + moved[0]}}},
                  {102, "جبن", {{kStock, 1, 5 - moved[1]}, {kStock, 2, moved[1]}}}};
    shop.accountantName = "سالم";
    testing::writeShop(store, shop);
}

// The first `count` of the two lines that prepareItems describes, as their
// confirmation left them.
PendingTransfer confirmedLines(int count) {
    PendingTransfer lines;
    lines.fromBranch = 1;
    lines.toBranch = 2;
    lines.linesEntered = static_cast<std::int16_t>(count);
    const double figures[2][5] = {{10, 4, 7, 7, 3}, {5, 0, 3, 2, 2}};
    for (int line = 0; line < count; ++line) {
        lines.lines.lineItemCode[line] = 101 + line;
        lines.lines.lineItemName[line].set(line == 0 ? "حليب" : "جبن");
        for (int j = 0; j < 5; ++j) lines.lines.lineFigures[line][j] = figures[line][j];
        lines.lineItemRecord[line] = line + 1;
    }
    return lines;
}

// A transfer screen from branch 1 to branch 2, opened over `store`; with
// `lines`, holding the two confirmed lines that prepareItems describes, as
// their confirmation left them.
struct Screen {
    explicit Screen(RecordStore& store, int lines = 0) : screen(store, context, host) {
        context.accountantNumber = 1;
        context.branchNumber = 1;
        context.dateText = workingDateText("1445/03/07");
        EXPECT_TRUE(screen.open());
        screen.tf = {"1", "2"};
        screen.confirmBranch(0);
        screen.confirmBranch(1);
        if (lines > 0) {
            const PendingTransfer confirmed = confirmedLines(lines);
            screen.transfer = confirmed.lines;
            screen.lineItemRecord = confirmed.lineItemRecord;
            screen.linesEntered = confirmed.linesEntered;
            screen.asn = std::to_string(lines);
            screen.nl[19] = std::to_string(lines + 1);
            screen.showLines();
        }
        host.forget();
    }

    // The action's outcome as the user sees it: ok when it gave no message
    // but `success` (and, with `closes`, closed the screen). A closing that
    // could not reach the server says why in its question.
    Status outcome(const std::string& success = {}, bool closes = false) {
        const std::string said =
            host.messages.empty() && !host.questions.empty() ? host.questions.back().text : host.lastMessage();
        const bool done = said == success && (!closes || host.closeCount > 0);
        host.forget();
        return done ? Status::ok() : Status::refused(said.empty() ? "لم يغلق" : said);
    }

    WorkContext context;
    RecordingHost host;
    TransferScreen screen;
};

UnitKind kind(bool linesMoved, std::function<std::function<Status()>(RecordStore&)> screen) {
    return {[linesMoved](RecordStore& store) { prepareItems(store, linesMoved); }, std::move(screen)};
}

UnitKind confirmingANewLine() {
    return kind(false, [](RecordStore& store) {
        auto s = std::make_shared<Screen>(store);
        s->screen.no[19] = "101";
        s->screen.lookUpItem();
        s->screen.km[19] = "3";
        s->host.forget();
        return [s]() -> Status {
            s->screen.commitLine();
            return s->outcome();
        };
    });
}

UnitKind confirmingALineAgainUnderAnotherItem() {
    // Line 1 taken back and looked up as item 102: item 101 gets its 3 back
    // and item 102 gives 4, in one unit.
    return kind(true, [](RecordStore& store) {
        auto s = std::make_shared<Screen>(store, 2);
        s->screen.loadLine(0);
        s->screen.no[19] = "102";
        s->screen.lookUpItem();
        s->screen.km[19] = "4";
        s->host.forget();
        return [s]() -> Status {
            s->screen.commitLine();
            return s->outcome();
        };
    });
}

UnitKind removingAConfirmedLine() {
    return kind(true, [](RecordStore& store) {
        auto s = std::make_shared<Screen>(store, 2);
        s->screen.loadLine(1);
        return [s]() -> Status {
            s->host.yesNoScript = {true};
            s->screen.deleteLine();
            return s->outcome("تم الحذف ");
        };
    });
}

UnitKind cancelling() {
    return kind(true, [](RecordStore& store) {
        auto s = std::make_shared<Screen>(store, 2);
        return [s]() -> Status {
            s->screen.cancelTransfer();
            return s->outcome({}, true);
        };
    });
}

UnitKind saving() {
    return kind(true, [](RecordStore& store) {
        auto s = std::make_shared<Screen>(store, 2);
        s->screen.rf = "12";
        return [s]() -> Status {
            s->screen.saveTransfer();
            return s->outcome("تم الحفظ");
        };
    });
}

// The two lines as a copy killed before "حفظ" left them: the stock moved and
// the lines kept for the next opening in branch 1, which shows them.
UnitKind restored(std::function<Status(Screen&)> action) {
    return {[](RecordStore& store) {
                prepareItems(store, true);
                ASSERT_TRUE(store.writePendingTransfer(1, confirmedLines(2)).isOk());
            },
            [action](RecordStore& store) {
                auto s = std::make_shared<Screen>(store);
                EXPECT_EQ(s->screen.asn, "2");
                return [s, action]() -> Status { return action(*s); };
            }};
}

UnitKind cancellingRestoredLines() {
    return restored([](Screen& s) {
        s.screen.cancelTransfer();
        return s.outcome({}, true);
    });
}

UnitKind savingRestoredLines() {
    return restored([](Screen& s) {
        s.screen.rf = "12";
        s.screen.saveTransfer();
        return s.outcome("تم الحفظ");
    });
}

TEST(TransferFaults, ConfirmingANewLine) { sweepFaults(confirmingANewLine()); }

TEST(TransferFaults, ConfirmingALineAgainUnderAnotherItem) { sweepFaults(confirmingALineAgainUnderAnotherItem()); }

TEST(TransferFaults, RemovingAConfirmedLine) { sweepFaults(removingAConfirmedLine()); }

TEST(TransferFaults, Cancelling) { sweepFaults(cancelling()); }

TEST(TransferFaults, Saving) { sweepFaults(saving()); }

TEST(TransferFaults, CancellingRestoredLines) { sweepFaults(cancellingRestoredLines()); }

TEST(TransferFaults, SavingRestoredLines) { sweepFaults(savingRestoredLines()); }

TEST(TransferFaults, OnAServerEveryActionLeavesTheDatabaseAsBeforeOrAsAfterWhereverTheConnectionBreaks) {
    const std::pair<const char*, UnitKind (*)()> actions[] = {
        {"ConfirmingANewLine", confirmingANewLine},
        {"ConfirmingALineAgainUnderAnotherItem", confirmingALineAgainUnderAnotherItem},
        {"RemovingAConfirmedLine", removingAConfirmedLine},
        {"Cancelling", cancelling},
        {"Saving", saving},
        {"CancellingRestoredLines", cancellingRestoredLines},
        {"SavingRestoredLines", savingRestoredLines},
    };
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(name);
        sweepConnectionFaults(action());
        if (IsSkipped()) return;
    }
}

}  // namespace
}  // namespace zandrel
