#pragma once
// The customers screen's window (Form19): borderless, the new customer's
// name and information above the seven-row list of customers.

#include <QLabel>
#include <QLineEdit>

#include "common/windows/pagedlistview.h"
#include "common/windows/screenwindow.h"
#include "masterdata/customers.h"
#include "store/workcontext.h"

namespace zandrel {

class CustomersWindow : public LogicWindow<CustomersScreen> {
    Q_OBJECT
public:
    CustomersWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request, ScreenOpener opener,
                    QWidget* parent);

private:
    CustomersScreen& logic() override { return screen_; }

    CustomersScreen screen_;
    QLineEdit* nx_;
    QLineEdit* rx_;
    QLabel* lf_;
    QLabel* mg_;
    PagedListView* list_;
};

}  // namespace zandrel
