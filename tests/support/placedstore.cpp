/*
 * Runs one set of store tests against either a folder or a database. SetUp opens the store for the
 * test's parameter and leaves it in `store`; the helpers then branch on onServer(), using the
 * directory and its fault file system on one side and the PgStore connection on the other.
 */
#include "support/placedstore.h"

#include "pgstore/pgschema.h"
#include "support/serverfaults.h"

namespace zandrel::testing {

std::string placeName(const ::testing::TestParamInfo<Place>& info) {
    return info.param == Place::Folder ? "Folder" : "Server";
}

void PlacedStoreTest::SetUp() {
    if (!onServer()) {
        const Status opened = RecordStore::open(dir.path(), files, store);
        ASSERT_TRUE(opened.isOk()) << opened.message();
        return;
    }
    database = std::make_unique<TestDatabase>();
    ZANDREL_NEEDS_SERVER(*database);
    std::unique_ptr<PgStore> opened;
    const Status status = PgStore::open(database->conninfo(), opened);
    ASSERT_TRUE(status.isOk()) << status.message();
    // Taken before the move: `store` owns the object, and `server` stays as a plain pointer to
    // reach PgStore's own members.
    server = opened.get();
    store = std::move(opened);
}

FolderBytes PlacedStoreTest::allBytes() const {
    return onServer() ? databaseBytes(database->conninfo()) : dataFileBytes(dir.path());
}

std::vector<std::uint8_t> PlacedStoreTest::fileBytes(DataFile file) const {
    // The qualifier is needed, since the member of the same name hides the free function.
    if (!onServer()) return testing::fileBytes(dir.path() / dataFileInfo(file).name);
    return allBytes()[dataFileInfo(file).name];
}

void PlacedStoreTest::setLength(DataFile file, std::uint64_t length) {
    if (!onServer()) {
        std::filesystem::resize_file(dir.path() / dataFileInfo(file).name, length);
        return;
    }
    const auto set = server->connection().run(
        std::string("UPDATE ") + pg::kFilesTable + " SET byte_length = $1 WHERE file = $2",
        {pg::int8Value(static_cast<std::int64_t>(length)), pg::int4Value(static_cast<int>(file))});
    ASSERT_TRUE(set.ok()) << set.message();
}

void PlacedStoreTest::failSaves() {
    if (!onServer()) {
        files.arm({FaultOp::Write, 1, FaultAction::Fail, ENOSPC, true});
        return;
    }
    server->connection().setBeforeRoundTrip([this] {
        // The connection is broken only inside a unit, so round trips outside one still go
        // through.
        if (server->inUnit()) server->connection().breakConnection();
    });
}

void PlacedStoreTest::healSaves() {
    if (!onServer()) {
        files.disarm();
        return;
    }
    server->connection().setBeforeRoundTrip({});
}

}  // namespace zandrel::testing
