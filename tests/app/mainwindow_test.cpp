// The main window opens each screen modally from its button or its key, with
// the branch and accountant names copied where the button copies them, and
// refuses the screens that need a login before one.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>

#include "app/mainwindow.h"
#include "app/screenregistry.h"
#include "common/messages.h"
#include "common/windows/qttext.h"
#include "store/datafiles.h"
#include "support/guiapp.h"
#include "support/tempdir.h"
#include "tools/csvexport.h"
#include "tools/windows/exportwindow.h"

namespace zandrel {
namespace {

// Drives a real main window over a store in a temporary folder and checks what its buttons, keys,
// menus and status bar show. The fixture hands the window a work context and permissions that the
// tests go on changing, so a login here is just two numbers set in the context, and refresh() is
// called where the display must follow a change. Modal screens block the call that opens them, so
// a timer queued beforehand has to note and close them from inside their own event loop. Key tests
// first wait until the window is active, since shortcuts go to the active window.
struct Opened {
    QString form;  // the objectName of the modal window that showed, or "message"
    // Stays empty when a message box showed or when the window has no label of this name, so an
    // empty text does not tell a blank label from an absent one.
    QString fra;
    QString mh;
};

class MainWindowTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests may use store and
    // window without checking them for null.
    void SetUp() override {
        ASSERT_TRUE(RecordStore::open(dir.path(), store).isOk());
        // The date and both names carry blanks at their ends, and the tests expect them trimmed:
        // "1446/06/20    " has to show as "1446/06/20".
        context.dateText = "1446/06/20    ";
        mainScreen.fr = "  الفرع الرئيسي ";
        mainScreen.mh = " سالم ";
        window = std::make_unique<MainWindow>(*store, context, mainScreen);
        window->show();
    }

    // Runs `act`, and notes and closes the first modal window it shows.
    Opened whatOpens(const std::function<void()>& act) {
        // The zero timer is queued before act runs. If act blocks in a modal window, the timer
        // fires in that window's event loop and closes it, which lets act return. If nothing
        // opens, form stays empty, and the tests read that as "nothing opened".
        Opened opened;
        QTimer::singleShot(0, [&opened] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            // Boxes are told apart by their text, and the prefix keeps such a text from being
            // taken for the objectName of a screen.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                opened.form = QStringLiteral("message:") + box->text();
                box->accept();
                return;
            }
            opened.form = modal->objectName();
            if (auto* fra = modal->findChild<QLabel*>("fra")) opened.fra = fra->text();
            if (auto* mh = modal->findChild<QLabel*>("mh")) opened.mh = mh->text();
            modal->close();
        });
        act();
        // When act opened nothing, the timer may still be waiting. It has to fire here, because it
        // writes through a reference to the local opened, which is gone once this method returns.
        QApplication::processEvents();
        return opened;
    }

    // Members are destroyed in reverse order, so the window goes before the screen, context and
    // store it was built on, and the store goes before its folder. Keep window last and dir first.
    testing::TempDir dir;
    std::unique_ptr<RecordStore> store;
    WorkContext context;
    MainScreen mainScreen;
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, TheWorkingDateShowsWithItsGregorianDateBeside) {
    auto* date = window->findChild<QLabel*>("dt");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->accessibleDescription(), QStringLiteral("dt"));
    // 1446/06/20 is 21 December 2024.
    EXPECT_EQ(date->text(), QStringLiteral("1446/06/20 — 2024-12-21"));
    // The context is changed behind the window, and the label found earlier is read again.
    // refresh() must therefore take the date anew from the context and update the same label
    // rather than replace it.
    context.dateText = "1448/07/15    ";
    window->refresh();
    EXPECT_EQ(date->text(), QStringLiteral("1448/07/15 — 2026-12-24"));
}

// Each row gives a button, the screen it must open and whether the names are copied. The login and
// its accountant record are set up first, so that no row ends in the login message instead of its
// screen.
TEST_F(MainWindowTest, EachButtonOpensItsScreenWithTheNamesWhereItCopiesThem) {
    context.accountantNumber = 1;
    context.branchNumber = 1;
    AccountantRecord accountant;
    accountant.recordNumber = 1;
    ASSERT_TRUE(store->writeRecord(DataFile::Accountants, 1, accountant).isOk());
    store->recordCount(DataFile::Accountants);

    const struct {
        const char* button;
        const char* form;
        bool copies;
    } cases[] = {
        {"Command7", "Form12", true},  {"Command3", "Form8", true},    {"Command10", "Form24", false},
        {"Command1", "Form6", false},  {"Command8", "Form19", true},   {"Command2", "Form7", true},
        {"Command5", "Form10", false}, {"Command12", "Form16", false}, {"Command4", "Form9", false},
        {"Command6", "Form14", false}, {"Command15", "Form22", true},  {"Command14", "Form23", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const Opened opened = whatOpens([&] { window->button(c.button)->click(); });
        EXPECT_EQ(opened.form.toStdString(), c.form);
        // A row with false asks for an empty text, which a screen without such a label meets as
        // well as one that leaves it blank.
        EXPECT_EQ(opened.fra.toStdString(), c.copies ? "الفرع الرئيسي" : "");
        EXPECT_EQ(opened.mh.toStdString(), c.copies ? "سالم" : "");
    }
}

TEST_F(MainWindowTest, TheKeysOpenTheirScreensOnlyWhileTheirButtonsAreEnabled) {
    // The braces set all 51 entries to zero, so every permission not set below is refused.
    std::array<std::int16_t, 51> permissions{};
    permissions[0] = 1;  // the item card only
    mainScreen.applyPermissions(permissions);
    window->refresh();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The card shows and saves the current branch's figures: before a login
    // there is none.
    EXPECT_EQ(whatOpens([&] { QTest::keyClick(window->windowHandle(), Qt::Key_F6); }).form.toStdString(),
              std::string("message:") + kLoginFirstMessage);
    context.accountantNumber = 1;
    context.branchNumber = 1;
    // The message box took the activation, so the window has to become active again before the
    // next key can reach its shortcuts.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(whatOpens([&] { QTest::keyClick(window->windowHandle(), Qt::Key_F6); }).form.toStdString(), "Form6");
    // The login is already set at this point, so an empty form shows that the permission disabled
    // the key. A refusal for want of a login would have come back as "message:" with its text.
    EXPECT_EQ(whatOpens([&] { QTest::keyClick(window->windowHandle(), Qt::Key_F4); }).form.toStdString(), "");
    EXPECT_EQ(whatOpens([&] { QTest::keyClick(window->windowHandle(), Qt::Key_F2); }).form.toStdString(), "");
    EXPECT_FALSE(window->button("Command3")->isEnabled());
    EXPECT_FALSE(window->menuEntry("f4")->isEnabled());
}

// The outer timer fires inside the modal loop of Form24. It queues the inner timer before pressing
// F6, so that timer runs whether F6 opens a second modal window, and blocks there, or does
// nothing.
TEST_F(MainWindowTest, NoKeyOpensAScreenOverAnOpenScreen) {
    QString topAfterKey;
    QTimer::singleShot(0, [&] {
        QWidget* categories = QApplication::activeModalWidget();
        ASSERT_NE(categories, nullptr);
        QTimer::singleShot(0, [&, categories] {
            // Anything F6 had opened would be the active modal window now and be recorded in place
            // of Form24. Closing the top window and then categories ends both loops in that case;
            // otherwise both calls reach the same window.
            topAfterKey = QApplication::activeModalWidget()->objectName();
            QApplication::activeModalWidget()->close();
            categories->close();
        });
        QTest::keyClick(categories->windowHandle(), Qt::Key_F6);
    });
    window->button("Command10")->click();
    EXPECT_EQ(topAfterKey.toStdString(), "Form24");
}

TEST_F(MainWindowTest, F7AndTheMenuEntryOpenTheTransferScreenAfterALogin) {
    EXPECT_EQ(whatOpens([&] { window->menuEntry("f7")->trigger(); }).form.toStdString(),
              "message:يجب تسجيل دخول محاسب اولا");
    // No refresh() follows, so the login check has to read the context at the moment the entry is
    // triggered.
    context.accountantNumber = 1;
    context.branchNumber = 1;
    AccountantRecord accountant;
    accountant.recordNumber = 1;
    ASSERT_TRUE(store->writeRecord(DataFile::Accountants, 1, accountant).isOk());
    EXPECT_EQ(window->menuEntry("f7")->text().remove(QLatin1Char('&')).toStdString(), "تحويل");
    EXPECT_EQ(whatOpens([&] { window->menuEntry("f7")->trigger(); }).form.toStdString(), "Form15");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(whatOpens([&] { QTest::keyClick(window->windowHandle(), Qt::Key_F7); }).form.toStdString(), "Form15");
}

TEST_F(MainWindowTest, AnInvoiceBeforeALoginSaysSoAndOpensNothing) {
    // The fixture leaves the accountant and branch numbers at their defaults, which count as no
    // login.
    const Opened opened = whatOpens([&] { window->button("Command3")->click(); });
    EXPECT_EQ(opened.form.toStdString(), "message:يجب تسجيل دخول محاسب اولا");
}

TEST_F(MainWindowTest, UntilAnAccountantExistsTheStatusBarSaysHowToBegin) {
    auto* note = window->findChild<QLabel*>("firstStartNote");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text().toStdString(), "أضف محاسبا من شاشة المحاسبين، ثم أعد تشغيل البرنامج لتسجيل الدخول");

    // The accountants screen saves the first accountant; when it closes, the
    // note has done its work.
    QTimer::singleShot(0, [&] {
        // The record goes straight to the store while the screen is open, in place of a save
        // through its fields. The window has to look at the store again after the screen closes,
        // since nothing else tells it to hide the note.
        AccountantRecord accountant;
        accountant.recordNumber = 1;
        ASSERT_TRUE(store->writeRecord(DataFile::Accountants, 1, accountant).isOk());
        QApplication::activeModalWidget()->close();
    });
    window->button("Command5")->click();
    EXPECT_FALSE(note->isVisible());
}

TEST(MainWindowAccess, TheStatusBarSaysWhichFilesWereClosedToOtherUsers) {
    testing::TempDir dir;
    const auto accountants = dir.path() / dataFileInfo(DataFile::Accountants).name;
    // An empty file is enough here. Its mode is set by chmod because the one it is created with
    // depends on the umask of the process.
    std::ofstream(accountants).flush();
    ASSERT_EQ(::chmod(accountants.c_str(), 0666), 0);

    // Both rounds open the same folder. The first finds the file open to others, closes it and
    // says so; the second finds it already closed, and the note must then not exist at all, not
    // merely be hidden.
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first);
        std::unique_ptr<RecordStore> store;
        ASSERT_TRUE(RecordStore::open(dir.path(), store).isOk());
        WorkContext context;
        MainScreen mainScreen;
        MainWindow window(*store, context, mainScreen);
        auto* note = window.findChild<QLabel*>("accessNote");
        if (first) {
            ASSERT_NE(note, nullptr);
            EXPECT_EQ(note->text().toStdString(),
                      "منع البرنامج المستخدمين الاخرين من قراءة ملفات البيانات: المحاسبين.mdb");
        } else {
            EXPECT_EQ(note, nullptr) << "the file was closed to others at the first start";
        }
    }
}

TEST(MainWindowFolder, TheStatusBarNamesTheOpenFolderWithoutWideningTheWindow) {
    testing::TempDir dir;
    std::filesystem::path folder = dir.path();
    // Each folder name has 21 characters, so eight levels with their separators add 176 characters
    // to the path of the temporary folder.
    for (int level = 0; level < 8; ++level) folder /= "دفاتر الفرع الرئيسي " + std::to_string(level);
    std::filesystem::create_directories(folder);
    std::unique_ptr<RecordStore> store;
    ASSERT_TRUE(RecordStore::open(folder, store).isOk());
    WorkContext context;
    MainScreen mainScreen;
    MainWindow window(*store, context, mainScreen);
    window.show();
    auto* label = window.findChild<QLabel*>("dataFolder");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    const QString path = QString::fromStdString(folder.string());
    EXPECT_TRUE(label->text().contains(path)) << label->text().toStdString();
    EXPECT_EQ(label->toolTip(), path);
    // The label must hold the whole path and still not stretch the window. The minimum is checked
    // besides the present width, because a long label can raise the minimum through the layout.
    EXPECT_LE(window.frameGeometry().width(), 1366);
    EXPECT_LE(window.minimumSizeHint().width(), 1366);
}

TEST_F(MainWindowTest, TheToolsMenuOffersTheExportAndTheReorderListAlways) {
    // An empty array clears every permission, so the entries found enabled below do not depend on
    // one.
    mainScreen.applyPermissions({});
    window->refresh();
    auto* menu = window->findChild<QMenu*>("mnuTools");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title().remove(QLatin1Char('&')), QStringLiteral("ادوات"));
    for (const auto& [control, caption] :
         {std::pair{"export", "تصدير"}, std::pair{"reorder", "الاصناف تحت حد الطلب"}}) {
        SCOPED_TRACE(control);
        QAction* entry = window->menuEntry(control);
        EXPECT_TRUE(menu->actions().contains(entry));
        EXPECT_EQ(entry->text().remove(QLatin1Char('&')), QString::fromUtf8(caption));
        EXPECT_TRUE(entry->shortcut().isEmpty());
    }
    EXPECT_TRUE(window->menuEntry("export")->isEnabled());
    EXPECT_TRUE(window->menuEntry("reorder")->isEnabled());
    // The export asks for a folder first; closed without one, it writes nothing.
    const Opened opened = whatOpens([&] { window->menuEntry("export")->trigger(); });
    EXPECT_EQ(opened.form, QStringLiteral("QFileDialog"));
    // The reorder list is of the current branch: a login comes first.
    const Opened refused = whatOpens([&] { window->menuEntry("reorder")->trigger(); });
    EXPECT_EQ(refused.form.toStdString(), std::string("message:") + kLoginFirstMessage);
}

// A tool that drives the program over the accessibility bus finds each menu
// entry by its control name, reads its caption and shortcut, and presses it.
TEST_F(MainWindowTest, EveryMenuEntryOffersItsControlNameToAssistiveTools) {
    // This is a checklist for both menus: each entry found is erased from it. An unknown or
    // repeated entry then fails the lookup, and one that no menu holds is left over at the end.
    // Entries of the tools menu are expected to have no shortcut.
    std::vector<MenuEntry> entries = invoicesMenu();
    for (const ScreenRow& row : screenRows())
        if (row.tools) entries.push_back(MenuEntry{row.tools->control, row.tools->caption, "", ""});
    for (const char* menuName : {"mnuInvoices", "mnuTools"}) {
        auto* menu = window->findChild<QMenu*>(menuName);
        ASSERT_NE(menu, nullptr);
        QAccessibleInterface* accessibleMenu = QAccessible::queryAccessibleInterface(menu);
        ASSERT_NE(accessibleMenu, nullptr);
        ASSERT_EQ(accessibleMenu->childCount(), menu->actions().size());
        for (int i = 0; i < accessibleMenu->childCount(); ++i) {
            QAccessibleInterface* entry = accessibleMenu->child(i);
            ASSERT_NE(entry, nullptr);
            const std::string control = fromQt(entry->text(QAccessible::Description));
            SCOPED_TRACE(control);
            const auto known =
                std::find_if(entries.begin(), entries.end(), [&](const MenuEntry& e) { return e.control == control; });
            ASSERT_TRUE(known != entries.end()) << "no menu entry is named \"" << control << "\"";
            EXPECT_EQ(fromQt(entry->text(QAccessible::Name)), known->caption);
            EXPECT_EQ(fromQt(entry->text(QAccessible::Accelerator)), known->shortcut);
            EXPECT_EQ(entry->role(), QAccessible::MenuItem);
            EXPECT_EQ(entry->parent(), accessibleMenu);
            ASSERT_NE(entry->actionInterface(), nullptr);
            EXPECT_TRUE(entry->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
            entries.erase(known);
        }
    }
    // GoogleTest evaluates the streamed text only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(entries.empty()) << entries.front().control << " is not in a menu";

    // Pressed as a tool presses it, an entry runs once the call has returned;
    // here it says that a login comes first.
    QAction* reorder = window->menuEntry("reorder");
    QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(reorder);
    ASSERT_NE(entry, nullptr);
    int triggered = 0;
    QObject::connect(reorder, &QAction::triggered, [&] { ++triggered; });
    QString shown;
    // The press returns before the box exists, so a repeating timer looks for it every 10 ms,
    // where a single shot could fire too early. The box blocks inside the wait below until this
    // timer accepts it.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    closer.start();
    entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(triggered, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 2000));
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(fromQt(shown), kLoginFirstMessage);
}

TEST_F(MainWindowTest, TheExportWritesTheFilesIntoTheFolderAndSaysSo) {
    testing::TempDir folder;
    // It must exist before the export starts, because the closing message shows within that call
    // and its text is read from here afterwards.
    testing::MessageBoxCloser closer;
    exportToFolder(*store, QString::fromStdString(folder.path().string()), window.get());
    EXPECT_EQ(closer.texts, std::vector<std::string>{std::string(kExportDoneMessage) + "\n" + folder.path().string()});
    // Data files are numbered from 1 up to and including kDataFileCount. The store has no records
    // written by this test, so a file without records must be exported too.
    for (int f = 1; f <= kDataFileCount; ++f)
        EXPECT_TRUE(std::filesystem::exists(folder.path() / csvFileName(static_cast<DataFile>(f)))) << f;
}

}  // namespace
}  // namespace zandrel

namespace zandrel {
namespace {

// Every menu and entry has a mnemonic of its own within its bar or menu, the
// entries keep their F-keys, and F10 or Alt alone opens the menu bar.
TEST_F(MainWindowTest, EveryMenuIsReachedFromTheKeyboard) {
    QStringList bar;
    for (QAction* menuAction : window->menuBar()->actions()) {
        // mnemonic() gives an empty sequence for a text without a marked letter, so the first
        // check catches a missing mnemonic and the second a repeated one.
        const QKeySequence key = QKeySequence::mnemonic(menuAction->text());
        EXPECT_FALSE(key.isEmpty()) << menuAction->text().toStdString();
        EXPECT_FALSE(bar.contains(key.toString())) << menuAction->text().toStdString();
        bar << key.toString();
        // The list starts anew for each menu, so two menus may use the same letter but two entries
        // of one menu may not.
        QStringList entries;
        for (QAction* entry : menuAction->menu()->actions()) {
            const QKeySequence entryKey = QKeySequence::mnemonic(entry->text());
            EXPECT_FALSE(entryKey.isEmpty()) << entry->text().toStdString();
            EXPECT_FALSE(entries.contains(entryKey.toString())) << entry->text().toStdString();
            entries << entryKey.toString();
        }
    }
    // Without this count the loop would also pass on an empty menu bar.
    EXPECT_EQ(bar.size(), 2);
    for (const auto& entry : invoicesMenu())
        EXPECT_EQ(window->menuEntry(entry.control)->shortcut(), QKeySequence(QString::fromUtf8(entry.shortcut)));

    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Sends the keys, waits up to two seconds for a menu to pop up, then closes it and clears the
    // bar's active entry so that the next keys start from a closed bar. A case that expects no
    // menu waits the full two seconds.
    const auto opens = [&](const std::function<void()>& keys) {
        keys();
        const bool open = QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }, 2000);
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        window->menuBar()->setActiveAction(nullptr);
        QApplication::processEvents();
        return open;
    };
    EXPECT_TRUE(opens([&] { QTest::keyClick(window->windowHandle(), Qt::Key_F10); }));
    EXPECT_TRUE(opens([&] {
        QTest::keyPress(window->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(window->windowHandle(), Qt::Key_Alt);
    }));
    EXPECT_FALSE(opens([&] {
        QTest::keyPress(window->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
        // Z comes between the press and the release of Alt, so the release must no longer count as
        // Alt alone.
        QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::AltModifier);
        QTest::keyRelease(window->windowHandle(), Qt::Key_Alt);
    })) << "Alt with another key is a shortcut, not the menu bar";
}

}  // namespace
}  // namespace zandrel
