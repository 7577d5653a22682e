#include "invoices/windows/movementinquirywindow.h"

#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

#include "common/windows/gridscreen.h"
#include "common/windows/optiongroup.h"
#include "common/windows/twips.h"

namespace zandrel {
namespace {

// The client area in twips: the header band, the column captions at 600,
// row r at 960 + 360 r; the scroll bar stands at the right edge beside the
// rows.
constexpr int kHeight = 8400;
constexpr int kMargin = 120;
constexpr int kGap = 60;
constexpr int kRowHeight = 375;
constexpr int kHeaderTop = 120;
constexpr int kCaptionTop = 600;
constexpr int kFirstRowTop = 960;
constexpr int kRowStep = 360;
constexpr int kBarWidth = 255;

using Cells = std::array<MovementInquiryScreen::Cell, kMovementRows> MovementInquiryScreen::*;

// The columns from right to left: control array, caption, width in twips,
// the logic's cells, and whether they show a stored text, blanks included.
struct Column {
    const char* array;
    const char* caption;  // null: the caption is the label `ll`
    int width;
    Cells cells;
    bool asStored = false;
};
constexpr Column kColumns[] = {
    {"l", "ر", 450, &MovementInquiryScreen::l},
    {"l1", "رقم الفاتوره", 1100, &MovementInquiryScreen::l1},
    {"l2", "رقم البند", 900, &MovementInquiryScreen::l2},
    {"l3", nullptr, 2400, &MovementInquiryScreen::l3, true},
    {"l4", "الفرع", 1700, &MovementInquiryScreen::l4, true},
    {"l5", "المحاسب", 1700, &MovementInquiryScreen::l5, true},
    {"l6", "موجود", gridscreen::kFigureWidth, &MovementInquiryScreen::l6},
    {"l7", "الكميه", gridscreen::kFigureWidth, &MovementInquiryScreen::l7},
    {"l8", "السعر", gridscreen::kFigureWidth, &MovementInquiryScreen::l8},
    {"l9", "الاجمالي", gridscreen::kFigureWidth, &MovementInquiryScreen::l9},
    {"l10", "تاريخ الفاتوره", 1300, &MovementInquiryScreen::l10},
};

// The columns from the scroll bar leftwards, and the margin.
constexpr int kWidth = [] {
    int width = kMargin + kBarWidth + kMargin;
    for (const Column& column : kColumns) width += column.width;
    return width;
}();
constexpr TwipsArea kArea{kWidth, kRowHeight};

QLabel* caption(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

MovementInquiryWindow::MovementInquiryWindow(RecordStore& store, WorkContext&, const ScreenRequest& request,
                                             ScreenOpener opener, QWidget* parent)
    : LogicWindow(QStringLiteral("Form21"), QStringLiteral("حركة الصنف"), std::move(opener), parent),
      screen_(store, *this) {
    setFixedSize(twips(kWidth), twips(kHeight));

    TwipsBand header(kArea, kHeaderTop, kMargin, kGap);
    header.put(caption(this, QStringLiteral("رقم  الصنف   ")), 1100);
    sn_ = header.put(makeGreyLabel(this), 1300);
    header.put(caption(this, QStringLiteral("اسم")), 500);
    nx_ = header.put(makeGreyLabel(this), 3200);
    header.skip(300);
    const QString options[2] = {QStringLiteral("مشتريات"), QStringLiteral("مبيعات")};
    header.put(makeOptionGroup(QStringLiteral("نوع الحركه"), options, o1_, this), 2 * 1200 + kGap);
    for (int k = 0; k < 2; ++k) {
        // Neither option is checked until the user chooses one.
        o1_[k]->setAutoExclusive(false);
        bind({{o1_[k], [this, k] { return screen_.o1 == k; }, indexed("o1", k)}});
        on(o1_[k], &QAbstractButton::toggled, &MovementInquiryScreen::chooseKind, k);
    }
    header.skip(300);
    header.put(caption(this, QStringLiteral("عدد الحركات")), 1300);
    af_ = header.put(makeGreyLabel(this), 900);
    bind({{sn_, screen_.sn, "sn"}, {nx_, screen_.nx, "nx"}, {af_, screen_.af, "af"}});

    int right = kMargin + kBarWidth;
    for (const Column& column : kColumns) {
        QLabel* head = caption(this, column.caption ? QString::fromUtf8(column.caption) : QString());
        if (!column.caption) {
            ll_ = head;
            bind({{ll_, screen_.ll, "ll"}});
        }
        kArea.place(head, right, kCaptionTop, column.width);
        // A stored text starts at the leading edge, so that its blanks, not
        // the text, run past the label.
        const Qt::Alignment alignment = column.asStored ? Qt::AlignLeading | Qt::AlignVCenter : Qt::AlignCenter;
        for (int r = 0; r < kMovementRows; ++r) {
            QLabel* cell = makeGreyLabel(this, alignment);
            kArea.place(cell, right, kFirstRowTop + kRowStep * r, column.width);
            bind({{cell, (screen_.*column.cells)[r], indexed(column.array, r)}});
        }
        right += column.width;
    }

    v_ = new QScrollBar(Qt::Vertical, this);
    v_->setAccessibleName(QStringLiteral("صفحة الحركات"));
    v_->setSingleStep(1);
    v_->setPageStep(1);
    v_->setFocusPolicy(Qt::StrongFocus);
    kArea.place(v_, kMargin, kFirstRowTop, kBarWidth, kRowStep * (kMovementRows - 1) + kRowHeight);
    bind({{v_, screen_.vValue, "V", &screen_.vMaximum}});
    on(v_, &QScrollBar::valueChanged, &MovementInquiryScreen::scrollTo);

    screen_.setItemNumber(request.text);
    refresh();
}

}  // namespace zandrel
