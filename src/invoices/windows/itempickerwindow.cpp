/*
 * Lays out the picker's controls at fixed places, binds those that show state to fields of
 * `screen_` and connects their signals to its methods, then opens the picker with the caller's
 * request. Focus, key and double-click events on the name labels go through eventFilter, which
 * runs the matching action of the logic. The two sides share `screen_.marked`: the logic moves it,
 * showUnbound makes the focus follow it and showMark paints it. The bindings are made before the
 * opening run.
 */
#include "invoices/windows/itempickerwindow.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "common/windows/pressable.h"
#include "common/windows/twips.h"

namespace zandrel {
namespace {

// The window's client area and its columns, in twips, measured from the right
// edge: the scroll bar, then name, code, stock and price.
constexpr int kWidth = 8055;
// With twenty rows the last one ends at 960 + 20 * 360 = 8160, so 45 twips stay free below it; a
// change to the row count or height must change this too.
constexpr int kHeight = 8205;
constexpr int kMargin = 120;
constexpr int kBarWidth = 255;
constexpr int kNameWidth = 2775;
constexpr int kCodeWidth = 1335;
constexpr int kStockWidth = 1605;
constexpr int kPriceWidth = 1605;
constexpr int kCaptionTop = 600;
constexpr int kFirstRowTop = 960;
constexpr int kRowHeight = 360;
constexpr int kGap = 60;
constexpr int kSearchCaptionWidth = 450;
constexpr int kSearchWidth = 2100;
constexpr TwipsArea kArea{kWidth, kRowHeight};

// The keys that move the list's mark.
const struct {
    int key;
    MarkMove move;
} kMarkKeys[] = {
    {Qt::Key_Up, MarkMove::Up},         {Qt::Key_Down, MarkMove::Down},
    {Qt::Key_PageUp, MarkMove::PageUp}, {Qt::Key_PageDown, MarkMove::PageDown},
    {Qt::Key_Home, MarkMove::Home},     {Qt::Key_End, MarkMove::End},
};

// A grey label at its place.
QLabel* gridLabel(QWidget* parent, int right, int top, int width, Qt::Alignment alignment = Qt::AlignCenter) {
    QLabel* label = makeGreyLabel(parent, alignment);
    kArea.place(label, right, top, width);
    return label;
}

// A column's caption, named as the screen names it.
void columnCaption(QWidget* parent, const std::string& controlName, const QString& text, int right, int width) {
    QLabel* label = gridLabel(parent, right, kCaptionTop, width);
    nameControl(label, controlName);
    label->setText(text);
}

}  // namespace

ItemPickerWindow::ItemPickerWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request,
                                   ScreenOpener opener, QWidget* parent)
    : LogicWindow(QStringLiteral("Form25"), QStringLiteral("اختيار صنف"), std::move(opener), parent),
      screen_(store, context, *this) {
    setFixedSize(twips(kWidth), twips(kHeight));

    // Each column starts where the one to its right ends: name at 375, code at 3150, stock at
    // 4485, price at 6090. The price ends at 7695, inside the width of 8055.
    const int nameRight = kMargin + kBarWidth;
    const int codeRight = nameRight + kNameWidth;
    const int stockRight = codeRight + kCodeWidth;
    const int priceRight = stockRight + kStockWidth;

    co_ = new QComboBox(this);
    co_->setAccessibleName(QStringLiteral("الفئه"));
    co_->setEditable(false);
    kArea.place(co_, nameRight, kMargin, 4200, 390);

    // Places count from the right edge, so 8055 - 120 - 600 = 7335 leaves the label one margin
    // away from the left edge.
    lf_ = gridLabel(this, kWidth - kMargin - 600, kMargin, 600);

    // The search by name, beside the category list.
    ns_ = new QLineEdit(this);
    ns_->setAccessibleName(QStringLiteral("بحث"));
    ns_->setPlaceholderText(QStringLiteral("جزء من اسم الصنف"));
    ns_->setClearButtonEnabled(true);
    // The search caption starts at 375 + 4200 + 60 = 4635 and the box at 5085, ending at 7185,
    // which is 150 short of `lf` at 7335. A wider box would run into that label.
    const int searchRight = nameRight + 4200 + kGap;
    auto* searchCaption = makeCaption(QStringLiteral("بحث"), ns_, this);
    kArea.place(searchCaption, searchRight, kMargin, kSearchCaptionWidth, 390);
    kArea.place(ns_, searchRight + kSearchCaptionWidth, kMargin, kSearchWidth, 390);

    columnCaption(this, "tare1(0)", QStringLiteral("الصنف"), nameRight, kNameWidth);
    columnCaption(this, "tare1(5)", QStringLiteral("الكود"), codeRight, kCodeWidth);
    columnCaption(this, "tare1(1)", QStringLiteral("الموجود"), stockRight, kStockWidth);
    columnCaption(this, "tare1(2)", QStringLiteral("السعر"), priceRight, kPriceWidth);
    for (int r = 0; r < kPickerRows; ++r) {
        const int top = kFirstRowTop + kRowHeight * r;
        // A name is shown as stored, trailing blanks included: it starts at the
        // leading edge so that the blanks, not the name, run past the label.
        nx_[r] = gridLabel(this, nameRight, top, kNameWidth, Qt::AlignLeading | Qt::AlignVCenter);
        nx1_[r] = gridLabel(this, codeRight, top, kCodeWidth);
        nx2_[r] = gridLabel(this, stockRight, top, kStockWidth);
        nx3_[r] = gridLabel(this, priceRight, top, kPriceWidth);
        // Only the name labels are watched, so a double-click on a code, stock or price cell
        // chooses nothing.
        nx_[r]->installEventFilter(this);
        nx_[r]->setFocusPolicy(Qt::ClickFocus);
        makePressable(nx_[r], true);
        bind({
            {nx_[r], screen_.nx[r], indexed("nx", r)},
            {nx1_[r], screen_.nx1[r], indexed("nx1", r)},
            {nx2_[r], screen_.nx2[r], indexed("nx2", r)},
            {nx3_[r], screen_.nx3[r], indexed("nx3", r)},
        });
    }

    v_ = new QScrollBar(Qt::Vertical, this);
    v_->setSingleStep(1);
    // A page is as many rows as the window shows, so paging with the bar neither skips nor repeats
    // a row.
    v_->setPageStep(kPickerRows);
    kArea.place(v_, kMargin, kFirstRowTop, kBarWidth, kRowHeight * kPickerRows);

    bind({
        {co_, screen_.coIndex, "co", &screen_.co},
        {v_, screen_.vValue, "V", &screen_.vMaximum},
        {lf_, screen_.lf, "lf"},
        {ns_, screen_.ns, "ns"},
    });
    // textChanged also fires when the clear button empties the box, so clearing searches again
    // just as typing does.
    on(ns_, &QLineEdit::textChanged, &ItemPickerScreen::searchChanged);
    onEnter(ns_, &ItemPickerScreen::enterNs);
    on(co_, &QComboBox::currentIndexChanged, &ItemPickerScreen::chooseCategory);
    on(v_, &QScrollBar::valueChanged, &ItemPickerScreen::scrollTo);

    // The flag is set before openPicker runs; a number of 0 means the caller gave none and leaves
    // `lf` as the logic has it.
    if (request.number != 0) screen_.lf = std::to_string(request.number);
    run([&] { screen_.openPicker(request.text); });
}

int ItemPickerWindow::rowOf(const QObject* watched) const {
    for (int r = 0; r < kPickerRows; ++r)
        if (watched == nx_[r]) return r;
    return -1;
}

void ItemPickerWindow::showUnbound() {
    // The focus follows the mark the keys moved.
    QLabel* marked = nx_[screen_.marked];
    // The focus moves only when another row's name holds it. While the user types in the search
    // box or uses the category list, a new mark must not pull the focus away.
    if (rowOf(focusWidget()) >= 0 && focusWidget() != marked) marked->setFocus(Qt::OtherFocusReason);
    showMark();
}

void ItemPickerWindow::showMark() {
    const bool listFocused = rowOf(focusWidget()) >= 0;
    for (int r = 0; r < kPickerRows; ++r) {
        // The mark is kept in the logic even while no name has the focus; it is just not painted
        // then.
        const bool shown = listFocused && r == screen_.marked;
        for (QLabel* cell : {nx_[r], nx1_[r], nx2_[r], nx3_[r]})
            cell->setBackgroundRole(shown ? QPalette::Highlight : QPalette::Midlight);
        // StrongFocus adds Tab to the click, so the twenty names make a single stop in the Tab
        // order, at the marked row.
        nx_[r]->setFocusPolicy(r == screen_.marked ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

bool ItemPickerWindow::eventFilter(QObject* watched, QEvent* event) {
    const int row = rowOf(watched);
    // Events of objects other than the name labels go to the base class untouched.
    if (row < 0) return ScreenWindow::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonDblClick: run([&] { screen_.chooseItem(row); }); return true;
        case QEvent::FocusIn:
            // When showUnbound sets the focus, the row is already the marked one, so this test
            // keeps that focus change from starting a further event of the logic.
            if (row != screen_.marked) run([&] { screen_.markRow(row); });
            showMark();
            break;
        // focusWidget() still names the label when the whole window loses activation, so the mark
        // goes out only when the focus moves to another control.
        case QEvent::FocusOut: showMark(); break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                run([&] { screen_.chooseMarked(); });
                // Handled keys end here and do not reach the window's own key handling.
                return true;
            }
            // A key outside the table, such as Tab, leaves the loop unhandled and goes on to the
            // base class.
            for (const auto& k : kMarkKeys) {
                if (k.key != key) continue;
                run([&] { screen_.moveMark(k.move); });
                return true;
            }
            break;
        }
        default: break;
    }
    return ScreenWindow::eventFilter(watched, event);
}

}  // namespace zandrel
