#pragma once
// The item codes in use, as the code list `li` shows them: a model over the
// card's own vector of codes, so that millions of lines cost no widget and no
// copy each.

#include <QAbstractListModel>
#include <cstdint>
#include <vector>

namespace zandrel {

class CodeListModel : public QAbstractListModel {
    Q_OBJECT
public:
    CodeListModel(const std::vector<std::int32_t>& codes, QObject* parent);

    // Tells the view that the vector was filled again.
    void reload();
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const std::vector<std::int32_t>& codes_;
};

}  // namespace zandrel
