// Writes the data folder the screen reader run logs into: two accountants,
// the first with every permission. Usage: loginfolder DIR NAME PASSWORD NAME2 PASSWORD2

#include <cstdio>
#include <memory>

#include "store/datafiles.h"
#include "store/records.h"

int main(int argc, char* argv[]) {
    using namespace zandrel;
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s DIR NAME PASSWORD NAME2 PASSWORD2\n", argv[0]);
        return 2;
    }
    std::unique_ptr<RecordStore> store;
    Status status = RecordStore::open(argv[1], store);
    for (int k = 0; status && k < 2; ++k) {
        AccountantRecord record;
        record.recordNumber = k + 1;
        record.name.set(argv[2 + 2 * k]);
        record.password.set(argv[3 + 2 * k]);
        if (k == 0) record.permissions.fill(1);
        status = store->writeRecord(DataFile::Accountants, record.recordNumber, record);
    }
    if (!status) {
        std::fprintf(stderr, "%s\n", status.message().c_str());
        return 1;
    }
    return 0;
}
