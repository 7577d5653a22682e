/*
 * Lays out the browsing window for stored purchase or sales invoices and ties its widgets to the
 * fields of an InvoiceBrowserScreen. The three build methods create the widgets band by band and
 * register their bindings; only then does the constructor open the screen and refresh, so values
 * flow from the logic into finished widgets. User actions go the other way: the scroll bar, the
 * payment options and the save button call methods of the screen. The two derived classes differ
 * only in the kind they pass, which selects the form name, the title and some captions.
 */
#include "invoices/windows/invoicebrowserwindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "common/windows/documentprinter.h"
#include "common/windows/gridscreen.h"
#include "common/windows/optiongroup.h"
#include "common/windows/twips.h"

namespace zandrel {
namespace {

using namespace gridscreen;

// The lines' columns from the right margin leftwards, and the margin.
constexpr int kWidth =
    kMargin + kLineNumberWidth + kItemNumberWidth + kItemNameWidth + 4 * kFigureWidth + 2 * kFigureBoxWidth + kMargin;
// Line row r at 1800 + 360 r: the browser's lines start where the entry row
// stands on the entry screens.
constexpr int kFirstRowTop = kEntryTop;
constexpr int kRowStep = kDisplayStep;

constexpr TwipsArea kArea{kWidth, kRowHeight};

// A disabled box: it shows a stored figure and takes neither typing nor
// focus, and its text stays as readable as a typed one.
QLineEdit* lockedBox(QWidget* parent, const QString& accessibleName) {
    QLineEdit* locked = box(parent, accessibleName);
    locked->setEnabled(false);
    // The colour is changed in a copy, so it takes effect only through setPalette below. It is
    // read from the active group rather than fixed, so it follows the palette the box was created
    // with.
    QPalette palette = locked->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, palette.color(QPalette::Active, QPalette::Text));
    locked->setPalette(palette);
    return locked;
}

}  // namespace

InvoiceBrowserWindow::InvoiceBrowserWindow(InvoiceKind kind, RecordStore& store, ScreenOpener opener, QWidget* parent)
    : LogicWindow(kind == InvoiceKind::Purchase ? QStringLiteral("Form9") : QStringLiteral("Form14"),
                  kind == InvoiceKind::Purchase ? QStringLiteral("عرض المشتريات") : QStringLiteral("عرض المبيعات"),
                  std::move(opener), parent),
      screen_(kind, store, *this) {
    setFixedSize(twips(kWidth), twips(kHeight));
    buildHeader();
    buildRows();
    buildFooter();
    // The bindings have to exist before this point: open works on the screen's fields, and refresh
    // then carries them into the widgets built above.
    screen_.open();
    refresh();
    // The text boxes are disabled, so the bar takes the focus and the arrow keys step through
    // invoices at once.
    v_->setFocus();
}

void InvoiceBrowserWindow::buildHeader() {
    TwipsBand accountant = band(kArea, kHeaderTops[0]);
    accountant.put(caption(this, QStringLiteral("المحاسب")), 900);
    mh_ = accountant.put(makeGreyLabel(this), 1800);
    const QString options[3] = {QStringLiteral("نقد"), QStringLiteral("اجل"), QStringLiteral("بنك")};
    // Room for three options of 800 twips each and the two gaps between them.
    accountant.put(makeOptionGroup(QStringLiteral("طريقة الدفع"), options, o1_, this), 3 * 800 + 2 * kGap);
    for (int k = 0; k < 3; ++k) {
        // The logic decides which option is checked, none for a stored type
        // that names no option.
        o1_[k]->setAutoExclusive(false);
        // Option k is checked exactly while screen_.o1 equals k: 1 checks the middle button, and a
        // value such as 5 leaves all three unchecked.
        bind({{o1_[k], [this, k] { return screen_.o1 == k; }, indexed("o1", k)}});
        // Qt emits toggled when a button loses its check as well as when it gains it; k tells
        // choosePayment which button changed.
        on(o1_[k], &QAbstractButton::toggled, &InvoiceBrowserScreen::choosePayment, k);
    }
    accountant.skip(200);
    accountant.put(caption(this, QStringLiteral("الرصيد")), 700);
    for (int k = 0; k < 3; ++k) o2_[k] = accountant.put(makeGreyLabel(this), kFigureWidth);
    // The document is asked for through a call instead of being built here, because the screen has
    // not been opened yet while the header is laid out.
    const PrintButtons print = makePrintButtons(this, *this, [this] { return screen_.document(); });
    accountant.put(print.print, 960);
    accountant.put(print.pdf, 960);

    TwipsBand party = band(kArea, kHeaderTops[1]);
    // The sales browser names its party and its last price as the sales entry
    // screen does.
    const bool purchase = screen_.kind() == InvoiceKind::Purchase;
    const QString partyCaption = purchase ? QStringLiteral("المورد") : QStringLiteral("العميل");
    party.put(caption(this, partyCaption), 900);
    mr_ = party.put(lockedBox(this, partyCaption), 1000);
    mr1_ = party.put(makeGreyLabel(this), 3000);
    party.put(caption(this, QStringLiteral("الرصيد")), 700);
    for (int k = 0; k < 3; ++k) rm_[k] = party.put(makeGreyLabel(this), kFigureWidth);
    // No visible caption stands before these three boxes, so the text that says whose day, month
    // and year they show is in their accessible names. Index 1 is the last invoice's date, index 0
    // the date of the invoice on display.
    const QString last = QStringLiteral("تاريخ اخر فاتوره - ");
    td_[1] = party.put(lockedBox(this, last + QStringLiteral("اليوم")), 500);
    tm_[1] = party.put(lockedBox(this, last + QStringLiteral("الشهر")), 500);
    ty_[1] = party.put(lockedBox(this, last + QStringLiteral("السنه")), 800);

    TwipsBand invoice = band(kArea, kHeaderTops[2]);
    const QString number = QStringLiteral("رقم الفاتوره");
    invoice.put(caption(this, number), 1300);
    rf_ = invoice.put(lockedBox(this, number), 1200);
    invoice.put(caption(this, QStringLiteral("تاريخ الفاتوره")), 1500);
    const QString date = QStringLiteral("تاريخ الفاتوره - ");
    td_[0] = invoice.put(lockedBox(this, date + QStringLiteral("اليوم")), 500);
    tm_[0] = invoice.put(lockedBox(this, date + QStringLiteral("الشهر")), 500);
    ty_[0] = invoice.put(lockedBox(this, date + QStringLiteral("السنه")), 800);
    invoice.skip(600);
    lf_ = invoice.put(makeGreyLabel(this), 900);
    v_ = invoice.put(new QScrollBar(Qt::Horizontal, this), 3600);
    v_->setAccessibleName(QStringLiteral("الفاتوره المعروضه"));
    v_->setSingleStep(1);
    // Qt's default page step is 10; with 1, a click beside the slider moves by one invoice, just
    // as an arrow key does.
    v_->setPageStep(1);
    // Stepping from invoice to invoice is the screen's work: the arrow keys do it.
    v_->setFocusPolicy(Qt::StrongFocus);

    // The bar is bound with its maximum as well as its value, because a QScrollBar clamps any
    // value to its range and would otherwise show a wrong position.
    bind({
        {mh_, screen_.mh, "mh"},
        {mr_, screen_.mr, "mr"},
        {mr1_, screen_.mr1, "mr1"},
        {rf_, screen_.rf, "rf"},
        {lf_, screen_.lf, "lf"},
        {v_, screen_.vValue, "v", &screen_.vMaximum},
    });
    for (int k = 0; k < 3; ++k)
        bind({{o2_[k], screen_.o2[k], indexed("o2", k)}, {rm_[k], screen_.rm[k], indexed("rm", k)}});
    for (int k = 0; k < 2; ++k) {
        bind({
            {td_[k], screen_.td[k], indexed("td", k)},
            {tm_[k], screen_.tm[k], indexed("tm", k)},
            {ty_[k], screen_.ty[k], indexed("ty", k)},
        });
    }
    // Arrow keys, clicks and dragging all end in valueChanged, so this one connection covers every
    // way of moving the bar.
    on(v_, &QScrollBar::valueChanged, &InvoiceBrowserScreen::scrollTo);
}

void InvoiceBrowserWindow::buildRows() {
    const QString kmCaption = QStringLiteral("الكميه");
    const QString srCaption = QStringLiteral("السعر");
    // The captions are put with the same widths and in the same order as the cells of the rows
    // below. A column changed in one place must be changed in the other, and in kWidth, or the
    // headings drift off their columns.
    TwipsBand captions = gridLine(kArea, kCaptionTop, kMargin);
    captions.skip(kLineNumberWidth);
    putItemCaptions(captions, this);
    captions.put(caption(this, QStringLiteral("موجود")), kFigureWidth);
    captions.put(caption(this, screen_.kind() == InvoiceKind::Purchase ? QStringLiteral("اخر تكلفه")
                                                                       : QStringLiteral("اخر بيع")),
                 kFigureWidth);
    captions.put(caption(this, QStringLiteral("متوسط")), kFigureWidth);
    captions.put(caption(this, kmCaption), kFigureBoxWidth);
    captions.put(caption(this, srCaption), kFigureBoxWidth);
    captions.put(caption(this, QStringLiteral("الاجمالي")), kFigureWidth);

    for (int r = 0; r < kBrowserRows; ++r) {
        // A cell's spoken name is its column and its line, fixed since the
        // rows never scroll.
        const QString line = QStringLiteral(" ") + QString::number(r + 1);
        LineRow& row = rows_[r];
        // Rows are placed by multiplication, not one after another: row 0 stands at 1800 and row
        // 19, the last of twenty, at 1800 + 360 × 19 = 8640.
        TwipsBand cells = gridLine(kArea, kFirstRowTop + kRowStep * r, kMargin);
        row.ns1 = cells.put(makeGreyLabel(this), kLineNumberWidth);
        // The line number's control index starts at 5 while the other cells of the row use r, so
        // the first row pairs ns1 5 with nx3 0. The text is set once and not bound, since it never
        // changes.
        nameControl(row.ns1, indexed("ns1", r + 5));
        row.ns1->setText(QString::number(r + 1));
        putItemCells(cells, this, lockedBox(this, QStringLiteral("رقم الصنف") + line), row);
        row.nx3 = cells.put(makeGreyLabel(this), kFigureWidth);
        row.km = cells.put(lockedBox(this, kmCaption + line), kFigureBoxWidth);
        row.sr = cells.put(lockedBox(this, srCaption + line), kFigureBoxWidth);
        row.nx4 = cells.put(makeGreyLabel(this), kFigureWidth);
        // The item cells come from putItemCells and get their bindings from its counterpart here;
        // only this window's own columns are bound by hand below.
        bind(itemCellBindings(row, screen_, r));
        bind({
            {row.nx3, screen_.nx3[r], indexed("nx3", r)},
            {row.km, screen_.km[r], indexed("km", r)},
            {row.sr, screen_.sr[r], indexed("sr", r)},
            {row.nx4, screen_.nx4[r], indexed("nx4", r)},
        });
    }
}

void InvoiceBrowserWindow::buildFooter() {
    TwipsBand footer = band(kArea, kFooterTop);
    footer.put(caption(this, QStringLiteral("عدد الاصناف")), 1300);
    asn_ = footer.put(makeGreyLabel(this), 900);
    footer.put(caption(this, QStringLiteral("الاجمالي")), 1000);
    gm_ = footer.put(makeGreyLabel(this), kFigureWidth);
    footer.put(caption(this, QStringLiteral("الخصم")), 800);
    mkm_ = footer.put(makeGreyLabel(this), kFigureWidth);
    const QString net = QStringLiteral("قيمة الفاتوره");
    footer.put(caption(this, net), 1400);
    // The net value sits in a locked box where the other totals are labels; it is bound in the
    // same way and cannot be typed.
    gf_ = footer.put(lockedBox(this, net), kFigureBoxWidth);
    footer.skip(300);
    auto* save = footer.put(makeButton(QStringLiteral("حفظ"), "Command1", this), 1300);
    bind({
        {asn_, screen_.asn, "asn"},
        {gm_, screen_.gm, "gm"},
        {mkm_, screen_.mkm, "mkm"},
        {gf_, screen_.gf, "gf"},
    });
    onClick(save, &InvoiceBrowserScreen::save);
}

// The context and the request are accepted but left unnamed: the base needs only the kind, the
// store, the opener and the parent. The sales constructor below takes the same parameters.
PurchaseInvoiceBrowserWindow::PurchaseInvoiceBrowserWindow(RecordStore& store, WorkContext&, const ScreenRequest&,
                                                           ScreenOpener opener, QWidget* parent)
    : InvoiceBrowserWindow(InvoiceKind::Purchase, store, std::move(opener), parent) {}

SalesInvoiceBrowserWindow::SalesInvoiceBrowserWindow(RecordStore& store, WorkContext&, const ScreenRequest&,
                                                     ScreenOpener opener, QWidget* parent)
    : InvoiceBrowserWindow(InvoiceKind::Sales, store, std::move(opener), parent) {}

}  // namespace zandrel
