#pragma once
// A ScreenHost for logic tests: it records messages, focus moves, opened
// screens and closes, and answers Yes/No questions from a script.

#include <deque>
#include <string>
#include <vector>

#include "shell/screenhost.h"

namespace zandrel::testing {

class RecordingHost : public ScreenHost {
public:
    std::vector<std::string> messages;
    std::vector<std::string> focusMoves;
    std::vector<ScreenRequest> openedScreens;
    std::vector<std::string> answers;
    int closeCount = 0;
    std::deque<bool> yesNoScript;  // taken in order; No once used up

    void showMessage(const std::string& text) override { messages.push_back(text); }
    bool askYesNo(const std::string&, const std::string&) override {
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
    void answer(const std::string& value) override { answers.push_back(value); }

    std::string focus() const { return focusMoves.empty() ? std::string() : focusMoves.back(); }
};

}  // namespace zandrel::testing
