// Every message box the program shows captions its buttons in the program's
// own words, "موافق", "نعم", "لا" and "الغاء", whatever words Qt's
// translation or the desktop's theme give the standard buttons; so does the
// export's folder chooser, which opens over its window and names the kinds
// of its entries in Arabic.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "app/program.h"
#include "common/messages.h"
#include "looks_support.h"
#include "support/guiapp.h"
#include "support/tempdir.h"
#include "tools/windows/backupwindow.h"
#include "tools/windows/exportwindow.h"

namespace zandrel {
namespace {

// The words another translation gives the standard buttons (Qt's own Arabic
// says "حسنًا" for OK); asked before every other translation.
class OtherCaptions : public QTranslator {
public:
    QString translate(const char*, const char* sourceText, const char*, int) const override {
        static const std::map<std::string, const char*> words = {
            {"OK", "حسنًا"}, {"&OK", "حسنًا"}, {"&Yes", "أجل"},     {"Yes", "أجل"},
            {"&No", "كلا"}, {"No", "كلا"},   {"Cancel", "إلغاء"}, {"&Cancel", "إلغاء"},
        };
        const auto found = words.find(sourceText);
        return found == words.end() ? QString() : QString::fromUtf8(found->second);
    }
    bool isEmpty() const override { return false; }
};

const std::vector<std::string> kOk{"موافق"};
const std::vector<std::string> kYesNo{"لا", "نعم"};
const std::vector<std::string> kYesNoCancel{"الغاء", "لا", "نعم"};
const std::vector<std::string> kCancel{"الغاء"};

TEST(MessageBoxes, EveryBoxTheProgramShowsCaptionsItsButtonsInTheProgramsWords) {
    ASSERT_TRUE(loadQtArabic(*qApp));
    OtherCaptions other;
    QApplication::installTranslator(&other);
    testing::ProgramWindows program;
    testing::MessageBoxCloser closer;
    std::vector<std::pair<std::string, std::vector<std::string>>> expected;

    // The three kinds of box every screen shows.
    for (const auto& made : program.all()) {
        std::unique_ptr<QWidget> window = made.make();
        auto* host = dynamic_cast<ScreenWindow*>(window.get());
        if (!host) continue;
        host->showMessage("تم الحفظ");
        expected.emplace_back(made.name + " message", kOk);
        host->askYesNo(" اسم المورد موجود هل تريد اظهاره", "رساله");
        expected.emplace_back(made.name + " question", kYesNo);
        host->askYesNoCancel(kUnsavedChangesQuestion);
        expected.emplace_back(made.name + " question with cancel", kYesNoCancel);
    }
    // The main window's refusal before a login, the backup's and the export's
    // notes, and the start's failure.
    std::unique_ptr<MainWindow> main = program.make<MainWindow>("Form1");
    ASSERT_NE(main, nullptr);
    program.files.context.accountantNumber = 0;
    main->refresh();
    main->button("Command3")->click();
    expected.emplace_back("login first", kOk);
    runBackupNow(*program.files.store, main.get());
    expected.emplace_back("backup", kOk);
    testing::TempDir exported;
    exportToFolder(*program.files.store, QString::fromStdString(exported.path().string()), main.get());
    expected.emplace_back("export", kOk);
    testing::TempDir broken;
    std::filesystem::create_directory(broken.path() / "الكاش.mdb");
    EXPECT_EQ(runProgram({broken.path()}), 1);
    expected.emplace_back("start failure", kOk);

    // The export's folder chooser, cancelled: nothing is exported.
    std::vector<std::string> chooserCaptions;
    QTimer chooserCloser;
    QObject::connect(&chooserCloser, &QTimer::timeout, [&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!chooser) return;
        auto* buttons = chooser->findChild<QDialogButtonBox*>();
        for (QAbstractButton* button : buttons->buttons())
            if (buttons->buttonRole(button) == QDialogButtonBox::RejectRole)
                chooserCaptions.push_back(button->text().toStdString());
        chooser->reject();
    });
    chooserCloser.start(10);
    const std::size_t boxesBefore = closer.captions.size();
    runCsvExport(*program.files.store, main.get());
    chooserCloser.stop();
    EXPECT_EQ(chooserCaptions, kCancel) << "the export's folder chooser";
    EXPECT_EQ(closer.captions.size(), boxesBefore) << "a cancelled chooser exported";

    QApplication::removeTranslator(&other);
    ASSERT_EQ(closer.captions.size(), expected.size()) << "a box did not show";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::vector<std::string> shown = closer.captions[i];
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, expected[i].second) << expected[i].first;
    }
}

// The chooser is centred over the window it was asked from, wherever that
// window stands, and its list says "مجلّد" for a folder and "القرص" for the
// disk's root, as Qt's Arabic catalogue has them.
TEST(MessageBoxes, TheExportsFolderChooserOpensOverItsWindowInArabic) {
    static const bool arabic = loadQtArabic(*qApp);
    ASSERT_TRUE(arabic);
    testing::ProgramWindows program;
    std::unique_ptr<MainWindow> main = program.make<MainWindow>("Form1");
    ASSERT_NE(main, nullptr);
    testing::TempDir folders;
    const std::filesystem::path folder = folders.path() / "الفرع";
    std::filesystem::create_directory(folder);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* name;
        QPoint shift;  // of the window's centre from the screen's
    } places[] = {{"the middle of the screen", {0, 0}}, {"right of and below the middle", {60, 40}}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        main->show();
        main->move(main->pos() + screen.center() + place.shift - main->geometry().center());
        QRect opened;
        std::map<std::string, std::string> kinds;
        int ticks = 0;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!chooser) return;
            if (opened.isNull()) {
                opened = chooser->geometry();
                chooser->setDirectory(QString::fromStdString(folders.path().string()));
            }
            // The list learns the kinds from a thread of its own.
            auto* list = chooser->findChild<QFileSystemModel*>();
            ASSERT_NE(list, nullptr);
            const auto kind = [list](const std::filesystem::path& path) {
                return list->index(QString::fromStdString(path.string()), 2).data().toString().toStdString();
            };
            kinds = {{"folder", kind(folder)}, {"root", kind("/")}};
            if ((!kinds["folder"].empty() && !kinds["root"].empty()) || ++ticks > 500) chooser->reject();
        });
        closer.start(10);
        runCsvExport(*program.files.store, main.get());
        closer.stop();
        ASSERT_FALSE(opened.isNull()) << "the chooser did not open";
        EXPECT_NEAR(opened.center().x(), main->geometry().center().x(), 2);
        EXPECT_NEAR(opened.center().y(), main->geometry().center().y(), 2);
        EXPECT_EQ(kinds["folder"], "مجلّد");
        EXPECT_EQ(kinds["root"], "القرص");
    }
}

}  // namespace
}  // namespace zandrel
