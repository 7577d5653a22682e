/*
 * Lays out the entry window for purchase and sales invoices over one InvoiceScreen, whose concrete
 * class is chosen by kind. The build methods create the header, grid and footer, bind each widget
 * to a field of the screen's header or grid, and connect Enter, clicks and text changes to their
 * methods. The constructor then hands over the request's texts and opens the screen, and exec
 * shows the window only if that succeeded. Saving runs through the virtual save, so the button and
 * the question at closing both reach the right posting.
 */
#include "invoices/windows/invoicewindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "common/messages.h"
#include "common/windows/gridscreen.h"
#include "common/windows/look.h"
#include "common/windows/optiongroup.h"
#include "common/windows/twips.h"
#include "invoices/purchaseinvoice.h"
#include "invoices/salesinvoice.h"

namespace zandrel {
namespace {

using namespace gridscreen;

// The category's columns, right of the item's.
constexpr int kFa = kLineNumberWidth, kFa1 = kItemNumberWidth;

// The grid's columns from the scroll bar leftwards, and the margin.
constexpr int kWidth = kEntryGridRight + kLineNumberWidth + kFa + kFa1 + kItemNumberWidth + kItemNameWidth +
                       4 * kFigureWidth + 2 * kFigureBoxWidth + kMargin;

constexpr TwipsArea kArea{kWidth, kRowHeight};

// The caller owns the returned screen and uses it through the base class, so code that differs by
// kind either goes through a virtual method or tests kind_.
std::unique_ptr<InvoiceScreen> makeScreen(InvoiceKind kind, RecordStore& store, WorkContext& context,
                                          ScreenHost& host) {
    if (kind == InvoiceKind::Purchase) return std::make_unique<PurchaseInvoiceScreen>(store, context, host);
    return std::make_unique<SalesInvoiceScreen>(store, context, host);
}

}  // namespace

InvoiceWindow::InvoiceWindow(RecordStore& store, WorkContext& context, InvoiceKind kind, const ScreenRequest& request,
                             ScreenOpener opener, QWidget* parent)
    : LogicWindow(kind == InvoiceKind::Purchase ? QStringLiteral("Form8") : QStringLiteral("Form12"),
                  kind == InvoiceKind::Purchase ? QStringLiteral("المشتريات") : QStringLiteral("المبيعات"),
                  std::move(opener), parent),
      screen_(makeScreen(kind, store, context, *this)), kind_(kind) {
    setFixedSize(twips(kWidth), twips(kHeight));
    buildHeader();
    buildGrid();
    buildFooter();

    // The request's texts are put in the header before open runs, so the opening step already
    // finds them there.
    screen_->header.fra = request.fra;
    screen_->header.mh = request.mh;
    // A constructor has no result to refuse with, so the outcome of open is kept in opened_ for
    // exec to act on.
    run([this] { opened_ = screen_->open(); });
}

// When open failed, this returns Rejected without running the dialog, so the caller sees the same
// result as for a dismissed window.
int InvoiceWindow::exec() {
    if (!opened_) return QDialog::Rejected;
    return ScreenWindow::exec();
}

// The logic calls this in the middle of a step, with its fields already changed but not yet shown.
// Refreshing first puts them on screen behind the message: after postPurchase the user sees the
// cleared invoice together with kSavedMessage.
void InvoiceWindow::showMessage(const std::string& text) {
    refresh();
    ScreenWindow::showMessage(text);
}

void InvoiceWindow::buildHeader() {
    const bool purchase = kind_ == InvoiceKind::Purchase;
    InvoiceHeader& header = screen_->header;

    TwipsBand accountant = band(kArea, kHeaderTops[0]);
    accountant.put(caption(this, QStringLiteral("المحاسب")), 900);
    mh_ = accountant.put(makeGreyLabel(this), 2300);
    accountant.put(caption(this, QStringLiteral("الفرع")), 700);
    fra_ = accountant.put(makeGreyLabel(this), 1900);
    const QString options[3] = {QStringLiteral("نقد"), QStringLiteral("اجل"), QStringLiteral("بنك")};
    // Only two of the three options are offered here, so the group gets room for two buttons and
    // one gap; the third is hidden below but stays in o1_, which is bound as a whole.
    accountant.put(makeOptionGroup(QStringLiteral("طريقة الدفع"), options, o1_, this), 2 * 800 + kGap);
    // The options take focus from the mouse only, so Tab passes over them on the way between the
    // typed boxes.
    for (QRadioButton* option : o1_) option->setFocusPolicy(Qt::ClickFocus);
    o1_[2]->hide();
    o1_[0]->setChecked(true);
    accountant.skip(200);
    accountant.put(caption(this, QStringLiteral("الرصيد")), 700);
    for (int k = 0; k < 3; ++k) {
        o2_[k] = makeGreyLabel(this);
        // The third balance label is created but given no place. It must still exist, because all
        // three are bound below, and it must be hidden, because an unplaced child widget would
        // appear in the window's corner.
        if (k < 2) accountant.put(o2_[k], kFigureWidth);
    }
    o2_[2]->hide();

    TwipsBand party = band(kArea, kHeaderTops[1]);
    auto* partyCaption = party.put(caption(this, purchase ? QStringLiteral("المورد") : QStringLiteral("العميل")), 900);
    mr_ = party.put(box(this, QString(), 8), 1000);
    // The box was made with an empty accessible name; the caption supplies one as its buddy. The
    // same pairing is used for the invoice number, the date and the footer boxes.
    partyCaption->setBuddy(mr_);
    mr1_ = party.put(makeGreyLabel(this), 3000);
    party.put(caption(this, QStringLiteral("الرصيد")), 700);
    for (int k = 0; k < 3; ++k) rm_[k] = party.put(makeGreyLabel(this), kFigureWidth);
    const QString last = QStringLiteral("تاريخ اخر فاتوره - ");
    td_[1] = party.put(box(this, last + QStringLiteral("اليوم")), 500);
    tm_[1] = party.put(box(this, last + QStringLiteral("الشهر")), 500);
    ty_[1] = party.put(box(this, last + QStringLiteral("السنه")), 800);
    for (QLineEdit* last : {td_[1], tm_[1], ty_[1]}) last->setReadOnly(!InvoiceHeader::kTypedLastInvoiceDate);

    TwipsBand invoice = band(kArea, kHeaderTops[2]);
    auto* rfCaption = invoice.put(caption(this, QStringLiteral("رقم الفاتوره")), 1300);
    rf_ = invoice.put(box(this, QString(), 8), 1200);
    rfCaption->setBuddy(rf_);
    // Whether the number may be typed is the header's decision, asked once while the window is
    // built.
    rf_->setReadOnly(!header.isTypedRf());
    auto* dateCaption = invoice.put(caption(this, QStringLiteral("تاريخ الفاتوره")), 1500);
    const QString date = QStringLiteral("تاريخ الفاتوره - ");
    td_[0] = invoice.put(box(this, date + QStringLiteral("اليوم"), purchase ? 2 : 0), 500);
    tm_[0] = invoice.put(box(this, date + QStringLiteral("الشهر"), purchase ? 2 : 0), 500);
    ty_[0] = invoice.put(box(this, date + QStringLiteral("السنه"), purchase ? 4 : 0), 800);
    dateCaption->setBuddy(td_[0]);
    gregorian_ = invoice.put(new QLabel(this), 1300);
    gregorian_->setFont(screenFont(9));
    // The Gregorian date is computed from the three date fields and has no field of its own, so a
    // change in any of these boxes must trigger a new showing or the label would keep the previous
    // date.
    for (QLineEdit* edit : {td_[0], tm_[0], ty_[0]}) reshowOn(edit, &QLineEdit::textChanged);
    auto* partyButton = purchase ? makeButton(QStringLiteral("الموردين"), "Command2", this)
                                 : makeButton(QStringLiteral("العملا"), "Command8", this);
    invoice.put(partyButton, 1500);

    bind({
        {mh_, header.mh, "mh"},
        {fra_, header.fra, "fra"},
        {o1_, header.o1, "o1"},
        {mr_, header.mr, "mr"},
        {mr1_, header.mr1, "mr1"},
        {rf_, header.rf, "rf"},
        {gregorian_, [&header] { return header.invoiceDateGregorian(); }, "dg"},
    });
    for (int k = 0; k < 3; ++k) {
        bind({{o2_[k], header.o2[k], indexed("o2", k)}, {rm_[k], header.rm[k], indexed("rm", k)}});
    }
    for (int k = 0; k < 2; ++k) {
        bind({
            {td_[k], header.td[k], indexed("td", k)},
            {tm_[k], header.tm[k], indexed("tm", k)},
            {ty_[k], header.ty[k], indexed("ty", k)},
        });
    }

    onEnter(mr_, header, &InvoiceHeader::lookUpParty);
    // These boxes share one handler, and the name passed along tells enterIn where Enter was
    // pressed. The party box has its own lookup instead, and the net box joins them in buildFooter
    // under "gf".
    for (auto [edit, name] :
         {std::pair{rf_, "rf"}, std::pair{td_[0], "td(0)"}, std::pair{tm_[0], "tm(0)"}, std::pair{ty_[0], "ty(0)"}}) {
        onEnter(edit, header, &InvoiceHeader::enterIn, std::string(name));
    }
    onClick(partyButton, header, &InvoiceHeader::openPartyScreen);
}

void InvoiceWindow::buildGrid() {
    const bool purchase = kind_ == InvoiceKind::Purchase;
    InvoiceGrid& grid = screen_->grid;

    TwipsBand captions = entryCaptionLine(kArea);
    captions.skip(kLineNumberWidth);
    // The category columns exist in the rows of both kinds. Purchases leave their heading blank
    // but still skip the width, which keeps the following captions above their columns.
    if (purchase)
        captions.skip(kFa + kFa1);
    else
        captions.put(caption(this, QStringLiteral("رقم               الفئه   ")), kFa + kFa1);
    putItemCaptions(captions, this);
    captions.put(caption(this, QStringLiteral("موجود")), kFigureWidth);
    captions.put(caption(this, purchase ? QStringLiteral("اخر تكلفه") : QStringLiteral("اخر بيع")), kFigureWidth);
    captions.put(caption(this, QStringLiteral("متوسط")), kFigureWidth);
    captions.put(caption(this, QStringLiteral("الكميه")), kFigureBoxWidth);
    captions.put(caption(this, QStringLiteral("السعر")), kFigureBoxWidth);
    captions.put(caption(this, QStringLiteral("الاجمالي")), kFigureWidth);

    for (int r = 0; r < kGridRows; ++r) {
        const bool entry = r == kEntryRow;
        GridRow& row = rows_[r];
        TwipsBand cells = entryRowLine(kArea, r);
        row.nl = cells.put(lineNumberCell(this), kLineNumberWidth);
        row.fa = cells.put(box(this, {}, boxLength(r)), kFa);
        row.fa1 = cells.put(makeGreyLabel(this), kFa1);
        putItemCells(cells, this, box(this, {}, boxLength(r)), row);
        row.nx3 = cells.put(makeGreyLabel(this), kFigureWidth);
        row.km = cells.put(box(this, {}, boxLength(r)), kFigureBoxWidth);
        row.sr = cells.put(box(this, {}, boxLength(r)), kFigureBoxWidth);
        row.nx4 = cells.put(makeGreyLabel(this), kFigureWidth);
        for (QLineEdit* typed : {row.fa, row.no, row.km, row.sr}) typed->setReadOnly(!InvoiceGrid::isTypedRow(r));
        // These two bindings are named so that the entry row can attach its enabling conditions
        // before they are handed to bind. In the other rows quantity and price are bound without a
        // condition.
        Binding km(row.km, grid.km[r], indexed("km", r));
        Binding sr(row.sr, grid.sr[r], indexed("sr", r));
        if (entry) {
            km.enabledWhile(grid.km19Enabled);
            sr.enabledWhile(grid.sr19Enabled);
        }
        bind(itemCellBindings(row, grid, r));
        bind({
            {row.nl, grid.nl[r], indexed("nl", r)},
            {row.fa, grid.fa[r], indexed("fa", r)},
            {row.fa1, grid.fa1[r], indexed("fa1", r)},
            {row.nx3, grid.nx3[r], indexed("nx3", r)},
            km,
            sr,
            {row.nx4, grid.nx4[r], indexed("nx4", r)},
        });
        // Enter in a quantity box is wired for every row, with r telling quantityStep which one;
        // the category, item and price handlers below belong to the entry row alone.
        onEnter(row.km, grid, &InvoiceGrid::quantityStep, r);
    }
    GridRow& entry = rows_[kEntryRow];
    onEnter(entry.fa, grid, &InvoiceGrid::lookUpCategory);
    onEnter(entry.no, grid, &InvoiceGrid::lookUpItem);
    // Enter in the price box, the last typed cell of the row, commits the line.
    onEnter(entry.sr, grid, &InvoiceGrid::commitLine);

    v_ = linesBar(this, kArea);
    bind({{v_, grid.scrollPosition, "V"}});
    // Scrolling moves the lines through the fixed rows and not the widgets: scrollTo works on the
    // grid, whose fields the cells are bound to.
    on(v_, &QScrollBar::valueChanged, grid, &InvoiceGrid::scrollTo);
}

void InvoiceWindow::buildFooter() {
    const bool purchase = kind_ == InvoiceKind::Purchase;
    InvoiceHeader& header = screen_->header;
    TwipsBand footer = band(kArea, kFooterTop);
    footer.put(caption(this, QStringLiteral("عدد الاصناف")), 1300);
    asn_ = footer.put(makeGreyLabel(this), 900);
    footer.put(caption(this, QStringLiteral("الاجمالي")), 1000);
    gm_ = footer.put(makeGreyLabel(this), kFigureWidth);
    auto* discountCaption = footer.put(caption(this, QStringLiteral("الخصم")), 800);
    // The two kinds work from opposite ends. A purchase has a discount box, and each change to it
    // calls discountChanged; a sale shows the discount as a label, and changes to the net value
    // call netChanged further down.
    if (purchase) {
        ksm_ = footer.put(box(this, QString(), 8), kFigureBoxWidth);
        discountCaption->setBuddy(ksm_);
        bind({{ksm_, header.ksm, "ksm"}});
        on(ksm_, &QLineEdit::textChanged, header, &InvoiceHeader::discountChanged);
    } else {
        mkm_ = footer.put(makeGreyLabel(this), kFigureWidth);
        bind({{mkm_, header.mkm, "mkm"}});
    }
    auto* netCaption = footer.put(caption(this, QStringLiteral("قيمة الفاتوره")), 1400);
    gf_ = footer.put(box(this, QString(), 8), kFigureBoxWidth);
    netCaption->setBuddy(gf_);
    gf_->setReadOnly(!header.isTypedGf());
    bind({
        {gf_, header.gf, "gf"},
        {asn_, screen_->grid.asn, "asn"},
        {gm_, screen_->grid.gm, "gm"},
    });
    onEnter(gf_, header, &InvoiceHeader::enterIn, std::string("gf"));
    if (!purchase) on(gf_, &QLineEdit::textChanged, header, &InvoiceHeader::netChanged);
    footer.skip(300);
    auto* save = footer.put(makeButton(QStringLiteral("حفظ"), "Command1", this), 1300);
    // save is virtual, so the same connection runs postPurchase or postSale, depending on what
    // makeScreen returned.
    onClick(save, &InvoiceScreen::save);
    // Both calls are evaluated at closing time, not now. With linesEntered at 0 there is nothing
    // to ask about, which is why postSale clears the grid before it closes the screen.
    askBeforeClosing(
        kUnsavedInvoiceQuestion, [this] { return screen_->grid.linesEntered > 0; }, [this] { screen_->save(); });
}

bool InvoiceWindow::eventFilter(QObject* watched, QEvent* event) {
    // pressedRow gives a negative number for events that are not a press on a line row, and those
    // go on to the base class. A press on the entry row deletes a line, one on any other row loads
    // that line; returning true then keeps the event from the pressed widget.
    const int r = pressedRow(watched, event, rows_);
    if (r < 0) return ScreenWindow::eventFilter(watched, event);
    if (r == kEntryRow)
        run([this] { screen_->grid.deleteLine(); });
    else
        run([this, r] { screen_->grid.loadLine(r); });
    return true;
}

// Spoken names cannot be fixed at building time here, because scrolling changes the line number a
// row shows. They are rebuilt from grid.nl: a row whose nl is "12" gets the quantity box name
// "الكميه 12".
void InvoiceWindow::showUnbound() {
    const InvoiceGrid& grid = screen_->grid;
    const QString captions[4] = {QStringLiteral("الفئه"), QStringLiteral("رقم الصنف"), QStringLiteral("الكميه"),
                                 QStringLiteral("السعر")};
    for (int r = 0; r < kGridRows; ++r) {
        const GridRow& row = rows_[r];
        const QString line = QStringLiteral(" ") + toQt(grid.nl[r]);
        // The order must match captions above, since both arrays are read with the same index.
        QLineEdit* boxes[4] = {row.fa, row.no, row.km, row.sr};
        for (int c = 0; c < 4; ++c) boxes[c]->setAccessibleName(captions[c] + line);
    }
}

}  // namespace zandrel
