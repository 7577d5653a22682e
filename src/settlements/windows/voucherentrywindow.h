#pragma once
// What the settlement and voucher windows share: the amount, voucher number,
// notes and date boxes, the number `lf`, the seven-row list of stored
// vouchers with the count `mg`, and the buttons "حفظ" and "تراجع", bound to
// the boxes every VoucherEntryScreen has.

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <array>
#include <functional>

#include "common/windows/pagedlistview.h"
#include "common/windows/screenwindow.h"
#include "settlements/voucherentry.h"

namespace zandrel {

class VoucherEntryWindow : public LogicWindow<VoucherEntryScreen> {
    Q_OBJECT
public:
    // Not shown when the screen refused to open (no accountant logged in).
    int exec() override;
    // The window shows the save's outcome before a message box covers it.
    void showMessage(const std::string& text) override;

protected:
    using LogicWindow::LogicWindow;

    // Lays the window out and binds the shared widgets; `addOwnRows` puts the
    // screen's own controls into the first rows of the form and returns the
    // next free row. `nameCaption` and `balanceCaption` head the list's name
    // and balance columns. Called once the derived window's screen exists.
    void build(const ScreenRequest& request, const QString& nameCaption, const QString& balanceCaption,
               const std::function<int(QGridLayout* form)>& addOwnRows);
    // Opens the screen through `open`, as one event; a refusal keeps the
    // window from showing.
    void open(const std::function<bool()>& open);

    // A caption and a box (spanning `span` columns) at (row, column).
    QLineEdit* addBox(QGridLayout* form, int row, int column, const QString& caption, int maxLength = 0, int span = 1);
    // A caption and a value label at (row, column).
    QLabel* addValue(QGridLayout* form, int row, int column, const QString& caption);
    // A small record-number label without a caption.
    QLabel* addNumber(QGridLayout* form, int row, int column);

    std::array<QLineEdit*, 2> ge_{};  // the amount and the voucher number
    QLineEdit* dem_ = nullptr;
    QLineEdit* td_ = nullptr;
    QLineEdit* tm_ = nullptr;
    QLineEdit* ty_ = nullptr;

private:
    QLabel* lf_ = nullptr;
    QLabel* mg_ = nullptr;
    PagedListView* list_ = nullptr;
    bool opened_ = false;
};

}  // namespace zandrel
