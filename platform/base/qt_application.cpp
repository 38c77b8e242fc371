// The one QApplication of the program.
#include "base/qt_application.h"

#include <QApplication>

#include "base/desktop_fonts.h"

QApplication& PlatformApplication() {
    static int argc = 1;
    static char name[] = "lisket";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        auto* made = new QApplication(argc, argv);
        // Windows end when the program destroys them, never because Qt closed the last one.
        made->setQuitOnLastWindowClosed(false);
        // Menus, dialogs and message boxes show the layer's own system font.
        made->setFont(DesktopFont());
        // A Wayland desktop matches the windows to the installed desktop entry by this name
        // (its menu entry, icon and name in the task bar); X11 desktops match "lisket".
        made->setDesktopFileName("org.lisket.Lisket");
        return made;
    }();
    return *application;
}
