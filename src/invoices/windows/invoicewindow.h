#pragma once
// The window of both invoice screens: the header band (accountant, branch,
// payment options, party, invoice number and dates), the grid of lines with
// its entry row above the nineteen display rows and the scroll bar `V`, and
// the footer band (count, gross total, discount, net value, "حفظ"). It copies
// the typed texts into the screen's logic before each event and shows the
// logic's state after it.

#include <QObject>
#include <array>
#include <memory>
#include <string>

#include "common/windows/gridscreen.h"
#include "common/windows/screenwindow.h"
#include "invoices/invoicescreen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace zandrel {

class InvoiceWindow : public LogicWindow<InvoiceScreen> {
    Q_OBJECT
public:
    InvoiceWindow(RecordStore& store, WorkContext& context, InvoiceKind kind, const ScreenRequest& request,
                  ScreenOpener opener, QWidget* parent);

    // Not shown when the screen refused to open (no accountant logged in).
    int exec() override;

    InvoiceScreen& logic() override { return *screen_; }

    // Focus moves asked for during an event are made once the window shows
    // the event's outcome, when the boxes they go to are enabled.
    // The window shows the screen's state before a message box covers it.
    void showMessage(const std::string& text) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct GridRow : gridscreen::ItemCells {
        QLabel* nl = nullptr;
        QLineEdit* fa = nullptr;
        QLabel* fa1 = nullptr;
        QLabel* nx3 = nullptr;
        QLineEdit* km = nullptr;
        QLineEdit* sr = nullptr;
        QLabel* nx4 = nullptr;
    };

    void buildHeader();
    void buildGrid();
    void buildFooter();
    // A grid cell's accessible name is its column and the line it shows.
    void showUnbound() override;

    std::unique_ptr<InvoiceScreen> screen_;
    InvoiceKind kind_;
    bool opened_ = false;

    QLabel* mh_ = nullptr;
    QLabel* fra_ = nullptr;
    std::array<QRadioButton*, 3> o1_{};
    std::array<QLabel*, 3> o2_{};
    QLineEdit* mr_ = nullptr;
    QLabel* mr1_ = nullptr;
    std::array<QLabel*, 3> rm_{};
    std::array<QLineEdit*, 2> td_{}, tm_{}, ty_{};
    QLabel* gregorian_ = nullptr;  // the Gregorian date of the invoice date
    QLineEdit* rf_ = nullptr;
    std::array<GridRow, kGridRows> rows_{};
    QScrollBar* v_ = nullptr;
    QLabel* asn_ = nullptr;
    QLabel* gm_ = nullptr;
    QLineEdit* ksm_ = nullptr;
    QLabel* mkm_ = nullptr;
    QLineEdit* gf_ = nullptr;
};

}  // namespace zandrel
