// The program keeps its data files in its own directory.

#include <QApplication>

#include "app/program.h"
#include "shell/windows/screenwindow.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    zandrel::applyScreenLook(application);
    application.setApplicationDisplayName(zandrel::toQt(zandrel::kApplicationTitle));
    return zandrel::runProgram(zandrel::fromQt(QCoreApplication::applicationDirPath()));
}
