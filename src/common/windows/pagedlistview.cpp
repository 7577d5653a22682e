/*
 * Shows one page of a list as a fixed grid of labels, with a scroll bar that picks the page. The
 * constructor makes the labels once; after that show() only rewrites their texts, tooltips and
 * pictures. Clicks reach eventFilter and the bar's moves reach a lambda, and both leave as
 * signals: new rows appear only when show() is called again. Two numberings run side by side, the
 * column's position in the grid and the row cell that its array name gives, and they need not
 * agree.
 */
#include "common/windows/pagedlistview.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "common/windows/figures.h"
#include "common/windows/pressable.h"
#include "common/windows/screenwindow.h"

namespace zandrel {
namespace {

// A green tick or a red cross on a transparent ground, so that the label's own background shows
// through. The constructor draws each once and all rows share the two pictures.
QPixmap drawMark(bool granted) {
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(granted ? QColor(0, 128, 0) : QColor(190, 0, 0), 2.5);
    painter.setPen(pen);
    if (granted) {
        painter.drawLine(QPointF(3, 9.5), QPointF(7.5, 14));
        painter.drawLine(QPointF(7.5, 14), QPointF(15, 4));
    } else {
        painter.drawLine(QPointF(4, 4), QPointF(14, 14));
        painter.drawLine(QPointF(14, 4), QPointF(4, 14));
    }
    return pixmap;
}

// The row cell a column shows: `l` is cell 0, `l<c>` cell c.
std::size_t cellIndexOf(const std::string& arrayName) {
    // The number is read from the first digit on: "l" gives 0, "l1" gives 1 and "l12" gives 12.
    const std::size_t digits = arrayName.find_first_of("0123456789");
    return digits == std::string::npos ? 0 : std::stoul(arrayName.substr(digits));
}

// Rows count from 0: "l1" and row 3 give "l1(3)".
QString cellName(const std::string& arrayName, int row) { return toQt(arrayName + "(" + std::to_string(row) + ")"); }

}  // namespace

// The columns are kept because show() and eventFilter() look up the array names later. The mark
// columns serve only while the labels are built; afterwards a mark is found by position, the first
// mark column showing marks[0]. The labels and the bar are children of the view, which deletes
// them.
PagedListView::PagedListView(std::vector<Column> columns, std::vector<MarkColumn> markColumns, QWidget* parent)
    : QWidget(parent), columns_(std::move(columns)), granted_(drawMark(true)), notGranted_(drawMark(false)) {
    setLayoutDirection(Qt::RightToLeft);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    outer->addLayout(grid, 1);

    // Done before any label is made, so that header and cells get the same minimum width. The
    // larger value wins: 80 against a figure width of 95 becomes 95, while 120 stays.
    for (Column& column : columns_)
        if (column.figures) column.width = std::max(column.width, figureLabelWidth(font()));
    const int columnCount = static_cast<int>(columns_.size());
    for (int c = 0; c < columnCount; ++c) {
        auto* header = new QLabel(columns_[c].caption, this);
        // The record-number column's header has a control name of its own.
        if (columns_[c].arrayName == "l") nameControl(header, "tare1(15)");
        header->setAlignment(Qt::AlignCenter);
        header->setFrameShape(QFrame::Panel);
        header->setFrameShadow(QFrame::Raised);
        header->setMinimumWidth(columns_[c].width);
        grid->addWidget(header, 0, c);
    }
    for (std::size_t m = 0; m < markColumns.size(); ++m) {
        auto* header = new QLabel(markColumns[m].caption, this);
        header->setAlignment(Qt::AlignCenter);
        header->setFrameShape(QFrame::Panel);
        header->setFrameShadow(QFrame::Raised);
        // Mark columns follow the text columns: with four of those, the first mark column stands
        // in grid column 4.
        grid->addWidget(header, 0, columnCount + static_cast<int>(m));
    }
    cells_.resize(kListRows);
    marks_.resize(kListRows);
    for (int r = 0; r < kListRows; ++r) {
        for (int c = 0; c < columnCount; ++c) {
            auto* label = new FigureLabel(this);
            // A cell shows a stored text (a name as typed) as it is, never as markup.
            label->setTextFormat(Qt::PlainText);
            nameControl(label, fromQt(cellName(columns_[c].arrayName, r)));
            label->setFrameShape(QFrame::Box);
            label->setMinimumWidth(columns_[c].width);
            label->setMinimumHeight(22);
            label->setAlignment(Qt::AlignCenter);
            label->setBackgroundRole(QPalette::Base);
            label->setAutoFillBackground(true);
            // Clicks are seen through this filter. The mark labels below get none, so a click on a
            // mark emits no signal from here.
            label->installEventFilter(this);
            makePressable(label, true);
            if (c == 0) label->setCursor(Qt::PointingHandCursor);
            // Grid row 0 holds the headers, so list row 0 stands in grid row 1.
            grid->addWidget(label, r + 1, c);
            cells_[r].push_back(label);
        }
        for (std::size_t m = 0; m < markColumns.size(); ++m) {
            auto* label = new QLabel(this);
            // The control name counts rows from 0 and the spoken text from 1: the first row's mark
            // is "pp(0)" but its caption is followed by 1.
            nameControl(label, fromQt(cellName(markColumns[m].arrayName, r)),
                        markColumns[m].caption + " " + QString::number(r + 1));
            label->setFrameShape(QFrame::Box);
            label->setAlignment(Qt::AlignCenter);
            label->setMinimumHeight(22);
            grid->addWidget(label, r + 1, columnCount + static_cast<int>(m));
            marks_[r].push_back(label);
        }
    }
    bar_ = new QScrollBar(Qt::Vertical, this);
    nameControl(bar_, "v", QStringLiteral("صفحات القائمه"));
    bar_->setRange(1, 1);
    bar_->setSingleStep(1);
    bar_->setPageStep(1);
    outer->addWidget(bar_);
    connect(bar_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!showing_) emit scrolled(value);
    });
}

// The column is the position in the grid, not the row cell: if "l2" is the first column, cell(0,
// 0) is its label. Both indexes must be in range.
QLabel* PagedListView::cell(int row, int column) const { return cells_[row][column]; }

// This overload hides QWidget::show(), so making the view itself visible takes setVisible(true) or
// a qualified call.
void PagedListView::show(const PagedList& list) {
    // Setting the range can move the bar by itself: at 5, a new range of 1 to 3 pulls it to 3
    // before setValue runs. The flag keeps such moves from going out as scrolled, as if the user
    // had made them.
    showing_ = true;
    bar_->setRange(list.vMinimum, list.vMaximum);
    bar_->setValue(list.vValue);
    showing_ = false;
    for (int r = 0; r < kListRows; ++r) {
        const ListRow& row = list.rows[r];
        for (std::size_t c = 0; c < cells_[r].size(); ++c) {
            const std::size_t cell = cellIndexOf(columns_[c].arrayName);
            QLabel* label = cells_[r][c];
            // A row with fewer cells than the column asks for gives an empty text, which also
            // wipes what the previous page left there.
            const QString text = cell < row.cells.size() ? toQt(row.cells[cell]) : QString();
            showText(label, fromQt(text));
            if (cell == 1) label->setToolTip(toQt(row.tooltip));
        }
        for (std::size_t m = 0; m < marks_[r].size(); ++m) {
            // A mark that the row does not have counts as -1 and leaves the cell blank; 1 shows
            // the tick, and any other value from 0 up shows the cross.
            const int mark = m < row.marks.size() ? row.marks[m] : -1;
            QLabel* label = marks_[r][m];
            if (mark < 0) {
                label->clear();
                label->setToolTip({});
            } else {
                label->setPixmap(mark == 1 ? granted_ : notGranted_);
                label->setToolTip(mark == 1 ? QStringLiteral("✓") : QStringLiteral("✗"));
            }
        }
    }
}

bool PagedListView::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends press, release, double click, release, so a double click is reported as
    // cellClicked, cellDoubleClicked and cellClicked again. A receiver must bear the single clicks
    // around it.
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick) {
        for (int r = 0; r < kListRows; ++r) {
            for (std::size_t c = 0; c < cells_[r].size(); ++c) {
                if (cells_[r][c] != watched) continue;
                // Receivers get the row cell, not the grid position: a click on column "l3"
                // reports 3 wherever the column stands.
                const auto cell = static_cast<int>(cellIndexOf(columns_[c].arrayName));
                if (event->type() == QEvent::MouseButtonDblClick) {
                    emit cellDoubleClicked(r, cell);
                } else {
                    emit cellClicked(r, cell);
                    // A click on the record number sends both signals, cellClicked first.
                    if (cell == 0) emit numberClicked(r);
                }
                // False lets the label handle the event as well; the filter only listens.
                return false;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace zandrel
