#include "app/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <map>
#include <memory>
#include <utility>

#include "app/screenregistry.h"
#include "common/windows/blockedbymodal.h"
#include "common/windows/look.h"
#include "common/windows/menuentry.h"
#include "common/windows/screenfit.h"
#include "common/windows/screenwindow.h"
#include "store/hijri.h"

namespace zandrel {

MainWindow::MainWindow(RecordStore& store, WorkContext& context, MainScreen& mainScreen, QWidget* parent)
    : QMainWindow(parent), store_(store), mainScreen_(mainScreen), context_(context),
      screens_(store, context, mainScreen) {
    refuseChangesUnderModal();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(toQt(kApplicationTitle));
    setLayoutDirection(Qt::RightToLeft);
    setFont(screenFont(11));

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    // Tight enough for 1366×768 beside a task bar, with the title bar, the
    // menu and the status bar's notes; a smaller screen scrolls the column.
    column->setContentsMargins(40, 6, 40, 6);
    column->setSpacing(4);

    auto* title = new QLabel(toQt(kApplicationTitle), central);
    nameControl(title, "Label2");
    title->setFont(screenFont(22, true));
    title->setStyleSheet(QStringLiteral("color: white;"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    auto* labels = new QGridLayout();
    const auto addLabel = [&](int row, const QString& caption, const std::string& name) {
        auto* captionLabel = new QLabel(caption, central);
        captionLabel->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
        auto* value = makeValueLabel(central);
        nameControl(value, name);
        value->setMinimumWidth(220);
        // Light on the gradient, in the palette's box colours.
        value->setAutoFillBackground(true);
        value->setBackgroundRole(QPalette::Base);
        captionLabel->setBuddy(value);
        labels->addWidget(captionLabel, row, 0);
        labels->addWidget(value, row, 1);
        return value;
    };
    fr_ = addLabel(0, QStringLiteral("الفرع"), "fr");
    mh_ = addLabel(1, QStringLiteral("المحاسب"), "mh");
    labels->setColumnStretch(2, 1);
    column->addLayout(labels);

    // The working date, quietly, with its Gregorian date beside it.
    date_ = new QLabel(central);
    nameControl(date_, "dt");
    date_->setFont(screenFont(10));
    date_->setStyleSheet(QStringLiteral("color: #dce8f0;"));
    column->addWidget(date_);

    for (const auto& entry : mainButtons()) {
        QPushButton* button = makeButton(toQt(entry.caption), entry.control, central);
        button->setMinimumSize(260, 26);
        button->setVisible(entry.visible);
        buttons_[entry.control] = button;
        if (entry.visible) column->addWidget(button, 0, Qt::AlignHCenter);
        const std::string control = entry.control;
        if (entry.screen) {
            connect(button, &QPushButton::clicked, this, [this, control] { runButton(control); });
        } else {
            connect(button, &QPushButton::clicked, this, [this] {
                if (!isBlockedByModal(this)) QApplication::quit();
            });
        }
    }
    column->addStretch(1);
    setCentralWidget(central);

    // Every menu and entry has a mnemonic: the first letter of its caption
    // that no menu of the bar, or no entry of its menu, took before it. An
    // entry without a shortcut gets the empty key sequence, which is none.
    auto taken = std::make_shared<std::map<QObject*, QString>>();
    const auto withMnemonic = [taken](QObject* in, const std::string& caption) {
        const QString text = toQt(caption);
        QString& used = (*taken)[in];
        for (int i = 0; i < text.size(); ++i) {
            const QChar letter = text[i].toLower();
            if (!letter.isLetter() || used.contains(letter)) continue;
            used += letter;
            return text.left(i) + QLatin1Char('&') + text.mid(i);
        }
        return text;
    };
    const auto addMenu = [this, withMnemonic](const char* caption, const QString& name) {
        QMenu* menu = menuBar()->addMenu(withMnemonic(menuBar(), caption));
        menu->setObjectName(name);
        return menu;
    };
    const auto addEntry = [this, withMnemonic](QMenu* menu, const std::string& control, const std::string& caption,
                                               const std::string& shortcut, auto run) {
        QAction* action = menu->addAction(withMnemonic(menu, caption));
        nameMenuEntry(action, control);
        action->setShortcut(QKeySequence(toQt(shortcut)));
        action->setShortcutContext(Qt::ApplicationShortcut);
        connect(action, &QAction::triggered, this, run);
        menuEntries_[control] = action;
    };
    QMenu* invoices = addMenu(kInvoicesMenuCaption, QStringLiteral("mnuInvoices"));
    for (const auto& entry : invoicesMenu()) {
        const std::string control = entry.control;
        addEntry(invoices, control, entry.caption, entry.shortcut, [this, control] { runButton(control); });
    }
    QMenu* tools = addMenu(kToolsMenuCaption, QStringLiteral("mnuTools"));
    for (const ScreenRow& row : screenRows()) {
        if (!row.tools) continue;
        const ScreenId screen = row.id;
        addEntry(tools, row.tools->control, row.tools->caption, "", [this, screen] { runTool(screen); });
    }
    // The status bar takes its colours from the palette, not from the
    // gradient behind it, so its texts stay readable.
    statusBar()->setAutoFillBackground(true);
    // The note of the first start above the folder whose files are open, and
    // the notes of the start's backup and of the folder's access below it,
    // each on a line of its own across the whole bar. The folder is named so that nobody works on other
    // books unawares; the marks keep the path left to right inside the Arabic
    // line, and a path too long for the bar is cut rather than widening the
    // window, and shows whole as the label's tip.
    auto* texts = new QWidget(this);
    notes_ = new QVBoxLayout(texts);
    notes_->setContentsMargins(0, 0, 0, 0);
    notes_->setSpacing(0);
    firstStart_ = new QLabel(texts);
    nameControl(firstStart_, "firstStartNote");
    firstStart_->setWordWrap(true);
    notes_->addWidget(firstStart_);
    if (const auto* folderStore = dynamic_cast<const FolderStore*>(&store)) {
        const QString folder = QString::fromStdString(folderStore->directory().string());
        auto* folderLabel =
            new QLabel(QStringLiteral("مجلد البيانات: \u200E") + folder + QStringLiteral("\u200E"), texts);
        nameControl(folderLabel, "dataFolder");
        folderLabel->setToolTip(folder);
        folderLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        notes_->addWidget(folderLabel);
    }
    // A store on a server names its database and its server instead.
    if (const std::string where = store.locationNote(); !where.empty()) {
        auto* location = new QLabel(toQt(where), texts);
        nameControl(location, "locationNote");
        notes_->addWidget(location);
    }
    statusBar()->addWidget(texts, 1);
    addNote(accessNote(store.accessReport()), "accessNote");
    refresh();
}

void MainWindow::addNote(const std::string& note, const std::string& controlName) {
    if (note.empty()) return;
    auto* label = new QLabel(toQt(note), notes_->parentWidget());
    nameControl(label, controlName);
    label->setWordWrap(true);
    notes_->addWidget(label);
}

void MainWindow::showBackupNote(const std::string& note) { addNote(note, "backupNote"); }

void MainWindow::setVisible(bool visible) {
    if (visible && !std::exchange(fitted_, true)) {
        // As tall as the column and the notes need, once every note is in.
        resize(560, sizeHint().height());
        fitWithin(this, roomOnScreen(this));
    }
    QMainWindow::setVisible(visible);
}

void MainWindow::refresh() {
    showText(date_, hijriWithGregorian(context_.dateText));
    // Until an accountant exists, and so after the accountants screen closes.
    const std::string note = firstStartNote(store_);
    showText(firstStart_, note);
    firstStart_->setVisible(!note.empty());
    showText(fr_, mainScreen_.fr);
    showText(mh_, mainScreen_.mh);
    for (auto& [control, button] : buttons_) button->setEnabled(mainScreen_.isEnabled(control));
    // The tools' entries are always enabled.
    for (const auto& entry : invoicesMenu())
        menuEntries_.at(entry.control)->setEnabled(mainScreen_.isEnabled(entry.control));
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    altAlone_ = event->key() == Qt::Key_Alt;
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        openMenuBar();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Alt && std::exchange(altAlone_, false)) {
        openMenuBar();
        return;
    }
    QMainWindow::keyReleaseEvent(event);
}

void MainWindow::openMenuBar() {
    const QList<QAction*> menus = menuBar()->actions();
    if (menus.isEmpty()) return;
    menuBar()->setFocus(Qt::ShortcutFocusReason);
    menuBar()->setActiveAction(menus.first());
}

void MainWindow::runButton(const std::string& control) {
    if (isBlockedByModal(this)) return;
    const auto request = mainScreen_.requestFor(control);
    if (!request) return;
    screens_.open(*request, this);
    // A screen may change what the main screen shows (the branch selection).
    refresh();
}

void MainWindow::runTool(ScreenId screen) {
    if (isBlockedByModal(this)) return;
    screens_.open(mainScreen_.toolRequest(screen), this);
    refresh();
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(18, 74, 120));
    gradient.setColorAt(1, QColor(40, 140, 120));
    painter.fillRect(rect(), gradient);
    QMainWindow::paintEvent(event);
}

}  // namespace zandrel
