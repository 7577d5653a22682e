#include "shell/windows/branchselectionwindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zandrel {

BranchSelectionWindow::BranchSelectionWindow(RecordStore&, WorkContext& context,
                                             MainScreen& mainScreen, const ScreenRequest&,
                                             ScreenOpener opener, QWidget* parent)
    : ScreenWindow(QStringLiteral("Form16"), toQt(kApplicationTitle), std::move(opener), parent),
      screen_(context, mainScreen, *this) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 16);
    outer->setSpacing(12);

    auto* row = new QHBoxLayout();
    auto* caption = new QLabel(QStringLiteral("الفرع"), this);
    co1_ = new QComboBox(this);
    nameControl(co1_, "co1");
    co1_->setEditable(false);
    co1_->setMinimumWidth(180);
    caption->setBuddy(co1_);
    row->addWidget(caption);
    row->addWidget(co1_, 1);
    outer->addLayout(row);

    auto* confirm = makeButton(QStringLiteral("Command1"), "Command1", this);
    outer->addWidget(confirm, 0, Qt::AlignHCenter);

    connect(confirm, &QPushButton::clicked, this, [this] {
        screen_.co1Index = co1_->currentIndex();
        screen_.confirm();
        refresh();
    });

    screen_.load();
    refresh();
    co1_->setFocus(Qt::OtherFocusReason);
}

void BranchSelectionWindow::refresh() {
    if (co1_->count() != static_cast<int>(screen_.co1.size())) {
        co1_->clear();
        for (const auto& entry : screen_.co1) co1_->addItem(toQt(entry));
    }
    co1_->setCurrentIndex(screen_.co1Index);
}

}  // namespace zandrel
