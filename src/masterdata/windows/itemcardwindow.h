#pragma once
// The item card's window (Form6): the code with its code list, the names and
// category, the nineteen figures of the current branch, the stock of branches
// 1 to 10, the suppliers, the expiry date and the notes.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <array>

#include "common/windows/screenwindow.h"
#include "masterdata/itemcard.h"
#include "masterdata/windows/codelistmodel.h"
#include "store/workcontext.h"

namespace zandrel {

class ItemCardWindow : public LogicWindow<ItemCardScreen> {
    Q_OBJECT
public:
    ItemCardWindow(RecordStore& store, WorkContext& context, const ScreenRequest& request, ScreenOpener opener,
                   QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ItemCardScreen& logic() override { return screen_; }
    // The right-hand side, top to bottom: code, names and category; the
    // figures; suppliers, expiry and notes; the buttons and `lf`.
    QLayout* buildIdentity(QPushButton* showCodes);
    QWidget* buildFigures();
    QLayout* buildOthers();
    // The left-hand side: the stock of branches 1 to 10, and the code list.
    QLayout* buildSide();
    // The code list shows while the logic says so.
    void showUnbound() override;

    ItemCardScreen screen_;
    QLineEdit* no_;
    std::array<QLineEdit*, 3> nx_;
    QComboBox* co_;
    std::array<QLineEdit*, 19> gn_;
    std::array<QLabel*, ItemCardScreen::kShownBranches> gn1_;
    std::array<QLineEdit*, 4> ms_;
    std::array<QLineEdit*, 4> ms1_;
    QLineEdit* td_;
    QLineEdit* tm_;
    QLineEdit* ty_;
    QLineEdit* dem_;
    QLabel* lf_;
    QFrame* im_;
    QListView* li_;
    CodeListModel* codes_;
};

}  // namespace zandrel
