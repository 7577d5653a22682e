#pragma once
// The host the benchmarks run a screen's logic under: it shows nothing,
// answers no to every question and opens no other screen, so that only the
// logic's own work is timed.

#include <string>

#include "common/screenhost.h"

namespace zandrel::bench {

class QuietHost : public ScreenHost {
public:
    void showMessage(const std::string&) override {}
    bool askYesNo(const std::string&, const std::string&) override { return false; }
    Answer askYesNoCancel(const std::string&) override { return Answer::Cancel; }
    void moveFocus(const std::string&) override {}
    void closeScreen() override {}
    std::string openScreen(const ScreenRequest&) override { return {}; }
    void answer(const std::string&) override {}
};

}  // namespace zandrel::bench
