#pragma once
// The item codes in use, as the code list `li` shows them: a model over the
// card's own vector of codes, so that millions of lines cost no widget and no
// copy each.

#include <QAbstractListModel>
#include <cstdint>
#include <functional>
#include <vector>

namespace zandrel {

class CodeListModel : public QAbstractListModel {
    Q_OBJECT
public:
    CodeListModel(const std::vector<std::int32_t>& codes, QObject* parent);

    // Runs `fill`, which fills the vector again, inside a reset of the model,
    // so no view reads the vector while it changes under the old row count.
    void refill(const std::function<void()>& fill);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const std::vector<std::int32_t>& codes_;
};

}  // namespace zandrel
