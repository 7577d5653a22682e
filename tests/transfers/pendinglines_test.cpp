// The confirmed lines of a transfer not yet saved: kept beside the stock they
// moved, in the same unit, so that a copy killed before "حفظ" leaves them for
// the next opening of the transfer screen in its branch, to save or to cancel;
// a damaged entry is reported and never acted on; one copy at a time holds a
// branch's transfer screen. In a folder and on a database server.

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/messages.h"
#include "pgstore/pgstore.h"
#include "store/journal.h"
#include "support/faultfs.h"
#include "support/filebytes.h"
#include "support/recordinghost.h"
#include "support/serverfaults.h"
#include "support/shop.h"
#include "support/tempdir.h"
#include "support/testdatabase.h"
#include "transfers/transferscreen.h"

namespace zandrel {
namespace {

using testing::f64At;
using testing::i16At;
using testing::i32At;
using testing::RecordingHost;

// Offsets of a branch's entry in the pending transfers file.
constexpr std::size_t kEntrySize = 4508;
constexpr std::size_t kLineAt = 16;
constexpr std::size_t kLineSize = 88;
constexpr std::size_t kCrcAt = 4504;
std::size_t lineAt(int line) { return kLineAt + kLineSize * static_cast<std::size_t>(line); }
std::size_t figureAt(int line, int j) { return lineAt(line) + 48 + 8 * static_cast<std::size_t>(j); }

// The books of one test: a folder, or a database on the test server.
struct Books {
    explicit Books(bool server) {
        if (server) database.emplace();
    }
    bool usable() const { return !database || database->available(); }
    std::unique_ptr<RecordStore> open() {
        std::unique_ptr<RecordStore> store;
        const Status status =
            database ? PgStore::open(database->conninfo(), store) : RecordStore::open(dir.path(), store);
        EXPECT_TRUE(status.isOk()) << status.message();
        return store;
    }

    testing::TempDir dir;
    std::optional<testing::TestDatabase> database;
};

// Accountant 1; items 101 (record 1: 10 in branch 1, 4 in branch 2) and 102
// (record 2: 5 and 0).
void prepareItems(RecordStore& store) {
    testing::Shop shop;
    shop.items = {{101, "حليب", {{kStock, 1, 10}, {kStock, 2, 4}}}, {102, "جبن", {{kStock, 1, 5}, {kStock, 2, 0}}}};
    shop.accountantName = "سالم";
    testing::writeShop(store, shop);
    store.recordCount(DataFile::Items);
}

std::vector<double> stocks(RecordStore& store, std::int32_t record) {
    ItemRecord item;
    EXPECT_TRUE(store.readRecord(DataFile::Items, record, item).isOk());
    return {item.figure(kStock, 1), item.figure(kStock, 2)};
}

// A transfer screen opened over `store` in branch `branch`.
struct Screen {
    Screen(RecordStore& store, int branch) : screen(store, context, host) {
        context.accountantNumber = 1;
        context.branchNumber = branch;
        context.dateText = workingDateText("1445/03/07");
        opened = screen.open();
    }
    void branches() {
        screen.tf = {"1", "2"};
        screen.confirmBranch(0);
        screen.confirmBranch(1);
    }
    void line(const std::string& code, const std::string& quantity) {
        screen.no[19] = code;
        screen.lookUpItem();
        screen.km[19] = quantity;
        screen.commitLine();
    }

    WorkContext context;
    RecordingHost host;
    TransferScreen screen;
    bool opened = false;
};

PendingRead pendingOf(RecordStore& store, int branch, PendingTransfer& lines) {
    PendingRead read = PendingRead::Damaged;
    EXPECT_TRUE(store.readPendingTransfer(branch, lines, read).isOk());
    return read;
}

// Each case in a fresh folder, then in a fresh database when the tests have a
// server.
void inEachStore(const std::function<void(Books&)>& body) {
    for (const bool server : {false, true}) {
        SCOPED_TRACE(server ? "server" : "folder");
        Books books(server);
        if (server && !books.database->configured()) continue;
        ASSERT_TRUE(books.usable());
        body(books);
    }
}

TEST(PendingLines, AKilledCopyLeavesItsConfirmedLinesToTheNextOpeningInItsBranch) {
    enum class Ending { Cancel, Save };
    for (const Ending ending : {Ending::Cancel, Ending::Save}) {
        SCOPED_TRACE(ending == Ending::Cancel ? "cancel" : "save");
        inEachStore([&](Books& books) {
            prepareItems(*books.open());
            // The child confirms two lines and is killed before "حفظ".
            const int code = testing::runInChild([&] {
                auto store = books.open();
                Screen copy(*store, 1);
                copy.branches();
                copy.line("101", "3");
                copy.line("102", "2");
                if (!copy.opened || !copy.host.messages.empty() || copy.screen.asn != "2") std::_Exit(3);
                ::kill(::getpid(), SIGKILL);
            });
            ASSERT_EQ(code, 128 + SIGKILL);

            auto store = books.open();
            EXPECT_EQ(stocks(*store, 1), (std::vector<double>{7, 7}));
            EXPECT_EQ(stocks(*store, 2), (std::vector<double>{3, 2}));
            EXPECT_EQ(store->recordCount(DataFile::Transfers), 0);
            {
                // Another branch has no lines waiting.
                Screen other(*store, 2);
                ASSERT_TRUE(other.opened);
                EXPECT_TRUE(other.host.messages.empty());
                EXPECT_EQ(other.screen.asn, "0");
            }
            Screen next(*store, 1);
            ASSERT_TRUE(next.opened);
            EXPECT_EQ(next.host.messages, std::vector<std::string>{kPendingLinesShownMessage});
            EXPECT_EQ(next.screen.asn, "2");
            EXPECT_EQ(next.screen.nl[19], "3");
            EXPECT_EQ(next.screen.tf, (std::array<std::string, 2>{"1", "2"}));
            EXPECT_FALSE(next.screen.tfEnabled[0] || next.screen.tfEnabled[1]);
            EXPECT_EQ(next.screen.no[0], "101");
            EXPECT_EQ(next.screen.nx[0], "حليب");
            EXPECT_EQ(next.screen.nx1[0], "10");
            EXPECT_EQ(next.screen.nx4[0], "7");
            EXPECT_EQ(next.screen.km[0], "3");
            EXPECT_EQ(next.screen.no[1], "102");
            EXPECT_EQ(next.screen.km[1], "2");
            next.host.forget();

            if (ending == Ending::Cancel) {
                next.screen.cancelTransfer();
                EXPECT_TRUE(next.host.messages.empty());
                EXPECT_EQ(next.host.closeCount, 1);
                EXPECT_EQ(stocks(*store, 1), (std::vector<double>{10, 4}));
                EXPECT_EQ(stocks(*store, 2), (std::vector<double>{5, 0}));
                EXPECT_EQ(store->recordCount(DataFile::Transfers), 0);
            } else {
                next.screen.rf = "5";
                next.screen.saveTransfer();
                EXPECT_EQ(next.host.messages, std::vector<std::string>{"تم الحفظ"});
                ASSERT_EQ(store->recordCount(DataFile::Transfers), 1);
                InvoiceRecord saved;
                ASSERT_TRUE(store->readRecord(DataFile::Transfers, 1, saved).isOk());
                EXPECT_EQ(saved.lineCount, 2);
                EXPECT_EQ(saved.lineItemCode[0], 101);
                EXPECT_EQ(saved.lineFigures[0][kMoved], 3);
                EXPECT_EQ(saved.lineItemCode[1], 102);
                EXPECT_EQ(saved.lineFigures[1][kMoved], 2);
                EXPECT_EQ(saved.partyBalances[0], 1);
                EXPECT_EQ(saved.partyBalances[1], 2);
                EXPECT_EQ(saved.invoiceNumber, 5);
                EXPECT_EQ(stocks(*store, 1), (std::vector<double>{7, 7}));
            }
            PendingTransfer left;
            EXPECT_EQ(pendingOf(*store, 1, left), PendingRead::None);
        });
    }
}

// The entry of branch 1 as the file holds it after each action: the lines
// then confirmed, at the offsets of its layout.
TEST(PendingLines, EachStockMoveWritesTheLinesThenConfirmedIntoTheFile) {
    Books books(false);
    auto store = books.open();
    prepareItems(*store);
    Screen s(*store, 1);
    ASSERT_TRUE(s.opened);
    const auto entry = [&] {
        auto all = testing::fileBytes(books.dir.path() / kPendingFileName);
        all.resize(std::max(all.size(), kEntrySize));
        return std::vector<std::uint8_t>(all.begin(), all.begin() + kEntrySize);
    };
    const auto expectLine = [&](const std::vector<std::uint8_t>& e, int line, std::int32_t code, std::int32_t record,
                                std::vector<double> figures) {
        SCOPED_TRACE(line);
        EXPECT_EQ(i32At(e, lineAt(line)), code);
        EXPECT_EQ(i32At(e, lineAt(line) + 4), record);
        for (int j = 0; j < 5; ++j) EXPECT_EQ(f64At(e, figureAt(line, j)), figures[static_cast<std::size_t>(j)]);
    };
    const auto expectHeader = [&](const std::vector<std::uint8_t>& e, int lines) {
        EXPECT_EQ(testing::textAt(e, 0, 8), "ZNDPEND1");
        EXPECT_EQ(i16At(e, 8), 1);
        EXPECT_EQ(i16At(e, 10), 2);
        EXPECT_EQ(i16At(e, 12), lines);
        EXPECT_EQ(i16At(e, 14), 0);
        EXPECT_EQ(static_cast<std::uint32_t>(i32At(e, kCrcAt)), crc32(e.data(), kCrcAt));
        EXPECT_TRUE(testing::allZero(e, lineAt(lines), kCrcAt - lineAt(lines)));
    };

    s.branches();
    s.line("101", "3");
    auto e = entry();
    expectHeader(e, 1);
    expectLine(e, 0, 101, 1, {10, 4, 7, 7, 3});
    EXPECT_EQ(testing::decodedTextAt(e, lineAt(0) + 8, 40), "حليب" + std::string(36, ' '));

    s.line("102", "2");
    e = entry();
    expectHeader(e, 2);
    expectLine(e, 1, 102, 2, {5, 0, 3, 2, 2});

    // Line 1 again with 5: its figures from the stock before it.
    s.screen.loadLine(0);
    s.screen.km[19] = "5";
    s.screen.commitLine();
    e = entry();
    expectHeader(e, 2);
    expectLine(e, 0, 101, 1, {10, 4, 5, 9, 5});
    EXPECT_EQ(stocks(*store, 1), (std::vector<double>{5, 9}));

    // Line 1 removed: line 2 moves up.
    s.screen.loadLine(0);
    s.host.yesNoScript = {true};
    s.screen.deleteLine();
    e = entry();
    expectHeader(e, 1);
    expectLine(e, 0, 102, 2, {5, 0, 3, 2, 2});

    // Saved: no line waits, the entry is all zero.
    s.screen.rf = "1";
    s.screen.saveTransfer();
    EXPECT_TRUE(testing::allZero(entry(), 0, kEntrySize));

    s.line("101", "1");
    expectHeader(entry(), 1);
    s.screen.cancelTransfer();
    EXPECT_TRUE(testing::allZero(entry(), 0, kEntrySize));
    EXPECT_EQ(stocks(*store, 1), (std::vector<double>{10, 4}));
}

// An entry whose bytes a transfer screen could not have written: the opening
// says so, shows no line and writes nothing; the next confirmed line takes
// its place.
TEST(PendingLines, ADamagedEntryIsReportedAndNeverActedOn) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        bool seal;  // the checksum computed again over the damage
    };
    const auto at16 = [](std::size_t at, std::int16_t v) {
        return [at, v](std::vector<std::uint8_t>& e) { testing::put16(e, at, v); };
    };
    const auto at32 = [](std::size_t at, std::int32_t v) {
        return [at, v](std::vector<std::uint8_t>& e) { testing::put32(e, at, v); };
    };
    const auto atF64 = [](std::size_t at, double v) {
        return [at, v](std::vector<std::uint8_t>& e) { testing::putF64(e, at, v); };
    };
    const Case cases[] = {
        {"a figure changed, checksum kept", atF64(figureAt(0, kMoved), 30), false},
        {"another magic", [](std::vector<std::uint8_t>& e) { e[0] = 'X'; }, true},
        {"the same branch twice", at16(10, 1), true},
        {"a branch past the columns", at16(8, 51), true},
        {"no branch", at16(10, 0), true},
        {"no line", at16(12, 0), true},
        {"52 lines", at16(12, 52), true},
        {"more lines than written", at16(12, 2), true},
        {"no item code", at32(lineAt(0), 0), true},
        {"an item code past the index", at32(lineAt(0), 100000000), true},
        {"no item record", at32(lineAt(0) + 4, 0), true},
        {"a negative item record", at32(lineAt(0) + 4, -1), true},
        {"a quantity of 0", atF64(figureAt(0, kMoved), 0), true},
        {"a quantity past every number", atF64(figureAt(0, kMoved), std::numeric_limits<double>::infinity()), true},
        {"a figure that is no number", atF64(figureAt(0, kFromAfter), std::nan("")), true},
        {"bytes after the last line", [](std::vector<std::uint8_t>& e) { e[lineAt(1) + 3] = 1; }, true},
        {"cut short", [](std::vector<std::uint8_t>& e) { e.resize(100); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Books books(false);
        auto store = books.open();
        prepareItems(*store);
        {
            Screen s(*store, 1);
            s.branches();
            s.line("101", "3");
        }
        const auto path = books.dir.path() / kPendingFileName;
        std::vector<std::uint8_t> e = testing::fileBytes(path);
        ASSERT_EQ(e.size(), kEntrySize);
        c.damage(e);
        if (c.seal) testing::put32(e, kCrcAt, static_cast<std::int32_t>(crc32(e.data(), kCrcAt)));
        testing::writeFileBytes(path, e);
        const auto before = testing::folderBytes(books.dir.path());

        Screen s(*store, 1);
        ASSERT_TRUE(s.opened);
        EXPECT_EQ(s.host.messages, std::vector<std::string>{kPendingLinesDamagedMessage});
        EXPECT_EQ(s.screen.asn, "0");
        EXPECT_EQ(s.screen.no[0], "");
        EXPECT_TRUE(s.screen.tfEnabled[0] && s.screen.tfEnabled[1]);
        EXPECT_EQ(testing::differing(before, testing::folderBytes(books.dir.path())), "");

        s.host.forget();
        s.branches();
        s.line("102", "1");
        EXPECT_TRUE(s.host.messages.empty());
        PendingTransfer lines;
        ASSERT_EQ(pendingOf(*store, 1, lines), PendingRead::Lines);
        EXPECT_EQ(lines.linesEntered, 1);
        EXPECT_EQ(lines.lines.lineItemCode[0], 102);
    }
}

// A row of the server's table that is not an entry reads as a damaged one.
TEST(PendingLines, OnAServerARowOfAnotherLengthIsADamagedEntry) {
    Books books(true);
    ZANDREL_NEEDS_SERVER(*books.database);
    auto store = books.open();
    prepareItems(*store);
    ASSERT_EQ(books.database->queryValue("INSERT INTO zandrel_pending VALUES (1, '\\x5a4e44') RETURNING branch"), "1");
    Screen s(*store, 1);
    ASSERT_TRUE(s.opened);
    EXPECT_EQ(s.host.messages, std::vector<std::string>{kPendingLinesDamagedMessage});
    EXPECT_EQ(s.screen.asn, "0");
    s.branches();
    s.line("101", "3");
    PendingTransfer lines;
    EXPECT_EQ(pendingOf(*store, 1, lines), PendingRead::Lines);
}

// A line restored whose item (by code or by record) lies past the items file
// moves nothing:
// "الغاء" is refused with its message and every file stays as it was.
TEST(PendingLines, ARestoredLineIsCheckedAgainstTheFilesBeforeItMovesStock) {
    Books books(false);
    auto store = books.open();
    prepareItems(*store);
    PendingTransfer forged;
    forged.fromBranch = 1;
    forged.toBranch = 2;
    forged.linesEntered = 1;
    forged.lines.lineItemCode[0] = 999;
    forged.lines.lineFigures[0] = {10, 4, 7, 7, 3, 0};
    forged.lineItemRecord[0] = 40;
    ASSERT_TRUE(store->writePendingTransfer(1, forged).isOk());
    const auto before = testing::folderBytes(books.dir.path());
    Screen s(*store, 1);
    ASSERT_TRUE(s.opened);
    EXPECT_EQ(s.screen.asn, "1");
    s.host.forget();
    s.screen.cancelTransfer();
    EXPECT_EQ(s.host.messages, std::vector<std::string>{kErrorFoundMessage});
    EXPECT_EQ(s.host.closeCount, 0);
    EXPECT_EQ(testing::differing(before, testing::folderBytes(books.dir.path())), "");
}

TEST(PendingLines, OneCopyAtATimeHoldsABranchsTransferScreen) {
    inEachStore([](Books& books) {
        auto first = books.open();
        prepareItems(*first);
        auto second = books.open();
        auto held = std::make_unique<Screen>(*first, 1);
        ASSERT_TRUE(held->opened);
        {
            Screen refused(*second, 1);
            EXPECT_FALSE(refused.opened);
            EXPECT_EQ(refused.host.messages, std::vector<std::string>{kTransferBranchHeldMessage});
            Screen otherBranch(*second, 2);
            EXPECT_TRUE(otherBranch.opened);
            EXPECT_TRUE(otherBranch.host.messages.empty());
        }
        held.reset();
        Screen now(*second, 1);
        EXPECT_TRUE(now.opened);
        EXPECT_TRUE(now.host.messages.empty());
    });
}

// On a server the hold is the session's lock, which goes with a connection
// the server ends; the copy makes the connection again on its next read
// without a word, at the start of its next unit, or inside a save whose
// answer was lost, to learn that the save was made. Its next write of the
// branch's lines takes the hold again first. When another copy had the screen meanwhile, it may have acted on the
// lines, taking them for a dead copy's; moving their stock back once more, or
// saving them twice, is refused with every row as it was, and the screen
// closes: its next opening shows what is stored.
TEST(PendingLines, ACopyWhoseConnectionWasMadeAgainTakesItsBranchBackBeforeItWrites) {
    // SessionEndedUnitFirst: the session ends after the next line's lookup,
    // so that nothing reads between its end and the line's unit, or the
    // save's.
    enum class Lost { SessionEnded, SessionEndedUnitFirst, AnswerToItsSave };
    enum class Meanwhile { Nothing, KeepsTheScreenOpen, Cancels, LooksAndCloses };
    enum class Next { LineAndSave, RefusedLine, RefusedSave };
    const struct {
        const char* what;
        Lost lost;
        Meanwhile other;
        Next next;
    } cases[] = {
        {"no other copy", Lost::SessionEnded, Meanwhile::Nothing, Next::LineAndSave},
        {"another copy keeps the screen open", Lost::SessionEnded, Meanwhile::KeepsTheScreenOpen, Next::RefusedLine},
        {"another copy cancelled the lines and closed", Lost::SessionEnded, Meanwhile::Cancels, Next::RefusedSave},
        {"another copy looked and closed", Lost::SessionEnded, Meanwhile::LooksAndCloses, Next::LineAndSave},
        {"the answer to its own save lost", Lost::AnswerToItsSave, Meanwhile::Nothing, Next::LineAndSave},
        {"no other copy, a unit first", Lost::SessionEndedUnitFirst, Meanwhile::Nothing, Next::LineAndSave},
        {"another copy keeps the screen open, a unit first", Lost::SessionEndedUnitFirst, Meanwhile::KeepsTheScreenOpen,
         Next::RefusedLine},
        {"another copy cancelled the lines and closed, a unit first", Lost::SessionEndedUnitFirst, Meanwhile::Cancels,
         Next::RefusedSave},
    };
    // Each case in a step of its own, so that one that stops leaves the others
    // to run.
    const auto step = [](const auto& c) {
        Books books(true);
        ZANDREL_NEEDS_SERVER(*books.database);
        auto first = books.open();
        prepareItems(*first);
        std::optional<Screen> living(std::in_place, *first, 1);
        ASSERT_TRUE(living->opened);
        living->branches();
        pg::Connection& connection = static_cast<PgStore&>(*first).connection();
        const int session = connection.serverProcess();
        // The line's unit sends its statements twice: its start, then its
        // writes with the commit.
        int sends = 0;
        if (c.lost == Lost::AnswerToItsSave) {
            connection.setAfterSend([&] {
                if (++sends == 2) connection.breakConnection();
            });
        }
        living->line("101", "3");
        connection.setAfterSend({});
        ASSERT_EQ(living->screen.asn, "1");
        const bool unitFirst = c.lost == Lost::SessionEndedUnitFirst;
        const bool nextLine = c.next != Next::RefusedSave;
        if (unitFirst && nextLine) {
            living->screen.no[19] = "102";
            living->screen.lookUpItem();
        }
        if (c.lost != Lost::AnswerToItsSave) {
            ASSERT_TRUE(
                books.database->runAsAdmin("SELECT pg_terminate_backend(" + std::to_string(session) + ", 10000)"));
        }
        // A save's answers may all come before the socket is shut: the copy
        // then makes the connection again at its next read, below.
        if (c.lost == Lost::SessionEnded) {
            EXPECT_EQ(first->recordCount(DataFile::Items), 2);
            ASSERT_NE(connection.serverProcess(), session) << "the connection was not made again";
        }

        auto second = books.open();
        std::optional<Screen> other;
        if (c.other != Meanwhile::Nothing) {
            other.emplace(*second, 1);
            ASSERT_TRUE(other->opened);
            EXPECT_EQ(other->screen.asn, "1");
        }
        if (c.other == Meanwhile::Cancels) {
            other->screen.cancelTransfer();
            EXPECT_EQ(stocks(*second, 1), (std::vector<double>{10, 4}));
        }
        if (c.other != Meanwhile::KeepsTheScreenOpen) other.reset();

        const auto before = testing::unitBytes(books.database->conninfo());
        living->host.forget();
        if (nextLine && unitFirst) {
            living->screen.km[19] = "2";
            living->screen.commitLine();
        } else if (nextLine) {
            living->line("102", "2");
        }
        if (c.next != Next::RefusedLine) {
            living->screen.rf = "5";
            living->screen.saveTransfer();
        }
        EXPECT_NE(connection.serverProcess(), session) << "the connection was not made again";
        if (c.next != Next::LineAndSave) {
            EXPECT_EQ(living->host.messages, std::vector<std::string>{kTransferBranchLostMessage});
            EXPECT_EQ(living->host.closeCount, 1);
            EXPECT_EQ(testing::differing(before, testing::unitBytes(books.database->conninfo())), "");
            living.reset();
            // Opened again, the screen shows what the other copy left, or
            // waits for it to close.
            Screen again(*first, 1);
            if (c.other == Meanwhile::KeepsTheScreenOpen) {
                EXPECT_FALSE(again.opened);
                EXPECT_EQ(again.host.messages, std::vector<std::string>{kTransferBranchHeldMessage});
            } else {
                EXPECT_TRUE(again.opened);
                EXPECT_EQ(again.screen.asn, "0");
            }
            return;
        }
        EXPECT_EQ(living->host.messages, std::vector<std::string>{"تم الحفظ"});
        ASSERT_EQ(first->recordCount(DataFile::Transfers), 1);
        InvoiceRecord saved;
        ASSERT_TRUE(first->readRecord(DataFile::Transfers, 1, saved).isOk());
        EXPECT_EQ(saved.lineCount, 2);
        EXPECT_EQ(stocks(*first, 1), (std::vector<double>{7, 7}));
        EXPECT_EQ(stocks(*first, 2), (std::vector<double>{3, 2}));
        // The living copy holds its branch again.
        Screen refused(*second, 1);
        EXPECT_FALSE(refused.opened);
        EXPECT_EQ(refused.host.messages, std::vector<std::string>{kTransferBranchHeldMessage});
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        step(c);
    }
}

// With the database server out of reach for good (the copy's session ended,
// and the database taking no connection until it is back), the lines can be
// neither saved nor moved back. Closing the screen, by "الغاء" or by the
// window's close with either answer, then asks one question: the store's
// failure, what stays on the server, and whether to close. Closed, the
// screen acted on no line: once the server is back, the database is as it
// was and the next opening in the branch shows the lines, to save or to move
// back. Kept open, the screen keeps its lines, which save or move back as
// ever once the server is back.
TEST(PendingLines, WithTheServerOutOfReachClosingSaysWhatStaysOnTheServerAndActsOnNoLine) {
    enum class Closing { Cancel, CloseToSave, CloseToMoveBack };
    const struct {
        const char* what;
        Closing closing;
        bool close;  // the answer to the question
    } cases[] = {
        {"\"الغاء\", then closed", Closing::Cancel, true},
        {"closed to be saved, then closed", Closing::CloseToSave, true},
        {"closed to be moved back, then closed", Closing::CloseToMoveBack, true},
        {"\"الغاء\", then kept open", Closing::Cancel, false},
        {"closed to be saved, then kept open", Closing::CloseToSave, false},
    };
    const auto close = [](Screen& s, Closing closing) {
        if (closing == Closing::Cancel) {
            s.screen.cancelTransfer();
            return;
        }
        s.host.yesNoCancelScript = {closing == Closing::CloseToSave ? RecordingHost::Answer::Yes
                                                                    : RecordingHost::Answer::No};
        s.screen.closeWindow();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Books books(true);
        ZANDREL_NEEDS_SERVER(*books.database);
        testing::TestDatabase& database = *books.database;
        auto store = books.open();
        prepareItems(*store);
        auto s = std::make_unique<Screen>(*store, 1);
        ASSERT_TRUE(s->opened);
        s->branches();
        s->line("101", "3");
        s->line("102", "2");
        s->screen.rf = "5";
        ASSERT_EQ(s->screen.asn, "2");
        const auto before = testing::unitBytes(database.conninfo());

        const std::string allow = "ALTER DATABASE " + database.name() + " ALLOW_CONNECTIONS ";
        ASSERT_TRUE(database.runAsAdmin(allow + "false"));
        ASSERT_TRUE(database.runAsAdmin("SELECT pg_terminate_backend(" +
                                        std::to_string(static_cast<PgStore&>(*store).connection().serverProcess()) +
                                        ", 10000)"));
        s->host.forget();
        s->host.yesNoScript = {c.close};
        close(*s, c.closing);
        EXPECT_TRUE(s->host.messages.empty());
        ASSERT_EQ(s->host.questions.size(), c.closing == Closing::Cancel ? 1u : 2u);
        const auto& asked = s->host.questions.back();
        EXPECT_EQ(asked.title, kApplicationTitle);
        EXPECT_EQ(asked.text.rfind("تعذر الوصول إلى خادم قاعدة البيانات، لم يحفظ شيء", 0), 0u) << asked.text;
        EXPECT_TRUE(asked.text.ends_with(std::string("\n\n") + kCloseUnreachedQuestion)) << asked.text;
        EXPECT_EQ(s->host.closeCount, c.close ? 1 : 0);

        ASSERT_TRUE(database.runAsAdmin(allow + "true"));
        EXPECT_EQ(testing::differing(before, testing::unitBytes(database.conninfo())), "");
        if (!c.close) {
            EXPECT_EQ(s->screen.asn, "2");
            s->host.forget();
            close(*s, c.closing);
            EXPECT_EQ(s->host.closeCount, 1);
            if (c.closing == Closing::Cancel) {
                EXPECT_TRUE(s->host.messages.empty());
                EXPECT_EQ(stocks(*store, 1), (std::vector<double>{10, 4}));
                EXPECT_EQ(store->recordCount(DataFile::Transfers), 0);
            } else {
                EXPECT_EQ(s->host.messages, std::vector<std::string>{"تم الحفظ"});
                EXPECT_EQ(store->recordCount(DataFile::Transfers), 1);
                EXPECT_EQ(stocks(*store, 1), (std::vector<double>{7, 7}));
            }
            PendingTransfer left;
            EXPECT_EQ(pendingOf(*store, 1, left), PendingRead::None);
            continue;
        }
        s.reset();
        // The same copy opens the screen again.
        Screen next(*store, 1);
        ASSERT_TRUE(next.opened);
        EXPECT_EQ(next.host.messages, std::vector<std::string>{kPendingLinesShownMessage});
        EXPECT_EQ(next.screen.asn, "2");
        EXPECT_EQ(next.screen.no[1], "102");
        EXPECT_EQ(stocks(*store, 1), (std::vector<double>{7, 7}));
        EXPECT_EQ(stocks(*store, 2), (std::vector<double>{3, 2}));
        next.screen.cancelTransfer();
        EXPECT_EQ(next.host.closeCount, 1);
        EXPECT_EQ(stocks(*store, 1), (std::vector<double>{10, 4}));
        EXPECT_EQ(stocks(*store, 2), (std::vector<double>{5, 0}));
    }
}

// In a folder a save or a move back that fails keeps the screen open with its
// lines, whatever the failure: nothing but a server out of reach lets it
// close without either.
TEST(PendingLines, InAFolderAClosingThatFailsKeepsTheScreenOpen) {
    for (const auto answer : {RecordingHost::Answer::Yes, RecordingHost::Answer::No}) {
        SCOPED_TRACE(answer == RecordingHost::Answer::Yes ? "to be saved" : "to be moved back");
        testing::TempDir dir;
        testing::FaultFileSystem files;
        std::unique_ptr<RecordStore> store;
        ASSERT_TRUE(RecordStore::open(dir.path(), files, store).isOk());
        prepareItems(*store);
        Screen s(*store, 1);
        ASSERT_TRUE(s.opened);
        s.branches();
        s.line("101", "3");
        s.screen.rf = "5";
        const auto before = testing::unitFileBytes(dir.path());
        files.arm({testing::FaultOp::Write, 1, testing::FaultAction::Fail, EIO, true});
        s.host.forget();
        s.host.yesNoCancelScript = {answer};
        s.host.yesNoScript = {true};
        s.screen.closeWindow();
        s.screen.cancelTransfer();
        EXPECT_EQ(s.host.closeCount, 0);
        EXPECT_EQ(s.host.questions.size(), 1u);
        ASSERT_EQ(s.host.messages.size(), 2u);
        EXPECT_EQ(s.screen.asn, "1");
        files.disarm();
        EXPECT_EQ(testing::differing(before, testing::unitFileBytes(dir.path())), "");
    }
}

}  // namespace
}  // namespace zandrel
