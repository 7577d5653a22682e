#pragma once
// The categories screen's window (Form24): borderless, the number and name
// boxes above the seven-row list.

#include <QLabel>
#include <QLineEdit>

#include "common/windows/pagedlistview.h"
#include "common/windows/screenwindow.h"
#include "masterdata/categories.h"
#include "store/workcontext.h"

namespace zandrel {

class CategoriesWindow : public LogicWindow<CategoriesScreen> {
    Q_OBJECT
public:
    CategoriesWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request, ScreenOpener opener,
                     QWidget* parent);

private:
    CategoriesScreen& logic() override { return screen_; }

    CategoriesScreen screen_;
    QLineEdit* fa_;
    QLineEdit* nx_;
    QLabel* lf_;
    QLabel* mg_;
    PagedListView* list_;
};

}  // namespace zandrel
