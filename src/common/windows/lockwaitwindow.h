#pragma once
// The wait for another copy of the program, as the user sees it. While a save
// or the start waits for the other copy's turn, a small window says so,
// counts the seconds left and offers "الغاء", which gives the wait up at once.
// The program's windows repaint meanwhile but take no input, the small window
// being modal over all of them.

#include <QString>
#include <chrono>
#include <memory>

#include "store/datafiles.h"

class QDialog;
class QLabel;

namespace zandrel {

inline constexpr const char* kWaitingText = "ينتظر انتهاء نسخة أخرى من البرنامج من الحفظ…";

// The seconds left, counted up, as the window says them: "باقي 27 ثانية".
QString secondsLeftText(std::chrono::milliseconds left);

class LockWaitWindow final : public LockWaiter {
public:
    LockWaitWindow();
    ~LockWaitWindow() override;
    LockWaitWindow(const LockWaitWindow&) = delete;
    LockWaitWindow& operator=(const LockWaitWindow&) = delete;

    // Shows the window at the first ask of a wait, over the window that is
    // active, then the seconds left; handles the events that came meanwhile.
    bool keepWaiting(std::chrono::milliseconds left) override;
    // Closes the window.
    void waitEnded() override;

private:
    void open();

    std::unique_ptr<QDialog> window_;
    QLabel* left_ = nullptr;
    bool givenUp_ = false;
};

}  // namespace zandrel
