// The store on a local PostgreSQL server beside the folder store, in turns
// within one run, each pairing printing the ratio of its medians:
//   a posting of 51 lines, through the same unit and posting code;
//   opening the item picker over 50,000 items (its first page shown), which
//   reads only the fields the picker shows;
//   a page of the suppliers' list, its seven records read in one scan.
// The server is the tests' private one (ZANDREL_TEST_DATABASE); without it
// the program says so and ends with 0.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "benchmain.h"
#include "common/pagedlist.h"
#include "invoices/itempicker.h"
#include "pgstore/folders.h"
#include "pgstore/pgstore.h"
#include "pickeritems.h"
#include "postingfixture.h"
#include "quiethost.h"
#include "support/tempdir.h"
#include "support/testdatabase.h"

namespace zandrel {
namespace {

constexpr int kCategories = 200;
constexpr std::int32_t kPickerBranch = 1;

int pickerItems() { return bench::sized(50000, 1000); }

// The folder of the posting fixture, imported into a database of its own.
struct ServerPosting {
    testing::TestDatabase db;
    bench::PostingFixture folder;
    std::unique_ptr<PgStore> server;
    ServerPosting() {
        if (!PgStore::open(db.conninfo(), server)) std::abort();
        if (!importFolder(*server, folder.dir.path())) std::abort();
    }
    Status post(RecordStore& store) {
        return store.runUnit([&] {
            InvoiceRecord invoice = folder.draft;
            return postInvoice(store, folder.context, invoice, folder.lineItemRecord, folder.posting);
        });
    }
};

bench::Pairing posting, picker, listPage;

void BM_PostingOnServerBesideFolder(benchmark::State& state) {
    ServerPosting f;
    long roundTrips = 0;
    int made = 0;
    for (auto _ : state) {
        // Each item keeps 101 movements at the most: both stores stop short.
        if (++made > bench::kPostingsBeforeReset) return bench::fail(state, "too many turns for the movement lists");
        const long before = f.server->connection().roundTrips();
        Status onServer = Status::ok();
        state.SetIterationTime(posting.timeOperation([&] { onServer = f.post(*f.server); }));
        roundTrips = f.server->connection().roundTrips() - before;
        Status inFolder = Status::ok();
        posting.timeFloor([&] { inFolder = f.post(*f.folder.store); });
        if (!onServer || !inFolder) return bench::fail(state, onServer ? inFolder.message() : onServer.message());
    }
    state.counters["roundTrips"] = static_cast<double>(roundTrips);
}

// A folder of 50,000 items in 200 categories, and the same in a database.
struct PickerData {
    testing::TempDir dir;
    std::unique_ptr<RecordStore> folder;
    testing::TestDatabase db;
    std::unique_ptr<RecordStore> server;
    PickerData() {
        if (!RecordStore::open(dir.path(), folder)) std::abort();
        bench::writePickerItems(*folder, pickerItems(), kCategories, kPickerBranch);
        for (int n = 1; n <= 40; ++n) {
            PartyRecord supplier;
            supplier.recordNumber = n;
            supplier.name.set("مورد " + std::to_string(n));
            supplier.balances = {1.5 * n, 2.0 * n, 0};
            if (!folder->writeRecord(DataFile::Suppliers, n, supplier)) std::abort();
        }
        std::unique_ptr<PgStore> made;
        if (!PgStore::open(db.conninfo(), made) || !importFolder(*made, dir.path())) std::abort();
        server = std::move(made);
    }
};

PickerData& pickerData() {
    static PickerData data;
    return data;
}

void BM_PickerOnServerBesideFolder(benchmark::State& state) {
    PickerData& d = pickerData();
    WorkContext context{1, kPickerBranch, "1445/01/01    "};
    bench::QuietHost host;
    for (auto _ : state) {
        const auto open = [&](RecordStore& store) {
            ItemPickerScreen screen(store, context, host);
            screen.openPicker("150");
            benchmark::DoNotOptimize(screen.nx1);
            return screen.coIndex == 50 && screen.lists().pickerCount(50) == pickerItems() / kCategories;
        };
        bool listed = false;
        state.SetIterationTime(picker.timeOperation([&] { listed = open(*d.server); }));
        if (!listed) return bench::fail(state, "the picker on the server did not list category 50");
        picker.timeFloor([&] { listed = open(*d.folder); });
        if (!listed) return bench::fail(state, "the picker on the folder did not list category 50");
    }
}

void BM_ListPageOnServerBesideFolder(benchmark::State& state) {
    PickerData& d = pickerData();
    const auto filler = PagedList::recordRows<PartyRecord>([](const PartyRecord& party, ListRow& row) {
        row.cells[1] = party.name.shown();
        row.cells[2] = cellAmount(party.balances[0]);
        return true;
    });
    PagedList onServer(*d.server, DataFile::Suppliers, 3, 0, filler);
    PagedList inFolder(*d.folder, DataFile::Suppliers, 3, 0, filler);
    onServer.load(false);
    inFolder.load(false);
    int first = 1;
    for (auto _ : state) {
        first = first % 30 + 1;
        state.SetIterationTime(listPage.timeOperation([&] { onServer.fillListPage(first); }));
        listPage.timeFloor([&] { inFolder.fillListPage(first); });
        if (onServer.rows[6].cells[1] != inFolder.rows[6].cells[1]) return bench::fail(state, "the pages differ");
    }
}

}  // namespace
}  // namespace zandrel

int main(int argc, char** argv) {
    using namespace zandrel;
    const char* server = std::getenv("ZANDREL_TEST_DATABASE");
    if (!server || !*server) {
        std::printf("no test server (ZANDREL_TEST_DATABASE): nothing to measure\n");
        return 0;
    }
    return bench::runBenchmarks(
        argc, argv,
        [] {
            bench::registerTimed("BM_PostingOnServerBesideFolder", BM_PostingOnServerBesideFolder, 40,
                                 benchmark::kMillisecond);
            bench::registerTimed("BM_PickerOnServerBesideFolder", BM_PickerOnServerBesideFolder, 15,
                                 benchmark::kMillisecond);
            bench::registerTimed("BM_ListPageOnServerBesideFolder", BM_ListPageOnServerBesideFolder, 200,
                                 benchmark::kMillisecond);
        },
        [] {
            return posting.report("a posting of 51 lines on the server", "in the folder") &&
                   picker.report("opening the picker on the server", "on the folder") &&
                   listPage.report("a list page on the server", "in the folder");
        });
}
