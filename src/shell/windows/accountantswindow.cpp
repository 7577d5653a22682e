/*
 * Builds the accountants screen: three entry boxes, a row of permission toggles, the save and
 * cancel buttons and a paged list of the records. The constructor makes the widgets, binds them to
 * the fields of the logic object, wires their events to its methods, and only then loads and shows
 * the first state. The window itself decides nothing about the records.
 */
#include "shell/windows/accountantswindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/windows/pagedlistview.h"
#include "common/windows/passwordbox.h"

namespace zandrel {
namespace {

// `box` under its caption, in column `column` of `grid`. The record's field
// holds `maxLength` characters; a longer text would be stored cut, and a
// password typed in full would then never match.
QLineEdit* entryBox(QGridLayout* grid, int column, const QString& caption, int maxLength, QLineEdit* box) {
    setTypedLength(box, maxLength);
    // The caption takes the box's own parent, so a box must be given one before it comes here.
    auto* label = makeCaption(caption, box, box->parentWidget());
    label->setAlignment(Qt::AlignCenter);
    grid->addWidget(label, 0, column);
    grid->addWidget(box, 1, column);
    return box;
}

}  // namespace

AccountantsWindow::AccountantsWindow(RecordStore& store, WorkContext& context, const ScreenRequest&,
                                     ScreenOpener opener, QWidget* parent)
    : LogicWindow(QStringLiteral("Form10"), QStringLiteral("المحاسبين"), std::move(opener), parent, true),
      screen_(store, context, *this) {
    // Selecting by object name puts the border round the window alone and not round each child
    // widget. The name must stay the one given to the base class above.
    setStyleSheet(QStringLiteral("#Form10 { border: 2px solid #1f4e79; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(8);

    auto* entry = new QGridLayout();
    entry->setHorizontalSpacing(8);
    nx_ = entryBox(entry, 0, QStringLiteral("اسم المحاسب"), 40, new QLineEdit(this));
    rx_ = entryBox(entry, 1, QStringLiteral("معلومات"), 20, new QLineEdit(this));
    pas_ = entryBox(entry, 2, QStringLiteral("كلمة السر"), 20, new PasswordBox(this));
    nx_->setMinimumWidth(220);
    rx_->setMinimumWidth(180);
    pas_->setMinimumWidth(140);
    // Column 3 is empty and takes the spare width, so the three boxes stay together at the start
    // of the row.
    entry->setColumnStretch(3, 1);
    outer->addLayout(entry);

    auto* toggles = new QHBoxLayout();
    toggles->setSpacing(4);
    // The handler and the binding each hold their own copy of i, so toggle i sets and shows
    // permission i after the loop has ended.
    for (int i = 0; i < kPermissionBoxes; ++i) {
        const QString caption = toQt(permissionCaptions()[static_cast<std::size_t>(i)]);
        auto* toggle = makeToggle(caption, this);
        toggle->setAccessibleName(caption);
        // The logic follows the checked state whatever changed it: a click,
        // the keyboard, or the toggle action a screen reader uses.
        on(toggle, &QPushButton::toggled, &AccountantsScreen::setPermission, i);
        bind({{toggle, [this, i] { return screen_.isChecked(i); }, indexed("o", i)}});
        toggles->addWidget(toggle);
    }
    toggles->addStretch(1);
    outer->addLayout(toggles);

    auto* save = makeButton(QStringLiteral("حفظ"), "Command4", this);
    auto* cancel = makeButton(QStringLiteral("تراجع"), "Command1", this);
    QHBoxLayout* commands = makeListFooter(this, mg_, {save, cancel});
    mg_->setAlignment(Qt::AlignCenter);
    lf_ = makeValueLabel(this);
    // Hidden, yet bound below like mg_, so the logic's list.lf still has its control.
    lf_->setVisible(false);
    commands->addWidget(lf_);
    outer->addLayout(commands);

    std::vector<PagedListView::Column> columns{
        {QStringLiteral("الرقم"), "l", 44},
        {QStringLiteral("اسم المحاسب"), "l1", 150},
        {QStringLiteral("معلومات"), "l2", 110},
        {QStringLiteral("نقد"), "l3", 70, true},
        {QStringLiteral("اجل مشتريات"), "l4", 80, true},
        {QStringLiteral("اجل بيع"), "l5", 70, true},
    };
    std::vector<PagedListView::MarkColumn> marks;
    // One name for each permission box. If kPermissionBoxes grew without a new name here, the
    // array would still compile and its last element would be a null pointer.
    static const std::array<const char*, kPermissionBoxes> markNames{"pp",  "pp1", "pp2", "pp3",
                                                                     "pp4", "pp5", "pp6", "pp7"};
    // The captions come from the same list in the same order as the toggles, so mark column k
    // stands for toggle k.
    for (int k = 0; k < kPermissionBoxes; ++k)
        marks.push_back(
            {toQt(permissionCaptions()[static_cast<std::size_t>(k)]), markNames[static_cast<std::size_t>(k)]});
    list_ = new PagedListView(std::move(columns), std::move(marks), this);
    outer->addWidget(list_);

    // By order of creation the toggles would stand between the password and the save button; the
    // last call brings save directly after the password.
    setTabOrder(nx_, rx_);
    setTabOrder(rx_, pas_);
    setTabOrder(pas_, save);

    // The last three entries draw on the one list object in the logic, so the footer labels and
    // the rows come from the same state.
    bind({
        {nx_, screen_.nx, "nx"},
        {rx_, screen_.rx, "rx"},
        {pas_, screen_.pas, "pas"},
        {mg_, screen_.list.mg, "mg"},
        {lf_, screen_.list.lf, "lf"},
        {list_, screen_.list},
    });
    onEnter(nx_, &AccountantsScreen::enterInName);
    onEnter(rx_, &AccountantsScreen::enterInInfo);
    onEnter(pas_, &AccountantsScreen::enterInPassword);
    onClick(save, &AccountantsScreen::save);
    // Saving on the way out runs the same logic method as the save button.
    askBeforeClosingTyped([this] { logic().save(); });
    onClick(cancel, &AccountantsScreen::cancel);
    on(list_, &PagedListView::scrolled, &AccountantsScreen::scrolled);
    on(list_, &PagedListView::numberClicked, &AccountantsScreen::clickNumber);

    // load runs before refresh, so that the first showing has what load put into the logic.
    screen_.load();
    refresh();
    nx_->setFocus(Qt::OtherFocusReason);
}

}  // namespace zandrel
