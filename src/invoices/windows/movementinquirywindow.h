#pragma once
// Form21, the item movement inquiry "حركة الصنف": the item's number and
// name, the options "مشتريات" and "مبيعات", the movement count, and twenty
// rows of eleven labels beside the scroll bar `V` that pages through them.

#include <QObject>
#include <array>

#include "invoices/movementinquiry.h"
#include "shell/windows/screenwindow.h"
#include "store/workcontext.h"

class QButtonGroup;
class QLabel;
class QRadioButton;
class QScrollBar;

namespace zandrel {

class MovementInquiryWindow : public ScreenWindow {
    Q_OBJECT
public:
    // `request.text` is the item number the item card put into `sn`.
    MovementInquiryWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request,
                          ScreenOpener opener, QWidget* parent);

    MovementInquiryScreen& logic() { return screen_; }

private:
    static constexpr int kColumns = 11;

    void refresh() override;

    MovementInquiryScreen screen_;
    bool refreshing_ = false;

    QLabel* sn_ = nullptr;
    QLabel* nx_ = nullptr;
    std::array<QRadioButton*, 2> o1_{};
    QLabel* af_ = nullptr;
    QLabel* ll_ = nullptr;
    QScrollBar* v_ = nullptr;
    // cells_[c][r]: column c (l, l1 to l10) of row r.
    std::array<std::array<QLabel*, kMovementRows>, kColumns> cells_{};
};

}  // namespace zandrel
