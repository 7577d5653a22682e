// On the server too a unit that waits for another copy's turn tells the lock
// waiter, which can give the wait up: the unit then writes nothing; a waiter
// that keeps waiting gets the turn once the other copy's unit ends.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "pgstore/pgstore.h"
#include "support/testdatabase.h"

namespace zandrel {
namespace {

using namespace std::chrono_literals;

// Another copy on the same database, whose unit holds the turn until it is
// let go.
class OtherCopy {
public:
    explicit OtherCopy(const std::string& conninfo) {
        EXPECT_TRUE(PgStore::open(conninfo, store_).isOk());
        std::promise<void> holding;
        auto held = holding.get_future();
        thread_ = std::thread([this, holding = std::move(holding)]() mutable {
            const Status s = store_->runUnit([&] {
                holding.set_value();
                letGo_.get_future().wait();
                return Status::ok();
            });
            EXPECT_TRUE(s.isOk()) << s.message();
        });
        held.wait();
    }
    ~OtherCopy() { letGo(); }
    void letGo() {
        if (!thread_.joinable()) return;
        letGo_.set_value();
        thread_.join();
    }

private:
    std::unique_ptr<PgStore> store_;
    std::promise<void> letGo_;
    std::thread thread_;
};

// Keeps the times left it was asked with; gives up at its `giveUpAt`-th ask
// (never when 0), and runs `onAsk` at each.
struct Waiter final : LockWaiter {
    bool keepWaiting(std::chrono::milliseconds left) override {
        asked.push_back(left);
        if (onAsk) onAsk();
        return static_cast<int>(asked.size()) != giveUpAt;
    }
    void waitEnded() override { ++ended; }

    int giveUpAt = 0;
    std::function<void()> onAsk;
    std::vector<std::chrono::milliseconds> asked;
    int ended = 0;
};

PartyRecord party(double balance) {
    PartyRecord p;
    p.recordNumber = 1;
    p.balances = {balance, 0, 0};
    return p;
}

TEST(ServerLockWait, AWaitIsToldToTheWaiterAndGivingItUpWritesNothing) {
    testing::TestDatabase database;
    ZANDREL_NEEDS_SERVER(database);
    std::unique_ptr<PgStore> store;
    ASSERT_TRUE(PgStore::open(database.conninfo(), store).isOk());
    Waiter waiter;
    store->setLockWaiter(&waiter);
    const auto save = [&](double balance) {
        return store->runUnit([&] { return store->writeRecord(DataFile::Suppliers, 1, party(balance)); });
    };
    const auto balance = [&] {
        PartyRecord p;
        EXPECT_TRUE(store->readRecord(DataFile::Suppliers, 1, p).isOk());
        return p.balances[0];
    };
    ASSERT_TRUE(save(1).isOk());
    EXPECT_TRUE(waiter.asked.empty()) << "a free turn is taken without a wait";

    {
        OtherCopy other(database.conninfo());
        waiter.giveUpAt = 2;
        const Status s = save(2);
        EXPECT_EQ(s.code(), Status::Code::GivenUp) << s.message();
        EXPECT_EQ(s.message(), kWaitGivenUpMessage);
        EXPECT_EQ(waiter.asked.size(), 2u);
        EXPECT_LE(waiter.asked.front(), kLockWaitLimit);
        EXPECT_EQ(waiter.ended, 1);
        EXPECT_EQ(balance(), 1);
    }

    waiter = Waiter{};
    OtherCopy other(database.conninfo());
    waiter.onAsk = [&] { other.letGo(); };
    EXPECT_TRUE(save(3).isOk());
    EXPECT_FALSE(waiter.asked.empty());
    EXPECT_EQ(waiter.ended, 1);
    EXPECT_EQ(balance(), 3);
}

}  // namespace
}  // namespace zandrel
