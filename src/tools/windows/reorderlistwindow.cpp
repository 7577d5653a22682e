/*
 * Shows the reorder list as a table that cannot be edited, between a row naming the branch and
 * accountant and a footer with the count and print buttons. The window's constructor runs the
 * whole sequence: it gives the request's names to the screen, builds the controls, loads the list
 * and only then attaches the model, which asks the screen for its cells.
 */
#include "tools/windows/reorderlistwindow.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "common/windows/documentprinter.h"
#include "common/windows/figures.h"
#include "common/windows/qttext.h"
#include "common/windows/widgets.h"

namespace zandrel {
namespace {

// The listed items as the table shows them: a model over the screen's rows.
class ReorderListModel : public QAbstractTableModel {
public:
    ReorderListModel(const ReorderListScreen& screen, QObject* parent) : QAbstractTableModel(parent), screen_(screen) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // A table's cells have no children, so a valid parent has no rows.
        return parent.isValid() ? 0 : static_cast<int>(screen_.items().size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kReorderColumns; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        // Each call formats the whole row and takes one cell from it.
        if (role == Qt::DisplayRole)
            return toQt(screen_.cells(static_cast<std::size_t>(index.row()))[static_cast<std::size_t>(index.column())]);
        // AlignAbsolute keeps figures at the right edge; without it Qt mirrors AlignRight in a
        // right-to-left layout.
        if (role == Qt::TextAlignmentRole && isReorderFigureColumn(index.column()))
            return QVariant(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return toQt(reorderCaptions()[static_cast<std::size_t>(section)]);
    }

private:
    // The rows stay in the screen, and the model sends no change signals, so refilling the list
    // while a view is attached would go unnoticed by it.
    const ReorderListScreen& screen_;
};

}  // namespace

ReorderListWindow::ReorderListWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request,
                                     ScreenOpener opener, QWidget* parent)
    : LogicWindow(QStringLiteral("ReorderList"), QStringLiteral("الاصناف تحت حد الطلب"), std::move(opener), parent),
      screen_(store, context, *this) {
    // document() prints these two names, so they are set before printing is possible.
    screen_.fra = request.fra;
    screen_.mh = request.mh;
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(makeBranchAndAccountantRow(this, request.fra, request.mh));

    list_ = new QTableView(this);
    nameControl(list_, "li", QStringLiteral("الاصناف تحت حد الطلب"));
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->setItemDelegate(new FigureDelegate(list_));
    outer->addWidget(list_);

    // The document is built when the callback is called, not here, where the list is still empty.
    const PrintButtons print = makePrintButtons(this, *this, [this] { return std::optional(screen_.document()); });
    outer->addLayout(makeListFooter(this, mg_, {print.print, print.pdf}));
    bind({{mg_, [this] { return screen_.count(); }, "mg"}});

    screen_.load();
    // The list is filled once, when the window opens: the view reads it
    // through the model from here on.
    list_->setModel(new ReorderListModel(screen_, list_));
    // Needs the model attached first, as the header has no sections before that. The name column
    // takes the width left over.
    list_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    refresh();
    // A figure column is as wide as the widest figure it shows whole.
    const int columnWidths[kReorderColumns] = {80, 0, 150, 90, 90, 110};
    const int figureWidth = figureLabelWidth(list_->font());
    for (int c = 0; c < kReorderColumns; ++c) {
        // 0 marks the stretched name column, which gets no fixed width.
        if (columnWidths[c] == 0) continue;
        // With a figure width of 100, column 0 gets 100 instead of 80, while column 2, a text,
        // stays at 150.
        list_->setColumnWidth(c, isReorderFigureColumn(c) ? std::max(columnWidths[c], figureWidth) : columnWidths[c]);
    }
    resize(820, 560);
    list_->setFocus();
}

}  // namespace zandrel
