#include "masterdata/windows/itemcardwindow.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shell/windows/screenwindow.h"

namespace zandrel {
namespace {

const char* const kFigureCaptions[kFigureRows] = {
    "موجود",        "حد الطلب",         "اجمالي",          "بداية المده",
    " اخر شراء",    "بيع حتى الان",     "مردو مشتريات",    "مردود مبيعات",
    "محجوز للبيع",  "مشترى لم يدخل المخزون", "اخر تكلفه",  "متوسط سعر التكلفه",
    "سعر بيع ",     "سعر بيع ",         "المخزون بمتوسط التكلفه", "المخزون باخر التكلفه",
    "المخزون ببسعر البيع", "اخر سعر بيع", "متوسط سعر البيع",
};

std::string indexed(const char* array, int i) { return std::string(array) + "(" + std::to_string(i) + ")"; }

}  // namespace

ItemCardWindow::ItemCardWindow(RecordStore& store, WorkContext& context, const ScreenRequest&,
                               ScreenOpener opener, QWidget* parent)
    : ScreenWindow(QStringLiteral("Form6"), QStringLiteral("الاصناف"), std::move(opener), parent),
      screen_(store, context, *this) {
    auto* outer = new QHBoxLayout(this);

    // The right-hand side: identity, figures, suppliers, expiry and notes.
    auto* card = new QVBoxLayout();
    outer->addLayout(card, 3);

    auto* identity = new QGridLayout();
    no_ = makeBox("no", QStringLiteral("رقم الصنف"), this, 8);
    auto* showCodes = makeButton(QStringLiteral("Command2"), "Command2", this);
    identity->addWidget(makeCaption(QStringLiteral("رقم  الصنف   "), no_, this), 0, 0);
    identity->addWidget(no_, 0, 1);
    identity->addWidget(showCodes, 0, 2);
    for (int i = 0; i < 3; ++i) {
        const QString caption = i == 0 ? QStringLiteral("اسم") : QStringLiteral("بديل");
        nx_[i] = makeBox(indexed("nx", i), i == 0 ? caption : caption + " " + QString::number(i), this);
        identity->addWidget(makeCaption(caption, nx_[i], this), i + 1, 0);
        identity->addWidget(nx_[i], i + 1, 1, 1, 2);
    }
    co_ = new QComboBox(this);
    co_->setEditable(false);
    nameControl(co_, "co", QStringLiteral("الفئه"));
    identity->addWidget(makeCaption(QStringLiteral("الفئه"), co_, this), 4, 0);
    identity->addWidget(co_, 4, 1, 1, 2);
    identity->setColumnStretch(1, 1);
    card->addLayout(identity);

    auto* figures = new QGroupBox(this);
    auto* figureGrid = new QGridLayout(figures);
    for (int r = 0; r < kFigureRows; ++r) {
        gn_[r] = makeBox(indexed("gn", r), r == 13 ? QStringLiteral("سعر بيع 2") : toQt(trimBlanks(kFigureCaptions[r])),
                         this);
        gn_[r]->setReadOnly(!ItemCardScreen::isTypedRow(r));
        const int column = r < 10 ? 0 : 2;
        const int line = r < 10 ? r : r - 10;
        figureGrid->addWidget(makeCaption(toQt(kFigureCaptions[r]), gn_[r], figures), line, column);
        figureGrid->addWidget(gn_[r], line, column + 1);
    }
    card->addWidget(figures);

    auto* others = new QGridLayout();
    for (int i = 0; i < 4; ++i) {
        const QString caption = i < 3 ? QStringLiteral("مورد") : QStringLiteral("فئة المخزون");
        ms_[i] = makeBox(indexed("ms", i), i < 3 ? caption + " " + QString::number(i + 1) : caption, this);
        ms1_[i] = makeBox(indexed("ms1", i),
                          (i < 3 ? QStringLiteral("رقم المورد ") + QString::number(i + 1)
                                 : QStringLiteral("رقم فئة المخزون")),
                          this);
        ms_[i]->setReadOnly(true);
        ms1_[i]->setReadOnly(i < 3);
        ms1_[i]->setMaximumWidth(90);
        others->addWidget(makeCaption(caption, ms_[i], this), i, 0);
        others->addWidget(ms_[i], i, 1, 1, 3);
        others->addWidget(ms1_[i], i, 4);
    }
    td_ = makeBox("td(0)", QStringLiteral("الصلاحيه: اليوم"), this);
    tm_ = makeBox("tm(0)", QStringLiteral("الصلاحيه: الشهر"), this);
    ty_ = makeBox("ty(0)", QStringLiteral("الصلاحيه: السنه"), this);
    for (QLineEdit* box : {td_, tm_, ty_}) {
        box->setReadOnly(true);
        box->setMaximumWidth(70);
    }
    others->addWidget(makeCaption(QStringLiteral("الصلاحيه"), td_, this), 4, 0);
    others->addWidget(td_, 4, 1);
    others->addWidget(tm_, 4, 2);
    others->addWidget(ty_, 4, 3);
    dem_ = makeBox("dem", QStringLiteral("ملاحظات"), this);
    others->addWidget(makeCaption(QStringLiteral("ملاحظات"), dem_, this), 5, 0);
    others->addWidget(dem_, 5, 1, 1, 4);
    others->setColumnStretch(1, 1);
    card->addLayout(others);

    auto* actions = new QHBoxLayout();
    auto* save = makeButton(QStringLiteral("حفظ"), "Command1", this);
    auto* movements = makeButton(QStringLiteral("معلومات"), "Command3", this);
    lf_ = makeValueLabel("lf", this);
    actions->addWidget(save);
    actions->addWidget(movements);
    actions->addStretch(1);
    actions->addWidget(lf_);
    card->addLayout(actions);

    // The left-hand side: the stock of branches 1 to 10, and the code list.
    auto* side = new QVBoxLayout();
    outer->addLayout(side, 1);
    auto* branches = new QGridLayout();
    branches->addWidget(new QLabel(QStringLiteral("الفرع"), this), 0, 0);
    branches->addWidget(new QLabel(QStringLiteral("موجود"), this), 0, 1);
    for (int k = 0; k < ItemCardScreen::kShownBranches; ++k) {
        branches->addWidget(new QLabel(QString::number(k + 1), this), k + 1, 0);
        gn1_[k] = makeValueLabel(indexed("gn1", k), this);
        branches->addWidget(gn1_[k], k + 1, 1);
    }
    side->addLayout(branches);
    im_ = new QFrame(this);
    nameControl(im_, "Im");
    im_->setFrameShape(QFrame::StyledPanel);
    im_->setMouseTracking(true);
    im_->installEventFilter(this);
    im_->setMinimumSize(150, 200);
    auto* imLayout = new QVBoxLayout(im_);
    imLayout->setContentsMargins(14, 14, 14, 14);
    li_ = new QListView(im_);
    nameControl(li_, "li", QStringLiteral("الاصناف"));
    li_->setUniformItemSizes(true);
    li_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    codes_ = new CodeListModel(screen_.li, this);
    li_->setModel(codes_);
    imLayout->addWidget(li_);
    side->addWidget(im_, 1);

    onEnter(no_, [this] { run([this] { screen_.enterNo(); }); });
    for (int i = 0; i < 3; ++i) onEnter(nx_[i], [this, i] { run([this, i] { screen_.enterNx(i); }); });
    for (int r = 0; r < kFigureRows; ++r) onEnter(gn_[r], [this, r] { run([this, r] { screen_.enterGn(r); }); });
    for (int i = 0; i < 4; ++i) onEnter(ms1_[i], [this, i] { run([this, i] { screen_.enterMs1(i); }); });
    onEnter(td_, [this] { run([this] { screen_.enterTd(); }); });
    onEnter(tm_, [this] { run([this] { screen_.enterTm(); }); });
    onEnter(ty_, [this] { run([this] { screen_.enterTy(); }); });
    onEnter(dem_, [this] { run([this] { screen_.enterDem(); }); });
    connect(save, &QPushButton::clicked, this, [this] { run([this] { screen_.save(); }); });
    connect(movements, &QPushButton::clicked, this, [this] { run([this] { screen_.showMovements(); }); });
    connect(showCodes, &QPushButton::clicked, this, [this] {
        run([this] { codes_->refill([this] { screen_.showCodeList(); }); });
    });
    connect(li_, &QListView::clicked, this,
            [this](const QModelIndex& index) { run([this, index] { screen_.clickCode(index.row()); }); });

    screen_.load();
    for (const std::string& entry : screen_.co) co_->addItem(toQt(entry));
    refresh();
    no_->setFocus();
}

bool ItemCardWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == im_ && event->type() == QEvent::MouseMove && screen_.liVisible)
        run([this] { screen_.hideCodeList(); });
    return ScreenWindow::eventFilter(watched, event);
}

void ItemCardWindow::collect() {
    screen_.no = fromQt(no_->text());
    for (int i = 0; i < 3; ++i) screen_.nx[i] = fromQt(nx_[i]->text());
    screen_.coIndex = co_->currentIndex();
    for (int r = 0; r < kFigureRows; ++r) screen_.gn[r] = fromQt(gn_[r]->text());
    for (int i = 0; i < 4; ++i) {
        screen_.ms[i] = fromQt(ms_[i]->text());
        screen_.ms1[i] = fromQt(ms1_[i]->text());
    }
    screen_.td = fromQt(td_->text());
    screen_.tm = fromQt(tm_->text());
    screen_.ty = fromQt(ty_->text());
    screen_.dem = fromQt(dem_->text());
}

void ItemCardWindow::refresh() {
    showText(no_, screen_.no);
    for (int i = 0; i < 3; ++i) showText(nx_[i], screen_.nx[i]);
    co_->setCurrentIndex(screen_.coIndex);
    for (int r = 0; r < kFigureRows; ++r) showText(gn_[r], screen_.gn[r]);
    for (int k = 0; k < ItemCardScreen::kShownBranches; ++k) showText(gn1_[k], screen_.gn1[k]);
    for (int i = 0; i < 4; ++i) {
        showText(ms_[i], screen_.ms[i]);
        showText(ms1_[i], screen_.ms1[i]);
    }
    showText(td_, screen_.td);
    showText(tm_, screen_.tm);
    showText(ty_, screen_.ty);
    showText(dem_, screen_.dem);
    showText(lf_, screen_.lf);
    li_->setVisible(screen_.liVisible);
}

}  // namespace zandrel
