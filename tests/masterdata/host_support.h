#pragma once
// What the master-data tests share: a fixture directory with an open store, a
// recording host, and the readers of the files' bytes.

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
#include "support/storefixture.h"

namespace zandrel::testing {

// The fixture of the master-data tests: the shared store fixture with a
// logged-in accountant's context and a recording host.
class MasterDataTest : public ::testing::Test, public StoreFixture {
protected:
    MasterDataTest() {
        context.accountantNumber = 3;
        context.branchNumber = 1;
        context.dateText = "1426/03/07    ";
    }

    // A text padded with blanks to n characters, as a field stores it.
    static std::string padded(const std::string& text, std::size_t n) {
        return text + std::string(n - toWindows1256(text).size(), ' ');
    }

    WorkContext context;
    RecordingHost host;
};

}  // namespace zandrel::testing
