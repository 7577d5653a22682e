#pragma once
// The wait for another copy of the program, as the user sees it. While a save
// or the start waits for the other copy's turn, a small window says so,
// counts the seconds left and offers "الغاء", which gives the wait up at once.
// The program's windows repaint meanwhile but take no input: the small window
// is modal over all of them, and they are disabled for the wait, since a
// screen reader's actions ("press" on a button or a menu entry) pass a modal
// window by and would start a save inside the save that waits.

#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>
#include <vector>

#include "store/datafiles.h"

class QDialog;
class QEventLoop;
class QLabel;
class QWidget;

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
    // Closes the window and gives the other windows back their input and
    // their focus.
    void waitEnded() override;

private:
    // A window disabled for the wait, and the control that had its focus.
    struct Held {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
    };

    void open();
    // The wait given up ("الغاء", Escape, the close box): it ends at once.
    void giveUp();

    std::vector<Held> held_;
    std::unique_ptr<QDialog> window_;
    QLabel* left_ = nullptr;
    bool givenUp_ = false;
    // The events handled between two tries of the lock, while they are.
    QEventLoop* slice_ = nullptr;
};

}  // namespace zandrel
