#pragma once
// The accountants window (Form10): borderless, without a task-bar entry.

#include <array>

#include "shell/accountants.h"
#include "shell/windows/screenwindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zandrel {

class PagedListView;

class AccountantsWindow : public ScreenWindow {
    Q_OBJECT
public:
    AccountantsWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request,
                      ScreenOpener opener, QWidget* parent);

private:
    void collect() override;
    void refresh() override;

    AccountantsScreen screen_;
    QLineEdit* nx_ = nullptr;
    QLineEdit* rx_ = nullptr;
    QLineEdit* pas_ = nullptr;
    std::array<QPushButton*, kPermissionBoxes> o_{};
    QLabel* mg_ = nullptr;
    QLabel* lf_ = nullptr;
    PagedListView* list_ = nullptr;
};

}  // namespace zandrel
