// A password typed into the login and into the accountants window, heard as
// a screen reader hears it: every accessibility event Qt raises is caught,
// and none of them, nor any text, value or name of a control, carries a
// typed character, in any echo mode; the password still reaches the logic.

#include <gtest/gtest.h>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <string>
#include <vector>

#include "common/screenid.h"
#include "shell/windows/accountantswindow.h"
#include "shell/windows/loginwindow.h"
#include "support/accessibilitybus.h"
#include "support/guiapp.h"
#include "support/guikeys.h"
#include "support/storefixture.h"

namespace zandrel {
namespace {

using testing::activate;
using testing::findControl;
using testing::MessageBoxCloser;
using testing::StoreFixture;
using testing::type;

// Letters that no caption, title or value of these windows holds.
const QString kPassword = QStringLiteral("qxz");

// Every text that reached the accessibility layer while it lives: what each
// event carried, and the name, value, description and text of the control
// each event was about, read when the event came.
class Listener {
public:
    Listener() {
        current_ = this;
        previous_ = QAccessible::installUpdateHandler(&Listener::hear);
        // The bridge switches on once it has found the accessibility bus.
        for (int i = 0; i < 500 && !QAccessible::isActive(); ++i) QTest::qWait(10);
        EXPECT_TRUE(QAccessible::isActive()) << "Qt raises no accessibility events here";
    }
    ~Listener() {
        QAccessible::installUpdateHandler(previous_);
        current_ = nullptr;
    }

    // What was heard that holds a character of `secret`, one line each.
    std::vector<std::string> holding(const QString& secret) const {
        std::vector<std::string> found;
        for (const QString& text : heard_)
            for (QChar c : secret)
                if (text.contains(c)) {
                    found.push_back(text.toStdString());
                    break;
                }
        return found;
    }
    // How many events about `box` carried inserted text.
    int insertionsInto(const QObject* box) const { return insertions_.count(box); }

private:
    static void hear(QAccessibleEvent* event) { current_->record(event); }

    void record(QAccessibleEvent* event) {
        switch (event->type()) {
            case QAccessible::TextInserted:
                heard_ << static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
                insertions_ << event->object();
                break;
            case QAccessible::TextRemoved:
                heard_ << static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
                break;
            case QAccessible::TextUpdated: {
                auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
                heard_ << update->textInserted() << update->textRemoved();
                break;
            }
            case QAccessible::ValueChanged:
                heard_ << static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
                break;
            default: break;
        }
        QAccessibleInterface* control = event->accessibleInterface();
        if (!control) return;
        for (auto t : {QAccessible::Name, QAccessible::Value, QAccessible::Description}) heard_ << control->text(t);
        if (QAccessibleTextInterface* text = control->textInterface()) heard_ << text->text(0, text->characterCount());
    }

    static inline Listener* current_ = nullptr;
    QAccessible::UpdateHandler previous_ = nullptr;
    QStringList heard_;
    QList<const QObject*> insertions_;
};

class SpokenPasswordTest : public ::testing::TestWithParam<QLineEdit::EchoMode> {
protected:
    // The windows as a person's screen reader meets them, without control
    // names (whose letters a password may hold).
    SpokenPasswordTest() {
        qunsetenv("ZANDREL_CONTROL_NAMES");
        context.dateText = workingDateText("1426/03/05");
    }
    ~SpokenPasswordTest() override { qputenv("ZANDREL_CONTROL_NAMES", "1"); }

    static void press(QWidget& window, Qt::Key key) { QTest::keyClick(window.windowHandle(), key); }

    StoreFixture files;
    WorkContext context;
    MainScreen mainScreen;
};

TEST_P(SpokenPasswordTest, TheLoginsPasswordIsNeverHeard) {
    files.addAccountant({"سالم", kPassword.toStdString(), {1, 1, 1, 1, 1, 1, 1, 1}, {}, ""});
    Listener listener;
    MessageBoxCloser boxes;
    LoginWindow window(*files.store, context, mainScreen, nullptr);
    window.show();
    activate(window);
    auto* te = findControl<QLineEdit>(window, "te");
    te->setEchoMode(GetParam());

    press(window, Qt::Key_Down);
    ASSERT_TRUE(te->hasFocus());
    // A slip and its mending, then the rest: the logic gets what the user
    // meant, the accessibility layer none of it.
    type(window, QStringLiteral("qw"));
    press(window, Qt::Key_Backspace);
    type(window, QStringLiteral("xz"));
    press(window, Qt::Key_Left);
    press(window, Qt::Key_Delete);
    type(window, QStringLiteral("z"));
    press(window, Qt::Key_Return);

    // Without echo Qt moves no cursor, so Left and Delete do nothing there;
    // what matters in that mode is only that nothing is heard.
    if (GetParam() != QLineEdit::NoEcho) {
        EXPECT_EQ(boxes.texts, std::vector<std::string>{});
        EXPECT_EQ(context.accountantNumber, 1);
    }
    EXPECT_GT(listener.insertionsInto(te), 0) << "no typing was heard at all";
    EXPECT_EQ(listener.holding(kPassword + QLatin1Char('w')), std::vector<std::string>{});
}

TEST_P(SpokenPasswordTest, TheAccountantsPasswordIsNeverHeardTypedOrShown) {
    files.addAccountant({"سالم", kPassword.toStdString(), {1, 1, 1, 1, 1, 1, 1, 1}, {}, ""});
    files.addAccountant({"خالد", "2", {}, {}, ""});
    Listener listener;
    AccountantsWindow window(*files.store, context, ScreenRequest{ScreenId::Accountants, {}, {}, 0, {}}, {}, nullptr);
    window.show();
    activate(window);
    auto* pas = findControl<QLineEdit>(window, "pas");
    pas->setEchoMode(GetParam());

    // The stored password, shown when its row is chosen (the list fills
    // once its scroll bar moves).
    auto* bar = findControl<QScrollBar>(window, "v");
    bar->setValue(2);
    bar->setValue(1);
    QTest::mouseClick(findControl<QLabel>(window, "l_0"), Qt::LeftButton);
    ASSERT_EQ(findControl<QLineEdit>(window, "nx")->text(), "سالم");
    EXPECT_EQ(pas->text().size(), kPassword.size());

    // A new one typed over it.
    pas->setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_A, Qt::ControlModifier);
    type(window, QStringLiteral("zxq"));
    findControl<QPushButton>(window, "Command4")->click();
    EXPECT_EQ(files.accountant(1).password.shown(), "zxq");

    EXPECT_GT(listener.insertionsInto(pas), 0) << "no typing was heard at all";
    EXPECT_EQ(listener.holding(kPassword), std::vector<std::string>{});
}

// A script or screen reader that sets the password box's text over the bus
// logs in as one that types it: the box holds what was set, not only its
// stars.
TEST(BusPasswordTest, ThePasswordSetOverTheBusLogsIn) {
    StoreFixture files;
    files.addAccountant({"سالم", kPassword.toStdString(), {1, 1, 1, 1, 1, 1, 1, 1}, {}, ""});
    WorkContext context;
    context.dateText = workingDateText("1426/03/05");
    MainScreen mainScreen;
    MessageBoxCloser boxes;
    LoginWindow window(*files.store, context, mainScreen, nullptr);
    window.show();
    activate(window);
    testing::AccessibilityBus bus;
    ASSERT_TRUE(bus.found()) << "the program is not on the accessibility bus";

    QTest::keyClick(window.windowHandle(), Qt::Key_Down);
    auto* te = findControl<QLineEdit>(window, "te");
    ASSERT_TRUE(te->hasFocus());
    EXPECT_EQ(bus.setText(te, kPassword), "(true,)");
    EXPECT_EQ(te->text(), QStringLiteral("***"));
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);

    EXPECT_EQ(boxes.texts, std::vector<std::string>{});
    EXPECT_EQ(context.accountantNumber, 1);
}

INSTANTIATE_TEST_SUITE_P(EchoModes, SpokenPasswordTest,
                         ::testing::Values(QLineEdit::Password, QLineEdit::PasswordEchoOnEdit, QLineEdit::Normal,
                                           QLineEdit::NoEcho));

}  // namespace
}  // namespace zandrel
