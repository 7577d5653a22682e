#pragma once
// The login window (Form11): borderless, without a task-bar entry, shown by
// start-up before the main screen.

#include "common/windows/screenwindow.h"
#include "shell/login.h"

class QComboBox;
class QLineEdit;

namespace zandrel {

class LoginWindow : public LogicWindow<LoginScreen> {
    Q_OBJECT
public:
    LoginWindow(RecordStore& store, WorkContext& context, MainScreen& mainScreen, QWidget* parent);

    // True when the window closed without a correct password ("خروج", or
    // closed any other way): the program ends without the main screen.
    bool exitChosen() const { return !screen_.loggedIn(); }

private:
    LoginScreen& logic() override { return screen_; }
    void showUnbound() override;

    LoginScreen screen_;
    QComboBox* co_ = nullptr;
    QLineEdit* te_ = nullptr;
    QLineEdit* td_ = nullptr;
    QLineEdit* tm_ = nullptr;
    QLineEdit* ty_ = nullptr;
    QLabel* gregorian_ = nullptr;  // the Gregorian date of the typed date
    QComboBox* co1_ = nullptr;
};

}  // namespace zandrel
