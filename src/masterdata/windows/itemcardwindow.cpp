/*
 * Builds the item card, ties its widgets to fields of screen_ and passes what the user does to
 * that logic. The build functions create the widgets and store their pointers, so they run before
 * the binding and handler calls that read them. The code list and its button are connected by
 * hand, since filling the list must happen inside a reset of its model. The list reads screen_.li
 * directly and is shown or hidden by screen_.liVisible, which eventFilter has cleared when the
 * mouse moves over the frame.
 */
#include "masterdata/windows/itemcardwindow.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zandrel {
namespace {

// The position here is the row number r used for gn_ and screen_.gn, so the order cannot change on
// its own. The blanks belong to the visible captions; buildFigures trims them for the spoken
// names. Rows 12 and 13 share a caption and differ only in the spoken name.
const char* const kFigureCaptions[kFigureRows] = {
    "موجود",
    "حد الطلب",
    "اجمالي",
    "بداية المده",
    " اخر شراء",
    "بيع حتى الان",
    "مردو مشتريات",
    "مردود مبيعات",
    "محجوز للبيع",
    "مشترى لم يدخل المخزون",
    "اخر تكلفه",
    "متوسط سعر التكلفه",
    "سعر بيع ",
    "سعر بيع ",
    "المخزون بمتوسط التكلفه",
    "المخزون باخر التكلفه",
    "المخزون ببسعر البيع",
    "اخر سعر بيع",
    "متوسط سعر البيع",
};

}  // namespace

ItemCardWindow::ItemCardWindow(RecordStore& store, WorkContext& context, const ScreenRequest&, ScreenOpener opener,
                               QWidget* parent)
    : LogicWindow(QStringLiteral("Form6"), QStringLiteral("الاصناف"), std::move(opener), parent),
      screen_(store, context, *this) {
    // Rows close together, so that the card with its title bar fits 1366×768
    // and 1920×1080 at 150%.
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(8, 6, 8, 6);
    auto* card = new QVBoxLayout();
    card->setSpacing(4);
    outer->addLayout(card, 3);
    // Created ahead of the builders because buildIdentity places it, while its click is connected
    // further down.
    auto* showCodes = makeButton(QStringLiteral("قائمة الارقام"), "Command2", this);
    card->addLayout(buildIdentity(showCodes));
    card->addWidget(buildFigures());
    card->addLayout(buildOthers());
    auto* actions = new QHBoxLayout();
    auto* save = makeButton(QStringLiteral("حفظ"), "Command1", this);
    auto* movements = makeButton(QStringLiteral("معلومات"), "Command3", this);
    lf_ = makeValueLabel(this);
    actions->addWidget(save);
    actions->addWidget(movements);
    actions->addStretch(1);
    actions->addWidget(lf_);
    card->addLayout(actions);
    outer->addLayout(buildSide(), 1);

    bind({
        {no_, screen_.no, "no"},
        {co_, screen_.coIndex, "co", &screen_.co},
        {td_, screen_.td, "td(0)"},
        {tm_, screen_.tm, "tm(0)"},
        {ty_, screen_.ty, "ty(0)"},
        {dem_, screen_.dem, "dem"},
        {lf_, screen_.lf, "lf"},
    });
    for (int i = 0; i < 3; ++i) bind({{nx_[i], screen_.nx[i], indexed("nx", i)}});
    for (int r = 0; r < kFigureRows; ++r) bind({{gn_[r], screen_.gn[r], indexed("gn", r)}});
    for (int k = 0; k < ItemCardScreen::kShownBranches; ++k) bind({{gn1_[k], screen_.gn1[k], indexed("gn1", k)}});
    for (int i = 0; i < 4; ++i) {
        bind({{ms_[i], screen_.ms[i], indexed("ms", i)}, {ms1_[i], screen_.ms1[i], indexed("ms1", i)}});
    }

    onEnter(no_, &ItemCardScreen::enterNo);
    for (int i = 0; i < 3; ++i) onEnter(nx_[i], &ItemCardScreen::enterIn, indexed("nx", i));
    for (int r = 0; r < kFigureRows; ++r) onEnter(gn_[r], &ItemCardScreen::enterIn, indexed("gn", r));
    // The first three ms1 boxes report by index to enterMs1; the fourth, which belongs to the
    // stock category and not to a supplier, goes to the general enterIn by name.
    for (int i = 0; i < 3; ++i) onEnter(ms1_[i], &ItemCardScreen::enterMs1, i);
    onEnter(ms1_[3], &ItemCardScreen::enterIn, indexed("ms1", 3));
    for (auto [edit, name] :
         {std::pair{td_, "td(0)"}, std::pair{tm_, "tm(0)"}, std::pair{ty_, "ty(0)"}, std::pair{dem_, "dem"}}) {
        onEnter(edit, &ItemCardScreen::enterIn, std::string(name));
    }
    onClick(save, &ItemCardScreen::save);
    askBeforeClosingTyped([this] { logic().save(); });
    onClick(movements, &ItemCardScreen::showMovements);
    // The fill runs inside refill, so the view is told of the reset before screen_.li changes. A
    // click that arrives while a modal window blocks this one is ignored.
    connect(showCodes, &QPushButton::clicked, this, [this] {
        if (!isBlockedByModal(this)) run([this] { codes_->refill([this] { screen_.showCodeList(); }); });
    });
    // The model shows screen_.li in order, so the view's row is the index into that vector.
    connect(li_, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (!isBlockedByModal(this)) run([this, index] { screen_.clickCode(index.row()); });
    });

    screen_.load();
    refresh();
    no_->setFocus();
}

QLayout* ItemCardWindow::buildIdentity(QPushButton* showCodes) {
    auto* identity = new QGridLayout();
    identity->setVerticalSpacing(2);
    no_ = makeBox(QStringLiteral("رقم الصنف"), this, 8);
    identity->addWidget(makeCaption(QStringLiteral("رقم  الصنف   "), no_, this), 0, 0);
    identity->addWidget(no_, 0, 1);
    identity->addWidget(showCodes, 0, 2);
    for (int i = 0; i < 3; ++i) {
        // Index 0 is the main name; 1 and 2 share one caption, so their spoken names carry the
        // number to tell them apart.
        const QString caption = i == 0 ? QStringLiteral("اسم") : QStringLiteral("بديل");
        nx_[i] = makeBox(i == 0 ? caption : caption + " " + QString::number(i), this);
        identity->addWidget(makeCaption(caption, nx_[i], this), i + 1, 0);
        identity->addWidget(nx_[i], i + 1, 1, 1, 2);
    }
    co_ = new QComboBox(this);
    co_->setEditable(false);
    co_->setAccessibleName(QStringLiteral("الفئه"));
    identity->addWidget(makeCaption(QStringLiteral("الفئه"), co_, this), 4, 0);
    identity->addWidget(co_, 4, 1, 1, 2);
    identity->setColumnStretch(1, 1);
    return identity;
}

QWidget* ItemCardWindow::buildFigures() {
    auto* figures = new QGroupBox(this);
    auto* figureGrid = new QGridLayout(figures);
    figureGrid->setContentsMargins(6, 4, 6, 4);
    figureGrid->setVerticalSpacing(2);
    for (int r = 0; r < kFigureRows; ++r) {
        gn_[r] = makeBox(r == 13 ? QStringLiteral("سعر بيع 2") : toQt(trimBlanks(kFigureCaptions[r])), this);
        // Rows the logic takes no typing for can still be focused and copied from, but not edited.
        gn_[r]->setReadOnly(!ItemCardScreen::isTypedRow(r));
        const int column = r < 10 ? 0 : 2;
        const int line = r < 10 ? r : r - 10;
        figureGrid->addWidget(makeCaption(toQt(kFigureCaptions[r]), gn_[r], figures), line, column);
        figureGrid->addWidget(gn_[r], line, column + 1);
    }
    return figures;
}

QLayout* ItemCardWindow::buildOthers() {
    auto* others = new QGridLayout();
    others->setVerticalSpacing(2);
    for (int i = 0; i < 4; ++i) {
        const QString caption = i < 3 ? QStringLiteral("مورد") : QStringLiteral("فئة المخزون");
        ms_[i] = makeBox(i < 3 ? caption + " " + QString::number(i + 1) : caption, this);
        ms1_[i] = makeBox(
            i < 3 ? QStringLiteral("رقم المورد ") + QString::number(i + 1) : QStringLiteral("رقم فئة المخزون"), this);
        ms_[i]->setReadOnly(!ItemCardScreen::kTypedMs);
        ms1_[i]->setReadOnly(!ItemCardScreen::isTypedMs1(i));
        ms1_[i]->setMaximumWidth(90);
        others->addWidget(makeCaption(caption, ms_[i], this), i, 0);
        others->addWidget(ms_[i], i, 1, 1, 3);
        others->addWidget(ms1_[i], i, 4);
    }
    td_ = makeBox(QStringLiteral("الصلاحيه: اليوم"), this);
    tm_ = makeBox(QStringLiteral("الصلاحيه: الشهر"), this);
    ty_ = makeBox(QStringLiteral("الصلاحيه: السنه"), this);
    for (QLineEdit* box : {td_, tm_, ty_}) {
        box->setReadOnly(!ItemCardScreen::kTypedExpiry);
        box->setMaximumWidth(70);
    }
    others->addWidget(makeCaption(QStringLiteral("الصلاحيه"), td_, this), 4, 0);
    others->addWidget(td_, 4, 1);
    others->addWidget(tm_, 4, 2);
    others->addWidget(ty_, 4, 3);
    dem_ = makeBox(QStringLiteral("ملاحظات"), this);
    others->addWidget(makeCaption(QStringLiteral("ملاحظات"), dem_, this), 5, 0);
    others->addWidget(dem_, 5, 1, 1, 4);
    others->setColumnStretch(1, 1);
    return others;
}

QLayout* ItemCardWindow::buildSide() {
    auto* side = new QVBoxLayout();
    auto* branches = new QGridLayout();
    branches->addWidget(new QLabel(QStringLiteral("الفرع"), this), 0, 0);
    branches->addWidget(new QLabel(QStringLiteral("موجود"), this), 0, 1);
    for (int k = 0; k < ItemCardScreen::kShownBranches; ++k) {
        branches->addWidget(new QLabel(QString::number(k + 1), this), k + 1, 0);
        gn1_[k] = makeValueLabel(this);
        branches->addWidget(gn1_[k], k + 1, 1);
    }
    side->addLayout(branches);
    im_ = new QFrame(this);
    nameControl(im_, "Im");
    im_->setFrameShape(QFrame::StyledPanel);
    // Without tracking, Qt sends move events only while a button is down, and eventFilter would
    // miss the mouse passing over.
    im_->setMouseTracking(true);
    im_->installEventFilter(this);
    im_->setMinimumSize(150, 200);
    auto* imLayout = new QVBoxLayout(im_);
    // The margin leaves a bare rim of the frame around the list, where the mouse is over im_ and
    // not li_.
    imLayout->setContentsMargins(14, 14, 14, 14);
    li_ = new QListView(im_);
    nameControl(li_, "li", QStringLiteral("الاصناف"));
    // Equal heights let the view measure one item instead of every code.
    li_->setUniformItemSizes(true);
    li_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model keeps a reference to screen_.li, which exists already because screen_ is built in
    // the initializer list.
    codes_ = new CodeListModel(screen_.li, this);
    li_->setModel(codes_);
    imLayout->addWidget(li_);
    side->addWidget(im_, 1);
    return side;
}

// liVisible is tested so that moves over the frame with the list hidden do not start run each
// time. The event is only observed: the base filter still decides whether it goes on to the frame.
bool ItemCardWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == im_ && event->type() == QEvent::MouseMove && screen_.liVisible)
        run([this] { screen_.hideCodeList(); });
    return ScreenWindow::eventFilter(watched, event);
}

void ItemCardWindow::showUnbound() { li_->setVisible(screen_.liVisible); }

}  // namespace zandrel
