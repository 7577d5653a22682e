#pragma once
// Pieces of the master-data list screens.

#include <QString>
#include <vector>

#include "common/windows/pagedlistview.h"

namespace zandrel {

// The columns of the supplier and customer lists, record number rightmost.
inline std::vector<PagedListView::Column> partyColumns(const QString& nameCaption) {
    return {{QStringLiteral("الرقم"), "l", 50},      {nameCaption, "l1", 170},
            {QStringLiteral("معلومات"), "l2", 150},  {QStringLiteral("مسدد"), "l3", 80, true},
            {QStringLiteral("اجل"), "l4", 80, true}, {QStringLiteral("المجموع"), "l5", 80, true},
            {QStringLiteral("اخر تعامل"), "l6", 90}};
}

}  // namespace zandrel
