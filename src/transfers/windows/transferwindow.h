#pragma once
// Form15, "التحويل": the transfer screen's window. The header band (the
// accountant, the two branches, the two dates, the permit number and the
// notes), the grid of lines with its entry row in a highlighted frame above
// the nineteen display rows and the scroll bar `V`, and the footer band (the
// count, "حفظ" and "الغاء"). Closing the window, by its close button or
// Escape, is the screen's own event, which asks about unsaved lines.

#include <QObject>
#include <array>
#include <string>

#include "common/windows/gridscreen.h"
#include "common/windows/screenwindow.h"
#include "transfers/transferscreen.h"

class QLabel;
class QLineEdit;
class QScrollBar;

namespace zandrel {

class TransferWindow : public LogicWindow<TransferScreen> {
    Q_OBJECT
public:
    TransferWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request, ScreenOpener opener,
                   QWidget* parent);

    // Not shown when the screen refused to open (no accountant logged in).
    int exec() override;
    // The close button and Escape.
    void reject() override;

    TransferScreen& logic() override { return screen_; }

    // The window shows the screen's state before a message box covers it.
    void showMessage(const std::string& text) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct GridRow : gridscreen::ItemCells {
        QLabel* nl = nullptr;
        QLineEdit* km = nullptr;
        QLabel *nx3 = nullptr, *nx4 = nullptr;
    };

    void buildHeader();
    void buildGrid();
    void buildFooter();
    // A grid box's accessible name is its column and the line it shows.
    void showUnbound() override;

    TransferScreen screen_;
    bool opened_ = false;

    std::array<GridRow, kGridRows> rows_{};
};

}  // namespace zandrel
