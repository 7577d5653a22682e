// A password box edited by an assistive tool through its accessible
// interface (a screen reader's or a script's text set over the accessibility
// bus) holds what the tool put there, as it holds typed keys, and shows only
// stars: before, the box showed the stars of the text set while its password
// stayed what had been typed, so a login set that way was refused.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QTest>
#include <functional>
#include <string>

#include "common/windows/blockedbymodal.h"
#include "common/windows/passwordbox.h"
#include "support/guiapp.h"

namespace zandrel {
namespace {

struct Edit {
    const char* what;
    const char* typed;  // keys typed first
    int maxLength;
    std::function<void(QAccessibleInterface&)> edit;
    const char* password;
};

TEST(PasswordBoxTest, AnEditThroughTheAccessibleInterfaceIsThePasswords) {
    refuseChangesUnderModal();
    const auto edits = [](QAccessibleInterface& box) { return box.editableTextInterface(); };
    const Edit cases[] = {
        {"the whole text set", "", 20,
         [&](QAccessibleInterface& box) { box.setText(QAccessible::Value, QStringLiteral("qxz")); }, "qxz"},
        {"the whole text set over typed keys", "ab", 20,
         [&](QAccessibleInterface& box) { box.setText(QAccessible::Value, QStringLiteral("سر1")); }, "سر1"},
        {"the text's contents replaced", "ab", 20,
         [&](QAccessibleInterface& box) { edits(box)->replaceText(0, 2, QStringLiteral("qxz")); }, "qxz"},
        {"a middle part replaced", "abcd", 20,
         [&](QAccessibleInterface& box) { edits(box)->replaceText(1, 3, QStringLiteral("x*")); }, "ax*d"},
        {"an insertion in the middle", "qz", 20,
         [&](QAccessibleInterface& box) { edits(box)->insertText(1, QStringLiteral("x")); }, "qxz"},
        {"an insertion past the end", "q", 20,
         [&](QAccessibleInterface& box) { edits(box)->insertText(9, QStringLiteral("xz")); }, "qxz"},
        {"a deletion", "qwxz", 20, [&](QAccessibleInterface& box) { edits(box)->deleteText(1, 2); }, "qxz"},
        {"a deletion to the end", "qxzzz", 20, [&](QAccessibleInterface& box) { edits(box)->deleteText(3, -1); },
         "qxz"},
        {"everything deleted", "qxz", 20, [&](QAccessibleInterface& box) { edits(box)->deleteText(0, 3); }, ""},
        {"cut at the length limit", "q", 3,
         [&](QAccessibleInterface& box) { edits(box)->insertText(1, QStringLiteral("xzw")); }, "qxz"},
    };
    for (const Edit& c : cases) {
        SCOPED_TRACE(c.what);
        PasswordBox box(nullptr);
        box.setMaxLength(c.maxLength);
        box.show();
        box.setFocus();
        QTest::keyClicks(&box, QString::fromUtf8(c.typed));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
        ASSERT_NE(accessible, nullptr);
        ASSERT_NE(accessible->editableTextInterface(), nullptr);

        c.edit(*accessible);
        EXPECT_EQ(box.password().toStdString(), c.password);
        EXPECT_EQ(box.text(), QString(box.password().size(), QLatin1Char('*'))) << "the box shows stars only";

        // Keys typed afterwards go on at the end, where the edit left the cursor.
        if (box.text().size() == c.maxLength) continue;
        QTest::keyClicks(&box, QStringLiteral("9"));
        EXPECT_EQ(box.password().toStdString(), std::string(c.password) + "9");
    }
}

}  // namespace
}  // namespace zandrel
