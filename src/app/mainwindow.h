#pragma once
// The main screen, Form1: the title, the branch and accountant labels, one
// button per task, the menu "الفواتير" and the menu "ادوات". It owns the
// WorkContext's screen state and opens every other screen modally.

#include <QMainWindow>
#include <map>
#include <string>

#include "app/screenopener.h"
#include "shell/mainscreen.h"

class QAction;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zandrel {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(RecordStore& store, WorkContext& context, MainScreen& mainScreen, QWidget* parent = nullptr);

    // Shows the logic's labels and enabled states.
    void refresh();
    QPushButton* button(const std::string& control) const { return buttons_.at(control); }
    QAction* menuEntry(const std::string& control) const { return menuEntries_.at(control); }
    // Shows what the start's backup did in the status bar; nothing for an
    // empty note.
    void showBackupNote(const std::string& note);
    // The first show sizes the window to its notes and fits it to its screen
    // (common/windows/screenfit.h).
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // F10, or Alt pressed and let go alone, opens the menu bar.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // A note of the status bar, on a line of its own; none for an empty one.
    void addNote(const std::string& note, const std::string& controlName);
    void openMenuBar();
    void runButton(const std::string& control);
    void runTool(ScreenId screen);

    RecordStore& store_;
    MainScreen& mainScreen_;
    const WorkContext& context_;
    AppScreens screens_;
    QLabel* date_ = nullptr;
    QLabel* firstStart_ = nullptr;
    QLabel* fr_ = nullptr;
    QLabel* mh_ = nullptr;
    QVBoxLayout* notes_ = nullptr;
    std::map<std::string, QPushButton*> buttons_;
    std::map<std::string, QAction*> menuEntries_;
    bool altAlone_ = false;  // Alt is down and no other key came since
    bool fitted_ = false;
};

}  // namespace zandrel
