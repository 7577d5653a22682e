#pragma once
// The reorder list's window: the branch and accountant, the items at or below
// their reorder level in a table, their count, and "طباعة" and "PDF".

#include <QLabel>

#include "common/windows/screenwindow.h"
#include "tools/reorderlist.h"

class QTableView;

namespace zandrel {

class ReorderListWindow : public LogicWindow<ReorderListScreen> {
    Q_OBJECT
public:
    ReorderListWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request, ScreenOpener opener,
                      QWidget* parent);

private:
    ReorderListScreen& logic() override { return screen_; }

    ReorderListScreen screen_;
    QTableView* list_;
    QLabel* mg_;  // the count of the items listed
};

}  // namespace zandrel
