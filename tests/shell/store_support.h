/*
 * Opens a record store in a temporary directory and lets a test append accountants to it and read
 * them back by number. Records are numbered from 1 in the order they were added. A step that fails
 * is reported as a test failure where it happens.
 */
#pragma once
// A fresh data directory with its store, and accountants written into it.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "store/datafiles.h"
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
    // ADD_FAILURE is used because the ASSERT macros return from the function in a way a
    // constructor does not allow.
    StoreFixture() {
        Status status = RecordStore::open(dir_.path(), store_);
        if (!status) ADD_FAILURE() << status.message();
    }
    RecordStore& store() { return *store_; }
    const std::filesystem::path& directory() const { return dir_.path(); }

    // Appends an accountant as the accountants screen would have saved it.
    void addAccountant(const AccountantFields& fields) {
        const std::int32_t number = store_->recordCount(DataFile::Accountants) + 1;
        AccountantRecord record;
        record.recordNumber = number;
        record.name.set(fields.name);
        record.password.set(fields.password);
        record.info.set(fields.info);
        for (std::size_t i = 0; i < 8; ++i) record.permissions[i] = fields.permissions[i];
        // The record's fourth balance has no field here and keeps its default.
        for (std::size_t i = 0; i < 3; ++i) record.balances[i] = fields.balances[i];
        ASSERT_TRUE(store_->writeRecord(DataFile::Accountants, number, record));
        store_->recordCount(DataFile::Accountants);
    }
    AccountantRecord accountant(std::int32_t number) {
        AccountantRecord record;
        EXPECT_TRUE(store_->readRecord(DataFile::Accountants, number, record));
        return record;
    }

private:
    // Declared before store_, so the store is destroyed first, while its directory object still
    // exists.
    TempDir dir_;
    std::unique_ptr<RecordStore> store_;
};

}  // namespace zandrel::testing
