#include "invoices/windows/invoicewindow.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "invoices/purchaseinvoice.h"
#include "invoices/salesinvoice.h"

namespace zandrel {
namespace {

// The client area and its bands, in twips. Grid rows: the captions at 1425,
// the entry row at 1800, display row r at 2280 + 360 r; the header band above
// them, the footer band below.
constexpr int kWidth = 12300;
constexpr int kHeight = 9840;
constexpr int kMargin = 120;
constexpr int kGap = 60;
constexpr int kRowHeight = 375;
constexpr int kHeaderTops[3] = {120, 540, 960};
constexpr int kCaptionTop = 1425;
constexpr int kEntryTop = 1800;
constexpr int kDisplayTop = 2280;
constexpr int kDisplayStep = 360;
constexpr int kFooterTop = 9300;
constexpr int kBarWidth = 255;

// The grid's columns from right to left, with their widths in twips.
constexpr int kNl = 495, kFa = 495, kFa1 = 1335, kNo = 1335, kNx = 2535, kFigure = 975,
              kBox = 855, kNx4 = 975;

std::string indexed(const char* array, int index) {
    return std::string(array) + "(" + std::to_string(index) + ")";
}

void placeFromRight(QWidget* widget, int right, int top, int width, int height = kRowHeight) {
    widget->setGeometry(twips(kWidth - right - width), twips(top), twips(width), twips(height));
}

// Places widgets side by side from the right edge, as the screen reads.
class Band {
public:
    Band(int top, int right = kMargin) : top_(top), right_(right) {}
    template <class W>
    W* put(W* widget, int width) {
        placeFromRight(widget, right_, top_, width);
        right_ += width + kGap;
        return widget;
    }
    void skip(int width) { right_ += width; }

private:
    int top_;
    int right_;
};

// A grey, bordered, centred label that shows a value.
QLabel* valueLabel(QWidget* parent, const std::string& controlName) {
    auto* label = new QLabel(parent);
    nameControl(label, controlName);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    label->setPalette(palette);
    return label;
}

QLabel* caption(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A white box, right-aligned, that Enter never leaves for a button.
QLineEdit* box(QWidget* parent, const std::string& controlName, const QString& accessibleName,
               int maxLength = 0) {
    auto* edit = new QLineEdit(parent);
    nameControl(edit, controlName, accessibleName);
    if (maxLength > 0) edit->setMaxLength(maxLength);
    edit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    return edit;
}

std::unique_ptr<InvoiceScreen> makeScreen(InvoiceKind kind, RecordStore& store, WorkContext& context,
                                          ScreenHost& host) {
    if (kind == InvoiceKind::Purchase) return std::make_unique<PurchaseInvoiceScreen>(store, context, host);
    return std::make_unique<SalesInvoiceScreen>(store, context, host);
}

}  // namespace

InvoiceWindow::InvoiceWindow(InvoiceKind kind, RecordStore& store, WorkContext& context,
                             const ScreenRequest& request, ScreenOpener opener, QWidget* parent)
    : ScreenWindow(kind == InvoiceKind::Purchase ? QStringLiteral("Form8") : QStringLiteral("Form12"),
                   kind == InvoiceKind::Purchase ? QStringLiteral("المشتريات") : QStringLiteral("المبيعات"),
                   std::move(opener), parent),
      screen_(makeScreen(kind, store, context, *this)),
      kind_(kind) {
    setFixedSize(twips(kWidth), twips(kHeight));
    buildHeader();
    buildGrid();
    buildFooter();

    screen_->header.fra = request.fra;
    screen_->header.mh = request.mh;
    run([this] { opened_ = screen_->open(); });
}

int InvoiceWindow::exec() {
    if (!opened_) return QDialog::Rejected;
    return ScreenWindow::exec();
}

void InvoiceWindow::showMessage(const std::string& text) {
    refresh();
    ScreenWindow::showMessage(text);
}

void InvoiceWindow::buildHeader() {
    const bool purchase = kind_ == InvoiceKind::Purchase;

    Band accountant(kHeaderTops[0]);
    accountant.put(caption(this, QStringLiteral("المحاسب")), 900);
    mh_ = accountant.put(valueLabel(this, "mh"), 2300);
    accountant.put(caption(this, QStringLiteral("الفرع")), 700);
    fra_ = accountant.put(valueLabel(this, "fra"), 1900);
    const QString options[3] = {QStringLiteral("نقد"), QStringLiteral("اجل"), QStringLiteral("بنك")};
    for (int k = 0; k < 3; ++k) {
        o1_[k] = new QRadioButton(options[k], this);
        nameControl(o1_[k], indexed("o1", k));
        o1_[k]->setFocusPolicy(Qt::ClickFocus);
        if (k < 2) accountant.put(o1_[k], 800);
    }
    o1_[2]->hide();
    o1_[0]->setChecked(true);
    accountant.skip(200);
    accountant.put(caption(this, QStringLiteral("الرصيد")), 700);
    for (int k = 0; k < 3; ++k) {
        o2_[k] = valueLabel(this, indexed("o2", k));
        if (k < 2) accountant.put(o2_[k], 1300);
    }
    o2_[2]->hide();

    Band party(kHeaderTops[1]);
    auto* partyCaption = party.put(caption(this, purchase ? QStringLiteral("المورد") : QStringLiteral("العميل")), 900);
    mr_ = party.put(box(this, "mr", QString(), 8), 1000);
    partyCaption->setBuddy(mr_);
    mr1_ = party.put(valueLabel(this, "mr1"), 3000);
    party.put(caption(this, QStringLiteral("الرصيد")), 700);
    for (int k = 0; k < 3; ++k) rm_[k] = party.put(valueLabel(this, indexed("rm", k)), 1150);
    const QString last = QStringLiteral("تاريخ اخر فاتوره - ");
    td_[1] = party.put(box(this, "td(1)", last + QStringLiteral("اليوم")), 500);
    tm_[1] = party.put(box(this, "tm(1)", last + QStringLiteral("الشهر")), 500);
    ty_[1] = party.put(box(this, "ty(1)", last + QStringLiteral("السنه")), 800);
    for (QLineEdit* locked : {td_[1], tm_[1], ty_[1]}) locked->setReadOnly(true);

    Band invoice(kHeaderTops[2]);
    auto* rfCaption = invoice.put(caption(this, QStringLiteral("رقم الفاتوره")), 1300);
    rf_ = invoice.put(box(this, "rf", QString(), 8), 1200);
    rfCaption->setBuddy(rf_);
    rf_->setReadOnly(!purchase);
    auto* dateCaption = invoice.put(caption(this, QStringLiteral("تاريخ الفاتوره")), 1500);
    const QString date = QStringLiteral("تاريخ الفاتوره - ");
    td_[0] = invoice.put(box(this, "td(0)", date + QStringLiteral("اليوم"), purchase ? 2 : 0), 500);
    tm_[0] = invoice.put(box(this, "tm(0)", date + QStringLiteral("الشهر"), purchase ? 2 : 0), 500);
    ty_[0] = invoice.put(box(this, "ty(0)", date + QStringLiteral("السنه"), purchase ? 4 : 0), 800);
    dateCaption->setBuddy(td_[0]);
    gregorian_ = invoice.put(new QLabel(this), 1300);
    nameControl(gregorian_, "dg");
    gregorian_->setFont(screenFont(9));
    gregorian_->setForegroundRole(QPalette::PlaceholderText);
    for (QLineEdit* edit : {td_[0], tm_[0], ty_[0]}) {
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!refreshing_) run([] {});
        });
    }
    auto* partyButton = purchase ? makeButton(QStringLiteral("الموردين"), "Command2", this)
                                 : makeButton(QStringLiteral("العملا"), "Command8", this);
    invoice.put(partyButton, 1500);

    onEnter(mr_, [this] { run([this] { screen_->header.lookUpParty(); }); });
    for (auto [edit, name] : {std::pair{rf_, "rf"}, std::pair{td_[0], "td(0)"},
                              std::pair{tm_[0], "tm(0)"}, std::pair{ty_[0], "ty(0)"}}) {
        const std::string control = name;
        onEnter(edit, [this, control] { run([this, control] { screen_->header.enterIn(control); }); });
    }
    connect(partyButton, &QPushButton::clicked, this,
            [this] { run([this] { screen_->header.openPartyScreen(); }); });
}

void InvoiceWindow::buildGrid() {
    const bool purchase = kind_ == InvoiceKind::Purchase;
    const int nlRight = kMargin + kBarWidth;
    const int faRight = nlRight + kNl;
    const int fa1Right = faRight + kFa;
    const int noRight = fa1Right + kFa1;
    const int nxRight = noRight + kNo;
    const int nx1Right = nxRight + kNx;
    const int nx2Right = nx1Right + kFigure;
    const int nx3Right = nx2Right + kFigure;
    const int kmRight = nx3Right + kFigure;
    const int srRight = kmRight + kBox;
    const int nx4Right = srRight + kBox;

    const auto captionAt = [this](const QString& text, int right, int width) {
        placeFromRight(caption(this, text), right, kCaptionTop, width);
    };
    if (!purchase) captionAt(QStringLiteral("رقم               الفئه   "), faRight, kFa + kFa1);
    captionAt(QStringLiteral("رقم  الصنف   "), noRight, kNo);
    captionAt(QStringLiteral("اسم"), nxRight, kNx);
    captionAt(QStringLiteral("موجود"), nx1Right, kFigure);
    captionAt(purchase ? QStringLiteral("اخر تكلفه") : QStringLiteral("اخر بيع"), nx2Right, kFigure);
    captionAt(QStringLiteral("متوسط"), nx3Right, kFigure);
    captionAt(QStringLiteral("الكميه"), kmRight, kBox);
    captionAt(QStringLiteral("السعر"), srRight, kBox);
    captionAt(QStringLiteral("الاجمالي"), nx4Right, kNx4);

    for (int r = 0; r < kGridRows; ++r) {
        const bool entry = r == kEntryRow;
        const int top = entry ? kEntryTop : kDisplayTop + kDisplayStep * r;
        const int maxLength = entry ? 8 : 0;
        GridRow& row = rows_[r];
        row.nl = valueLabel(this, indexed("nl", r));
        row.nl->setCursor(Qt::PointingHandCursor);
        row.nl->installEventFilter(this);
        row.fa = box(this, indexed("fa", r), {}, maxLength);
        row.fa1 = valueLabel(this, indexed("fa1", r));
        row.no = box(this, indexed("no", r), {}, maxLength);
        row.nx = valueLabel(this, indexed("nx", r));
        row.nx1 = valueLabel(this, indexed("nx1", r));
        row.nx2 = valueLabel(this, indexed("nx2", r));
        row.nx3 = valueLabel(this, indexed("nx3", r));
        row.km = box(this, indexed("km", r), {}, maxLength);
        row.sr = box(this, indexed("sr", r), {}, maxLength);
        row.nx4 = valueLabel(this, indexed("nx4", r));
        placeFromRight(row.nl, nlRight, top, kNl);
        placeFromRight(row.fa, faRight, top, kFa);
        placeFromRight(row.fa1, fa1Right, top, kFa1);
        placeFromRight(row.no, noRight, top, kNo);
        placeFromRight(row.nx, nxRight, top, kNx);
        placeFromRight(row.nx1, nx1Right, top, kFigure);
        placeFromRight(row.nx2, nx2Right, top, kFigure);
        placeFromRight(row.nx3, nx3Right, top, kFigure);
        placeFromRight(row.km, kmRight, top, kBox);
        placeFromRight(row.sr, srRight, top, kBox);
        placeFromRight(row.nx4, nx4Right, top, kNx4);
        if (!entry) {
            for (QLineEdit* locked : {row.fa, row.no, row.km, row.sr}) locked->setReadOnly(true);
        }
        onEnter(row.km, [this, r] { run([this, r] { screen_->grid.quantityStep(r); }); });
    }
    GridRow& entry = rows_[kEntryRow];
    onEnter(entry.fa, [this] { run([this] { screen_->grid.lookUpCategory(); }); });
    onEnter(entry.no, [this] { run([this] { screen_->grid.lookUpItem(); }); });
    onEnter(entry.sr, [this] { run([this] { screen_->grid.commitLine(); }); });

    v_ = new QScrollBar(Qt::Vertical, this);
    nameControl(v_, "V");
    v_->setRange(0, kScrollMaximum);
    v_->setPageStep(1);
    placeFromRight(v_, kMargin, kDisplayTop, kBarWidth, kDisplayStep * (kDisplayRows - 1) + kRowHeight);
    connect(v_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!refreshing_) run([this, value] { screen_->grid.scrollTo(value); });
    });
}

void InvoiceWindow::buildFooter() {
    const bool purchase = kind_ == InvoiceKind::Purchase;
    Band footer(kFooterTop);
    footer.put(caption(this, QStringLiteral("عدد الاصناف")), 1300);
    asn_ = footer.put(valueLabel(this, "asn"), 900);
    footer.put(caption(this, QStringLiteral("الاجمالي")), 1000);
    gm_ = footer.put(valueLabel(this, "gm"), 1600);
    auto* discountCaption = footer.put(caption(this, QStringLiteral("الخصم")), 800);
    if (purchase) {
        ksm_ = footer.put(box(this, "ksm", QString(), 8), 1300);
        discountCaption->setBuddy(ksm_);
        connect(ksm_, &QLineEdit::textChanged, this, [this] {
            if (!refreshing_) run([this] { screen_->header.discountChanged(); });
        });
    } else {
        mkm_ = footer.put(valueLabel(this, "mkm"), 1300);
    }
    auto* netCaption = footer.put(caption(this, QStringLiteral("قيمة الفاتوره")), 1400);
    gf_ = footer.put(box(this, "gf", QString(), 8), 1600);
    netCaption->setBuddy(gf_);
    gf_->setReadOnly(purchase);
    onEnter(gf_, [this] { run([this] { screen_->header.enterIn("gf"); }); });
    if (!purchase) {
        connect(gf_, &QLineEdit::textChanged, this, [this] {
            if (!refreshing_) run([this] { screen_->header.netChanged(); });
        });
    }
    footer.skip(300);
    auto* save = footer.put(makeButton(QStringLiteral("حفظ"), "Command1", this), 1300);
    connect(save, &QPushButton::clicked, this, [this] { run([this] { screen_->save(); }); });
}

bool InvoiceWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (int r = 0; r < kGridRows; ++r) {
            if (watched != rows_[r].nl) continue;
            if (r == kEntryRow)
                run([this] { screen_->grid.deleteLine(); });
            else
                run([this, r] { screen_->grid.loadLine(r); });
            return true;
        }
    }
    return ScreenWindow::eventFilter(watched, event);
}

void InvoiceWindow::collect() {
    InvoiceHeader& header = screen_->header;
    header.mr = fromQt(mr_->text());
    header.rf = fromQt(rf_->text());
    for (int k = 0; k < 2; ++k) {
        header.td[k] = fromQt(td_[k]->text());
        header.tm[k] = fromQt(tm_[k]->text());
        header.ty[k] = fromQt(ty_[k]->text());
    }
    header.gf = fromQt(gf_->text());
    if (ksm_) header.ksm = fromQt(ksm_->text());
    header.o1 = o1_[1]->isChecked() ? 1 : 0;
    InvoiceGrid& grid = screen_->grid;
    for (int r = 0; r < kGridRows; ++r) {
        grid.fa[r] = fromQt(rows_[r].fa->text());
        grid.no[r] = fromQt(rows_[r].no->text());
        grid.km[r] = fromQt(rows_[r].km->text());
        grid.sr[r] = fromQt(rows_[r].sr->text());
    }
}

void InvoiceWindow::refresh() {
    refreshing_ = true;
    const InvoiceHeader& header = screen_->header;
    showText(mh_, header.mh);
    showText(fra_, header.fra);
    o1_[header.o1 == 1 ? 1 : 0]->setChecked(true);
    for (int k = 0; k < 3; ++k) {
        showText(o2_[k], header.o2[k]);
        showText(rm_[k], header.rm[k]);
    }
    showText(mr_, header.mr);
    showText(mr1_, header.mr1);
    showText(rf_, header.rf);
    for (int k = 0; k < 2; ++k) {
        showText(td_[k], header.td[k]);
        showText(tm_[k], header.tm[k]);
        showText(ty_[k], header.ty[k]);
    }
    showText(gregorian_, header.invoiceDateGregorian());
    showText(gf_, header.gf);
    if (ksm_) showText(ksm_, header.ksm);
    if (mkm_) showText(mkm_, header.mkm);

    const InvoiceGrid& grid = screen_->grid;
    const QString captions[4] = {QStringLiteral("الفئه"), QStringLiteral("رقم الصنف"),
                                 QStringLiteral("الكميه"), QStringLiteral("السعر")};
    for (int r = 0; r < kGridRows; ++r) {
        GridRow& row = rows_[r];
        showText(row.nl, grid.nl[r]);
        showText(row.fa, grid.fa[r]);
        showText(row.fa1, grid.fa1[r]);
        showText(row.no, grid.no[r]);
        showText(row.nx, grid.nx[r]);
        showText(row.nx1, grid.nx1[r]);
        showText(row.nx2, grid.nx2[r]);
        showText(row.nx3, grid.nx3[r]);
        showText(row.km, grid.km[r]);
        showText(row.sr, grid.sr[r]);
        showText(row.nx4, grid.nx4[r]);
        // A cell's accessible name is its column and the line it shows.
        const QString line = QStringLiteral(" ") + toQt(grid.nl[r]);
        QLineEdit* boxes[4] = {row.fa, row.no, row.km, row.sr};
        for (int c = 0; c < 4; ++c) boxes[c]->setAccessibleName(captions[c] + line);
    }
    rows_[kEntryRow].km->setEnabled(grid.km19Enabled);
    rows_[kEntryRow].sr->setEnabled(grid.sr19Enabled);
    v_->setValue(grid.scrollPosition);
    showText(asn_, grid.asn);
    showText(gm_, grid.gm);
    refreshing_ = false;
}

}  // namespace zandrel
