#pragma once
// Form21, the item movement inquiry "حركة الصنف": the item's number and
// name, the options "مشتريات" and "مبيعات", the movement count, and twenty
// rows of eleven labels beside the scroll bar `V` that pages through them.

#include <QObject>
#include <array>

#include "common/windows/screenwindow.h"
#include "invoices/movementinquiry.h"
#include "store/workcontext.h"

class QLabel;
class QRadioButton;
class QScrollBar;

namespace zandrel {

class MovementInquiryWindow : public LogicWindow<MovementInquiryScreen> {
    Q_OBJECT
public:
    // `request.text` is the item number the item card put into `sn`.
    MovementInquiryWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request, ScreenOpener opener,
                          QWidget* parent);

    MovementInquiryScreen& logic() override { return screen_; }

private:
    MovementInquiryScreen screen_;

    QLabel* sn_ = nullptr;
    QLabel* nx_ = nullptr;
    std::array<QRadioButton*, 2> o1_{};
    QLabel* af_ = nullptr;
    QLabel* ll_ = nullptr;
    QScrollBar* v_ = nullptr;
};

}  // namespace zandrel
