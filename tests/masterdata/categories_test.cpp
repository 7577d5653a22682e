/*
 * Drives the category screen without a window: a test fills the screen's boxes, calls its handlers
 * directly, and then checks the list rows, the messages and focus moves kept by the host, and the
 * raw bytes of the categories file. Records that must exist beforehand are written with put, past
 * the screen's own checks, and load() has to follow so that the screen sees them. Since the host
 * gathers messages over the whole test, host.forget() comes before a step whose messages are
 * compared alone.
 */
#include "masterdata/categories.h"

#include "host_support.h"
#include "store/hijri.h"
#include "support/offsets.h"

namespace zandrel::testing {
namespace {

using namespace offsets;

class CategoriesTest : public MasterDataTest {
protected:
    // Builds the record in memory only. The saving stamp is not set, so a test that cares about it
    // fills savedOn itself.
    CategoryRecord category(std::int32_t number, std::int32_t code, const std::string& name) {
        CategoryRecord record;
        record.recordNumber = number;
        record.categoryCode = code;
        record.name.set(name);
        return record;
    }
    CategoriesScreen screen{*store, context, host};
};

TEST_F(CategoriesTest, NewCategoryInEmptyFileIsRecordOneWithItsStamp) {
    screen.load();
    EXPECT_EQ(screen.lf, "1");
    EXPECT_EQ(screen.list.mg, "0");
    screen.fa = "5";
    screen.nx = " ألبان ";
    screen.save();

    const auto bytes = fileBytes(DataFile::Categories);
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(i32At(bytes, categoryAt::recordNumber), 1);
    EXPECT_EQ(i32At(bytes, categoryAt::categoryCode), 5);
    // The blanks typed around the name are dropped before it is stored, and the field is then
    // filled with blanks to 40 characters.
    EXPECT_EQ(decodedTextAt(bytes, categoryAt::name, 40), padded("ألبان", 40));
    EXPECT_EQ(i32At(bytes, categoryAt::savedBy), 3);
    EXPECT_EQ(i32At(bytes, categoryAt::savedInBranch), 1);
    // The working date is stored as a day count in a double; the row's tooltip turns it back into
    // 1426/03/07.
    EXPECT_EQ(f64At(bytes, categoryAt::savedOn), *dayCountFromHijri(1426, 3, 7));

    EXPECT_TRUE(host.messages.empty());
    // lf shows the record number the next new category would get: one record is stored, so 2.
    EXPECT_EQ(screen.lf, "2");
    EXPECT_EQ(screen.list.mg, "1");
    EXPECT_EQ(screen.fa, "");
    EXPECT_EQ(screen.nx, "");
    EXPECT_EQ(host.focus(), "fa");
    EXPECT_EQ(screen.list.rows[0].cells, (std::vector<std::string>{"1", "ألبان", "5"}));
    EXPECT_EQ(screen.list.rows[0].tooltip, "1426/03/07");
    EXPECT_EQ(screen.list.rows[1].cells[0], "");
}

TEST_F(CategoriesTest, RepeatedNumberIsRefusedAndNothingWritten) {
    put(DataFile::Categories, 1, category(1, 5, "ألبان"));
    screen.load();
    screen.fa = "5";
    screen.nx = "خضار";
    screen.enterFa();
    EXPECT_EQ(host.messages, std::vector<std::string>{"الرقم موجود"});
    // Leaving the number box with a taken number only warns; it is save() that sends the focus
    // back to fa.
    EXPECT_TRUE(host.focusMoves.empty());

    host.forget();
    screen.save();
    EXPECT_EQ(host.messages, std::vector<std::string>{"الرقم موجود"});
    EXPECT_EQ(host.focus(), "fa");
    EXPECT_EQ(fileBytes(DataFile::Categories).size(), kCategorySlot);

    host.forget();
    screen.fa = "6";
    screen.enterFa();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.focus(), "nx");
}

TEST_F(CategoriesTest, BroughtUpCategoryIsRewrittenInPlaceWithoutTheCheck) {
    CategoryRecord old = category(1, 5, "ألبان");
    // An old stamp, so that the later check of savedOn proves the save renewed it.
    old.savedOn = 100;
    put(DataFile::Categories, 1, old);
    put(DataFile::Categories, 2, category(2, 8, "خضار"));
    screen.load();
    screen.doubleClickNumber(0);
    EXPECT_EQ(screen.fa, "5");
    EXPECT_EQ(screen.nx, padded("ألبان", 40));
    EXPECT_EQ(screen.lf, "1");

    // The number check finds the category's own number.
    screen.enterFa();
    // Number 5 is taken by the very category being edited. save() must therefore skip this check
    // for a category brought up, or it could never be saved under its own number.
    EXPECT_EQ(host.messages, std::vector<std::string>{"الرقم موجود"});

    host.forget();
    screen.nx = "ألبان طازجة";
    screen.save();
    EXPECT_TRUE(host.messages.empty());
    const auto bytes = fileBytes(DataFile::Categories);
    // Still two slots: record 1 was overwritten where it stood, and the name read one slot further
    // on shows that record 2 was left alone.
    ASSERT_EQ(bytes.size(), 2 * kCategorySlot);
    EXPECT_EQ(i32At(bytes, categoryAt::recordNumber), 1);
    EXPECT_EQ(i32At(bytes, categoryAt::categoryCode), 5);
    EXPECT_EQ(decodedTextAt(bytes, categoryAt::name, 40), padded("ألبان طازجة", 40));
    EXPECT_EQ(f64At(bytes, categoryAt::savedOn), *dayCountFromHijri(1426, 3, 7));
    EXPECT_EQ(decodedTextAt(bytes, kCategorySlot + categoryAt::name, 40), padded("خضار", 40));
    EXPECT_EQ(screen.lf, "3");
    // The saved record stands in row 0, the bar on it.
    EXPECT_EQ(screen.list.rows[0].cells[0], "1");
    EXPECT_EQ(screen.list.rows[1].cells[0], "2");
    EXPECT_EQ(screen.list.vValue, 1);
}

TEST_F(CategoriesTest, DoubleClickTakesTheLastRecordWithTheNumber) {
    put(DataFile::Categories, 1, category(1, 5, "أول"));
    put(DataFile::Categories, 2, category(2, 5, "ثاني"));
    put(DataFile::Categories, 3, category(3, 9, "ثالث"));
    screen.load();
    // Row 0 shows record 1, but the record is looked up by its number 5, which records 1 and 2
    // share. The last match wins, so record 2 is brought up.
    screen.doubleClickNumber(0);
    EXPECT_EQ(screen.lf, "2");
    EXPECT_EQ(trimBlanks(screen.nx), "ثاني");
}

TEST_F(CategoriesTest, DoubleClickOnAnEmptyRowDoesNothing) {
    put(DataFile::Categories, 1, category(1, 5, "ألبان"));
    screen.load();
    // Row 1 lies past the only record, so lf stays at 2, ready for a new category.
    screen.doubleClickNumber(1);
    EXPECT_EQ(screen.lf, "2");
    EXPECT_EQ(screen.fa, "");
    EXPECT_EQ(screen.nx, "");
}

TEST_F(CategoriesTest, NumberBeyondTheFieldIsRefusedAndNothingWritten) {
    screen.load();
    // The first two values lie one above and one below the range of a 32-bit signed integer; 1e12
    // is far past it.
    for (const char* typed : {"2147483648", "-2147483649", "1e12"}) {
        host.forget();
        screen.fa = typed;
        screen.nx = "كبير";
        screen.save();
        EXPECT_EQ(host.messages, std::vector<std::string>{"القيمه غير صحيحه"}) << typed;
        EXPECT_EQ(fileBytes(DataFile::Categories).size(), 0u) << typed;
    }
}

TEST_F(CategoriesTest, TenRecordsPageBySingleRecords) {
    for (int k = 1; k <= 10; ++k) put(DataFile::Categories, k, category(k, 100 + k, "فئة"));
    screen.load();
    EXPECT_EQ(screen.list.vMaximum, 10);
    // Scrolling to 8 puts record 8 in the top row, with code 108. Row 2 then holds record 10 and
    // row 3 is blank. A maximum of 10 lets even the last record stand on top.
    screen.scrolled(8);
    EXPECT_EQ(screen.list.rows[0].cells[2], "108");
    EXPECT_EQ(screen.list.rows[2].cells[2], "110");
    EXPECT_EQ(screen.list.rows[3].cells[0], "");
}

}  // namespace
}  // namespace zandrel::testing
