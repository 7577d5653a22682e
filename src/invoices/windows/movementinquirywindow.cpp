#include "invoices/windows/movementinquirywindow.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

namespace zandrel {
namespace {

// The client area in twips: the header band, the column captions at 600,
// row r at 960 + 360 r; the scroll bar stands at the right edge beside the
// rows.
constexpr int kWidth = 13800;
constexpr int kHeight = 8400;
constexpr int kMargin = 120;
constexpr int kGap = 60;
constexpr int kRowHeight = 375;
constexpr int kHeaderTop = 120;
constexpr int kCaptionTop = 600;
constexpr int kFirstRowTop = 960;
constexpr int kRowStep = 360;
constexpr int kBarWidth = 255;

// The columns from right to left: control array, caption, width in twips.
struct Column {
    const char* array;
    const char* caption;  // null: the caption is the label `ll`
    int width;
};
constexpr Column kColumnsShown[] = {
    {"l", "ر", 450},
    {"l1", "رقم الفاتوره", 1100},
    {"l2", "رقم البند", 900},
    {"l3", nullptr, 2400},
    {"l4", "الفرع", 1700},
    {"l5", "المحاسب", 1700},
    {"l6", "موجود", 900},
    {"l7", "الكميه", 900},
    {"l8", "السعر", 900},
    {"l9", "الاجمالي", 1000},
    {"l10", "تاريخ الفاتوره", 1300},
};

std::string indexed(const char* array, int index) {
    return std::string(array) + "(" + std::to_string(index) + ")";
}

void placeFromRight(QWidget* widget, int right, int top, int width, int height = kRowHeight) {
    widget->setGeometry(twips(kWidth - right - width), twips(top), twips(width), twips(height));
}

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

}  // namespace

MovementInquiryWindow::MovementInquiryWindow(RecordStore& store, WorkContext&, const ScreenRequest& request,
                                             ScreenOpener opener, QWidget* parent)
    : ScreenWindow(QStringLiteral("Form21"), QStringLiteral("حركة الصنف"), std::move(opener), parent),
      screen_(store, *this) {
    setFixedSize(twips(kWidth), twips(kHeight));

    int right = kMargin;
    const auto put = [&right](QWidget* widget, int width) {
        placeFromRight(widget, right, kHeaderTop, width);
        right += width + kGap;
    };
    put(caption(this, QStringLiteral("رقم  الصنف   ")), 1100);
    sn_ = valueLabel(this, "sn");
    put(sn_, 1300);
    put(caption(this, QStringLiteral("اسم")), 500);
    nx_ = valueLabel(this, "nx");
    put(nx_, 3200);
    right += 300;
    auto* group = new QButtonGroup(this);
    const QString options[2] = {QStringLiteral("مشتريات"), QStringLiteral("مبيعات")};
    for (int k = 0; k < 2; ++k) {
        o1_[k] = new QRadioButton(options[k], this);
        nameControl(o1_[k], indexed("o1", k));
        group->addButton(o1_[k], k);
        put(o1_[k], 1200);
        connect(o1_[k], &QRadioButton::toggled, this, [this, k](bool checked) {
            if (checked && !refreshing_) run([this, k] { screen_.chooseKind(k); });
        });
    }
    right += 300;
    put(caption(this, QStringLiteral("عدد الحركات")), 1300);
    af_ = valueLabel(this, "af");
    put(af_, 900);

    int columnRight = kMargin + kBarWidth;
    for (int c = 0; c < kColumns; ++c) {
        const Column& column = kColumnsShown[c];
        QLabel* head = column.caption ? caption(this, QString::fromUtf8(column.caption)) : nullptr;
        if (!head) {
            ll_ = caption(this, QString());
            nameControl(ll_, "ll");
            head = ll_;
        }
        placeFromRight(head, columnRight, kCaptionTop, column.width);
        // Party, branch and accountant are shown as stored, blanks included:
        // they start at the leading edge so the blanks run past the label.
        const bool storedText = c >= 3 && c <= 5;
        for (int r = 0; r < kMovementRows; ++r) {
            QLabel* cell = valueLabel(this, indexed(column.array, r));
            if (storedText) cell->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
            placeFromRight(cell, columnRight, kFirstRowTop + kRowStep * r, column.width);
            cells_[c][r] = cell;
        }
        columnRight += column.width;
    }

    v_ = new QScrollBar(Qt::Vertical, this);
    nameControl(v_, "V", QStringLiteral("صفحة الحركات"));
    v_->setSingleStep(1);
    v_->setPageStep(1);
    placeFromRight(v_, kMargin, kFirstRowTop, kBarWidth, kRowStep * (kMovementRows - 1) + kRowHeight);
    connect(v_, &QScrollBar::valueChanged, this, [this](int page) {
        if (!refreshing_) run([this, page] { screen_.scrollTo(page); });
    });

    run([this, &request] { screen_.setItemNumber(request.text); });
}

void MovementInquiryWindow::refresh() {
    refreshing_ = true;
    showText(sn_, screen_.sn);
    showText(nx_, screen_.nx);
    for (int k = 0; k < 2; ++k) o1_[k]->setChecked(screen_.o1 == k);
    showText(af_, screen_.af);
    showText(ll_, screen_.ll);
    v_->setRange(0, screen_.vMaximum);
    v_->setValue(screen_.vValue);
    const std::array<const std::array<std::string, kMovementRows>*, kColumns> columns = {
        &screen_.l,  &screen_.l1, &screen_.l2, &screen_.l3, &screen_.l4,  &screen_.l5,
        &screen_.l6, &screen_.l7, &screen_.l8, &screen_.l9, &screen_.l10,
    };
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kMovementRows; ++r) showText(cells_[c][r], (*columns[c])[r]);
    refreshing_ = false;
}

}  // namespace zandrel
