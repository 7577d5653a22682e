// A screen reader's press on a control of a window under an open modal window
// (a screen opened from the main window, a message box, a question) does
// nothing, as a key or a click does: no second screen or box opens, no save
// runs and the window shows what it showed. The same press works once the
// modal window is gone. On the accessibility bus, the press comes from
// another process, as a screen reader's does.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTableInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleValueInterface>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/mainwindow.h"
#include "app/typedpurchase_support.h"
#include "common/messages.h"
#include "common/screenid.h"
#include "common/windows/messagebox.h"
#include "invoices/invoicefixture_support.h"
#include "invoices/windows/invoicewindow.h"
#include "masterdata/windows/itemcardwindow.h"
#include "shell/windows/accountantswindow.h"
#include "support/accessibilitybus.h"
#include "support/faultfs.h"
#include "support/guiapp.h"
#include "support/guikeys.h"
#include "support/storefixture.h"
#include "tools/windows/reorderlistwindow.h"

namespace zandrel {
namespace {

using testing::dataFileBytes;
using testing::findControl;
using testing::typeAndEnter;

// A modal window as the tests name it: a box by its text, another by its
// objectName.
std::string describe(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) return "message:" + box->text().toStdString();
    return modal->objectName().toStdString();
}

// Closes a modal window: a box by "الغاء" where it has one, else by its
// default answer; any other window as its close button does, without the
// question a screen asks before it closes.
void dismiss(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        if (QAbstractButton* cancel = box->button(QMessageBox::Cancel))
            cancel->click();
        else
            box->accept();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->done(QDialog::Rejected);
    } else {
        modal->close();
    }
}

// Presses `control` (a widget or a menu entry) as a screen reader does,
// through its accessible "press" action.
using Press = std::function<void(QObject* control)>;
void pressAsScreenReader(QObject* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Every text `window` shows, each with the name of the control showing it,
// which of its options are checked and which of its lists show.
std::string shownTexts(QWidget& window) {
    std::string shown;
    for (QAbstractItemView* list : window.findChildren<QAbstractItemView*>())
        shown += list->objectName().toStdString() + (list->isVisible() ? "=shown\n" : "=hidden\n");
    for (QLabel* label : window.findChildren<QLabel*>())
        shown += label->objectName().toStdString() + "=" + label->text().toStdString() + "\n";
    for (QLineEdit* box : window.findChildren<QLineEdit*>())
        shown += box->objectName().toStdString() + "=" + box->text().toStdString() + "\n";
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isCheckable())
            shown += button->objectName().toStdString() + (button->isChecked() ? "=on\n" : "=off\n");
    return shown;
}

// All that `window` shows, beyond its texts: each box's caret and selected
// text, each scroll bar's place, each chooser's choice and whether its list
// is open, each list's chosen rows, and the control with the focus.
std::string shownState(QWidget& window) {
    // A chooser makes its list when first asked for it.
    std::string shown;
    for (QComboBox* chooser : window.findChildren<QComboBox*>())
        shown += chooser->objectName().toStdString() + "=" + std::to_string(chooser->currentIndex()) +
                 (chooser->view()->isVisible() ? " open\n" : "\n");
    shown += shownTexts(window);
    for (QLineEdit* box : window.findChildren<QLineEdit*>())
        shown += box->objectName().toStdString() + " caret=" + std::to_string(box->cursorPosition()) +
                 " selected=" + box->selectedText().toStdString() + "\n";
    for (QScrollBar* bar : window.findChildren<QScrollBar*>())
        shown += bar->objectName().toStdString() + "=" + std::to_string(bar->value()) + "\n";
    for (QAbstractItemView* list : window.findChildren<QAbstractItemView*>()) {
        if (!list->selectionModel()) continue;
        shown += list->objectName().toStdString() + " chosen=";
        for (const QModelIndex& row : list->selectionModel()->selectedIndexes())
            shown += std::to_string(row.row()) + "." + std::to_string(row.column()) + " ";
        shown += "\n";
    }
    QWidget* focused = window.focusWidget();
    return shown + "focus=" + (focused ? focused->objectName().toStdString() : std::string()) + "\n";
}

// What a press did: the modal windows it opened (each noted and closed at
// once), and whether the data files or the texts of the watched window
// changed.
struct Pressed {
    std::vector<std::string> opened;
    bool filesChanged = false;
    bool textsChanged = false;
    bool quitAsked = false;
};

// Notes whether the program asked to end while it lives, and keeps it
// running. Qt asks only from inside the application's own event loop: the
// test runs there (`insideEventLoop`).
class QuitWatch : public QObject {
public:
    QuitWatch() { qApp->installEventFilter(this); }
    ~QuitWatch() override { qApp->removeEventFilter(this); }
    bool asked = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != qApp || event->type() != QEvent::Quit) return false;
        asked = true;
        return true;
    }
};

// Runs `body` inside the application's event loop, as the program runs.
void insideEventLoop(const std::function<void()>& body) {
    QTimer::singleShot(0, qApp, [&] {
        body();
        QCoreApplication::exit(0);
    });
    QApplication::exec();
}

// Each tick of `kTicks` lets a press that was not refused run: a button's
// press clicks it a moment later, as the user's click would.
constexpr int kTicks = 40;
constexpr int kTick = 10;

// Runs `open`, which shows a modal window and returns once it has closed.
// Once that window shows, presses `control` as a screen reader does, notes
// and closes every modal window the press opens over it, sees what changed,
// and then closes the window. The window that shows is returned in `under`.
// What a window shows, as a test compares it before and after a press.
using Shown = std::function<std::string(QWidget& window)>;

Pressed pressUnder(const std::function<void()>& open, QObject* control, const std::filesystem::path& folder,
                   QWidget& watched, std::string& under, const Press& press = pressAsScreenReader,
                   const Shown& shown = shownTexts) {
    Pressed pressed;
    const QuitWatch quit;
    QWidget* const base = QApplication::activeModalWidget();
    QPointer<QWidget> first;
    testing::FolderBytes files;
    std::string texts;
    int ticks = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == base) return;
        if (!first) {
            first = modal;
            under = describe(modal);
            files = dataFileBytes(folder);
            texts = shown(watched);
            press(control);
            return;
        }
        if (modal != first) {
            pressed.opened.push_back(describe(modal));
            dismiss(modal);
            return;
        }
        if (++ticks < kTicks) return;
        poll.stop();
        pressed.filesChanged = !testing::differing(files, dataFileBytes(folder)).empty();
        pressed.textsChanged = shown(watched) != texts;
        pressed.quitAsked = quit.asked;
        dismiss(modal);
    });
    poll.start(kTick);
    open();
    QApplication::processEvents();
    return pressed;
}

// The same press with no modal window open over the watched one.
Pressed pressAlone(QObject* control, const std::filesystem::path& folder, QWidget& watched,
                   const Press& press = pressAsScreenReader, const Shown& shown = shownTexts) {
    Pressed pressed;
    const QuitWatch quit;
    QWidget* const base = QApplication::activeModalWidget();
    const testing::FolderBytes files = dataFileBytes(folder);
    const std::string texts = shown(watched);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == base) return;
        pressed.opened.push_back(describe(modal));
        dismiss(modal);
    });
    poll.start(kTick);
    press(control);
    for (int i = 0; i < kTicks; ++i) QTest::qWait(kTick);
    pressed.filesChanged = !testing::differing(files, dataFileBytes(folder)).empty();
    pressed.textsChanged = shown(watched) != texts;
    pressed.quitAsked = quit.asked;
    return pressed;
}

// The main window, every button enabled, of a store with one logged-in
// accountant, whose purchase button opens the purchase screen modally.
struct MainWindowScene {
    MainWindowScene() {
        std::array<std::int16_t, 51> permissions{};
        permissions.fill(1);
        mainScreen.applyPermissions(permissions);
        main.show();
    }
    testing::InvoiceFiles files;
    MainScreen mainScreen;
    MainWindow main{*files.store, files.context, mainScreen};
};

TEST(ModalPresses, APressOnTheMainWindowUnderAnOpenScreenOpensNothing) {
    const struct {
        const char* name;
        std::function<QObject*(MainWindow&)> control;
        std::vector<std::string> opensAlone;  // what the press opens with no screen open
        bool quitsAlone;                      // whether it then ends the program
    } cases[] = {
        {"the purchase button", [](MainWindow& main) { return main.button("Command3"); }, {"Form8"}, false},
        {"the export menu entry", [](MainWindow& main) { return main.menuEntry("export"); }, {"QFileDialog"}, false},
        // The program would end with the screen's work unsaved.
        {"خروج", [](MainWindow& main) { return main.button("Command16"); }, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        insideEventLoop([&] {
            MainWindowScene scene;
            QObject* control = c.control(scene.main);
            ASSERT_NE(control, nullptr);
            std::string under;
            const Pressed refused = pressUnder([&] { scene.main.button("Command3")->click(); }, control,
                                               scene.files.dir.path(), scene.main, under);
            EXPECT_EQ(under, "Form8");
            EXPECT_EQ(refused.opened, std::vector<std::string>{});
            EXPECT_FALSE(refused.filesChanged);
            EXPECT_FALSE(refused.quitAsked);

            const Pressed alone = pressAlone(control, scene.files.dir.path(), scene.main);
            EXPECT_EQ(alone.opened, c.opensAlone);
            EXPECT_FALSE(alone.filesChanged);
            EXPECT_EQ(alone.quitAsked, c.quitsAlone);
        });
    }
}

// A window to press on, over the data folder of its store.
class Scene {
public:
    virtual ~Scene() = default;
    // Shows the window as the case needs it.
    virtual void show() = 0;
    virtual QWidget& window() = 0;
    virtual std::filesystem::path folder() const = 0;
};

// The purchase window with one line typed.
class PurchaseScene : public Scene {
public:
    void show() override { ASSERT_NO_FATAL_FAILURE(typed_.showTyped()); }
    QWidget& window() override { return typed_.window; }
    std::filesystem::path folder() const override { return typed_.files.dir.path(); }

private:
    testing::TypedPurchase typed_;
};

// A screen of a store with two item codes, 3 and 7, and an item under its
// reorder level in branch 1.
template <class Window>
class ScreenScene : public Scene {
public:
    ScreenScene() {
        EXPECT_TRUE(files_.store->writeIndexEntry(3, 1).isOk());
        EXPECT_TRUE(files_.store->writeIndexEntry(7, 2).isOk());
        ItemRecord item;
        item.recordNumber = 1;
        item.itemCode = 3;
        item.names[0].set("حليب");
        item.figure(kStock, 1) = 2;
        item.figure(kReorderLevel, 1) = 10;
        EXPECT_TRUE(files_.store->writeRecord(DataFile::Items, 1, item).isOk());
        context_.accountantNumber = 1;
        context_.branchNumber = 1;
        context_.dateText = workingDateText("1426/03/05");
        window_ = std::make_unique<Window>(*files_.store, context_, ScreenRequest{{}, "الفرع", "سالم", 0, {}},
                                           ScreenOpener{}, nullptr);
    }
    void show() override {
        window_->show();
        ASSERT_NO_FATAL_FAILURE(testing::activate(*window_));
    }
    QWidget& window() override { return *window_; }
    std::filesystem::path folder() const override { return files_.dir.path(); }
    RecordStore& store() { return *files_.store; }

private:
    testing::StoreFixture files_;
    WorkContext context_;
    std::unique_ptr<Window> window_;
};

using MakeScene = std::function<std::unique_ptr<Scene>()>;
std::unique_ptr<Scene> purchase() { return std::make_unique<PurchaseScene>(); }
std::unique_ptr<Scene> itemCard() { return std::make_unique<ScreenScene<ItemCardWindow>>(); }
std::unique_ptr<Scene> reorderList() { return std::make_unique<ScreenScene<ReorderListWindow>>(); }

// Makes a case's scene and shows it, with `name`, the control the case acts
// on, found in it.
void showScene(const MakeScene& make, const char* name, std::unique_ptr<Scene>& scene, QWidget*& control) {
    scene = make();
    ASSERT_NO_FATAL_FAILURE(scene->show());
    control = findControl<QWidget>(scene->window(), name);
    ASSERT_NE(control, nullptr);
}

// A box of the program's over `window`.
void showBoxOver(QWidget& window) {
    showMessageBox(&window, QMessageBox::NoIcon, QStringLiteral("رساله"), QStringLiteral("رسالة"), QMessageBox::Ok);
}

TEST(ModalPresses, APressOnAWindowUnderABoxDoesNothing) {
    const std::string saved = std::string("message:") + kSavedMessage;
    const std::string question = std::string("message:") + kUnsavedInvoiceQuestion;
    const std::string noLines = std::string("message:") + kNoLinesMessage;
    const auto pressSave = [](QWidget& window) { findControl<QPushButton>(window, "Command1")->click(); };
    const auto pressEscape = [](QWidget& window) { QTest::keyClick(window.windowHandle(), Qt::Key_Escape); };
    const struct {
        const char* name;
        MakeScene scene;
        std::function<void(QWidget&)> open;
        std::string under;
        const char* control;
        Pressed alone;  // what the press does once the box is gone
    } cases[] = {
        // A second save would run inside the first, with its box over the
        // first one's "تم الحفظ".
        {"حفظ under تم الحفظ", purchase, pressSave, saved, "Command1", {{noLines}, false, false}},
        // The save would write the invoice while the user is still asked
        // whether to save it.
        {"حفظ under the question before closing", purchase, pressEscape, question, "Command1", {{saved}, true, true}},
        // The line would move into the entry row under the question.
        {"a line number under the question before closing", purchase, pressEscape, question, "nl_0", {{}, false, true}},
        // The way of payment would change under the question.
        {"an option under the question before closing", purchase, pressEscape, question, "o1_1", {{}, false, true}},
        // The item card's list of codes would show over its picture.
        {"the code list under a box", itemCard, showBoxOver, "message:رسالة", "Command2", {{}, false, true}},
        // A printer's or a file's chooser would open under the box.
        {"طباعة under a box", reorderList, showBoxOver, "message:رسالة", "print", {{"printDialog"}, false, false}},
        {"PDF under a box", reorderList, showBoxOver, "message:رسالة", "pdf", {{"pdfDialog"}, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Scene> scene;
        QWidget* control = nullptr;
        ASSERT_NO_FATAL_FAILURE(showScene(c.scene, c.control, scene, control));
        std::string under;
        const Pressed refused =
            pressUnder([&] { c.open(scene->window()); }, control, scene->folder(), scene->window(), under);
        EXPECT_EQ(under, c.under);
        EXPECT_EQ(refused.opened, std::vector<std::string>{});
        EXPECT_FALSE(refused.filesChanged);
        EXPECT_FALSE(refused.textsChanged);
        ASSERT_TRUE(scene->window().isVisible());

        const Pressed alone = pressAlone(control, scene->folder(), scene->window());
        EXPECT_EQ(alone.opened, c.alone.opened);
        EXPECT_EQ(alone.filesChanged, c.alone.filesChanged);
        EXPECT_EQ(alone.textsChanged, c.alone.textsChanged);
    }
}

// A screen reader's change to a control of a window under a box, other than
// a press: text set, typed or deleted, the caret or the selection moved, a
// value set, a chooser's list opened, a row chosen, the focus moved. Under
// the box the window shows what it showed; once the box is gone the same
// change is made. Nothing is saved either way.
TEST(ModalPresses, AScreenReadersChangeUnderABoxChangesNothing) {
    using Change = std::function<void(QAccessibleInterface * control)>;
    const auto editable = [](const Change& change) {
        return [change](QAccessibleInterface* control) {
            ASSERT_NE(control->editableTextInterface(), nullptr);
            change(control);
        };
    };
    const auto action = [](QString name) {
        return [name](QAccessibleInterface* control) {
            ASSERT_NE(control->actionInterface(), nullptr);
            ASSERT_TRUE(control->actionInterface()->actionNames().contains(name));
            control->actionInterface()->doAction(name);
        };
    };
    const struct {
        const char* name;
        MakeScene scene;
        const char* control;
        Change change;
    } cases[] = {
        {"text set", purchase, "rf", editable([](QAccessibleInterface* box) {
             box->editableTextInterface()->replaceText(0, box->textInterface()->characterCount(), "999");
         })},
        {"text typed in", purchase, "rf",
         editable([](QAccessibleInterface* box) { box->editableTextInterface()->insertText(0, "9"); })},
        {"text deleted", purchase, "rf",
         editable([](QAccessibleInterface* box) { box->editableTextInterface()->deleteText(0, 1); })},
        {"a box's value set", purchase, "rf",
         [](QAccessibleInterface* box) { box->setText(QAccessible::Value, QStringLiteral("999")); }},
        {"the caret moved", purchase, "rf",
         [](QAccessibleInterface* box) {
             ASSERT_NE(box->textInterface(), nullptr);
             box->textInterface()->setCursorPosition(1);
         }},
        {"text selected", purchase, "rf",
         [](QAccessibleInterface* box) {
             ASSERT_NE(box->textInterface(), nullptr);
             box->textInterface()->setSelection(0, 0, 2);
         }},
        {"a box given the focus", purchase, "rf", action(QAccessibleActionInterface::setFocusAction())},
        {"a scroll bar's value set", purchase, "V",
         [](QAccessibleInterface* bar) {
             ASSERT_NE(bar->valueInterface(), nullptr);
             bar->valueInterface()->setCurrentValue(bar->valueInterface()->maximumValue());
         }},
        {"a chooser's list opened", itemCard, "co", action(QAccessibleActionInterface::showMenuAction())},
        {"a row chosen in a list", reorderList, "li",
         [](QAccessibleInterface* list) {
             ASSERT_NE(list->tableInterface(), nullptr);
             ASSERT_GE(list->tableInterface()->rowCount(), 1);
             list->tableInterface()->selectRow(0);
         }},
        {"a cell of a list toggled", reorderList, "li",
         [](QAccessibleInterface* list) {
             ASSERT_NE(list->tableInterface(), nullptr);
             QAccessibleInterface* cell = list->tableInterface()->cellAt(0, 1);
             ASSERT_NE(cell, nullptr);
             ASSERT_NE(cell->actionInterface(), nullptr);
             cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Scene> scene;
        QWidget* control = nullptr;
        ASSERT_NO_FATAL_FAILURE(showScene(c.scene, c.control, scene, control));
        const Press asScreenReader = [&](QObject* changed) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(changed);
            ASSERT_NE(accessible, nullptr);
            c.change(accessible);
        };
        std::string under;
        const Pressed refused = pressUnder([&] { showBoxOver(scene->window()); }, control, scene->folder(),
                                           scene->window(), under, asScreenReader, shownState);
        EXPECT_EQ(under, "message:رسالة");
        EXPECT_EQ(refused.opened, std::vector<std::string>{});
        EXPECT_FALSE(refused.filesChanged);
        EXPECT_FALSE(refused.textsChanged);

        const Pressed alone = pressAlone(control, scene->folder(), scene->window(), asScreenReader, shownState);
        EXPECT_FALSE(alone.filesChanged);
        EXPECT_TRUE(alone.textsChanged);
    }
}

// A list that a screen reader reads after its rows changed reads the new
// rows, and the cells it was handed before are gone with Qt's own. Qt tells
// a list's interface of new rows only while the accessibility bus is on.
TEST(ModalPresses, AListReadOverTheBusAfterItsRowsChangedReadsTheNewRows) {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "no accessibility bus on this platform";
    ScreenScene<ItemCardWindow> scene;
    ASSERT_NO_FATAL_FAILURE(scene.show());
    testing::AccessibilityBus bus;
    ASSERT_TRUE(bus.found()) << "the program is not on the accessibility bus";
    auto* showCodes = findControl<QPushButton>(scene.window(), "Command2");
    QWidget* list = findControl<QWidget>(scene.window(), "li");
    ASSERT_TRUE(showCodes && list);
    const auto firstCell = [list]() -> QAccessibleInterface* {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
        if (!accessible || !accessible->tableInterface()) return nullptr;
        return accessible->tableInterface()->cellAt(0, 0);
    };
    showCodes->click();
    QAccessibleInterface* before = firstCell();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->text(QAccessible::Name), QStringLiteral("3"));
    const QAccessible::Id handedOut = QAccessible::uniqueId(before);

    ASSERT_TRUE(scene.store().writeIndexEntry(1, 1).isOk());
    showCodes->click();
    QAccessibleInterface* after = firstCell();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->text(QAccessible::Name), QStringLiteral("1"));
    EXPECT_EQ(QAccessible::accessibleInterface(handedOut), nullptr);
}

// A permission toggled by a screen reader under a box over the accountants
// window stays as it was, shown and held; toggled once the box is gone, it
// is the permission the save writes.
TEST(ModalPresses, APermissionToggledUnderABoxStaysAsItWas) {
    testing::StoreFixture files;
    WorkContext context;
    context.dateText = workingDateText("1426/03/05");
    AccountantsWindow window(*files.store, context, ScreenRequest{ScreenId::Accountants, {}, {}, 0, {}}, {}, nullptr);
    window.show();
    findControl<QLineEdit>(window, "nx")->setText(QStringLiteral("سالم"));
    auto* permission = findControl<QPushButton>(window, "o_2");
    const Press toggle = [](QObject* control) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_TRUE(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };

    std::string under;
    const Pressed refused = pressUnder(
        [&] {
            showMessageBox(&window, QMessageBox::NoIcon, QStringLiteral("المحاسبين"), QStringLiteral("رسالة"),
                           QMessageBox::Ok);
        },
        permission, files.dir.path(), window, under, toggle);
    EXPECT_EQ(under, "message:رسالة");
    EXPECT_FALSE(refused.textsChanged);
    EXPECT_FALSE(permission->isChecked());

    const Pressed alone = pressAlone(permission, files.dir.path(), window, toggle);
    EXPECT_TRUE(alone.textsChanged);
    EXPECT_TRUE(permission->isChecked());
    findControl<QPushButton>(window, "Command4")->click();
    ASSERT_EQ(files.store->recordCount(DataFile::Accountants), 1);
    const AccountantRecord saved = files.accountant(1);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(saved.permissions[static_cast<std::size_t>(i)], i == 2 ? 1 : 0) << i;
}

// "حفظ" pressed over the real bus under the question before closing saves
// nothing; pressed once the question is gone, it saves the invoice.
TEST(ModalPresses, AScreenReadersPressOverTheBusUnderTheQuestionSavesNothing) {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "no accessibility bus on this platform";
    testing::TypedPurchase scene;
    ASSERT_NO_FATAL_FAILURE(scene.showTyped());
    testing::AccessibilityBus bus;
    ASSERT_TRUE(bus.found()) << "the program is not on the accessibility bus";
    auto* save = findControl<QPushButton>(scene.window, "Command1");
    const int index = testing::AccessibilityBus::pressIndex(save);
    ASSERT_GE(index, 0);
    std::vector<QString> answers;
    const Press overTheBus = [&](QObject* control) {
        answers.push_back(bus.press(qobject_cast<QWidget*>(control), index));
    };

    std::string under;
    const Pressed refused = pressUnder([&] { QTest::keyClick(scene.window.windowHandle(), Qt::Key_Escape); }, save,
                                       scene.files.dir.path(), scene.window, under, overTheBus);
    EXPECT_EQ(under, std::string("message:") + kUnsavedInvoiceQuestion);
    EXPECT_EQ(refused.opened, std::vector<std::string>{});
    EXPECT_FALSE(refused.filesChanged);
    EXPECT_FALSE(refused.textsChanged);

    const Pressed alone = pressAlone(save, scene.files.dir.path(), scene.window, overTheBus);
    EXPECT_EQ(alone.opened, std::vector<std::string>{std::string("message:") + kSavedMessage});
    EXPECT_TRUE(alone.filesChanged);
    EXPECT_EQ(scene.files.store->recordCount(DataFile::PurchaseInvoices), 1);
    ASSERT_EQ(answers.size(), 2u);
    for (const QString& answer : answers) EXPECT_FALSE(answer.isEmpty()) << "the press did not reach the program";
}

// A text set and a scroll bar's value set over the real bus under the
// question before closing change nothing; once the question is gone they
// are made.
TEST(ModalPresses, AScreenReadersTextAndValueOverTheBusUnderTheQuestionChangeNothing) {
    if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "no accessibility bus on this platform";
    const struct {
        const char* name;
        const char* control;
        std::function<QString(testing::AccessibilityBus&, QWidget*)> call;
    } cases[] = {
        {"text set", "rf", [](testing::AccessibilityBus& bus, QWidget* box) { return bus.setText(box, "999"); }},
        {"a scroll bar's value set", "V",
         [](testing::AccessibilityBus& bus, QWidget* bar) {
             return bus.setValue(bar, static_cast<QScrollBar*>(bar)->maximum());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TypedPurchase scene;
        ASSERT_NO_FATAL_FAILURE(scene.showTyped());
        testing::AccessibilityBus bus;
        ASSERT_TRUE(bus.found()) << "the program is not on the accessibility bus";
        QWidget* control = findControl<QWidget>(scene.window, c.control);
        ASSERT_NE(control, nullptr);
        std::vector<QString> answers;
        const Press overTheBus = [&](QObject* changed) {
            answers.push_back(c.call(bus, qobject_cast<QWidget*>(changed)));
        };

        std::string under;
        const Pressed refused =
            pressUnder([&] { QTest::keyClick(scene.window.windowHandle(), Qt::Key_Escape); }, control,
                       scene.files.dir.path(), scene.window, under, overTheBus, shownState);
        EXPECT_EQ(under, std::string("message:") + kUnsavedInvoiceQuestion);
        EXPECT_FALSE(refused.filesChanged);
        EXPECT_FALSE(refused.textsChanged);

        const Pressed alone = pressAlone(control, scene.files.dir.path(), scene.window, overTheBus, shownState);
        EXPECT_FALSE(alone.filesChanged);
        EXPECT_TRUE(alone.textsChanged);
        ASSERT_EQ(answers.size(), 2u);
        for (const QString& answer : answers) EXPECT_FALSE(answer.isEmpty()) << "the call did not reach the program";
    }
}

}  // namespace
}  // namespace zandrel
