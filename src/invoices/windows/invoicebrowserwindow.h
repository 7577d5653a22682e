#pragma once
// The window of both invoice browsers (Form9 "عرض المشتريات", Form14
// "عرض المبيعات"): the header band with the scroll bar `v` beside `lf`, the
// twenty line rows, and the footer band with "حفظ". Every box is disabled;
// only the scroll bar and the payment options take the user's hand.

#include <QObject>
#include <array>

#include "common/windows/gridscreen.h"
#include "common/windows/screenwindow.h"
#include "invoices/invoicebrowser.h"
#include "store/workcontext.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace zandrel {

class InvoiceBrowserWindow : public LogicWindow<InvoiceBrowserScreen> {
    Q_OBJECT
public:
    InvoiceBrowserScreen& logic() override { return screen_; }

protected:
    InvoiceBrowserWindow(InvoiceKind kind, RecordStore& store, ScreenOpener opener, QWidget* parent);

private:
    struct LineRow : gridscreen::ItemCells {
        QLabel* ns1 = nullptr;
        QLabel* nx3 = nullptr;
        QLineEdit* km = nullptr;
        QLineEdit* sr = nullptr;
        QLabel* nx4 = nullptr;
    };

    void buildHeader();
    void buildRows();
    void buildFooter();

    InvoiceBrowserScreen screen_;

    QLabel* lf_ = nullptr;
    QScrollBar* v_ = nullptr;
    QLabel* mh_ = nullptr;
    QLineEdit* mr_ = nullptr;
    QLabel* mr1_ = nullptr;
    std::array<QRadioButton*, 3> o1_{};
    std::array<QLabel*, 3> o2_{};
    std::array<QLabel*, 3> rm_{};
    std::array<QLineEdit*, 2> td_{}, tm_{}, ty_{};
    QLineEdit* rf_ = nullptr;
    QLineEdit* gf_ = nullptr;
    std::array<LineRow, kBrowserRows> rows_{};
    QLabel* asn_ = nullptr;
    QLabel* gm_ = nullptr;
    QLabel* mkm_ = nullptr;
};

class PurchaseInvoiceBrowserWindow : public InvoiceBrowserWindow {
    Q_OBJECT
public:
    PurchaseInvoiceBrowserWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request,
                                 ScreenOpener opener, QWidget* parent);
};

class SalesInvoiceBrowserWindow : public InvoiceBrowserWindow {
    Q_OBJECT
public:
    SalesInvoiceBrowserWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request,
                              ScreenOpener opener, QWidget* parent);
};

}  // namespace zandrel
