#pragma once
// What the settlement and voucher windows share: the amount, voucher number,
// notes and date boxes, the number `lf`, the seven-row list of stored
// vouchers with the count `mg`, and the buttons "حفظ" and "تراجع".

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "settlements/voucherentry.h"
#include "shell/windows/pagedlistview.h"
#include "shell/windows/screenwindow.h"

class QGridLayout;
class QVBoxLayout;

namespace zandrel {

class VoucherEntryWindow : public ScreenWindow {
    Q_OBJECT
public:
    // Not shown when the screen refused to open (no accountant logged in).
    int exec() override;
    // The window shows the save's outcome before a message box covers it.
    void showMessage(const std::string& text) override;

protected:
    VoucherEntryWindow(const QString& formName, const QString& title, VoucherEntryScreen& screen,
                       ScreenOpener opener, QWidget* parent);

    // Builds the window around the screen's own boxes, which `addOwnBoxes`
    // puts into the top rows of the form; `nameCaption` heads the list's
    // name column and `balanceCaption` its balance column.
    void build(const ScreenRequest& request, const QString& nameCaption, const QString& balanceCaption,
               const std::function<int(QGridLayout* form)>& addOwnBoxes);
    // Opens the screen's logic; false when it refused.
    void opened(bool open) { opened_ = open; }

    void collect() override;
    void refresh() override;

    QLineEdit* addBox(QGridLayout* form, int row, int column, const std::string& controlName,
                      const QString& caption, int maxLength = 0, int span = 1);
    QLabel* addValue(QGridLayout* form, int row, int column, const std::string& controlName,
                     const QString& caption);
    // A small record-number label without a caption.
    QLabel* addNumber(QGridLayout* form, int row, int column, const std::string& controlName);

    QVBoxLayout* outer_ = nullptr;
    std::array<QLineEdit*, 2> ge_{};
    QLineEdit* dem_ = nullptr;
    QLineEdit* td_ = nullptr;
    QLineEdit* tm_ = nullptr;
    QLineEdit* ty_ = nullptr;
    QLabel* lf_ = nullptr;
    QLabel* mg_ = nullptr;
    PagedListView* list_ = nullptr;

private:
    VoucherEntryScreen& screen_;
    bool opened_ = false;
};

}  // namespace zandrel
