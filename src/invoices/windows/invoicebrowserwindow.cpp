#include "invoices/windows/invoicebrowserwindow.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace zandrel {
namespace {

// The client area and its bands, in twips: the header band, the column
// captions at 1425, line row r at 1800 + 360 r, the footer band below.
constexpr int kWidth = 12300;
constexpr int kHeight = 9840;
constexpr int kMargin = 120;
constexpr int kGap = 60;
constexpr int kRowHeight = 375;
constexpr int kHeaderTops[3] = {120, 540, 960};
constexpr int kCaptionTop = 1425;
constexpr int kFirstRowTop = 1800;
constexpr int kRowStep = 360;
constexpr int kFooterTop = 9300;

// The line columns from right to left, with their widths in twips.
constexpr int kNs1 = 495, kNo = 1335, kNx = 2535, kFigure = 975, kBox = 855, kNx4 = 975;

std::string indexed(const char* array, int index) {
    return std::string(array) + "(" + std::to_string(index) + ")";
}

void placeFromRight(QWidget* widget, int right, int top, int width, int height = kRowHeight) {
    widget->setGeometry(twips(kWidth - right - width), twips(top), twips(width), twips(height));
}

// Places widgets side by side from the right edge, as the screen reads.
class Band {
public:
    explicit Band(int top, int right = kMargin) : top_(top), right_(right) {}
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

QLabel* valueLabel(QWidget* parent, const std::string& controlName) {
    auto* label = new QLabel(parent);
    nameControl(label, controlName);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    // The fixed grey takes a fixed text colour, readable under any theme.
    palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

QLabel* caption(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A disabled box: it shows a stored figure and takes neither typing nor focus.
QLineEdit* lockedBox(QWidget* parent, const std::string& controlName, const QString& accessibleName) {
    auto* edit = new QLineEdit(parent);
    nameControl(edit, controlName, accessibleName);
    edit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    edit->setEnabled(false);
    // A stored figure stays as readable as a typed one.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, palette.color(QPalette::Active, QPalette::Text));
    edit->setPalette(palette);
    return edit;
}

}  // namespace

InvoiceBrowserWindow::InvoiceBrowserWindow(InvoiceKind kind, RecordStore& store, ScreenOpener opener,
                                           QWidget* parent)
    : ScreenWindow(kind == InvoiceKind::Purchase ? QStringLiteral("Form9") : QStringLiteral("Form14"),
                   kind == InvoiceKind::Purchase ? QStringLiteral("عرض المشتريات") : QStringLiteral("عرض المبيعات"),
                   std::move(opener), parent),
      screen_(kind, store, *this) {
    setFixedSize(twips(kWidth), twips(kHeight));
    buildHeader();
    buildRows();
    buildFooter();
    run([this] { screen_.open(); });
}

void InvoiceBrowserWindow::buildHeader() {
    Band accountant(kHeaderTops[0]);
    accountant.put(caption(this, QStringLiteral("المحاسب")), 900);
    mh_ = accountant.put(valueLabel(this, "mh"), 2300);
    o1Group_ = new QButtonGroup(this);
    const QString options[3] = {QStringLiteral("نقد"), QStringLiteral("اجل"), QStringLiteral("بنك")};
    for (int k = 0; k < 3; ++k) {
        o1_[k] = accountant.put(new QRadioButton(options[k], this), 800);
        nameControl(o1_[k], indexed("o1", k));
        o1Group_->addButton(o1_[k], k);
        connect(o1_[k], &QRadioButton::toggled, this, [this, k](bool checked) {
            if (checked && !refreshing_) run([this, k] { screen_.choosePayment(k); });
        });
    }
    accountant.skip(200);
    accountant.put(caption(this, QStringLiteral("الرصيد")), 700);
    for (int k = 0; k < 3; ++k) o2_[k] = accountant.put(valueLabel(this, indexed("o2", k)), 1200);

    Band party(kHeaderTops[1]);
    const QString partyCaption = QStringLiteral("المورد");
    party.put(caption(this, partyCaption), 900);
    mr_ = party.put(lockedBox(this, "mr", partyCaption), 1000);
    mr1_ = party.put(valueLabel(this, "mr1"), 3000);
    party.put(caption(this, QStringLiteral("الرصيد")), 700);
    for (int k = 0; k < 3; ++k) rm_[k] = party.put(valueLabel(this, indexed("rm", k)), 1150);
    const QString last = QStringLiteral("تاريخ اخر فاتوره - ");
    td_[1] = party.put(lockedBox(this, "td(1)", last + QStringLiteral("اليوم")), 500);
    tm_[1] = party.put(lockedBox(this, "tm(1)", last + QStringLiteral("الشهر")), 500);
    ty_[1] = party.put(lockedBox(this, "ty(1)", last + QStringLiteral("السنه")), 800);

    Band invoice(kHeaderTops[2]);
    const QString number = QStringLiteral("رقم الفاتوره");
    invoice.put(caption(this, number), 1300);
    rf_ = invoice.put(lockedBox(this, "rf", number), 1200);
    invoice.put(caption(this, QStringLiteral("تاريخ الفاتوره")), 1500);
    const QString date = QStringLiteral("تاريخ الفاتوره - ");
    td_[0] = invoice.put(lockedBox(this, "td(0)", date + QStringLiteral("اليوم")), 500);
    tm_[0] = invoice.put(lockedBox(this, "tm(0)", date + QStringLiteral("الشهر")), 500);
    ty_[0] = invoice.put(lockedBox(this, "ty(0)", date + QStringLiteral("السنه")), 800);
    invoice.skip(600);
    lf_ = invoice.put(valueLabel(this, "lf"), 900);
    v_ = invoice.put(new QScrollBar(Qt::Horizontal, this), 3600);
    nameControl(v_, "v", QStringLiteral("الفاتوره المعروضه"));
    v_->setSingleStep(1);
    v_->setPageStep(1);
    connect(v_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!refreshing_) run([this, value] { screen_.scrollTo(value); });
    });
}

void InvoiceBrowserWindow::buildRows() {
    const int ns1Right = kMargin;
    const int noRight = ns1Right + kNs1;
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
    const QString noCaption = QStringLiteral("رقم  الصنف   ");
    const QString kmCaption = QStringLiteral("الكميه");
    const QString srCaption = QStringLiteral("السعر");
    captionAt(noCaption, noRight, kNo);
    captionAt(QStringLiteral("اسم"), nxRight, kNx);
    captionAt(QStringLiteral("موجود"), nx1Right, kFigure);
    captionAt(QStringLiteral("اخر تكلفه"), nx2Right, kFigure);
    captionAt(QStringLiteral("متوسط"), nx3Right, kFigure);
    captionAt(kmCaption, kmRight, kBox);
    captionAt(srCaption, srRight, kBox);
    captionAt(QStringLiteral("الاجمالي"), nx4Right, kNx4);

    for (int r = 0; r < kBrowserRows; ++r) {
        const int top = kFirstRowTop + kRowStep * r;
        const QString line = QStringLiteral(" ") + QString::number(r + 1);
        LineRow& row = rows_[r];
        row.ns1 = valueLabel(this, indexed("ns1", r + 5));
        row.ns1->setText(QString::number(r + 1));
        row.no = lockedBox(this, indexed("no", r), noCaption.simplified() + line);
        row.nx = valueLabel(this, indexed("nx", r));
        row.nx1 = valueLabel(this, indexed("nx1", r));
        row.nx2 = valueLabel(this, indexed("nx2", r));
        row.nx3 = valueLabel(this, indexed("nx3", r));
        row.km = lockedBox(this, indexed("km", r), kmCaption + line);
        row.sr = lockedBox(this, indexed("sr", r), srCaption + line);
        row.nx4 = valueLabel(this, indexed("nx4", r));
        placeFromRight(row.ns1, ns1Right, top, kNs1);
        placeFromRight(row.no, noRight, top, kNo);
        placeFromRight(row.nx, nxRight, top, kNx);
        placeFromRight(row.nx1, nx1Right, top, kFigure);
        placeFromRight(row.nx2, nx2Right, top, kFigure);
        placeFromRight(row.nx3, nx3Right, top, kFigure);
        placeFromRight(row.km, kmRight, top, kBox);
        placeFromRight(row.sr, srRight, top, kBox);
        placeFromRight(row.nx4, nx4Right, top, kNx4);
    }
}

void InvoiceBrowserWindow::buildFooter() {
    Band footer(kFooterTop);
    footer.put(caption(this, QStringLiteral("عدد الاصناف")), 1300);
    asn_ = footer.put(valueLabel(this, "asn"), 900);
    footer.put(caption(this, QStringLiteral("الاجمالي")), 1000);
    gm_ = footer.put(valueLabel(this, "gm"), 1600);
    footer.put(caption(this, QStringLiteral("الخصم")), 800);
    mkm_ = footer.put(valueLabel(this, "mkm"), 1300);
    const QString net = QStringLiteral("قيمة الفاتوره");
    footer.put(caption(this, net), 1400);
    gf_ = footer.put(lockedBox(this, "gf", net), 1600);
    footer.skip(300);
    auto* save = footer.put(makeButton(QStringLiteral("حفظ"), "Command1", this), 1300);
    connect(save, &QPushButton::clicked, this, [this] { run([this] { screen_.save(); }); });
}

void InvoiceBrowserWindow::refresh() {
    refreshing_ = true;
    v_->setRange(0, screen_.vMaximum);
    v_->setValue(screen_.vValue);
    showText(lf_, screen_.lf);
    showText(mh_, screen_.mh);
    showText(mr_, screen_.mr);
    showText(mr1_, screen_.mr1);
    // A stored type that names no option leaves all three unselected.
    o1Group_->setExclusive(false);
    for (int k = 0; k < 3; ++k) o1_[k]->setChecked(screen_.o1 == k);
    o1Group_->setExclusive(true);
    for (int k = 0; k < 3; ++k) {
        showText(o2_[k], screen_.o2[k]);
        showText(rm_[k], screen_.rm[k]);
    }
    for (int k = 0; k < 2; ++k) {
        showText(td_[k], screen_.td[k]);
        showText(tm_[k], screen_.tm[k]);
        showText(ty_[k], screen_.ty[k]);
    }
    showText(rf_, screen_.rf);
    showText(gf_, screen_.gf);
    showText(asn_, screen_.asn);
    showText(gm_, screen_.gm);
    showText(mkm_, screen_.mkm);
    for (int r = 0; r < kBrowserRows; ++r) {
        LineRow& row = rows_[r];
        showText(row.no, screen_.no[r]);
        showText(row.nx, screen_.nx[r]);
        showText(row.nx1, screen_.nx1[r]);
        showText(row.nx2, screen_.nx2[r]);
        showText(row.nx3, screen_.nx3[r]);
        showText(row.km, screen_.km[r]);
        showText(row.sr, screen_.sr[r]);
        showText(row.nx4, screen_.nx4[r]);
    }
    refreshing_ = false;
}

PurchaseInvoiceBrowserWindow::PurchaseInvoiceBrowserWindow(RecordStore& store, WorkContext&,
                                                           const ScreenRequest&, ScreenOpener opener,
                                                           QWidget* parent)
    : InvoiceBrowserWindow(InvoiceKind::Purchase, store, std::move(opener), parent) {}

SalesInvoiceBrowserWindow::SalesInvoiceBrowserWindow(RecordStore& store, WorkContext&,
                                                     const ScreenRequest&, ScreenOpener opener,
                                                     QWidget* parent)
    : InvoiceBrowserWindow(InvoiceKind::Sales, store, std::move(opener), parent) {}

}  // namespace zandrel
