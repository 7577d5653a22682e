#pragma once
// A ScreenHost for logic tests: it records every message, question, focus
// move, opened screen, answer and close, answers questions from a
// script, and lets a test say what an opened screen answers.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/screenhost.h"

namespace zandrel::testing {

class RecordingHost : public ScreenHost {
public:
    struct Question {
        std::string text;
        std::string title;
    };

    std::vector<std::string> messages;
    std::vector<Question> questions;
    std::vector<std::string> focusMoves;
    std::vector<ScreenRequest> openedScreens;
    std::vector<std::string> answers;
    int closeCount = 0;

    // Answers of askYesNo, taken in order; No when the script is used up.
    std::deque<bool> yesNoScript;
    // Answers of askYesNoCancel, taken in order; Cancel when the script is
    // used up.
    std::deque<Answer> yesNoCancelScript;
    // What an opened screen answers; empty when not set.
    std::function<std::string(const ScreenRequest&)> screenAnswer;

    void showMessage(const std::string& text) override { messages.push_back(text); }
    bool askYesNo(const std::string& text, const std::string& title) override {
        questions.push_back({text, title});
        if (yesNoScript.empty()) return false;
        const bool yes = yesNoScript.front();
        yesNoScript.pop_front();
        return yes;
    }
    Answer askYesNoCancel(const std::string& text) override {
        questions.push_back({text, kApplicationTitle});
        if (yesNoCancelScript.empty()) return Answer::Cancel;
        const Answer answer = yesNoCancelScript.front();
        yesNoCancelScript.pop_front();
        return answer;
    }
    void moveFocus(const std::string& control) override { focusMoves.push_back(control); }
    void closeScreen() override { ++closeCount; }
    std::string openScreen(const ScreenRequest& request) override {
        openedScreens.push_back(request);
        return screenAnswer ? screenAnswer(request) : std::string();
    }
    void answer(const std::string& value) override { answers.push_back(value); }

    // The last focus move, or "" when there was none.
    std::string focus() const { return focusMoves.empty() ? std::string() : focusMoves.back(); }
    std::string lastMessage() const { return messages.empty() ? std::string() : messages.back(); }
    void forget() {
        messages.clear();
        questions.clear();
        focusMoves.clear();
        openedScreens.clear();
        answers.clear();
        closeCount = 0;
    }
};

}  // namespace zandrel::testing
