/*
 * Serves a borrowed vector of codes as list rows, read at the moment the view asks, so the vector
 * must outlive the model and be resized only inside refill.
 */
#include "masterdata/windows/codelistmodel.h"

namespace zandrel {

CodeListModel::CodeListModel(const std::vector<std::int32_t>& codes, QObject* parent)
    : QAbstractListModel(parent), codes_(codes) {}

void CodeListModel::refill(const std::function<void()>& fill) {
    beginResetModel();
    fill();
    endResetModel();
}

int CodeListModel::rowCount(const QModelIndex& parent) const {
    // Rows exist only under the invisible root; no code has children.
    return parent.isValid() ? 0 : static_cast<int>(codes_.size());
}

QVariant CodeListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= static_cast<int>(codes_.size())) return {};
    return QString::number(codes_[static_cast<std::size_t>(index.row())]);
}

}  // namespace zandrel
