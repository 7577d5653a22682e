// Every record type written through the store and checked byte by byte at the
// offsets of its layout, in the folder's files and in the files an export
// from a database server writes; and read back and written again unchanged.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "store/datafiles.h"
#include "support/filebytes.h"
#include "support/offsets.h"
#include "support/placedstore.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

using testing::allZero;
using testing::f64At;
using testing::fileBytes;
using testing::i16At;
using testing::i32At;
using testing::textAt;
using namespace testing::offsets;
namespace fs = std::filesystem;

// Fixture for tests that need the folder itself: expectRoundTrip puts raw bytes into dir without
// going through the store, then reads them with this store. Unlike RecordLayouts it takes no
// parameter, so its test runs once.
class RecordsTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test dereferences a store that
    // did not open.
    void SetUp() override { ASSERT_TRUE(RecordStore::open(dir.path(), store).isOk()); }

    // Members are destroyed in reverse order, so with dir declared first the store is gone before
    // the directory object is.
    testing::TempDir dir;
    std::unique_ptr<RecordStore> store;
};

// Fixture of the layout tests. Each TEST_P writes through the inherited store, takes the whole
// file with bytesOf, and compares it with the offsets in testing::offsets, so the same
// expectations hold for every place the store is run on.
class RecordLayouts : public testing::PlacedStoreTest {
protected:
    // Goes by DataFile and not by path, so a test body need not know where the file stands;
    // expectRoundTrip, which has a folder, passes a path instead.
    std::vector<std::uint8_t> bytesOf(DataFile f) const { return fileBytes(f); }
};
// A TEST_P body runs only for the parameters an instantiation gives it, so the tests below depend
// on this line.
ZANDREL_ON_FOLDER_AND_SERVER(RecordLayouts);

// Neighbouring fields get different values, so a shifted or swapped field shows up as a wrong
// number. Array elements are set away from index 0 where possible, which checks the stride as well
// as the start.
TEST_P(RecordLayouts, ItemFieldsLandAtTheirOffsets) {
    ItemRecord item;
    item.recordNumber = 1;
    item.itemCode = 7;
    item.categoryCode = 12;
    item.categoryRecord = 3;
    item.categoryName.set("البان");
    item.expiryDay[0] = 5;
    item.expiryMonth[0] = 6;
    item.expiryYear[0] = 1427;
    item.names[0].set("حليب");
    item.names[2].set("x");
    // The checks below address these figures by plain index (0, 11 and 18), not by the constants,
    // so renumbering a constant fails the test instead of moving both sides together.
    item.figure(kStock, 3) = 10.5;
    item.figure(kAverageCost, 1) = 4.25;
    item.figure(kAverageSalePrice, 50) = -1;
    // A movement slot has ten columns: 0 to 4 hold the invoice for kinds 0 to 4, and 5 to 9 hold
    // the line for the same kinds. Column 5 is therefore the line of kind 0, and column 9 = 5 + 4
    // the line of kind 4.
    item.movements[4][0] = 33;   // fifth purchase movement: invoice
    item.movements[4][5] = 2;    // and its line
    item.movements[100][9] = 9;  // last slot, line column of kind 4
    // One count per movement kind. The store writes them as given: kind 0 says 5 though only its
    // fifth slot is filled, and kind 1 says 1 with no movement at all.
    item.movementCount = {5, 1, 0, 0, 0};
    item.supplierNames[3].set("مخزون");
    item.supplierNumbers[2] = 8;
    item.notes.set("ملاحظة");
    item.savedBy = 2;
    item.savedInBranch = 4;
    item.savedOn = 38466;
    ASSERT_TRUE(store->writeRecord(DataFile::Items, 1, item).isOk());

    const auto b = bytesOf(DataFile::Items);
    // Record 1 is the only one written, so the file is exactly one record long.
    ASSERT_EQ(b.size(), itemAt::size);
    EXPECT_EQ(i32At(b, itemAt::recordNumber), 1);
    EXPECT_EQ(i32At(b, itemAt::itemCode), 7);
    EXPECT_EQ(i32At(b, itemAt::categoryCode), 12);
    EXPECT_EQ(i16At(b, itemAt::categoryRecord), 3);
    EXPECT_EQ(textAt(b, itemAt::categoryName, 5), "\xC7\xE1\xC8\xC7\xE4");  // البان in Windows-1256
    // A text that has been set is padded with spaces to its full width: 5 letters, one byte each
    // in Windows-1256, leave 35 of the 40 bytes.
    EXPECT_EQ(textAt(b, itemAt::categoryName + 5, 35), std::string(35, ' '));
    EXPECT_EQ(i16At(b, itemAt::expiryDay), 5);
    EXPECT_EQ(i16At(b, itemAt::expiryMonth), 6);
    EXPECT_EQ(i16At(b, itemAt::expiryYear), 1427);
    EXPECT_EQ(textAt(b, itemAt::name(0), 4), "\xCD\xE1\xED\xC8");  // حليب
    // A text never set stays zero bytes and gets no spaces, so the file tells an unset text from a
    // set one.
    EXPECT_TRUE(allZero(b, itemAt::name(1), 40));                  // names[1] never set
    EXPECT_EQ(textAt(b, itemAt::name(2), 2), "x ");
    EXPECT_EQ(f64At(b, itemAt::figure(0, 3)), 10.5);
    EXPECT_EQ(f64At(b, itemAt::figure(11, 1)), 4.25);
    EXPECT_EQ(f64At(b, itemAt::figure(18, 50)), -1.0);
    EXPECT_EQ(i32At(b, itemAt::movementInvoice(4, 0)), 33);
    EXPECT_EQ(i32At(b, itemAt::movementLine(4, 0)), 2);
    EXPECT_EQ(i32At(b, itemAt::movementLine(100, 4)), 9);
    EXPECT_EQ(i32At(b, itemAt::movementCount(0)), 5);
    EXPECT_EQ(i32At(b, itemAt::movementCount(1)), 1);
    EXPECT_TRUE(allZero(b, itemAt::supplierName(0), 90));      // supplier names 0 to 2
    EXPECT_EQ(textAt(b, itemAt::supplierName(3), 1), "\xE3");  // م of element 3
    EXPECT_EQ(i32At(b, itemAt::supplierNumber(2)), 8);
    // The note has 6 letters in a field of 60 bytes, which leaves 54 spaces.
    EXPECT_EQ(textAt(b, itemAt::notes + 6, 54), std::string(54, ' '));
    EXPECT_EQ(i32At(b, itemAt::savedBy), 2);
    EXPECT_EQ(i32At(b, itemAt::savedInBranch), 4);
    EXPECT_EQ(f64At(b, itemAt::savedOn), 38466.0);
}

// Fills the highest line index, 50, in each of the per-line arrays. If an array were one element
// short, or a stride wrong, the values of that line or the fields after it would land elsewhere.
TEST_P(RecordLayouts, InvoiceLineFiftyEndsJustBeforeTheLineCount) {
    InvoiceRecord invoice;
    invoice.partyNumber = 3;
    invoice.partyName.set("مورد");
    invoice.paymentType = 1;
    invoice.lineCategoryCode[50] = 9;
    invoice.lineCategoryName[50].set("فئة");
    invoice.accountantBalances = {1, 2, 3};
    invoice.partyBalances = {4, 5, 6};
    invoice.invoiceNumber = 58;
    invoice.invoiceValue = 99.5;
    // Element 0 of the three arrays makes one date, 15/3/1426, and element 1 another, 1/2/1425.
    // The parts differ, so a swap of elements or of arrays is caught.
    invoice.day = {15, 1};
    invoice.month = {3, 2};
    invoice.year = {1426, 1425};
    invoice.accountantName.set("محاسب");
    invoice.branchName.set("الفرع الرئيسي");
    invoice.recordNumber = 8;
    invoice.lineItemCode[50] = 1234;
    invoice.lineItemName[50].set("صنف");
    // Gives 0.5 to 5.5, all exact in binary, so the checks can compare doubles with EXPECT_EQ.
    for (int j = 0; j < 6; ++j) invoice.lineFigures[50][j] = j + 0.5;
    invoice.lineCount = 51;
    invoice.total = 1000;
    invoice.discount = 10;
    invoice.savedBy = 1;
    invoice.savedInBranch = 2;
    invoice.savedOn = 38465;
    ASSERT_TRUE(store->writeRecord(DataFile::PurchaseInvoices, 1, invoice).isOk());

    const auto b = bytesOf(DataFile::PurchaseInvoices);
    ASSERT_EQ(b.size(), invoiceAt::size);
    EXPECT_EQ(i32At(b, invoiceAt::partyNumber), 3);
    EXPECT_EQ(textAt(b, invoiceAt::partyName, 4), "\xE3\xE6\xD1\xCF");
    EXPECT_EQ(i16At(b, invoiceAt::paymentType), 1);
    // An invoice line keeps the category code in 16 bits, while the item record keeps its own in
    // 32.
    EXPECT_EQ(i16At(b, invoiceAt::lineCategoryCode(50)), 9);
    EXPECT_EQ(textAt(b, invoiceAt::lineCategoryName(50), 3), "\xDD\xC6\xC9");
    EXPECT_EQ(f64At(b, invoiceAt::accountantBalance(0)), 1.0);
    EXPECT_EQ(f64At(b, invoiceAt::accountantBalance(2)), 3.0);
    EXPECT_EQ(f64At(b, invoiceAt::partyBalance(0)), 4.0);
    EXPECT_EQ(f64At(b, invoiceAt::partyBalance(2)), 6.0);
    EXPECT_EQ(i32At(b, invoiceAt::invoiceNumber), 58);
    EXPECT_EQ(f64At(b, invoiceAt::invoiceValue), 99.5);
    EXPECT_EQ(i16At(b, invoiceAt::day(0)), 15);
    EXPECT_EQ(i16At(b, invoiceAt::day(1)), 1);
    EXPECT_EQ(i16At(b, invoiceAt::month(0)), 3);
    EXPECT_EQ(i16At(b, invoiceAt::month(1)), 2);
    EXPECT_EQ(i16At(b, invoiceAt::year(0)), 1426);
    EXPECT_EQ(i16At(b, invoiceAt::year(1)), 1425);
    EXPECT_EQ(textAt(b, invoiceAt::accountantName, 5), "\xE3\xCD\xC7\xD3\xC8");
    EXPECT_EQ(textAt(b, invoiceAt::branchName, 1), "\xC7");
    EXPECT_EQ(i32At(b, invoiceAt::recordNumber), 8);
    EXPECT_EQ(i32At(b, invoiceAt::lineItemCode(50)), 1234);
    EXPECT_EQ(textAt(b, invoiceAt::lineItemName(50), 3), "\xD5\xE4\xDD");
    for (int j = 0; j < 6; ++j) EXPECT_EQ(f64At(b, invoiceAt::lineFigure(50, j)), j + 0.5);
    EXPECT_TRUE(allZero(b, invoiceAt::lineItemCode(0), 200));  // lines 0 to 49 unused
    EXPECT_EQ(i16At(b, invoiceAt::lineCount), 51);
    EXPECT_EQ(f64At(b, invoiceAt::total), 1000.0);
    EXPECT_EQ(f64At(b, invoiceAt::discount), 10.0);
    EXPECT_EQ(i32At(b, invoiceAt::savedBy), 1);
    EXPECT_EQ(i32At(b, invoiceAt::savedInBranch), 2);
    EXPECT_EQ(f64At(b, invoiceAt::savedOn), 38465.0);
}

// Writes record 3 into a file that has no records yet, to check both the place of a record and
// what fills the slots before it.
TEST_P(RecordLayouts, PartyFieldsAndTheThirdCustomersPlace) {
    PartyRecord party;
    party.recordNumber = 3;
    party.name.set("عميل ثالث");
    party.partyCode = 77;
    party.details[0].set("العنوان");
    party.details[10].set("n");
    party.lastPaymentType = 1;
    party.balances = {40, 60, 0};
    party.lastDiscount = 2.5;
    party.lastInvoiceNumber = 120;
    party.lastInvoiceValue = 100;
    party.lastDay = 7;
    party.lastMonth = 3;
    party.lastYear = 1426;
    party.savedBy = 1;
    party.savedInBranch = 1;
    party.savedOn = 38000;
    ASSERT_TRUE(store->writeRecord(DataFile::Customers, 3, party).isOk());

    const auto b = bytesOf(DataFile::Customers);
    // Customer records are spaced by kCustomerSlot and not by the record's own size, so offsets in
    // this file must be worked out from the slot.
    ASSERT_EQ(b.size(), 3u * kCustomerSlot);
    // Record numbers start at 1: record n begins at (n - 1) slots, here 2 slots in.
    const std::size_t s = 2 * kCustomerSlot;
    // Slots 1 and 2 were never written; extending the file leaves them as zeros.
    EXPECT_TRUE(allZero(b, 0, s));
    EXPECT_EQ(i32At(b, s + partyAt::recordNumber), 3);
    EXPECT_EQ(textAt(b, s + partyAt::name, 4), "\xDA\xE3\xED\xE1");
    EXPECT_EQ(i32At(b, s + partyAt::partyCode), 77);
    EXPECT_EQ(textAt(b, s + partyAt::detail(0), 1), "\xC7");
    EXPECT_EQ(textAt(b, s + partyAt::detail(10), 2), "n ");
    EXPECT_TRUE(allZero(b, s + partyAt::detail(11), 50));  // element 11 never set
    EXPECT_EQ(i16At(b, s + partyAt::lastPaymentType), 1);
    EXPECT_EQ(f64At(b, s + partyAt::balance(0)), 40.0);
    EXPECT_EQ(f64At(b, s + partyAt::balance(1)), 60.0);
    EXPECT_EQ(f64At(b, s + partyAt::lastDiscount), 2.5);
    EXPECT_EQ(i32At(b, s + partyAt::lastInvoiceNumber), 120);
    EXPECT_EQ(f64At(b, s + partyAt::lastInvoiceValue), 100.0);
    EXPECT_EQ(i16At(b, s + partyAt::lastDay), 7);
    EXPECT_EQ(i16At(b, s + partyAt::lastMonth), 3);
    EXPECT_EQ(i16At(b, s + partyAt::lastYear), 1426);
    EXPECT_EQ(i32At(b, s + partyAt::savedBy), 1);
    EXPECT_EQ(i32At(b, s + partyAt::savedInBranch), 1);
    EXPECT_EQ(f64At(b, s + partyAt::savedOn), 38000.0);
    // The rest of the slot, past the end of the record, is written as zeros too.
    EXPECT_TRUE(allZero(b, s + partyAt::size, kCustomerSlot - partyAt::size));
}

TEST_P(RecordLayouts, AccountantKeepsItsUnusedTextsAsZeroBytes) {
    AccountantRecord accountant;
    accountant.recordNumber = 1;
    accountant.name.set("احمد");
    accountant.password.set("سر123");
    accountant.info.set("info");
    accountant.permissions[0] = 1;
    accountant.permissions[7] = 1;
    accountant.balances = {100, -20, 30, 0};
    accountant.savedBy = 0;
    accountant.savedInBranch = 0;
    accountant.savedOn = 38466;
    ASSERT_TRUE(store->writeRecord(DataFile::Accountants, 1, accountant).isOk());

    const auto b = bytesOf(DataFile::Accountants);
    ASSERT_EQ(b.size(), accountantAt::size);
    EXPECT_EQ(i32At(b, accountantAt::recordNumber), 1);
    EXPECT_EQ(textAt(b, accountantAt::name, 4), "\xC7\xCD\xE3\xCF");
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the digits 123 would become part of \xD1.
    EXPECT_EQ(textAt(b, accountantAt::password, 5),
              "\xD3\xD1"
              "123");
    EXPECT_EQ(textAt(b, accountantAt::info, 20), "info" + std::string(16, ' '));
    EXPECT_TRUE(allZero(b, accountantAt::unusedText, 20));
    EXPECT_TRUE(allZero(b, accountantAt::unused16, 2));
    EXPECT_EQ(i16At(b, accountantAt::permission(0)), 1);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(i16At(b, accountantAt::permission(i)), 0) << i;
    EXPECT_EQ(i16At(b, accountantAt::permission(7)), 1);
    // 43 permissions of 2 bytes each make 86 bytes.
    EXPECT_TRUE(allZero(b, accountantAt::permission(8), 86));  // permissions 8 to 50
    EXPECT_EQ(f64At(b, accountantAt::balance(0)), 100.0);
    EXPECT_EQ(f64At(b, accountantAt::balance(1)), -20.0);
    EXPECT_EQ(f64At(b, accountantAt::balance(2)), 30.0);
    EXPECT_TRUE(allZero(b, accountantAt::balance(3), 8));  // never used
    EXPECT_TRUE(allZero(b, accountantAt::unused4, 4));
    EXPECT_TRUE(allZero(b, accountantAt::unusedText2, 20));
    EXPECT_TRUE(allZero(b, accountantAt::unused6, 6));
    EXPECT_EQ(i32At(b, accountantAt::savedBy), 0);
    EXPECT_EQ(i32At(b, accountantAt::savedInBranch), 0);
    EXPECT_EQ(f64At(b, accountantAt::savedOn), 38466.0);
}

TEST_P(RecordLayouts, BranchRecordOfInvoiceThirtySevenInBranchTwo) {
    // A default record is written first, so the zero check below also shows that an untouched
    // BranchRecord is stored as zero bytes throughout.
    ASSERT_TRUE(store->writeRecord(DataFile::Branches, 1, BranchRecord{}).isOk());
    BranchRecord branch;
    branch.lastPurchaseInvoiceNumber = 37;
    ASSERT_TRUE(store->writeRecord(DataFile::Branches, 2, branch).isOk());
    const auto b = bytesOf(DataFile::Branches);
    ASSERT_EQ(b.size(), 2 * branchAt::size);
    const std::size_t second = branchAt::size;
    // One range covers all of record 1 and the part of record 2 that comes before the number.
    EXPECT_TRUE(allZero(b, 0, second + branchAt::lastPurchaseInvoiceNumber));
    EXPECT_EQ(i32At(b, second + branchAt::lastPurchaseInvoiceNumber), 37);
    // The 4 skips the number itself; the 20 bytes after it must not have been touched.
    EXPECT_TRUE(allZero(b, second + branchAt::lastPurchaseInvoiceNumber + 4, 20));
}

TEST_P(RecordLayouts, CategoryAndVoucherFields) {
    CategoryRecord category;
    category.recordNumber = 2;
    category.categoryCode = 15;
    category.name.set("منظفات");
    category.savedBy = 1;
    category.savedInBranch = 3;
    category.savedOn = 38466;
    // Record 2 is written with no record 1 before it, and the file still comes out two records
    // long.
    ASSERT_TRUE(store->writeRecord(DataFile::Categories, 2, category).isOk());
    auto c = bytesOf(DataFile::Categories);
    ASSERT_EQ(c.size(), 2 * categoryAt::size);
    const std::size_t second = categoryAt::size;
    EXPECT_EQ(i32At(c, second + categoryAt::recordNumber), 2);
    EXPECT_EQ(i32At(c, second + categoryAt::categoryCode), 15);
    EXPECT_EQ(textAt(c, second + categoryAt::name, 1), "\xE3");
    EXPECT_EQ(i32At(c, second + categoryAt::savedBy), 1);
    EXPECT_EQ(i32At(c, second + categoryAt::savedInBranch), 3);
    EXPECT_EQ(f64At(c, second + categoryAt::savedOn), 38466.0);

    VoucherRecord voucher;
    voucher.recordNumber = 1;
    voucher.partyNumber = 4;
    voucher.day = 1;
    voucher.month = 12;
    voucher.year = 1425;
    voucher.name.set("سبب");
    voucher.amount = 150;
    voucher.voucherNumber = 9;
    // A negative value checks that the sign survives; amount and balanceShown are 32-bit whole
    // numbers here, unlike the doubles used for invoice and party money.
    voucher.balanceShown = -3;
    voucher.notes.set("note");
    voucher.savedBy = 2;
    voucher.savedInBranch = 1;
    voucher.savedOn = 38001;
    ASSERT_TRUE(store->writeRecord(DataFile::SupplierSettlements, 1, voucher).isOk());
    auto v = bytesOf(DataFile::SupplierSettlements);
    ASSERT_EQ(v.size(), voucherAt::size);
    EXPECT_EQ(i32At(v, voucherAt::recordNumber), 1);
    EXPECT_EQ(i32At(v, voucherAt::partyNumber), 4);
    EXPECT_EQ(i16At(v, voucherAt::day), 1);
    EXPECT_EQ(i16At(v, voucherAt::month), 12);
    EXPECT_EQ(i16At(v, voucherAt::year), 1425);
    EXPECT_EQ(textAt(v, voucherAt::name, 3), "\xD3\xC8\xC8");
    EXPECT_EQ(i32At(v, voucherAt::amount), 150);
    EXPECT_EQ(i32At(v, voucherAt::voucherNumber), 9);
    EXPECT_EQ(i32At(v, voucherAt::balanceShown), -3);
    EXPECT_TRUE(allZero(v, voucherAt::unused8, 8));
    // The fifth character, a space, shows that the padding starts right after the text.
    EXPECT_EQ(textAt(v, voucherAt::notes, 5), "note ");
    EXPECT_EQ(i32At(v, voucherAt::savedBy), 2);
    EXPECT_EQ(i32At(v, voucherAt::savedInBranch), 1);
    EXPECT_EQ(f64At(v, voucherAt::savedOn), 38001.0);
}

// Any bytes at all, read as a record and written again, come back unchanged:
// unused areas and never-set texts keep what they held.
template <class R>
void expectRoundTrip(RecordStore& store, const std::filesystem::path& dir, DataFile file) {
    // The slot can be longer than R::kSize, as it is for customers, so the buffer and the
    // comparison go by the slot.
    const std::size_t slot = dataFileInfo(file).slotLength;
    // Seeding with the slot length gives the same bytes on every run, so a failure can be
    // repeated.
    std::mt19937 random(static_cast<unsigned>(slot));
    std::vector<std::uint8_t> original(slot);
    for (auto& byte : original) byte = static_cast<std::uint8_t>(random());
    // Customers carry no meaning past the record; the store writes zeros there.
    for (std::size_t i = R::kSize; i < slot; ++i) original[i] = 0;
    const auto path = dir / dataFileInfo(file).name;
    // The bytes go straight to the file, not through writeRecord, so they can hold patterns that
    // no setter would produce.
    testing::writeFileBytes(path, original);
    store.recordCount(file);
    R record;
    ASSERT_TRUE(store.readRecord(file, 1, record).isOk());
    // Written as record 2, so the copy lands in a new slot and cannot be mistaken for the original
    // bytes still in slot 1.
    ASSERT_TRUE(store.writeRecord(file, 2, record).isOk());
    const auto bytes = fileBytes(path);
    ASSERT_EQ(bytes.size(), 2 * slot);
    // Compares the second slot in full, so the zero tail is checked along with the record.
    EXPECT_TRUE(std::equal(original.begin(), original.end(), bytes.begin() + static_cast<std::ptrdiff_t>(slot)))
        << dataFileInfo(file).name;
}

// An ASSERT inside expectRoundTrip returns only from that call, so one failing type does not keep
// the later ones from being tried. Each call uses a different file, which lets every one begin at
// record 1.
TEST_F(RecordsTest, EveryTypeReadAndWrittenBackIsByteIdentical) {
    expectRoundTrip<ItemRecord>(*store, dir.path(), DataFile::Items);
    expectRoundTrip<InvoiceRecord>(*store, dir.path(), DataFile::SalesInvoices);
    expectRoundTrip<PartyRecord>(*store, dir.path(), DataFile::Suppliers);
    // PartyRecord is run a second time because the customer file adds the tail after the record.
    expectRoundTrip<PartyRecord>(*store, dir.path(), DataFile::Customers);
    expectRoundTrip<AccountantRecord>(*store, dir.path(), DataFile::Accountants);
    expectRoundTrip<BranchRecord>(*store, dir.path(), DataFile::Branches);
    expectRoundTrip<CategoryRecord>(*store, dir.path(), DataFile::Categories);
    expectRoundTrip<VoucherRecord>(*store, dir.path(), DataFile::PaymentVouchers);
}

}  // namespace
}  // namespace zandrel
