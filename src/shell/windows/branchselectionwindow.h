/*
 * Holds the branch selection logic together with the drop-down list that shows its state.
 */
#pragma once
// The branch selection window (Form16).

#include "common/windows/screenwindow.h"
#include "shell/branchselection.h"

class QComboBox;

namespace zandrel {

class BranchSelectionWindow : public LogicWindow<BranchSelectionScreen> {
    Q_OBJECT
public:
    BranchSelectionWindow(RecordStore& store, WorkContext& context, MainScreen& mainScreen,
                          const ScreenRequest& request, ScreenOpener opener, QWidget* parent);

private:
    // Gives the base class the object whose methods the handlers call.
    BranchSelectionScreen& logic() override { return screen_; }

    BranchSelectionScreen screen_;
    QComboBox* co1_ = nullptr;
};

}  // namespace zandrel
