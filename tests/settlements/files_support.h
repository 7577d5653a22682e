#pragma once
// A data directory for the settlement and voucher tests: a fresh store with
// accountant 1 logged in in branch 2 and readers of the balances and the
// vouchers the files hold.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "settlements/voucherentry.h"
#include "store/datafiles.h"
#include "store/hijri.h"
#include "store/text.h"
#include "store/workcontext.h"
#include "support/filebytes.h"
#include "support/offsets.h"
#include "support/recordinghost.h"
#include "support/storefixture.h"
#include "support/tempdir.h"

namespace zandrel::testing {

class SettlementDir : public StoreFixture {
public:
    static constexpr std::int32_t kBranch = 2;

    SettlementDir() {
        context.accountantNumber = 1;
        context.branchNumber = kBranch;
        context.dateText = workingDateText("1445/03/07");
    }

    // The three balances of a party, or the first three of an accountant, from disk.
    std::array<double, 3> balancesAt(DataFile file, std::int32_t number, std::size_t offset) const {
        const auto bytes = recordBytes(file, number, offset + 24);
        if (bytes.empty()) return {};
        return {f64At(bytes, offset), f64At(bytes, offset + 8), f64At(bytes, offset + 16)};
    }
    std::array<double, 3> partyBalances(DataFile file, std::int32_t number) const {
        return balancesAt(file, number, offsets::partyAt::balance(0));
    }
    std::array<double, 3> accountantBalances(std::int32_t number = 1) const {
        return balancesAt(DataFile::Accountants, number, offsets::accountantAt::balance(0));
    }
    WorkContext context;
    RecordingHost host;
};

class SettlementFiles : public ::testing::Test, public SettlementDir {};

// The fields of one stored voucher as expected, checked against its 150
// bytes at the layout's offsets.
struct StoredVoucher {
    std::int32_t recordNumber;
    std::int32_t partyNumber;
    std::int16_t day, month, year;
    std::string name;
    std::int32_t amount, voucherNumber, balanceShown;
    std::string notes;
};

inline void expectVoucherBytes(const std::vector<std::uint8_t>& b, const StoredVoucher& v, std::int32_t savedBy,
                               std::int32_t savedInBranch, double savedOn) {
    using namespace offsets;
    ASSERT_EQ(b.size(), voucherAt::size);
    EXPECT_EQ(i32At(b, voucherAt::recordNumber), v.recordNumber);
    EXPECT_EQ(i32At(b, voucherAt::partyNumber), v.partyNumber);
    EXPECT_EQ(i16At(b, voucherAt::day), v.day);
    EXPECT_EQ(i16At(b, voucherAt::month), v.month);
    EXPECT_EQ(i16At(b, voucherAt::year), v.year);
    std::string name = toWindows1256(v.name);
    name.resize(40, ' ');
    EXPECT_EQ(textAt(b, voucherAt::name, 40), name);
    EXPECT_EQ(i32At(b, voucherAt::amount), v.amount);
    EXPECT_EQ(i32At(b, voucherAt::voucherNumber), v.voucherNumber);
    EXPECT_EQ(i32At(b, voucherAt::balanceShown), v.balanceShown);
    EXPECT_TRUE(allZero(b, voucherAt::unused8, 8));
    std::string notes = toWindows1256(v.notes);
    notes.resize(60, ' ');
    EXPECT_EQ(textAt(b, voucherAt::notes, 60), notes);
    EXPECT_EQ(i32At(b, voucherAt::savedBy), savedBy);
    EXPECT_EQ(i32At(b, voucherAt::savedInBranch), savedInBranch);
    EXPECT_EQ(f64At(b, voucherAt::savedOn), savedOn);
}

// A value that does not fit its field, typed into one box, and the message
// that refuses it.
struct RefusedValue {
    const char* box;
    const char* text;
    const char* message;
    const char* focus = nullptr;  // the box the focus goes to, when not `box`
};

inline const std::vector<RefusedValue>& refusedValues() {
    static const std::vector<RefusedValue> values = {
        {"ge(0)", "1e999", "القيمه غير صحيحه"},
        {"ge(0)", "-1e999", "القيمه غير صحيحه"},
        {"ge(0)", "2147483647.5", "القيمه غير صحيحه"},
        {"ge(0)", "-2147483648.6", "القيمه غير صحيحه"},
        {"ge(1)", "1e999", "رقم السند غير صحيح"},
        {"ge(1)", "-1e999", "رقم السند غير صحيح"},
        {"ge(1)", "2147483648", "رقم السند غير صحيح"},
        {"ge(1)", "-2147483649", "رقم السند غير صحيح"},
        {"td", "32768", "التاريخ غير صحيح"},
        {"td", "1e999", "التاريخ غير صحيح"},
        {"tm", "-32769", "التاريخ غير صحيح"},
        {"tm", "-1e999", "التاريخ غير صحيح"},
        {"tm", "1e999", "التاريخ غير صحيح"},
        {"ty", "32767.5", "التاريخ غير صحيح"},
        {"ty", "1e999", "التاريخ غير صحيح"},
        {"ty", "32768", "التاريخ غير صحيح"},
        // Numbers that fit but name no date of the calendar: the focus goes
        // to the day box. The other boxes hold 5/3/1445; Rabi' I has 30 days.
        {"td", "31", "التاريخ غير صحيح"},
        {"td", "0", "التاريخ غير صحيح"},
        {"td", "", "التاريخ غير صحيح"},
        {"td", "5.5", "التاريخ غير صحيح"},
        {"tm", "13", "التاريخ غير صحيح", "td"},
        {"tm", "0", "التاريخ غير صحيح", "td"},
        {"ty", "0", "التاريخ غير صحيح", "td"},
        {"ty", "", "التاريخ غير صحيح", "td"},
        // Characters the file cannot keep.
        {"dem", "سبب € 中", "النص فيه حروف لا يحفظها الملف: 中"},
        {"dem", "دفعة 😀", "النص فيه حروف لا يحفظها الملف: 😀"},
    };
    return values;
}

// Types `value` over a valid voucher in `screen`, saves, and checks the
// refusal: its one message, the focus on its box, the box as typed, and every
// data file as it was.
inline void expectRefused(SettlementDir& files, VoucherEntryScreen& screen, const RefusedValue& value) {
    SCOPED_TRACE(std::string(value.box) + " " + value.text);
    screen.ge = {"200", "77"};
    screen.dem = "ملاحظة";
    screen.td = "5";
    screen.tm = "3";
    screen.ty = "1445";
    const std::string box = value.box;
    std::string& target = box == "ge(0)"   ? screen.ge[0]
                          : box == "ge(1)" ? screen.ge[1]
                          : box == "td"    ? screen.td
                          : box == "dem"   ? screen.dem
                          : box == "tm"    ? screen.tm
                                           : screen.ty;
    target = value.text;
    files.host.forget();
    const auto before = files.allFiles();
    const std::string lf = screen.lf;
    screen.save();
    EXPECT_EQ(files.host.messages, (std::vector<std::string>{value.message}));
    EXPECT_EQ(files.host.focus(), value.focus ? value.focus : box);
    EXPECT_EQ(files.allFiles(), before);
    EXPECT_EQ(target, value.text);
    EXPECT_EQ(screen.lf, lf);
}

}  // namespace zandrel::testing
