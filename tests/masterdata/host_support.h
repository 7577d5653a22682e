#pragma once
// What the master-data tests share: a fixture directory with an open store, a
// recording host, and helpers that read the files' bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/datafiles.h"
#include "store/text.h"
#include "store/workcontext.h"
#include "support/filebytes.h"
#include "support/recordinghost.h"
#include "support/tempdir.h"

namespace zandrel::testing {

class StoreFixture : public ::testing::Test {
protected:
    StoreFixture() {
        const Status status = RecordStore::open(dir.path(), store);
        EXPECT_TRUE(status.isOk()) << status.message();
        context.accountantNumber = 3;
        context.branchNumber = 1;
        context.dateText = "1426/03/07    ";
    }

    std::vector<std::uint8_t> fileBytes(DataFile file) const {
        return testing::fileBytes(dir.path() / dataFileInfo(file).name);
    }
    // Every file of the directory, for a check that nothing was written.
    std::map<int, std::vector<std::uint8_t>> allFiles() const {
        std::map<int, std::vector<std::uint8_t>> files;
        for (int f = 1; f <= kDataFileCount; ++f) files[f] = fileBytes(static_cast<DataFile>(f));
        return files;
    }
    static std::int32_t i32At(const std::vector<std::uint8_t>& b, std::size_t at) { return testing::i32At(b, at); }
    static std::int16_t i16At(const std::vector<std::uint8_t>& b, std::size_t at) { return testing::i16At(b, at); }
    static double f64At(const std::vector<std::uint8_t>& b, std::size_t at) { return testing::f64At(b, at); }
    // A text field as the file holds it, decoded, blanks included.
    static std::string textAt(const std::vector<std::uint8_t>& b, std::size_t offset, std::size_t n) {
        return fromWindows1256(std::string(b.begin() + static_cast<long>(offset),
                                           b.begin() + static_cast<long>(offset + n)));
    }
    static bool zeroBytes(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t n) {
        return testing::allZero(b, at, n);
    }
    // A text padded with blanks to n characters, as a field stores it.
    static std::string padded(const std::string& text, std::size_t n) {
        return text + std::string(n - toWindows1256(text).size(), ' ');
    }

    static CategoryRecord categoryRecord(std::int32_t number, std::int32_t code, const std::string& name) {
        CategoryRecord record;
        record.recordNumber = number;
        record.categoryCode = code;
        record.name.set(name);
        return record;
    }

    template <class R>
    void put(DataFile file, std::int32_t number, const R& record) {
        const Status status = store->writeRecord(file, number, record);
        ASSERT_TRUE(status.isOk()) << status.message();
    }

    TempDir dir;
    std::unique_ptr<RecordStore> store;
    WorkContext context;
    RecordingHost host;
};

}  // namespace zandrel::testing
