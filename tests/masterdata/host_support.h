#pragma once
// What the master-data tests share: a host that records what a screen asks of
// its window and answers questions from a script, and a fixture directory with
// an open store and helpers that read the files' bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "shell/screenhost.h"
#include "store/datafiles.h"
#include "store/text.h"
#include "store/workcontext.h"
#include "support/tempdir.h"

namespace zandrel::testing {

class RecordingHost : public ScreenHost {
public:
    struct Question {
        std::string text;
        std::string title;
    };

    std::vector<std::string> messages;
    std::vector<std::string> focusMoves;
    std::vector<Question> questions;
    std::vector<ScreenRequest> openedScreens;
    int closeCount = 0;
    // Answers to askYesNo in order; No once the script is used up.
    std::deque<bool> yesNoScript;

    void showMessage(const std::string& text) override { messages.push_back(text); }
    bool askYesNo(const std::string& text, const std::string& title) override {
        questions.push_back({text, title});
        if (yesNoScript.empty()) return false;
        const bool yes = yesNoScript.front();
        yesNoScript.pop_front();
        return yes;
    }
    void moveFocus(const std::string& control) override { focusMoves.push_back(control); }
    void closeScreen() override { ++closeCount; }
    std::string openScreen(const ScreenRequest& request) override {
        openedScreens.push_back(request);
        return {};
    }
    void answer(const std::string&) override {}

    std::string focus() const { return focusMoves.empty() ? std::string() : focusMoves.back(); }
    void forget() {
        messages.clear();
        focusMoves.clear();
        questions.clear();
        openedScreens.clear();
    }
};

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
        std::ifstream in(dir.path() / dataFileInfo(file).name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::int32_t i32At(const std::vector<std::uint8_t>& b, std::size_t offset) {
        return static_cast<std::int32_t>(std::uint32_t{b.at(offset)} | std::uint32_t{b.at(offset + 1)} << 8 |
                                         std::uint32_t{b.at(offset + 2)} << 16 |
                                         std::uint32_t{b.at(offset + 3)} << 24);
    }
    static std::int16_t i16At(const std::vector<std::uint8_t>& b, std::size_t offset) {
        return static_cast<std::int16_t>(b.at(offset) | b.at(offset + 1) << 8);
    }
    static double f64At(const std::vector<std::uint8_t>& b, std::size_t offset) {
        std::uint64_t u = 0;
        for (int i = 7; i >= 0; --i) u = u << 8 | b.at(offset + static_cast<std::size_t>(i));
        double d;
        std::memcpy(&d, &u, sizeof d);
        return d;
    }
    // A text field as the file holds it, decoded, blanks included.
    static std::string textAt(const std::vector<std::uint8_t>& b, std::size_t offset, std::size_t n) {
        return fromWindows1256(std::string(b.begin() + static_cast<long>(offset),
                                           b.begin() + static_cast<long>(offset + n)));
    }
    static bool zeroBytes(const std::vector<std::uint8_t>& b, std::size_t offset, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            if (b.at(offset + i) != 0) return false;
        return true;
    }
    // A text padded with blanks to n characters, as a field stores it.
    static std::string padded(const std::string& text, std::size_t n) {
        return text + std::string(n - toWindows1256(text).size(), ' ');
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
