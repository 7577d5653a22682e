// Control names are for tools that drive the program, captions for people:
// without ZANDREL_CONTROL_NAMES no control of any window, menu entry or
// message box button is described (or named) by a control name, which a
// screen reader would say; with it every one carries its control name as
// its accessible description, exactly.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QMessageBox>
#include <QSet>
#include <QTimer>
#include <string>
#include <vector>

#include "common/messages.h"
#include "common/windows/messagebox.h"
#include "common/windows/widgets.h"
#include "looks_support.h"
#include "support/guiapp.h"

namespace zandrel {
namespace {

using testing::ProgramWindows;

// What a screen reader reads of `object`: its description and its name.
struct Heard {
    QString description;
    QString name;
};
Heard heard(QObject* object) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    if (!accessible) return {};
    return {accessible->text(QAccessible::Description), accessible->text(QAccessible::Name)};
}

// Every widget and menu entry of `window` that has a control name.
std::vector<QObject*> namedControls(QWidget& window) {
    std::vector<QObject*> controls;
    for (QObject* object : window.findChildren<QObject*>())
        if ((object->isWidgetType() || qobject_cast<QAction*>(object)) && !controlName(object).isEmpty())
            controls.push_back(object);
    return controls;
}

// What breaks the rule in `window`, one line each: with `shown`, a control
// whose description is not its control name; without, a control described
// by any control name of the window, or named by its own.
std::vector<std::string> faults(QWidget& window, bool shown) {
    const std::vector<QObject*> controls = namedControls(window);
    QSet<QString> names;
    for (QObject* control : controls) names.insert(controlName(control));
    std::vector<std::string> found;
    const std::string form = window.objectName().toStdString() + " ";
    for (QObject* control : controls) {
        const QString name = controlName(control);
        const Heard read = heard(control);
        if (shown && read.description != name)
            found.push_back(form + name.toStdString() + " described as \"" + read.description.toStdString() + "\"");
        if (!shown && names.contains(read.description))
            found.push_back(form + name.toStdString() + " described as " + read.description.toStdString());
        if (!shown && read.name == name) found.push_back(form + name.toStdString() + " named by it");
    }
    return found;
}

// The descriptions of a message box's buttons, read as it shows.
std::vector<std::string> messageBoxButtons() {
    std::vector<std::string> descriptions;
    QTimer::singleShot(0, [&descriptions] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (auto button : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            if (QAbstractButton* shown = box->button(button))
                descriptions.push_back(heard(shown).description.toStdString());
        box->done(0);
    });
    showMessageBox(nullptr, QMessageBox::Question, toQt(kApplicationTitle), QStringLiteral("سؤال"),
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QTimer::singleShot(0, [&descriptions] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        descriptions.push_back(heard(box->button(QMessageBox::Ok)).description.toStdString());
        box->done(0);
    });
    showMessageBox(nullptr, QMessageBox::NoIcon, toQt(kApplicationTitle), QStringLiteral("خبر"), QMessageBox::Ok);
    return descriptions;
}

class ControlNamesTest : public ::testing::TestWithParam<bool> {
protected:
    ControlNamesTest() {
        if (GetParam())
            qputenv("ZANDREL_CONTROL_NAMES", "1");
        else
            qunsetenv("ZANDREL_CONTROL_NAMES");
    }
    ~ControlNamesTest() override { qputenv("ZANDREL_CONTROL_NAMES", "1"); }
};

TEST_P(ControlNamesTest, EveryWindowDescribesItsControlsByNameOnlyForTools) {
    ProgramWindows program;
    std::vector<std::string> found;
    int controls = 0;
    for (auto& made : program.all()) {
        std::unique_ptr<QWidget> window = made.make();
        controls += static_cast<int>(namedControls(*window).size());
        for (std::string& fault : faults(*window, GetParam())) found.push_back(std::move(fault));
    }
    EXPECT_GT(controls, 500) << "the windows' controls were not found";
    EXPECT_EQ(found, std::vector<std::string>{});
}

TEST_P(ControlNamesTest, MessageBoxButtonsAreDescribedByTheirNamesOnlyForTools) {
    const std::vector<std::string> named{"Yes", "No", "Cancel", "OK"};
    EXPECT_EQ(messageBoxButtons(), GetParam() ? named : std::vector<std::string>(4));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutTheVariable, ControlNamesTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ControlNamesShown" : "ForPeople";
                         });

}  // namespace
}  // namespace zandrel
