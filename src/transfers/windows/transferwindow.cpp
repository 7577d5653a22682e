/*
 * Lays out the transfer form in twips bands, ties its widgets to the public fields of a
 * TransferScreen and turns Enter, clicks, scrolling and closing into calls on it. Header, grid and
 * footer are built and bound first; opening the logic comes last and decides whether the dialog
 * runs at all. From then on the logic changes its fields and the bindings carry them to the
 * widgets, while stock, branches and stored lines are handled in TransferScreen.
 */
#include "transfers/windows/transferwindow.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "common/windows/gridscreen.h"
#include "common/windows/twips.h"

namespace zandrel {
namespace {

using namespace gridscreen;

// The grid's columns from the scroll bar leftwards, and the margin.
constexpr int kWidth = kEntryGridRight + kLineNumberWidth + kItemNumberWidth + kItemNameWidth + 4 * kFigureWidth +
                       kFigureBoxWidth + kMargin;
// The frame around the entry row reaches this far past its cells.
constexpr int kFrameMargin = 60;

constexpr TwipsArea kArea{kWidth, kRowHeight};

}  // namespace

TransferWindow::TransferWindow(RecordStore& store, WorkContext& context, const ScreenRequest&, ScreenOpener opener,
                               QWidget* parent)
    : LogicWindow(QStringLiteral("Form15"), QStringLiteral("التحويل"), std::move(opener), parent),
      screen_(store, context, *this) {
    // The bands are placed at fixed positions, so the window keeps one size.
    setFixedSize(twips(kWidth), twips(kHeight));
    buildHeader();
    buildGrid();
    buildFooter();
    // Must follow the three build steps: open() fills bound fields and moves the focus to controls
    // by name, such as "tf(0)" or "Command1". A constructor cannot return the result, so it is
    // kept for exec() and reject().
    run([this] { opened_ = screen_.open(); });
}

// When open() failed it has already told the user why, so the dialog is not run and the caller
// gets Rejected.
int TransferWindow::exec() {
    if (!opened_) return QDialog::Rejected;
    return ScreenWindow::exec();
}

// QDialog sends Escape and the title bar's close here. After a successful opening the logic
// decides: with lines entered it asks first, and on Cancel nothing closes. A screen that never
// opened has nothing to ask about and closes directly.
void TransferWindow::reject() {
    if (!opened_) {
        ScreenWindow::reject();
        return;
    }
    run([this] { screen_.closeWindow(); });
}

// The logic may change fields and show a message within one call: open() fills the rows with
// pending lines and then announces them. Refreshing first lets the user see those rows while
// reading the message.
void TransferWindow::showMessage(const std::string& text) {
    refresh();
    ScreenWindow::showMessage(text);
}

void TransferWindow::buildHeader() {
    TwipsBand who = band(kArea, kHeaderTops[0]);
    who.put(caption(this, QStringLiteral("المحاسب")), 900);
    QLabel* mh = who.put(makeGreyLabel(this), 2300);
    who.skip(300);
    std::array<QLineEdit*, 2> tf{};
    const QString branchCaptions[2] = {QStringLiteral("من فرع"), QStringLiteral("الى فرع")};
    for (int i = 0; i < 2; ++i) {
        QLabel* label = who.put(caption(this, branchCaptions[i]), 900);
        tf[i] = who.put(box(this, branchCaptions[i], 8), 900);
        label->setBuddy(tf[i]);
    }

    TwipsBand dates = band(kArea, kHeaderTops[1]);
    std::array<QLineEdit*, 2> td{}, tm{}, ty{};
    const QString dateCaptions[2] = {QStringLiteral("التاريخ"), QStringLiteral("تاريخ التحويل")};
    for (int i = 0; i < 2; ++i) {
        QLabel* label = dates.put(caption(this, dateCaptions[i]), i == 0 ? 900 : 1400);
        const QString spoken = dateCaptions[i] + QStringLiteral(" - ");
        td[i] = dates.put(box(this, spoken + QStringLiteral("اليوم")), 500);
        tm[i] = dates.put(box(this, spoken + QStringLiteral("الشهر")), 500);
        ty[i] = dates.put(box(this, spoken + QStringLiteral("السنه")), 800);
        label->setBuddy(td[i]);
        // Read-only rather than disabled, because a disabled box cannot take the focus that
        // confirmBranch(1) sends to "td(1)".
        for (QLineEdit* date : {td[i], tm[i], ty[i]}) date->setReadOnly(!TransferScreen::kTypedDates);
        if (i == 0) dates.skip(300);
    }

    TwipsBand permit = band(kArea, kHeaderTops[2]);
    QLabel* rfCaption = permit.put(caption(this, QStringLiteral("رقم الاذن")), 1100);
    QLineEdit* rf = permit.put(box(this, QString(), 8), 1200);
    rfCaption->setBuddy(rf);
    permit.skip(300);
    QLabel* gfCaption = permit.put(caption(this, QStringLiteral("ملاحظات")), 900);
    QLineEdit* gf = permit.put(box(this, QString(), 8), 2400);
    gfCaption->setBuddy(gf);

    bind({{mh, screen_.mh, "mh"}, {rf, screen_.rf, "rf"}, {gf, screen_.gf, "gf"}});
    for (int i = 0; i < 2; ++i) {
        // Confirming a branch clears its tfEnabled entry, which locks the box so that the typed
        // number stays the branch the lines move stock for.
        bind({
            Binding(tf[i], screen_.tf[i], indexed("tf", i)).enabledWhile(screen_.tfEnabled[i]),
            {td[i], screen_.td[i], indexed("td", i)},
            {tm[i], screen_.tm[i], indexed("tm", i)},
            {ty[i], screen_.ty[i], indexed("ty", i)},
        });
        onEnter(tf[i], &TransferScreen::confirmBranch, i);
    }
    // These names must match the steps in enterIn(). The first date's boxes are not on that path
    // and get no Enter handler.
    for (auto [edit, name] : {std::pair{td[1], "td(1)"}, std::pair{tm[1], "tm(1)"}, std::pair{ty[1], "ty(1)"},
                              std::pair{rf, "rf"}, std::pair{gf, "gf"}}) {
        onEnter(edit, &TransferScreen::enterIn, std::string(name));
    }
}

void TransferWindow::buildGrid() {
    // Equals kWidth less kEntryGridRight and kMargin; a column added to the grid has to go into
    // both sums.
    const int gridWidth = kLineNumberWidth + kItemNumberWidth + kItemNameWidth + 4 * kFigureWidth + kFigureBoxWidth;

    // The entry row sits in a frame of the highlight colour, drawn below its
    // cells.
    auto* frame = new QFrame(this);
    // Created before the cells because Qt stacks later siblings above earlier ones; built after
    // them it would cover them. The name limits the style rule to this frame.
    frame->setObjectName(QStringLiteral("entryFrame"));
    frame->setStyleSheet(
        QStringLiteral("QFrame#entryFrame { border: 2px solid palette(highlight); border-radius: 3px; }"));
    // The margin counts on both sides: 60 twips each way make the frame 120 wider and 120 taller
    // than the row.
    kArea.place(frame, kEntryGridRight - kFrameMargin, kEntryTop - kFrameMargin, gridWidth + 2 * kFrameMargin,
                kRowHeight + 2 * kFrameMargin);

    // The captions follow the order in which the loop below puts the cells; the line number column
    // has none and is skipped.
    TwipsBand captions = entryCaptionLine(kArea);
    captions.skip(kLineNumberWidth);
    putItemCaptions(captions, this);
    captions.put(caption(this, QStringLiteral("موجود  من")), kFigureWidth);
    captions.put(caption(this, QStringLiteral("موجود الى")), kFigureWidth);
    captions.put(caption(this, QStringLiteral("الكميه")), kFigureBoxWidth);
    captions.put(caption(this, QStringLiteral("باقي من")), kFigureWidth);
    captions.put(caption(this, QStringLiteral("باقي الى")), kFigureWidth);

    for (int r = 0; r < kGridRows; ++r) {
        GridRow& row = rows_[r];
        TwipsBand cells = entryRowLine(kArea, r);
        row.nl = cells.put(lineNumberCell(this), kLineNumberWidth);
        putItemCells(cells, this, box(this, {}, boxLength(r)), row);
        row.km = cells.put(box(this, {}, boxLength(r)), kFigureBoxWidth);
        row.nx3 = cells.put(makeGreyLabel(this), kFigureWidth);
        row.nx4 = cells.put(makeGreyLabel(this), kFigureWidth);
        // Needs row.no, which putItemCells() fills in above.
        for (QLineEdit* typed : {row.no, row.km}) typed->setReadOnly(!TransferScreen::isTypedRow(r));
        Binding km(row.km, screen_.km[r], indexed("km", r));
        // The quantity opens once lookUpItem() has found an item, since commitLine() moves the
        // stock of that item.
        if (r == kEntryRow) km.enabledWhile(screen_.km19Enabled);
        bind(itemCellBindings(row, screen_, r));
        bind({
            {row.nl, screen_.nl[r], indexed("nl", r)},
            km,
            {row.nx3, screen_.nx3[r], indexed("nx3", r)},
            {row.nx4, screen_.nx4[r], indexed("nx4", r)},
        });
    }
    // Enter is connected in the entry row alone; the rows above it display stored lines.
    onEnter(rows_[kEntryRow].no, &TransferScreen::lookUpItem);
    onEnter(rows_[kEntryRow].km, &TransferScreen::commitLine);

    QScrollBar* v = linesBar(this, kArea);
    bind({{v, screen_.scrollPosition, "V"}});
    on(v, &QScrollBar::valueChanged, &TransferScreen::scrollTo);
}

void TransferWindow::buildFooter() {
    TwipsBand footer = band(kArea, kFooterTop);
    footer.put(caption(this, QStringLiteral("عدد الاصناف")), 1300);
    QLabel* asn = footer.put(makeGreyLabel(this), 900);
    bind({{asn, screen_.asn, "asn"}});
    footer.skip(3000);
    auto* save = footer.put(makeButton(QStringLiteral("حفظ"), "Command1", this), 1300);
    auto* cancel = footer.put(makeButton(QStringLiteral("الغاء"), "Command2", this), 1300);
    // A successful save empties the lines and leaves the form open for the next transfer, whereas
    // a completed cancel closes it.
    onClick(save, &TransferScreen::saveTransfer);
    onClick(cancel, &TransferScreen::cancelTransfer);
}

// Handles presses on the line number cells, which are labels and have no click signal. The entry
// row's number deletes the current line; another row's number loads that line into the entry row,
// and loadLine() ignores rows without a stored line. Returning true ends the event here.
bool TransferWindow::eventFilter(QObject* watched, QEvent* event) {
    const int r = pressedRow(watched, event, rows_);
    if (r < 0) return ScreenWindow::eventFilter(watched, event);
    if (r == kEntryRow)
        run([this] { screen_.deleteLine(); });
    else
        run([this, r] { screen_.loadLine(r); });
    return true;
}

// Scrolling changes the line number a row shows, so the spoken names are rebuilt from nl instead
// of being set once in buildGrid().
void TransferWindow::showUnbound() {
    for (int r = 0; r < kGridRows; ++r) {
        const QString line = QStringLiteral(" ") + toQt(screen_.nl[r]);
        rows_[r].no->setAccessibleName(QStringLiteral("رقم الصنف") + line);
        rows_[r].km->setAccessibleName(QStringLiteral("الكميه") + line);
    }
}

}  // namespace zandrel
