#pragma once
// What every window of the program shares: right-to-left layout, the Arabic
// font, modality, control names, buttons that Enter never presses, and the
// ScreenHost that a window offers to its logic.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <functional>
#include <string>

#include "shell/screenhost.h"

class QApplication;
class QHBoxLayout;
class QLineEdit;
class QWidget;

namespace zandrel {

// Opens the screens another screen asks for; the main window provides it.
using ScreenOpener = std::function<std::string(const ScreenRequest& request, QWidget* parent)>;

QString toQt(const std::string& utf8);
std::string fromQt(const QString& text);

// Gives a widget its control name, as the screen names it ("no(19)", "mh"):
// the objectName becomes "no_19", the accessible description "no(19)". A box
// also gets `accessibleName`, the caption a screen reader says.
void nameControl(QWidget* widget, const std::string& controlName, const QString& accessibleName = {});

// A push button that Enter in a box never presses (no default, no auto
// default); Enter presses it while it has the focus.
QPushButton* makeButton(const QString& caption, const std::string& controlName, QWidget* parent);

// A label with a border that shows a value (its text stays its accessible name).
QLabel* makeValueLabel(const std::string& controlName, QWidget* parent);

// The row of the branch and accountant labels `fra` and `mh` with their
// captions "الفرع" and "المحاسب", showing the given names.
QHBoxLayout* makeBranchAndAccountantRow(QWidget* parent, const std::string& fra, const std::string& mh);

// A box with its control name and the caption a screen reader says.
QLineEdit* makeBox(const std::string& controlName, const QString& accessibleName, QWidget* parent,
                   int maxLength = 0);

// A caption label that names `buddy`.
QLabel* makeCaption(const QString& caption, QWidget* buddy, QWidget* parent);

// Shows `text` in a box or label, leaving it (and a box's cursor) alone when
// the text is unchanged.
void showText(QLineEdit* box, const std::string& text);
void showText(QLabel* label, const std::string& text);

// A box whose characters show as "*".
void setPasswordBox(QLineEdit* box);

// Twips of the original screens to pixels: 15 twips a pixel.
constexpr int twips(int value) { return value / 15; }

// The font every window uses.
QFont screenFont(int pointSize = 10, bool bold = false);

// Right to left, the Arabic font, and read-only boxes shaded, for the whole
// application.
void applyScreenLook(QApplication& application);

// A modal, right-to-left dialog with the Arabic font, which is the host of its
// screen's logic: messages, questions, focus moves by control name, closing,
// and opening other screens through the opener.
class ScreenWindow : public QDialog, public ScreenHost {
    Q_OBJECT
public:
    // A borderless window also has no task-bar entry.
    ScreenWindow(const QString& formName, const QString& title, ScreenOpener opener, QWidget* parent,
                 bool borderless = false);

    void showMessage(const std::string& text) override;
    bool askYesNo(const std::string& text, const std::string& title) override;
    void moveFocus(const std::string& control) override;
    void closeScreen() override;
    std::string openScreen(const ScreenRequest& request) override;
    void answer(const std::string& value) override;

    // The answer the screen gave to its opener, once it has closed.
    const std::string& givenAnswer() const { return answer_; }

    // The widget named `control` ("no(19)"), or null.
    QWidget* control(const std::string& controlName) const;

    // Calls `action` when Enter is pressed in `box`.
    void onEnter(QLineEdit* box, std::function<void()> action);

protected:
    // Copies what the user typed into the screen's logic.
    virtual void collect() {}
    // Shows the logic's state in the widgets.
    virtual void refresh() {}
    // One event of the logic: the typed text in, the event, the state shown.
    // A focus move the event asks for waits until the state is shown, so that
    // a box the event enables can take the focus.
    void run(const std::function<void()>& event);

private:
    void focusNow(const std::string& controlName);

    ScreenOpener opener_;
    std::string answer_;
    bool inEvent_ = false;
    std::string pendingFocus_;
};

}  // namespace zandrel
