#pragma once
// The one QApplication of a GUI test program, and a way to answer the
// message boxes a window shows while a test drives it.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

namespace zandrel::testing {

inline QApplication& guiApplication() {
    static int argc = 1;
    static char name[] = "shell_windows_test";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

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
