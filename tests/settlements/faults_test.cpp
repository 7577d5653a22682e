// A settlement and a voucher are each one unit of work: whatever write or
// sync fails, and wherever the process stops, the folder holds the files as
// before the save or as after it; on a database server, wherever the
// connection breaks, the database does.

#include <gtest/gtest.h>

#include <memory>

#include "common/screenid.h"
#include "settlements/settlement.h"
#include "settlements/voucher.h"
#include "support/faultfs.h"
#include "support/placedstore.h"
#include "support/presssave.h"
#include "support/recordinghost.h"
#include "support/serverfaults.h"
#include "support/tempdir.h"

namespace zandrel::testing {
namespace {

void prepareFolder(RecordStore& store) {
    AccountantRecord accountant;
    accountant.recordNumber = 1;
    accountant.balances = {1000, -500, 500, 0};
    ASSERT_TRUE(store.writeRecord(DataFile::Accountants, 1, accountant));
    for (const DataFile file : {DataFile::Suppliers, DataFile::Customers}) {
        for (std::int32_t k = 1; k <= 2; ++k) {
            PartyRecord party;
            party.recordNumber = k;
            party.name.set(k == 1 ? "طرف اول" : "مؤسسة النور");
            party.balances = {100, 500, 0};
            ASSERT_TRUE(store.writeRecord(file, k, party));
        }
    }
    // One stored voucher in each file, so that the save appends a second.
    VoucherRecord voucher;
    voucher.recordNumber = 1;
    voucher.amount = 5;
    for (const DataFile file : {DataFile::SupplierSettlements, DataFile::CustomerSettlements, DataFile::ReceiptVouchers,
                                DataFile::PaymentVouchers})
        ASSERT_TRUE(store.writeRecord(file, 1, voucher));
}

// A settlement or voucher screen of accountant 1 in branch 2, opened on
// `request`, with its boxes typed, held by the save the sweep presses.
template <class Screen, class Kind>
std::shared_ptr<HeldScreen<Screen>> typed(Kind kind, RecordStore& store, const ScreenRequest& request) {
    auto held = std::make_shared<HeldScreen<Screen>>(
        WorkContext{1, 2, workingDateText("1445/03/07")}, [&](WorkContext& context, RecordingHost& host) {
            auto screen = std::make_unique<Screen>(kind, store, context, host);
            EXPECT_TRUE(screen->open(request));
            return screen;
        });
    Screen& screen = *held->screen;
    screen.ge = {"200", "77"};
    screen.dem = "دفعة";
    screen.td = "5";
    screen.tm = "3";
    screen.ty = "1445";
    return held;
}

const ScreenRequest kSettlementRequest{ScreenId::SupplierSettlement, "", "", 2, "مؤسسة النور"};

// The sweeps of the folder's faults and of the server's.
using Sweep = void (*)(const UnitKind& kind);

void sweepSettlements(Sweep sweep) {
    for (const SettlementKind kind : {SettlementKind::Supplier, SettlementKind::Customer}) {
        SCOPED_TRACE(kind == SettlementKind::Supplier ? "supplier" : "customer");
        sweep({prepareFolder, [kind](RecordStore& store) {
                   return pressSave(typed<SettlementScreen>(kind, store, kSettlementRequest), {"تم الحفظ"});
               }});
    }
}

void sweepVouchers(Sweep sweep) {
    for (const VoucherKind kind : {VoucherKind::Receipt, VoucherKind::Payment}) {
        SCOPED_TRACE(kind == VoucherKind::Receipt ? "receipt" : "payment");
        sweep(
            {prepareFolder, [kind](RecordStore& store) {
                 auto held = typed<VoucherScreen>(kind, store, ScreenRequest{ScreenId::ReceiptVoucher, "", "", 0, {}});
                 held->screen->nx = "ايجار";
                 return pressSave(held, {"تم الحفظ"});
             }});
    }
}

TEST(Faults, ASettlementLeavesTheFilesAsBeforeOrAsAfter) { sweepSettlements(sweepFaults); }

TEST(Faults, AVoucherLeavesTheFilesAsBeforeOrAsAfter) { sweepVouchers(sweepFaults); }

TEST(Faults, OnAServerASettlementLeavesTheDatabaseAsBeforeOrAsAfterWhereverTheConnectionBreaks) {
    sweepSettlements(sweepConnectionFaults);
}

TEST(Faults, OnAServerAVoucherLeavesTheDatabaseAsBeforeOrAsAfterWhereverTheConnectionBreaks) {
    sweepVouchers(sweepConnectionFaults);
}

// A save the store refuses (a full disk in the folder, a connection broken
// inside the unit on the server) says the store's reason, and the screen
// stays as it was: the boxes as typed, the shown balances and counts as
// before.
class FailedSaves : public PlacedStoreTest {};

TEST_P(FailedSaves, AFailedSaveKeepsTheScreenAsItWas) {
    prepareFolder(*store);
    for (int f = 1; f <= kDataFileCount; ++f) store->recordCount(static_cast<DataFile>(f));
    auto heldSettlement = typed<SettlementScreen>(SettlementKind::Supplier, *store, kSettlementRequest);
    auto heldVoucher =
        typed<VoucherScreen>(VoucherKind::Payment, *store, ScreenRequest{ScreenId::PaymentVoucher, "", "", 0, {}});
    SettlementScreen* settlement = heldSettlement->screen.get();
    VoucherScreen* voucher = heldVoucher->screen.get();
    const FolderBytes before = allBytes();

    failSaves();
    const Status settled = pressSave(heldSettlement, {"تم الحفظ"})();
    const Status paid = pressSave(heldVoucher, {"تم الحفظ"})();
    healSaves();

    for (const Status& status : {settled, paid}) {
        EXPECT_FALSE(status);
        EXPECT_NE(status.message(), "");
        if (onServer()) {
            EXPECT_NE(status.message().find("لم يحفظ شيء"), std::string::npos) << status.message();
        }
    }
    EXPECT_EQ(differing(before, allBytes()), "");
    for (VoucherEntryScreen* screen :
         {static_cast<VoucherEntryScreen*>(settlement), static_cast<VoucherEntryScreen*>(voucher)}) {
        EXPECT_EQ(screen->ge, (std::array<std::string, 2>{"200", "77"}));
        EXPECT_EQ(screen->ty, "1445");
        EXPECT_EQ(screen->lf, "2");
        EXPECT_EQ(screen->list.mg, "1");
    }
    EXPECT_EQ(settlement->l2_8, "");
    EXPECT_EQ(voucher->rs, "1000");
}

ZANDREL_ON_FOLDER_AND_SERVER(FailedSaves);

}  // namespace
}  // namespace zandrel::testing
