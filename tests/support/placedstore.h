#pragma once
// A fresh store in a folder or on the tests' server, for the tests of rules
// that both stores keep: the bytes of its files as the folder holds them or as
// an export writes them, a file's length set as another program would set it,
// and saves that fail on demand (a full disk in the folder, a connection
// broken inside the unit on the server).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pgstore/pgstore.h"
#include "support/faultfs.h"
#include "support/filebytes.h"
#include "support/tempdir.h"
#include "support/testdatabase.h"

namespace zandrel::testing {

enum class Place { Folder, Server };

// "Folder" and "Server", the names of a test's two instances.
std::string placeName(const ::testing::TestParamInfo<Place>& info);

class PlacedStoreTest : public ::testing::TestWithParam<Place> {
protected:
    // Opens the store; skips the test on the server when there is none.
    void SetUp() override;

    bool onServer() const { return GetParam() == Place::Server; }
    std::vector<std::uint8_t> fileBytes(DataFile file) const;
    FolderBytes allBytes() const;
    void setLength(DataFile file, std::uint64_t length);
    // Every unit from now on fails as it saves, until healSaves.
    void failSaves();
    void healSaves();

    TempDir dir;
    FaultFileSystem files;
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<RecordStore> store;
    PgStore* server = nullptr;  // the store, on the server
};

}  // namespace zandrel::testing

#define ZANDREL_ON_FOLDER_AND_SERVER(suite)                                                                           \
    INSTANTIATE_TEST_SUITE_P(FolderAndServer, suite,                                                                  \
                             ::testing::Values(::zandrel::testing::Place::Folder, ::zandrel::testing::Place::Server), \
                             ::zandrel::testing::placeName)
