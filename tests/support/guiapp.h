#pragma once
// The one QApplication of a GUI test program, and a way to answer the
// message boxes a window shows while a test drives it.

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "common/windows/look.h"
#include "common/windows/screenwindow.h"

namespace zandrel::testing {

// Created before the first test and destroyed after the last one, while the
// rest of the program is still alive (a static QApplication would go down
// after Qt's own statics).
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The tests find controls by their control names, which the windows
        // give as accessible descriptions only under this variable.
        qputenv("ZANDREL_CONTROL_NAMES", "1");
        static int argc = 1;
        static char name[] = "zandrel_test";
        static char* argv[] = {name, nullptr};
        application_ = new QApplication(argc, argv);
        applyScreenLook(*application_);
    }
    void TearDown() override { delete application_; }

private:
    QApplication* application_ = nullptr;
};

inline ::testing::Environment* const guiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// Presses OK on every message box that opens while it lives, keeping the
// texts and the buttons' captions in order; on a box with a button whose control name is `reply`
// ("Yes", "No", "Cancel"), presses that button instead, as an outside driver
// finds it.
class MessageBoxCloser {
public:
    MessageBoxCloser() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            texts.push_back(box->text().toStdString());
            std::vector<std::string>& shown = captions.emplace_back();
            for (QAbstractButton* button : box->buttons()) shown.push_back(button->text().toStdString());
            for (QAbstractButton* button : box->buttons()) {
                if (!reply.empty() && button->accessibleDescription() == QString::fromStdString(reply)) {
                    button->click();
                    return;
                }
            }
            box->accept();
        });
        timer_.start(10);
    }
    std::vector<std::string> texts;
    std::vector<std::vector<std::string>> captions;  // each box's, in the box's order
    std::string reply;

private:
    QTimer timer_;
};

// Clicks `button`, which asks for a file name in a file dialog, answers the
// dialog with `path`, and returns the path of the PDF it should have written
// (`path` with ".pdf"), once the click has run.
inline std::filesystem::path savePdfThrough(QAbstractButton* button, const std::filesystem::path& path) {
    QTimer::singleShot(0, [path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no file dialog asked for the name";
        dialog->selectFile(QString::fromStdString(path.string()));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    button->click();
    return path.string() + ".pdf";
}

}  // namespace zandrel::testing
