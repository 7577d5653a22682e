#include "shell/windows/accountantswindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/windows/pagedlistview.h"

namespace zandrel {
namespace {

QLineEdit* entryBox(QGridLayout* grid, int column, const QString& caption,
                    const std::string& controlName, int maxLength, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignCenter);
    auto* box = new QLineEdit(parent);
    nameControl(box, controlName);
    // The record's field holds this many characters; a longer text would be
    // stored cut, and a password typed in full would then never match.
    box->setMaxLength(maxLength);
    label->setBuddy(box);
    grid->addWidget(label, 0, column);
    grid->addWidget(box, 1, column);
    return box;
}

}  // namespace

AccountantsWindow::AccountantsWindow(RecordStore& store, WorkContext& context,
                                     const ScreenRequest&, ScreenOpener opener, QWidget* parent)
    : ScreenWindow(QStringLiteral("Form10"), toQt(kApplicationTitle), std::move(opener), parent, true),
      screen_(store, context, *this) {
    setStyleSheet(QStringLiteral("#Form10 { border: 2px solid #1f4e79; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(8);

    auto* entry = new QGridLayout();
    entry->setHorizontalSpacing(8);
    nx_ = entryBox(entry, 0, QStringLiteral("اسم المحاسب"), "nx", 40, this);
    rx_ = entryBox(entry, 1, QStringLiteral("معلومات"), "rx", 20, this);
    pas_ = entryBox(entry, 2, QStringLiteral("كلمة السر"), "pas", 20, this);
    setPasswordBox(pas_);
    nx_->setMinimumWidth(220);
    rx_->setMinimumWidth(180);
    pas_->setMinimumWidth(140);
    entry->setColumnStretch(3, 1);
    outer->addLayout(entry);

    auto* toggles = new QHBoxLayout();
    toggles->setSpacing(4);
    for (int i = 0; i < kPermissionBoxes; ++i) {
        const QString caption = toQt(permissionCaptions()[static_cast<std::size_t>(i)]);
        auto* toggle = makeButton(caption, "o(" + std::to_string(i) + ")", this);
        toggle->setAccessibleName(caption);
        toggle->setCheckable(true);
        toggle->setStyleSheet(QStringLiteral(
            "QPushButton { padding: 4px 8px; }"
            "QPushButton:checked { background: #2e7d32; color: white; }"));
        connect(toggle, &QPushButton::clicked, this, [this, i](bool checked) {
            run([this, i, checked] { screen_.setPermission(i, checked); });
        });
        toggles->addWidget(toggle);
        o_[static_cast<std::size_t>(i)] = toggle;
    }
    toggles->addStretch(1);
    outer->addLayout(toggles);

    auto* commands = new QHBoxLayout();
    auto* save = makeButton(QStringLiteral("حفظ"), "Command4", this);
    auto* cancel = makeButton(QStringLiteral("تراجع"), "Command1", this);
    auto* countCaption = new QLabel(QStringLiteral("المجموع"), this);
    mg_ = makeValueLabel("mg", this);
    mg_->setAlignment(Qt::AlignCenter);
    lf_ = makeValueLabel("lf", this);
    lf_->setVisible(false);
    commands->addWidget(save);
    commands->addWidget(cancel);
    commands->addStretch(1);
    commands->addWidget(countCaption);
    commands->addWidget(mg_);
    outer->addLayout(commands);

    std::vector<PagedListView::Column> columns{
        {QStringLiteral("الرقم"), "l", 44},
        {QStringLiteral("اسم المحاسب"), "l1", 150},
        {QStringLiteral("معلومات"), "l2", 110},
        {QStringLiteral("نقد"), "l3", 70},
        {QStringLiteral("اجل مشتريات"), "l4", 80},
        {QStringLiteral("اجل بيع"), "l5", 70},
    };
    std::vector<PagedListView::MarkColumn> marks;
    static const std::array<const char*, kPermissionBoxes> markNames{
        "pp", "pp1", "pp2", "pp3", "pp4", "pp5", "pp6", "pp7"};
    for (int k = 0; k < kPermissionBoxes; ++k)
        marks.push_back({toQt(permissionCaptions()[static_cast<std::size_t>(k)]),
                         markNames[static_cast<std::size_t>(k)]});
    list_ = new PagedListView(std::move(columns), std::move(marks), this);
    outer->addWidget(list_);

    setTabOrder(nx_, rx_);
    setTabOrder(rx_, pas_);
    setTabOrder(pas_, save);

    onEnter(nx_, [this] { run([this] { screen_.enterInName(); }); });
    onEnter(rx_, [this] { run([this] { screen_.enterInInfo(); }); });
    onEnter(pas_, [this] { run([this] { screen_.enterInPassword(); }); });
    connect(save, &QPushButton::clicked, this, [this] { run([this] { screen_.save(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { run([this] { screen_.cancel(); }); });
    connect(list_, &PagedListView::scrolled, this,
            [this](int value) { run([this, value] { screen_.scrolled(value); }); });
    connect(list_, &PagedListView::numberClicked, this,
            [this](int row) { run([this, row] { screen_.clickNumber(row); }); });

    screen_.load();
    refresh();
    nx_->setFocus(Qt::OtherFocusReason);
}

void AccountantsWindow::collect() {
    screen_.nx = fromQt(nx_->text());
    screen_.rx = fromQt(rx_->text());
    screen_.pas = fromQt(pas_->text());
}

void AccountantsWindow::refresh() {
    showText(nx_, screen_.nx);
    showText(rx_, screen_.rx);
    showText(pas_, screen_.pas);
    for (int i = 0; i < kPermissionBoxes; ++i)
        o_[static_cast<std::size_t>(i)]->setChecked(screen_.isChecked(i));
    showText(mg_, screen_.list.mg);
    showText(lf_, screen_.list.lf);
    list_->show(screen_.list);
}

}  // namespace zandrel
