// A box's text as a screen reader reads it through the accessible interface:
// joined from the runs of its attributes, as Orca reads a box the focus
// enters (before, the last character was left out: "150" was heard "15"),
// and word by word and sentence by sentence up to its end (before, asking
// for the word after the last character hung the program).

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <memory>
#include <string>

#include "common/windows/blockedbymodal.h"
#include "support/guiapp.h"

namespace zandrel {
namespace {

// The text from the attribute runs, one after another from the start, as a
// screen reader gathers them before it speaks the text in its language.
QString joinedFromRuns(QAccessibleTextInterface& text) {
    const int count = text.characterCount();
    int last = 0;
    for (int offset = 0; offset < count;) {
        int start = 0;
        int end = 0;
        text.attributes(offset, &start, &end);
        last = end;
        offset = std::max(end, offset + 1);
    }
    return text.text(0, last);
}

const char* const kTexts[] = {"150", "12.5", "-2", "(3)", " 7", "تفاح", "حليب كامل الدسم", "Ab. Cd", ""};

TEST(ReadTextTest, ABoxIsReadWholeFromItsAttributeRuns) {
    refuseChangesUnderModal();
    for (const char* shown : kTexts) {
        SCOPED_TRACE(shown);
        const QString text = QString::fromUtf8(shown);
        QLineEdit box(text);
        QLabel label(text);
        for (QWidget* control : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&label)}) {
            QAccessibleTextInterface* read = QAccessible::queryAccessibleInterface(control)->textInterface();
            if (!read) continue;  // a label Qt offers no text of its own
            EXPECT_EQ(joinedFromRuns(*read), text) << control->metaObject()->className();
        }
    }
}

TEST(ReadTextTest, EveryWordAndSentenceIsReadUpToTheEnd) {
    refuseChangesUnderModal();
    for (const char* shown : kTexts) {
        SCOPED_TRACE(shown);
        const QString text = QString::fromUtf8(shown);
        QLineEdit box(text);
        box.show();
        QAccessibleTextInterface* read = QAccessible::queryAccessibleInterface(&box)->textInterface();
        ASSERT_NE(read, nullptr);
        for (auto boundary : {QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
            // After the last character (also as -1, the end, and -2, the
            // cursor, which a set text leaves at the end) there is none.
            for (int offset : {static_cast<int>(text.size()), -1, -2}) {
                int start = -5;
                int end = -5;
                EXPECT_EQ(read->textAtOffset(offset, boundary, &start, &end), QString());
                if (!text.isEmpty()) {
                    EXPECT_EQ(start, text.size());
                    EXPECT_EQ(end, text.size());
                }
            }
            // Inside the text the words are Qt's, and they cover it.
            QString words;
            for (int offset = 0; offset < text.size();) {
                int start = 0;
                int end = 0;
                words += read->textAtOffset(offset, boundary, &start, &end);
                ASSERT_GT(end, offset);
                offset = end;
            }
            EXPECT_EQ(words, text);
        }
    }
    // The word at an offset inside one is that word.
    QLineEdit box(QStringLiteral("حليب كامل الدسم"));
    QAccessibleTextInterface* read = QAccessible::queryAccessibleInterface(&box)->textInterface();
    int start = 0;
    int end = 0;
    EXPECT_EQ(read->textAtOffset(6, QAccessible::WordBoundary, &start, &end), QStringLiteral("كامل"));
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 9);
    EXPECT_EQ(read->textAtOffset(4, QAccessible::WordBoundary, &start, &end), QStringLiteral(" "));
}

}  // namespace
}  // namespace zandrel
