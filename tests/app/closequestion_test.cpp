// Closing a screen never throws typed work away: a record screen whose boxes
// hold a change typed since it loaded or saved, and an invoice with committed
// lines, ask before they close, whether by Escape, the close button or
// "تراجع"; Yes saves and closes (or stays when the save is refused), No
// closes, Cancel stays. Every file is compared after each answer. The
// question's buttons are pressed by their control names.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>

#include "common/messages.h"
#include "looks_support.h"
#include "support/guiapp.h"
#include "support/guikeys.h"

namespace zandrel {
namespace {

using testing::activate;
using testing::findControl;
using testing::MessageBoxCloser;
using testing::ProgramWindows;
using testing::type;
using testing::typeALineUpToItsPrice;
using testing::typeAndEnter;

enum class Way { Escape, CloseButton, CancelButton };

const char* wayName(Way way) {
    switch (way) {
        case Way::Escape: return "Escape";
        case Way::CloseButton: return "close button";
        case Way::CancelButton: return "تراجع";
    }
    return "";
}

class CloseQuestionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qputenv("ZANDREL_CONTROL_NAMES", "1"); }

    static void close(ScreenWindow& window, Way way) {
        switch (way) {
            case Way::Escape: QTest::keyClick(window.windowHandle(), Qt::Key_Escape); break;
            case Way::CloseButton: window.close(); break;
            case Way::CancelButton: findControl<QPushButton>(window, "Command1")->click(); break;
        }
        QApplication::processEvents();
    }
    static void typeInto(ScreenWindow& window, const char* box, const QString& text) {
        QLineEdit* edit = findControl<QLineEdit>(window, box);
        ASSERT_NE(edit, nullptr);
        edit->setFocus(Qt::MouseFocusReason);
        type(window, text);
    }
};

// What a record screen is typed with, and what its save does with it.
struct RecordScreen {
    const char* form;
    const char* box;  // objectName of the box typed into
    const char* text;
    bool hasCancelButton;
    bool saveWrites;  // false: the save refuses what was typed
};

const RecordScreen kRecordScreens[] = {
    {"Form24", "fa", "5", true, true},           // categories
    {"Form7", "nx", "مورد جديد", true, true},    // suppliers
    {"Form19", "nx", "عميل جديد", true, true},   // customers
    {"Form10", "nx", "محاسب جديد", true, true},  // accountants
    {"Form6", "no", "25", false, false},         // item card: no category chosen
    {"Form18", "ge_0", "10", true, true},        // supplier settlement
    {"Form20", "ge_0", "10", true, true},        // customer settlement
    {"Form22", "ge_0", "10", true, true},        // receipt voucher
    {"Form23", "ge_0", "10", true, true},        // payment voucher
};

TEST_F(CloseQuestionTest, ARecordScreenWithATypedChangeAsksBeforeItCloses) {
    for (const RecordScreen& screen : kRecordScreens) {
        for (const Way way : {Way::Escape, Way::CloseButton, Way::CancelButton}) {
            if (way == Way::CancelButton && !screen.hasCancelButton) continue;
            for (const char* reply : {"Yes", "No", "Cancel"}) {
                SCOPED_TRACE(::testing::Message() << screen.form << ", " << wayName(way) << ", " << reply);
                ProgramWindows program;
                MessageBoxCloser closer;
                auto window = program.shown(screen.form);
                ASSERT_NE(window, nullptr);
                typeInto(*window, screen.box, QString::fromUtf8(screen.text));
                const auto before = program.files.allFiles();

                closer.reply = reply;
                close(*window, way);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !closer.texts.empty(); }, 2000));
                EXPECT_EQ(closer.texts.front(), kUnsavedChangesQuestion);

                const bool saved = std::string(reply) == "Yes" && screen.saveWrites;
                const bool closes = std::string(reply) == "No" || saved;
                EXPECT_EQ(window->isVisible(), !closes);
                EXPECT_EQ(program.files.allFiles() != before, saved);
                if (std::string(reply) == "Yes" && !screen.saveWrites) {
                    EXPECT_EQ(closer.texts.size(), 2u) << "the refused save says why";
                }
                if (!closes) {
                    // The typed text is still there, and the question comes again.
                    EXPECT_EQ(findControl<QLineEdit>(*window, screen.box)->text(), QString::fromUtf8(screen.text));
                    closer.texts.clear();
                    closer.reply = "No";
                    close(*window, way);
                    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000));
                    EXPECT_EQ(closer.texts.front(), kUnsavedChangesQuestion);
                }
            }
        }
    }
}

// Nothing typed, a typed change taken back, and a change saved: the screen
// closes at once, without a question.
TEST_F(CloseQuestionTest, ARecordScreenWithNothingUnsavedClosesAtOnce) {
    for (const RecordScreen& screen : kRecordScreens) {
        for (const char* state : {"untouched", "taken back", "saved"}) {
            if (std::string(state) == "saved" && !screen.saveWrites) continue;
            SCOPED_TRACE(::testing::Message() << screen.form << ", " << state);
            ProgramWindows program;
            MessageBoxCloser closer;
            auto window = program.shown(screen.form);
            ASSERT_NE(window, nullptr);
            if (std::string(state) != "untouched") {
                typeInto(*window, screen.box, QString::fromUtf8(screen.text));
                if (std::string(state) == "taken back") {
                    for (int i = 0; i < QString::fromUtf8(screen.text).size(); ++i)
                        QTest::keyClick(window->windowHandle(), Qt::Key_Backspace);
                } else {
                    const char* save = window->findChild<QPushButton*>("Command4") ? "Command4" : "Command1";
                    findControl<QPushButton>(*window, save)->click();
                    QTest::qWait(50);
                    activate(*window);
                }
            }
            const std::size_t shown = closer.texts.size();
            QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000));
            EXPECT_EQ(closer.texts.size(), shown) << "no question";
        }
    }
}

// An invoice with a committed line asks its own question; Yes posts it.
TEST_F(CloseQuestionTest, AnInvoiceWithCommittedLinesAsksBeforeItCloses) {
    for (const char* form : {"Form8", "Form12"}) {
        for (const Way way : {Way::Escape, Way::CloseButton}) {
            for (const char* reply : {"Yes", "No", "Cancel"}) {
                SCOPED_TRACE(::testing::Message() << form << ", " << wayName(way) << ", " << reply);
                ProgramWindows program;
                MessageBoxCloser closer;
                auto window = program.shown(form);
                ASSERT_NE(window, nullptr);

                typeALineUpToItsPrice(*window, "1201");
                ASSERT_TRUE(closer.texts.empty()) << closer.texts.front();
                typeAndEnter(*window, "3");
                ASSERT_EQ(findControl<QLabel>(*window, "asn")->text(), "1");
                const auto before = program.files.allFiles();

                closer.reply = reply;
                close(*window, way);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !closer.texts.empty(); }, 2000));
                EXPECT_EQ(closer.texts.front(), kUnsavedInvoiceQuestion);
                const bool saved = std::string(reply) == "Yes";
                if (saved) {
                    EXPECT_TRUE(QTest::qWaitFor([&] { return closer.texts.size() == 2; }, 2000));
                    EXPECT_EQ(closer.texts.back(), kSavedMessage);
                }
                const bool closes = std::string(reply) != "Cancel";
                EXPECT_TRUE(QTest::qWaitFor([&] { return window->isVisible() != closes; }, 2000));
                EXPECT_EQ(program.files.allFiles() != before, saved);
                if (!closes) {
                    EXPECT_EQ(findControl<QLabel>(*window, "asn")->text(), "1");
                }
            }
        }
    }
}

TEST_F(CloseQuestionTest, AnInvoiceWithoutCommittedLinesClosesAtOnce) {
    for (const char* form : {"Form8", "Form12"}) {
        SCOPED_TRACE(form);
        ProgramWindows program;
        MessageBoxCloser closer;
        auto window = program.shown(form);
        ASSERT_NE(window, nullptr);
        typeALineUpToItsPrice(*window, "1201");
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000));
        EXPECT_TRUE(closer.texts.empty());
    }
}

}  // namespace
}  // namespace zandrel
