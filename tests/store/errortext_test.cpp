// Store failures in Arabic: the reason of the common system errors in Arabic,
// the system's own text after it in parentheses, and the file name and the
// English text isolated so that the line reads right to left in order.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "store/datafiles.h"
#include "store/errortext.h"
#include "store/journal.h"
#include "support/faultfs.h"
#include "support/tempdir.h"

namespace zandrel {
namespace {

const std::string kLri = "\xE2\x81\xA6", kFsi = "\xE2\x81\xA8", kPdi = "\xE2\x81\xA9";

TEST(SystemReason, TheCommonErrorsReadInArabicWithTheSystemsTextIsolatedAfterThem) {
    const struct {
        int error;
        const char* arabic;
    } cases[] = {
        {ENOSPC, "لا توجد مساحة كافية على القرص"},
        {EACCES, "لا توجد صلاحية للوصول إلى الملف"},
        {EROFS, "القرص للقراءة فقط"},
        {EIO, "خطأ في القراءة أو الكتابة على القرص"},
        {EFBIG, "الملف أكبر مما يسمح به النظام"},
        {EMFILE, "الملفات المفتوحة أكثر مما يسمح به النظام"},
        {ETXTBSY, "الملف مشغول"},
        {EBUSY, "الملف مشغول"},
        {ENOENT, "الملف غير موجود"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(systemReason(c.error), std::string(c.arabic) + " (" + kLri + std::strerror(c.error) + kPdi + ")");
    }
    // A rare error keeps the system's text alone, isolated.
    EXPECT_EQ(systemReason(EXDEV), kLri + std::strerror(EXDEV) + kPdi);
}

TEST(SystemReason, AFullDiskAtASaveNamesTheFileIsolatedAndTheReasonInArabic) {
    testing::TempDir dir;
    testing::FaultFileSystem files;
    std::unique_ptr<RecordStore> store;
    ASSERT_TRUE(RecordStore::open(dir.path(), files, store).isOk());
    files.arm({testing::FaultOp::Write, 1, testing::FaultAction::Fail, ENOSPC});
    const Status saved = store->runUnit([&] { return store->writeRecord(DataFile::Suppliers, 1, PartyRecord{}); });
    ASSERT_FALSE(saved.isOk());
    EXPECT_EQ(saved.message(), std::string("تعذر الكتابة في \"") + kFsi + kJournalFileName + kPdi +
                                   "\": لا توجد مساحة كافية على القرص (" + kLri + std::strerror(ENOSPC) + kPdi + ")");
}

}  // namespace
}  // namespace zandrel
