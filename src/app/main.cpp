// The program's entry: the desktop's settings, then the program over its data
// folder (app/datafolder.h).

#include <QApplication>

#include "app/desktop.h"
#include "app/program.h"
#include "common/screenhost.h"
#include "common/windows/look.h"
#include "common/windows/qttext.h"

int main(int argc, char* argv[]) {
    if (const int done = zandrel::runFolderCommand(argc, argv); done >= 0) return done;
    QApplication application(argc, argv);
    zandrel::loadQtArabic(application);
    zandrel::applyScreenLook(application);
    application.setApplicationDisplayName(zandrel::toQt(zandrel::kApplicationTitle));
    application.setWindowIcon(zandrel::programIcon());
    // The desktop entry's name, so that a desktop shows the entry's icon and
    // name for the program's windows.
    application.setDesktopFileName(QStringLiteral("zandrel"));
    return zandrel::startProgram(zandrel::fromQt(QCoreApplication::applicationDirPath()));
}
