#pragma once
// Form25, the item picker: the category list `co`, twenty rows of name, code,
// stock and price beside the scroll bar `V`, and the caller flag `lf`. A
// double-click on a name answers the row's code to the opener and closes.
// The list goes by keys as well: the name of the marked row holds the focus,
// the arrows, Page Up, Page Down, Home and End move the mark, and Enter
// chooses the marked row.

#include <QObject>
#include <array>

#include "common/windows/screenwindow.h"
#include "invoices/itempicker.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace zandrel {

class ItemPickerWindow : public LogicWindow<ItemPickerScreen> {
    Q_OBJECT
public:
    // `request.text` is the calling screen's `fa(19)`, which preselects the
    // category; `request.number`, when set, is the caller flag shown in `lf`.
    ItemPickerWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request, ScreenOpener opener,
                     QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ItemPickerScreen& logic() override { return screen_; }
    void showUnbound() override;
    // The marked row stands out while the list has the focus, and only its
    // name takes the focus by Tab.
    void showMark();
    // The row whose name is `watched`, or -1.
    int rowOf(const QObject* watched) const;

    ItemPickerScreen screen_;
    QComboBox* co_ = nullptr;
    QScrollBar* v_ = nullptr;
    QLabel* lf_ = nullptr;
    QLineEdit* ns_ = nullptr;  // the search by name
    std::array<QLabel*, kPickerRows> nx_{};
    std::array<QLabel*, kPickerRows> nx1_{};
    std::array<QLabel*, kPickerRows> nx2_{};
    std::array<QLabel*, kPickerRows> nx3_{};
};

}  // namespace zandrel
