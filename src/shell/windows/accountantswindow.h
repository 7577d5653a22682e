/*
 * Joins the accountants logic to its widgets: the window owns the logic object and hands it to the
 * base class through logic().
 */
#pragma once
// The accountants window (Form10): borderless, without a task-bar entry.

#include "common/windows/screenwindow.h"
#include "shell/accountants.h"

class QLabel;
class QLineEdit;

namespace zandrel {

class PagedListView;

class AccountantsWindow : public LogicWindow<AccountantsScreen> {
    Q_OBJECT
public:
    AccountantsWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request, ScreenOpener opener,
                      QWidget* parent);

private:
    AccountantsScreen& logic() override { return screen_; }

    AccountantsScreen screen_;
    // Null until the constructor makes them as children of this window, which then deletes them.
    QLineEdit* nx_ = nullptr;
    QLineEdit* rx_ = nullptr;
    QLineEdit* pas_ = nullptr;
    QLabel* mg_ = nullptr;
    QLabel* lf_ = nullptr;
    PagedListView* list_ = nullptr;
};

}  // namespace zandrel
