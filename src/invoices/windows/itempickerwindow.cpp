#include "invoices/windows/itempickerwindow.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QScrollBar>

namespace zandrel {
namespace {

// The window's client area and its columns, in twips, measured from the right
// edge: the scroll bar, then name, code, stock and price.
constexpr int kWidth = 8055;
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

// A grey, bordered label at a place given in twips from the right edge.
QLabel* gridLabel(QWidget* parent, const std::string& controlName, const QString& text, int right,
                  int top, int width, Qt::Alignment alignment = Qt::AlignCenter) {
    auto* label = new QLabel(text, parent);
    nameControl(label, controlName);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(alignment);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    label->setPalette(palette);
    label->setGeometry(twips(kWidth - right - width), twips(top), twips(width), twips(kRowHeight));
    return label;
}

std::string indexed(const char* array, int index) {
    return std::string(array) + "(" + std::to_string(index) + ")";
}

}  // namespace

ItemPickerWindow::ItemPickerWindow(RecordStore& store, WorkContext& context,
                                   const ScreenRequest& request, ScreenOpener opener,
                                   QWidget* parent)
    : ScreenWindow(QStringLiteral("Form25"), QStringLiteral("Form25"), std::move(opener), parent),
      screen_(store, context, *this) {
    setFixedSize(twips(kWidth), twips(kHeight));

    const int nameRight = kMargin + kBarWidth;
    const int codeRight = nameRight + kNameWidth;
    const int stockRight = codeRight + kCodeWidth;
    const int priceRight = stockRight + kStockWidth;

    co_ = new QComboBox(this);
    nameControl(co_, "co", QStringLiteral("الفئه"));
    co_->setEditable(false);
    co_->setGeometry(twips(kWidth - nameRight - 4200), twips(kMargin), twips(4200), twips(390));

    lf_ = gridLabel(this, "lf", QString(), kWidth - kMargin - 600, kMargin, 600);

    gridLabel(this, "tare1(0)", QStringLiteral("الصنف"), nameRight, kCaptionTop, kNameWidth);
    gridLabel(this, "tare1(5)", QStringLiteral("الكود"), codeRight, kCaptionTop, kCodeWidth);
    gridLabel(this, "tare1(1)", QStringLiteral("الموجود"), stockRight, kCaptionTop, kStockWidth);
    gridLabel(this, "tare1(2)", QStringLiteral("السعر"), priceRight, kCaptionTop, kPriceWidth);
    for (int r = 0; r < kPickerRows; ++r) {
        const int top = kFirstRowTop + kRowHeight * r;
        // A name is shown as stored, trailing blanks included: it starts at the
        // leading edge so that the blanks, not the name, run past the label.
        nx_[r] = gridLabel(this, indexed("nx", r), QString(), nameRight, top, kNameWidth,
                           Qt::AlignLeading | Qt::AlignVCenter);
        nx1_[r] = gridLabel(this, indexed("nx1", r), QString(), codeRight, top, kCodeWidth);
        nx2_[r] = gridLabel(this, indexed("nx2", r), QString(), stockRight, top, kStockWidth);
        nx3_[r] = gridLabel(this, indexed("nx3", r), QString(), priceRight, top, kPriceWidth);
        nx_[r]->installEventFilter(this);
    }

    v_ = new QScrollBar(Qt::Vertical, this);
    nameControl(v_, "V");
    v_->setSingleStep(1);
    v_->setPageStep(kPickerRows);
    v_->setGeometry(twips(kWidth - kMargin - kBarWidth), twips(kFirstRowTop), twips(kBarWidth),
                    twips(kRowHeight * kPickerRows));

    if (request.number != 0) screen_.lf = std::to_string(request.number);
    screen_.openPicker(request.text);
    for (const std::string& name : screen_.co) co_->addItem(toQt(name));
    refresh();

    connect(co_, &QComboBox::currentIndexChanged, this, [this](int position) {
        if (refreshing_) return;
        screen_.chooseCategory(position);
        refresh();
    });
    connect(v_, &QScrollBar::valueChanged, this, [this](int value) {
        if (refreshing_) return;
        screen_.scrollTo(value);
        refresh();
    });
}

bool ItemPickerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int r = 0; r < kPickerRows; ++r) {
            if (watched == nx_[r]) {
                screen_.chooseItem(r);
                return true;
            }
        }
    }
    return ScreenWindow::eventFilter(watched, event);
}

void ItemPickerWindow::refresh() {
    refreshing_ = true;
    co_->setCurrentIndex(screen_.coIndex);
    v_->setRange(0, screen_.vMaximum);
    v_->setValue(screen_.vValue);
    refreshing_ = false;
    showText(lf_, screen_.lf);
    for (int r = 0; r < kPickerRows; ++r) {
        showText(nx_[r], screen_.nx[r]);
        showText(nx1_[r], screen_.nx1[r]);
        showText(nx2_[r], screen_.nx2[r]);
        showText(nx3_[r], screen_.nx3[r]);
    }
}

}  // namespace zandrel
