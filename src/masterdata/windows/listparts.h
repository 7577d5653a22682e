#pragma once
// Pieces of the master-data list screens.

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <initializer_list>
#include <vector>

#include "shell/windows/pagedlistview.h"
#include "shell/windows/screenwindow.h"

namespace zandrel {

// The columns of the supplier and customer lists, record number rightmost.
inline std::vector<PagedListView::Column> partyColumns(const QString& nameCaption) {
    return {{QStringLiteral("الرقم"), "l", 50},      {nameCaption, "l1", 170},
            {QStringLiteral("معلومات"), "l2", 150},   {QStringLiteral("مسدد"), "l3", 80},
            {QStringLiteral("اجل"), "l4", 80},        {QStringLiteral("المجموع"), "l5", 80},
            {QStringLiteral("اخر تعامل"), "l6", 90}};
}

// The row under a list: the count `mg` beside "المجموع", then the screen's
// buttons in their order.
inline QHBoxLayout* makeListFooter(QWidget* parent, QLabel*& mg,
                                   std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout();
    mg = makeValueLabel("mg", parent);
    row->addWidget(new QLabel(QStringLiteral("المجموع"), parent));
    row->addWidget(mg);
    row->addStretch(1);
    for (QPushButton* button : buttons) row->addWidget(button);
    return row;
}

}  // namespace zandrel
