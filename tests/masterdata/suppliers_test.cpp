/*
 * Drives the suppliers screen without a window: a test fills the screen's public text fields,
 * calls the handler an Enter, click or scroll would reach, and reads the outcome back. Records go
 * in through put and come out as raw bytes at fixed offsets, so the stored layout is checked along
 * with the behaviour. Questions, messages, focus moves and opened screens collect in the shared
 * host, which also supplies the scripted yes or no answers. Records meant to be in the list from
 * the start must be put before load, and a put after load plays the part of another running copy.
 */
#include "masterdata/suppliers.h"
#include "common/screenid.h"

#include "host_support.h"
#include "store/hijri.h"
#include "support/offsets.h"

namespace zandrel::testing {
namespace {

using namespace offsets;

// Records lie back to back in the file, so record n starts at byte (n - 1) * kParty; record 3, for
// example, starts at 2 * kParty.
constexpr std::size_t kParty = kSupplierSlot;

class SuppliersTest : public MasterDataTest {
protected:
    // The record number and the party code are separate arguments because the screen treats them
    // separately: the first fixes the place in the file, the second is what the user types and
    // searches for. Fields not set here keep the defaults of PartyRecord.
    PartyRecord supplier(std::int32_t number, const std::string& name, std::int32_t code) {
        PartyRecord record;
        record.recordNumber = number;
        record.name.set(name);
        record.partyCode = code;
        record.details[0].set("شارع " + name);
        return record;
    }
    // Codes 11 to 13 differ from record numbers 1 to 3, so a test that mixes up the two fails. The
    // third supplier also carries totals, a last invoice and a hidden detail line, which show
    // whether a save preserves what it does not edit.
    void threeSuppliers() {
        put(DataFile::Suppliers, 1, supplier(1, "النور", 11));
        put(DataFile::Suppliers, 2, supplier(2, "الأمل", 12));
        PartyRecord third = supplier(3, "الفجر", 13);
        // The second balance is the one the rm box edits; the list shows the first, the second and
        // their sum.
        third.balances = {250.5, 750, 4};
        third.lastDay = 7;
        third.lastMonth = 3;
        third.lastYear = 1426;
        third.lastInvoiceNumber = 31;
        third.lastInvoiceValue = 90;
        third.lastPaymentType = 1;
        // The information boxes tested here run from rx(0) to rx(10), so detail 11 can be set only
        // through the record itself.
        third.details[11].set("سطر لا يظهر");
        put(DataFile::Suppliers, 3, third);
    }
    // The initializer dereferences store while the fixture is being constructed, so the base class
    // must have set it in its constructor; SetUp would run too late.
    SuppliersScreen screen{*store, context, host};
};

TEST_F(SuppliersTest, FirstSupplierTakesItsRecordNumberAsItsCode) {
    screen.load();
    EXPECT_EQ(screen.lf, "1");
    EXPECT_EQ(screen.rg, "1");
    EXPECT_EQ(screen.list.mg, "0");
    screen.nx = "النور";
    screen.rx[0] = "شارع الملك";
    screen.rx[10] = "ملاحظة";
    screen.rm = "40";
    screen.save();
    EXPECT_TRUE(host.messages.empty());

    const auto bytes = fileBytes(DataFile::Suppliers);
    ASSERT_EQ(bytes.size(), kParty);
    EXPECT_EQ(i32At(bytes, partyAt::recordNumber), 1);
    EXPECT_EQ(decodedTextAt(bytes, partyAt::name, 40), padded("النور", 40));
    EXPECT_EQ(i32At(bytes, partyAt::partyCode), 1);
    EXPECT_EQ(decodedTextAt(bytes, partyAt::detail(0), 50), padded("شارع الملك", 50));
    // A box left empty is stored as 50 blanks, while detail 11, which has no box, stays as zero
    // bytes. The two are different on disk and both are checked.
    EXPECT_EQ(decodedTextAt(bytes, partyAt::detail(1), 50), std::string(50, ' '));
    EXPECT_EQ(decodedTextAt(bytes, partyAt::detail(10), 50), padded("ملاحظة", 50));
    EXPECT_TRUE(allZero(bytes, partyAt::detail(11), 50));
    EXPECT_EQ(f64At(bytes, partyAt::balance(1)), 40);
    EXPECT_EQ(i32At(bytes, partyAt::savedBy), 3);
    EXPECT_EQ(i32At(bytes, partyAt::savedInBranch), 1);
    EXPECT_EQ(f64At(bytes, partyAt::savedOn), *dayCountFromHijri(1426, 3, 7));

    // After a save the form is ready for the next supplier: both the record number and the
    // proposed code move on to 2, and the name box is empty and focused.
    EXPECT_EQ(screen.lf, "2");
    EXPECT_EQ(screen.rg, "2");
    EXPECT_EQ(screen.nx, "");
    EXPECT_EQ(host.focus(), "nx");
    // The sixth cell is the sum of the two before it, here 0 + 40 = 40, and a supplier with no
    // invoice yet shows its date as 0/0/0.
    EXPECT_EQ(screen.list.rows[0].cells,
              (std::vector<std::string>{"1", "النور", "شارع الملك", "0", "40", "40", "0/0/0"}));
}

TEST_F(SuppliersTest, NameSearchYesBringsUpAndTheSaveKeepsWhatItDoesNotEdit) {
    threeSuppliers();
    screen.load();
    // The blanks around the typed name must not prevent the match with the stored name.
    screen.nx = "  الفجر ";
    host.yesNoScript = {true};
    screen.enterNx();
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0].text, " اسم المورد موجود هل تريد اظهاره");
    EXPECT_EQ(host.questions[0].title, "رساله");
    EXPECT_TRUE(host.focusMoves.empty());
    EXPECT_EQ(screen.lf, "3");
    EXPECT_EQ(screen.rg, "13");
    // A record brought up fills the boxes with the stored text at full field width, blanks
    // included, so the comparison needs padding too.
    EXPECT_EQ(screen.nx, padded("الفجر", 40));
    EXPECT_EQ(screen.rx[0], padded("شارع الفجر", 50));
    EXPECT_EQ(screen.rm, "750");

    screen.rm = "500";
    screen.save();
    const auto bytes = fileBytes(DataFile::Suppliers);
    ASSERT_EQ(bytes.size(), 3 * kParty);
    const std::size_t r3 = 2 * kParty;
    EXPECT_EQ(i32At(bytes, r3 + partyAt::recordNumber), 3);
    EXPECT_EQ(i32At(bytes, r3 + partyAt::partyCode), 13);
    // Only the second balance was edited. The first and third, the last invoice and detail 11 must
    // come through unchanged, which a save built from the boxes alone would lose.
    EXPECT_EQ(f64At(bytes, r3 + partyAt::balance(0)), 250.5);
    EXPECT_EQ(f64At(bytes, r3 + partyAt::balance(1)), 500);
    EXPECT_EQ(f64At(bytes, r3 + partyAt::balance(2)), 4);
    EXPECT_EQ(i16At(bytes, r3 + partyAt::lastPaymentType), 1);
    EXPECT_EQ(i32At(bytes, r3 + partyAt::lastInvoiceNumber), 31);
    EXPECT_EQ(f64At(bytes, r3 + partyAt::lastInvoiceValue), 90);
    EXPECT_EQ(i16At(bytes, r3 + partyAt::lastDay), 7);
    EXPECT_EQ(i16At(bytes, r3 + partyAt::lastMonth), 3);
    EXPECT_EQ(i16At(bytes, r3 + partyAt::lastYear), 1426);
    EXPECT_EQ(decodedTextAt(bytes, r3 + partyAt::detail(11), 50), padded("سطر لا يظهر", 50));
    // The total follows the edit, 250.5 + 500 = 750.5, and the date of the last invoice is written
    // year first without leading zeros.
    EXPECT_EQ(screen.list.rows[0].cells,
              (std::vector<std::string>{"3", "الفجر", "شارع الفجر", "250.5", "500", "750.5", "1426/3/7"}));
}

TEST_F(SuppliersTest, SearchAnsweredNoChangesNothingAndAsksAgain) {
    threeSuppliers();
    screen.load();
    screen.nx = "الأمل";
    screen.rx[2] = "كتبت";
    // No answer is scripted here and the screen behaves as it does for No. The second Enter on the
    // same text must ask again, so a refusal is not remembered.
    screen.enterNx();
    screen.enterNx();
    EXPECT_EQ(host.questions.size(), 2u);
    // Three records are stored, so the form still proposes number 4, and the text typed into the
    // boxes survives the refused question.
    EXPECT_EQ(screen.lf, "4");
    EXPECT_EQ(screen.rg, "4");
    EXPECT_EQ(screen.nx, "الأمل");
    EXPECT_EQ(screen.rx[2], "كتبت");
    EXPECT_TRUE(host.focusMoves.empty());
}

TEST_F(SuppliersTest, NumberSearchAndTheFocusWhenNothingMatches) {
    threeSuppliers();
    screen.load();
    // 12 is the party code of record 2, so lf becoming 2 shows that the search compares codes, not
    // record numbers.
    screen.rg = "12";
    host.yesNoScript = {true};
    screen.enterRg();
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0].text, " رقم المورد موجود هل تريد اظهاره");
    EXPECT_EQ(host.questions[0].title, "رساله");
    EXPECT_EQ(screen.lf, "2");
    EXPECT_EQ(trimBlanks(screen.nx), "الأمل");

    // Without this the question from the first search would still be counted in the checks below.
    host.forget();
    screen.rg = "99";
    screen.enterRg();
    screen.nx = "غير موجود";
    screen.enterNx();
    EXPECT_TRUE(host.questions.empty());
    // An unused number sends the focus on to the first information box, and an unknown name sends
    // it to the number box.
    EXPECT_EQ(host.focusMoves, (std::vector<std::string>{"rx(0)", "rg"}));
}

// The number typed is looked for as the whole number the save stores, so
// that "12.4" cannot give a second supplier the number 12 unasked; a number
// no field holds is refused where it is typed, as the save refuses it.
TEST_F(SuppliersTest, TypedNumberIsLookedForAsTheWholeNumberItIsStoredAs) {
    threeSuppliers();
    struct Case {
        const char* typed;
        const char* outcome;  // "asked", "free" or the refusal's message
    };
    // The codes in use are 11, 12 and 13. 13.5 is free because it becomes 14, where cutting off
    // the fraction would give 13 and ask; 12.5 lies between two used codes and asks whichever way
    // the half goes. 3e9 is a finite number but exceeds the 32-bit limit of 2147483647.
    const Case cases[] = {
        {"12", "asked"},
        {"12.4", "asked"},
        {"11.6", "asked"},
        {" 12abc", "asked"},
        {"12.5", "asked"},
        {"13.5", "free"},
        {"٩٩", "free"},
        {"1e999", "ادخل رقم مورد صحيح"},
        {"-1e999", "ادخل رقم مورد صحيح"},
        {"3e9", "ادخل رقم مورد صحيح"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        screen.load();
        host.forget();
        // Answering No keeps the found supplier from being brought up, so the cases differ only in
        // what was typed.
        host.yesNoScript = {false};
        screen.rg = c.typed;
        screen.enterRg();
        const std::string outcome = c.outcome;
        if (outcome == "asked") {
            ASSERT_EQ(host.questions.size(), 1u);
            EXPECT_EQ(host.questions[0].text, " رقم المورد موجود هل تريد اظهاره");
            EXPECT_TRUE(host.messages.empty());
        } else if (outcome == "free") {
            EXPECT_TRUE(host.questions.empty());
            EXPECT_TRUE(host.messages.empty());
            EXPECT_EQ(host.focus(), "rx(0)");
        } else {
            EXPECT_TRUE(host.questions.empty());
            EXPECT_EQ(host.messages, std::vector<std::string>{outcome});
            EXPECT_TRUE(host.focusMoves.empty());
        }
    }
}

TEST_F(SuppliersTest, DoubleClickBringsUpAndANumberClickOpensTheSettlement) {
    threeSuppliers();
    screen.fra = " الفرع الاول ";
    screen.mh = "أحمد ";
    screen.load();
    screen.doubleClickName(1);
    EXPECT_EQ(screen.lf, "2");
    EXPECT_EQ(screen.rg, "12");

    // Rows count from 0, so row 2 holds record 3 and opens its settlement. Row 3 is empty and must
    // open nothing, hence the single request below.
    screen.clickNumber(2);
    screen.clickNumber(3);
    ASSERT_EQ(host.openedScreens.size(), 1u);
    const ScreenRequest& request = host.openedScreens[0];
    EXPECT_EQ(request.screen, ScreenId::SupplierSettlement);
    // The request carries the record number 3, not the party code 13, and its texts arrive without
    // their surrounding blanks.
    EXPECT_EQ(request.number, 3);
    EXPECT_EQ(request.text, "الفجر");
    EXPECT_EQ(request.fra, "الفرع الاول");
    EXPECT_EQ(request.mh, "أحمد");
}

TEST_F(SuppliersTest, NewStartsAnEmptySupplierAndShowsTheNewestFirst) {
    threeSuppliers();
    screen.load();
    // Bringing a supplier up first gives newSupplier filled boxes to clear.
    screen.doubleClickName(0);
    screen.newSupplier();
    EXPECT_EQ(screen.lf, "4");
    EXPECT_EQ(screen.rg, "4");
    EXPECT_EQ(screen.nx, "");
    EXPECT_EQ(screen.rx[0], "");
    EXPECT_EQ(screen.rm, "");
    EXPECT_EQ(host.focus(), "nx");
    EXPECT_EQ(screen.list.rows[0].cells[0], "3");
    EXPECT_EQ(screen.list.rows[1].cells[0], "");
}

// The bar stands on the saved record, so that a step up shows the records
// before it.
TEST_F(SuppliersTest, SaveShowsTheNewestInRowZeroWithTheScrollBarOnIt) {
    for (int k = 1; k <= 7; ++k) put(DataFile::Suppliers, k, supplier(k, "مورد " + std::to_string(k), k));
    screen.load();
    // Scrolling away from the top first means the save itself has to move the list to the new
    // record.
    screen.scrolled(3);
    screen.nx = "الثامن";
    screen.rg = "80";
    screen.save();
    EXPECT_EQ(screen.list.vValue, 8);
    EXPECT_EQ(screen.list.vMaximum, 8);
    EXPECT_EQ(screen.list.mg, "8");
    EXPECT_EQ(screen.lf, "9");
    // The next proposal follows the record count, 8 + 1 = 9, and not the code 80 just saved.
    EXPECT_EQ(screen.rg, "9");
    EXPECT_EQ(screen.list.rows[0].cells[0], "8");
    EXPECT_EQ(screen.list.rows[0].cells[1], "الثامن");
    for (int row = 1; row < kListRows; ++row) EXPECT_EQ(screen.list.rows[row].cells[0], "") << row;
    screen.scrolled(screen.list.vValue - 1);
    EXPECT_EQ(screen.list.rows[0].cells[0], "7");
    EXPECT_EQ(screen.list.rows[1].cells[0], "8");
    const auto bytes = fileBytes(DataFile::Suppliers);
    ASSERT_EQ(bytes.size(), 8 * kParty);
    EXPECT_EQ(i32At(bytes, 7 * kParty + partyAt::recordNumber), 8);
    EXPECT_EQ(i32At(bytes, 7 * kParty + partyAt::partyCode), 80);
    // A new supplier starts from zeros: no totals, no last invoice.
    EXPECT_TRUE(allZero(bytes, 7 * kParty + partyAt::lastPaymentType, 52));
}

TEST_F(SuppliersTest, EnterWalksTheInformationBoxes) {
    screen.load();
    // Each box hands the focus to the next, rx(10) hands it to rm and rm to the save button:
    // twelve moves for twelve Enters.
    for (int i = 0; i <= 10; ++i) screen.enterRx(i);
    screen.enterRm();
    EXPECT_EQ(host.focusMoves, (std::vector<std::string>{"rx(1)", "rx(2)", "rx(3)", "rx(4)", "rx(5)", "rx(6)", "rx(7)",
                                                         "rx(8)", "rx(9)", "rx(10)", "rm", "Command4"}));
}

TEST_F(SuppliersTest, SupplierNumberBeyondTheFieldIsRefused) {
    screen.load();
    screen.nx = "كبير";
    screen.rg = "99999999999";
    screen.save();
    EXPECT_EQ(host.messages, std::vector<std::string>{"ادخل رقم مورد صحيح"});
    EXPECT_EQ(fileBytes(DataFile::Suppliers).size(), 0u);
}

// Another copy of the program appends a supplier after this screen opened;
// a search brings it up here, and the save rewrites it in place rather than
// taking it for a new supplier beyond the count the screen opened with.
TEST_F(SuppliersTest, ASupplierAppendedElsewhereAndBroughtUpIsRewrittenInPlace) {
    put(DataFile::Suppliers, 1, supplier(1, "النور", 11));
    screen.load();
    PartyRecord late = supplier(2, "الأمل", 12);
    late.balances = {300, 40, 0};
    put(DataFile::Suppliers, 2, late);

    screen.nx = "الأمل";
    host.yesNoScript = {true};
    screen.enterNx();
    // The screen counted one record at load, yet the search must reach record 2, which was written
    // afterwards.
    ASSERT_EQ(screen.lf, "2");
    screen.rm = "500";
    screen.save();

    const auto bytes = fileBytes(DataFile::Suppliers);
    // Two slots mean the save replaced record 2; an append would have made three.
    ASSERT_EQ(bytes.size(), 2 * kParty);
    EXPECT_EQ(decodedTextAt(bytes, kParty + partyAt::name, 40), padded("الأمل", 40));
    EXPECT_EQ(f64At(bytes, kParty + partyAt::balance(0)), 300);  // the cash total kept
    EXPECT_EQ(f64At(bytes, kParty + partyAt::balance(1)), 500);
    EXPECT_EQ(screen.lf, "3");
}

// A new supplier still never overwrites one another copy appended at the
// number this screen had proposed.
TEST_F(SuppliersTest, ANewSupplierIsAppendedAfterOneAddedElsewhere) {
    screen.load();
    ASSERT_EQ(screen.lf, "1");
    put(DataFile::Suppliers, 1, supplier(1, "النور", 11));
    screen.nx = "الأمل";
    screen.save();
    const auto bytes = fileBytes(DataFile::Suppliers);
    // The screen had proposed number 1, which is taken by now, so the new supplier goes to slot 2
    // and the first stays as it was.
    ASSERT_EQ(bytes.size(), 2 * kParty);
    EXPECT_EQ(decodedTextAt(bytes, partyAt::name, 40), padded("النور", 40));
    EXPECT_EQ(decodedTextAt(bytes, kParty + partyAt::name, 40), padded("الأمل", 40));
}

TEST_F(SuppliersTest, HostileSupplierNumbersAreRefusedWithEveryFileUnchanged) {
    put(DataFile::Suppliers, 1, supplier(1, "الاول", 4));
    screen.load();
    // 2147483648 and -2147483649 are the first values beyond each end of a signed 32-bit field,
    // and the powers of ten lie far outside it.
    for (const char* typed : {"1e999", "-1e999", "2147483648", "-2147483649", "3e10"}) {
        SCOPED_TRACE(typed);
        host.forget();
        screen.nx = "كبير";
        screen.rg = typed;
        // The snapshot covers all files, so a refusal that came only after part of the save had
        // been written would show as a difference.
        const auto before = allFiles();
        screen.save();
        EXPECT_EQ(host.messages, std::vector<std::string>{"ادخل رقم مورد صحيح"});
        EXPECT_EQ(host.focus(), "rg");
        EXPECT_EQ(allFiles(), before);
    }
    // "nan" holds no number: it reads 0, as an empty box does.
    host.forget();
    screen.rg = "nan";
    screen.save();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(i32At(fileBytes(DataFile::Suppliers), kParty + partyAt::partyCode), 0);  // record 2's
}

}  // namespace
}  // namespace zandrel::testing
