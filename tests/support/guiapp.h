#pragma once
// The one QApplication of a GUI test program, and a way to answer the
// message boxes a window shows while a test drives it.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "shell/windows/look.h"
#include "shell/windows/screenwindow.h"

namespace zandrel::testing {

// Created before the first test and destroyed after the last one, while the
// rest of the program is still alive (a static QApplication would go down
// after Qt's own statics).
class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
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

inline ::testing::Environment* const guiEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// Presses OK on every message box that opens while it lives, keeping the
// texts in order.
class MessageBoxCloser {
public:
    MessageBoxCloser() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            texts.push_back(box->text().toStdString());
            box->accept();
        });
        timer_.start(10);
    }
    std::vector<std::string> texts;

private:
    QTimer timer_;
};

}  // namespace zandrel::testing
