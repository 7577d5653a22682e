#include "common/windows/blockedbymodal.h"

#include <QApplication>
#include <QWidget>

namespace zandrel {

bool isBlockedByModal(const QWidget* widget) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !widget) return false;
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == modal) return false;
    return true;
}

}  // namespace zandrel
