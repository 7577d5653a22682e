#pragma once
// A data directory for the invoice tests: a fresh store with a logged-in
// accountant in branch 2, helpers that add categories, items, parties and
// accountants, and readers of the raw bytes the files hold.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/datafiles.h"
#include "store/workcontext.h"
#include "support/tempdir.h"

namespace zandrel::testing {

class InvoiceFiles {
public:
    static constexpr int kBranch = 2;

    InvoiceFiles() {
        const Status status = RecordStore::open(dir.path(), store);
        EXPECT_TRUE(status.isOk()) << status.message();
        context.accountantNumber = 1;
        context.branchNumber = kBranch;
        context.dateText = workingDateText("1445/03/07");
        addAccountant("سالم", {0, 0, 0});
    }

    std::int32_t addCategory(std::int32_t code, const std::string& name) {
        CategoryRecord category;
        category.recordNumber = store->recordCount(DataFile::Categories) + 1;
        category.categoryCode = code;
        category.name.set(name);
        write(DataFile::Categories, category.recordNumber, category);
        return category.recordNumber;
    }

    // An item in category `categoryCode` (record `categoryRecord`) with the
    // given figures of the test branch, pointed at by the index.
    std::int32_t addItem(std::int32_t code, const std::string& name, std::int32_t categoryCode,
                         std::int16_t categoryRecord, const std::map<int, double>& figures = {}) {
        ItemRecord item;
        item.recordNumber = store->recordCount(DataFile::Items) + 1;
        item.itemCode = code;
        item.categoryCode = categoryCode;
        item.categoryRecord = categoryRecord;
        item.categoryName.set("فئة " + std::to_string(categoryCode));
        item.names[0].set(name);
        for (const auto& [row, value] : figures) item.figure(row, kBranch) = value;
        write(DataFile::Items, item.recordNumber, item);
        EXPECT_TRUE(store->writeIndexEntry(code, item.recordNumber).isOk());
        return item.recordNumber;
    }

    std::int32_t addParty(DataFile file, const std::string& name, std::array<double, 3> balances) {
        PartyRecord party;
        party.recordNumber = store->recordCount(file) + 1;
        party.name.set(name);
        party.balances = balances;
        party.lastDay = 9;
        party.lastMonth = 2;
        party.lastYear = 1445;
        write(file, party.recordNumber, party);
        return party.recordNumber;
    }

    std::int32_t addAccountant(const std::string& name, std::array<double, 3> balances) {
        AccountantRecord accountant;
        accountant.recordNumber = store->recordCount(DataFile::Accountants) + 1;
        accountant.name.set(name);
        for (int k = 0; k < 3; ++k) accountant.balances[k] = balances[k];
        write(DataFile::Accountants, accountant.recordNumber, accountant);
        return accountant.recordNumber;
    }

    // Appends `count` invoices of the given file, each holding only its number.
    void addInvoices(DataFile file, int count) {
        for (int i = 0; i < count; ++i) {
            InvoiceRecord invoice;
            invoice.recordNumber = store->recordCount(file) + 1;
            write(file, invoice.recordNumber, invoice);
        }
    }

    // Writes a record and refreshes the file's shared counter, as the screen
    // that saves it does.
    template <class R>
    void write(DataFile file, std::int32_t number, const R& record) {
        const Status status = store->writeRecord(file, number, record);
        ASSERT_TRUE(status.isOk()) << status.message();
        store->recordCount(file);
    }

    template <class R>
    R read(DataFile file, std::int32_t number) {
        R record;
        const Status status = store->readRecord(file, number, record);
        EXPECT_TRUE(status.isOk()) << status.message();
        return record;
    }

    // The whole file as it is on disk.
    std::vector<std::uint8_t> fileBytes(DataFile file) const {
        std::ifstream in(dir.path() / dataFileInfo(file).name, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // The bytes of record `number` of a file, read from disk.
    std::vector<std::uint8_t> recordBytes(DataFile file, std::int32_t number, std::size_t size) const {
        const auto all = fileBytes(file);
        const std::size_t start = static_cast<std::size_t>(number - 1) * dataFileInfo(file).slotLength;
        if (all.size() < start + size) return {};
        return std::vector<std::uint8_t>(all.begin() + start, all.begin() + start + size);
    }
    // Every file of the directory, for a check that nothing was written.
    std::map<int, std::vector<std::uint8_t>> allFiles() const {
        std::map<int, std::vector<std::uint8_t>> files;
        for (int f = 1; f <= kDataFileCount; ++f) files[f] = fileBytes(static_cast<DataFile>(f));
        return files;
    }

    TempDir dir;
    std::unique_ptr<RecordStore> store;
    WorkContext context;
};

// Little-endian values at a byte offset.
inline std::int16_t i16At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int16_t>(b.at(at) | (b.at(at + 1) << 8));
}
inline std::int32_t i32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b.at(at)) |
                                     static_cast<std::uint32_t>(b.at(at + 1)) << 8 |
                                     static_cast<std::uint32_t>(b.at(at + 2)) << 16 |
                                     static_cast<std::uint32_t>(b.at(at + 3)) << 24);
}
inline double f64At(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | b.at(at + i);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}
// The bytes of a text field as stored.
inline std::string textAt(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t size) {
    return std::string(b.begin() + at, b.begin() + at + size);
}

// An item figure row r of branch b: 232 + (r × 51 + b) × 8.
inline std::size_t figureOffset(int row, int branch) { return 232 + (row * 51 + branch) * 8; }
// A movement's invoice column (kind k) and line column of slot s.
inline std::size_t movementInvoiceOffset(int slot, int kind) { return 7984 + (slot * 10 + kind) * 4; }
inline std::size_t movementLineOffset(int slot, int kind) { return 7984 + (slot * 10 + 5 + kind) * 4; }
inline std::size_t movementCountOffset(int kind) { return 12024 + kind * 4; }

}  // namespace zandrel::testing
