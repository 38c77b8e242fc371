// The one QApplication of the program.
#include "user/qt_application.h"

#include <QApplication>

QApplication& PlatformApplication() {
    static int argc = 1;
    static char name[] = "lisket";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}
