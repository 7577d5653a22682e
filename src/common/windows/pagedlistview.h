#pragma once
// The widgets of the seven-row list: one label per cell, named as the control
// arrays of the screen (`l(0..6)`, `l1(0..6)`, ...), header captions above,
// picture columns for marks, and the scroll bar `v` beside them. The view only
// shows a PagedList and reports the user's acts.

#include <QPixmap>
#include <QWidget>
#include <string>
#include <vector>

#include "common/pagedlist.h"

class QLabel;
class QScrollBar;

namespace zandrel {

class PagedListView : public QWidget {
    Q_OBJECT
public:
    struct Column {
        QString caption;        // header caption
        std::string arrayName;  // "l", "l1", ...: row cell 0, 1, ...
        int width = 80;         // pixels
        bool figures = false;   // at least as wide as the widest figure shown whole
    };
    struct MarkColumn {
        QString caption;
        std::string arrayName;  // "pp", "pp1", ...
    };

    // Columns stand from right to left in the order given; each shows the row
    // cell its array name says, and clicks report that cell.
    PagedListView(std::vector<Column> columns, std::vector<MarkColumn> markColumns, QWidget* parent);

    // Shows the rows, tooltips, marks and the scroll bar's range and value.
    void show(const PagedList& list);
    QScrollBar* scrollBar() const { return bar_; }
    QLabel* cell(int row, int column) const;

signals:
    void scrolled(int value);
    void numberClicked(int row);
    void cellClicked(int row, int cell);
    void cellDoubleClicked(int row, int cell);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<Column> columns_;
    std::vector<std::vector<QLabel*>> cells_;  // [row][column]
    std::vector<std::vector<QLabel*>> marks_;  // [row][mark column]
    QScrollBar* bar_ = nullptr;
    bool showing_ = false;
    QPixmap granted_;
    QPixmap notGranted_;
};

}  // namespace zandrel
