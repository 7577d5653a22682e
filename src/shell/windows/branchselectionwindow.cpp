/*
 * Shows the branches in a drop-down list and hands the choice to the logic when the button is
 * pressed. The constructor builds the widgets, binds the list, then loads and shows it.
 */
#include "shell/windows/branchselectionwindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zandrel {

BranchSelectionWindow::BranchSelectionWindow(RecordStore&, WorkContext& context, MainScreen& mainScreen,
                                             const ScreenRequest&, ScreenOpener opener, QWidget* parent)
    : LogicWindow(QStringLiteral("Form16"), QStringLiteral("تغيير الفرع"), std::move(opener), parent),
      screen_(context, mainScreen, *this) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 16);
    outer->setSpacing(12);

    auto* row = new QHBoxLayout();
    auto* caption = new QLabel(QStringLiteral("الفرع"), this);
    co1_ = new QComboBox(this);
    co1_->setEditable(false);
    co1_->setMinimumWidth(180);
    caption->setBuddy(co1_);
    row->addWidget(caption);
    row->addWidget(co1_, 1);
    outer->addLayout(row);

    auto* confirm = makeButton(QStringLiteral("اختيار"), "Command1", this);
    outer->addWidget(confirm, 0, Qt::AlignHCenter);

    // One binding carries both the entries and the chosen position. Choosing alone runs no logic,
    // as only the button calls confirm.
    bind({{co1_, screen_.co1Index, "co1", &screen_.co1}});
    onClick(confirm, &BranchSelectionScreen::confirm);

    // load fills the logic's list before refresh shows it.
    screen_.load();
    refresh();
    co1_->setFocus(Qt::OtherFocusReason);
}

}  // namespace zandrel
