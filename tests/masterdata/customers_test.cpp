/*
 * Drives the customers' screen through load, typed boxes and save, and checks each outcome twice:
 * in the raw bytes of the customers' file and in what the screen and the recording host show.
 * Customers come either from the screen's own save, which appends a slot, or from records put in
 * the file before load. The list has to be read after load or save, which bring it up to date with
 * the file.
 */
#include "masterdata/customers.h"
#include "common/screenid.h"

#include "host_support.h"
#include "store/hijri.h"
#include "support/offsets.h"

namespace zandrel::testing {
namespace {

using namespace offsets;

// The step from one record to the next in the file; the fields end at partyAt::size and the rest
// of the slot stays zero.
constexpr std::size_t kSlot = kCustomerSlot;

class CustomersTest : public MasterDataTest {
protected:
    CustomersScreen screen{*store, context, host};
};

TEST_F(CustomersTest, FirstCustomerFillsAWholeSlotAndTheSecondFollowsIt) {
    screen.load();
    EXPECT_EQ(screen.lf, "1");
    EXPECT_EQ(screen.list.mg, "0");
    // The blanks around the name are dropped before it is stored and listed.
    screen.nx = " سالم ";
    screen.save();
    EXPECT_TRUE(host.messages.empty());

    auto bytes = fileBytes(DataFile::Customers);
    ASSERT_EQ(bytes.size(), kSlot);
    EXPECT_EQ(i32At(bytes, partyAt::recordNumber), 1);
    EXPECT_EQ(decodedTextAt(bytes, partyAt::name, 40), padded("سالم", 40));
    EXPECT_EQ(i32At(bytes, partyAt::partyCode), 0);
    // Details left empty stay zero bytes, whereas a typed text is padded with blanks to its
    // field's width.
    EXPECT_TRUE(allZero(bytes, partyAt::detail(0), 600));
    EXPECT_TRUE(allZero(bytes, partyAt::lastPaymentType, 52));
    EXPECT_EQ(i32At(bytes, partyAt::savedBy), 3);
    EXPECT_EQ(i32At(bytes, partyAt::savedInBranch), 1);
    EXPECT_EQ(f64At(bytes, partyAt::savedOn), *dayCountFromHijri(1426, 3, 7));
    EXPECT_TRUE(allZero(bytes, partyAt::size, kSlot - partyAt::size));
    EXPECT_EQ(screen.lf, "2");
    EXPECT_EQ(screen.list.mg, "1");
    EXPECT_EQ(host.focus(), "nx");
    EXPECT_EQ(screen.list.rows[0].cells, (std::vector<std::string>{"1", "سالم", "", "0", "0", "0", "0/0/0"}));

    screen.nx = "فهد";
    screen.rx = " يسكن في الحي ";
    screen.save();
    bytes = fileBytes(DataFile::Customers);
    ASSERT_EQ(bytes.size(), 2 * kSlot);
    EXPECT_EQ(i32At(bytes, kSlot + partyAt::recordNumber), 2);
    EXPECT_EQ(decodedTextAt(bytes, kSlot + partyAt::name, 40), padded("فهد", 40));
    EXPECT_EQ(decodedTextAt(bytes, kSlot + partyAt::detail(0), 50), padded("يسكن في الحي", 50));
    // The first detail takes 50 of the 600 bytes, which leaves 550 untouched.
    EXPECT_TRUE(allZero(bytes, kSlot + partyAt::detail(1), 550));
    EXPECT_EQ(screen.rx, "");
    EXPECT_EQ(screen.list.rows[0].cells[0], "2");
    EXPECT_EQ(screen.list.rows[0].cells[2], "يسكن في الحي");
    EXPECT_EQ(screen.list.rows[1].cells[0], "");
    // The bar stands on the new customer: a step up shows the one before.
    EXPECT_EQ(screen.list.vValue, 2);
    screen.scrolled(1);
    EXPECT_EQ(screen.list.rows[0].cells[0], "1");
    EXPECT_EQ(screen.list.rows[1].cells[0], "2");
}

TEST_F(CustomersTest, BlankInformationLeavesTheDetailsZero) {
    screen.load();
    screen.nx = "سالم";
    screen.rx = "   ";
    screen.save();
    EXPECT_TRUE(allZero(fileBytes(DataFile::Customers), partyAt::detail(0), 600));
}

TEST_F(CustomersTest, ThreeCustomersAndTheSettlementOfARow) {
    for (int k = 1; k <= 3; ++k) {
        PartyRecord record;
        record.recordNumber = k;
        record.name.set("عميل " + std::to_string(k));
        // The third balance is stored as 0, yet customer 2 lists 20, 2.5 and 22.5: the last figure
        // is the sum of the first two.
        record.balances = {10.0 * k, 2.5, 0};
        put(DataFile::Customers, k, record);
    }
    screen.fra = "الفرع الثاني ";
    screen.mh = " علي";
    screen.load();
    EXPECT_EQ(screen.list.mg, "3");
    EXPECT_EQ(screen.lf, "4");
    EXPECT_EQ(screen.list.rows[1].cells, (std::vector<std::string>{"2", "عميل 2", "", "20", "2.5", "22.5", "0/0/0"}));

    // Rows count from 0: row 4 lies past the three customers and opens nothing, row 2 opens
    // customer 3.
    screen.clickNumber(4);
    screen.clickNumber(2);
    ASSERT_EQ(host.openedScreens.size(), 1u);
    EXPECT_EQ(host.openedScreens[0].screen, ScreenId::CustomerSettlement);
    EXPECT_EQ(host.openedScreens[0].number, 3);
    EXPECT_EQ(host.openedScreens[0].text, "عميل 3");
    EXPECT_EQ(host.openedScreens[0].fra, "الفرع الثاني");
    EXPECT_EQ(host.openedScreens[0].mh, "علي");

    screen.enterNx();
    screen.enterRx();
    EXPECT_EQ(host.focusMoves, (std::vector<std::string>{"rx", "Command4"}));
}

}  // namespace
}  // namespace zandrel::testing
