#pragma once
// A fresh data directory with its store open, the bytes its files hold, and
// accountants, categories, items and parties written into it as their screens
// would have saved them.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/datafiles.h"
#include "support/filebytes.h"
#include "support/tempdir.h"

namespace zandrel::testing {

struct AccountantFields {
    std::string name;
    std::string password;
    std::array<std::int16_t, 8> permissions{};
    std::array<double, 3> balances{};
    std::string info;
};

class StoreFixture {
public:
    StoreFixture() {
        const Status status = RecordStore::open(dir.path(), store);
        EXPECT_TRUE(status.isOk()) << status.message();
    }

    // The whole file as it is on disk.
    std::vector<std::uint8_t> fileBytes(DataFile file) const {
        return testing::fileBytes(dir.path() / dataFileInfo(file).name);
    }
    // The bytes of record `number` of a file, `size` long, read from disk;
    // empty when the file is shorter.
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

    template <class R>
    R read(DataFile file, std::int32_t number) {
        R record;
        const Status status = store->readRecord(file, number, record);
        EXPECT_TRUE(status.isOk()) << status.message();
        return record;
    }

    // Appends an accountant as the accountants screen would have saved it.
    void addAccountant(const AccountantFields& fields) {
        const std::int32_t number = store->recordCount(DataFile::Accountants) + 1;
        AccountantRecord record;
        record.recordNumber = number;
        record.name.set(fields.name);
        record.password.set(fields.password);
        record.info.set(fields.info);
        for (std::size_t i = 0; i < 8; ++i) record.permissions[i] = fields.permissions[i];
        for (std::size_t i = 0; i < 3; ++i) record.balances[i] = fields.balances[i];
        write(DataFile::Accountants, number, record);
    }
    // Appends an accountant with a name and three balances only; returns his
    // record number.
    std::int32_t addAccountant(const std::string& name, std::array<double, 3> balances) {
        AccountantRecord accountant;
        accountant.recordNumber = store->recordCount(DataFile::Accountants) + 1;
        accountant.name.set(name);
        for (std::size_t k = 0; k < 3; ++k) accountant.balances[k] = balances[k];
        write(DataFile::Accountants, accountant.recordNumber, accountant);
        return accountant.recordNumber;
    }
    AccountantRecord accountant(std::int32_t number) { return read<AccountantRecord>(DataFile::Accountants, number); }

    // Appends a category as the categories screen would have saved it;
    // returns its record number.
    std::int32_t addCategory(std::int32_t code, const std::string& name) {
        CategoryRecord category;
        category.recordNumber = store->recordCount(DataFile::Categories) + 1;
        category.categoryCode = code;
        category.name.set(name);
        write(DataFile::Categories, category.recordNumber, category);
        return category.recordNumber;
    }
    // Appends an item and points the index entry of its code at it, as a
    // save on the item card does (an item without a code is only appended);
    // returns its record number.
    std::int32_t addItem(ItemRecord item) {
        item.recordNumber = store->recordCount(DataFile::Items) + 1;
        write(DataFile::Items, item.recordNumber, item);
        if (item.itemCode >= 1) {
            EXPECT_TRUE(store->writeIndexEntry(item.itemCode, item.recordNumber).isOk());
        }
        return item.recordNumber;
    }
    // Appends a supplier or customer with a name, three balances and the date
    // of its last invoice (day, month, year); returns its record number.
    std::int32_t addParty(DataFile file, const std::string& name, std::array<double, 3> balances,
                          std::array<std::int16_t, 3> lastDate = {}) {
        PartyRecord party;
        party.recordNumber = store->recordCount(file) + 1;
        party.name.set(name);
        party.balances = balances;
        party.lastDay = lastDate[0];
        party.lastMonth = lastDate[1];
        party.lastYear = lastDate[2];
        write(file, party.recordNumber, party);
        return party.recordNumber;
    }

    // Writes a record and leaves the file's shared counter as it was, as
    // another copy of the program writing the same folder would.
    template <class R>
    void put(DataFile file, std::int32_t number, const R& record) {
        const Status status = store->writeRecord(file, number, record);
        ASSERT_TRUE(status.isOk()) << status.message();
    }
    // Writes a record and refreshes the file's shared counter, as the screen
    // that saves it does.
    template <class R>
    void write(DataFile file, std::int32_t number, const R& record) {
        put(file, number, record);
        store->recordCount(file);
    }

    TempDir dir;
    std::unique_ptr<RecordStore> store;
};

}  // namespace zandrel::testing
