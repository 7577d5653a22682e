#pragma once
// The suppliers screen's window (Form7): borderless, the supplier's boxes
// under "معلومات" above the seven-row list of suppliers.

#include <QLabel>
#include <QLineEdit>
#include <array>

#include "common/windows/pagedlistview.h"
#include "common/windows/screenwindow.h"
#include "masterdata/suppliers.h"
#include "store/workcontext.h"

namespace zandrel {

class SuppliersWindow : public LogicWindow<SuppliersScreen> {
    Q_OBJECT
public:
    SuppliersWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request, ScreenOpener opener,
                    QWidget* parent);

private:
    SuppliersScreen& logic() override { return screen_; }

    SuppliersScreen screen_;
    QLineEdit* nx_;
    QLineEdit* rg_;
    std::array<QLineEdit*, 11> rx_;
    QLineEdit* rm_;
    QLabel* lf_;
    QLabel* mg_;
    PagedListView* list_;
};

}  // namespace zandrel
