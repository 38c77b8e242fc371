// The one QApplication of the program.
//
// Three things Qt would do on its own are kept from happening, as none changes what the
// user gets:
//   - Every menu bar of the layer stays in its window (setNativeMenuBar(false)), so Qt is
//     told once, before the first bar, never to look for a desktop's global menu; else each
//     bar would ask the session bus whether one is there, a round trip before the window
//     is shown.
//   - Qt's accessibility bridge looks for the session bus when the first window shows.
//     Where no session bus can be found, libdbus would "autolaunch" one: fork the program
//     and run dbus-launch, which either fails after a walk of the PATH or leaves a bus
//     daemon running for the display that nobody asked for. Without a session bus no
//     assistive technology can reach the program anyway, so the bridge is made at once
//     with autolaunching disabled, and the environment is given back unchanged, so that
//     the programs this one starts see it as it was. Where a session bus runs (its address
//     set, or the per-user socket present) nothing changes, and screen readers work.
//   - Qt's painter spreads a large fill or image copy over the global thread pool, which
//     would start a worker thread per processor core on the first paint, each with a stack
//     and a malloc arena of its own, for copies that the memory's speed bounds anyway. The
//     program is one thread; one worker is kept (as on a machine of one core), and the
//     pixels painted are the same.
#include "base/qt_application.h"

#include <QAccessible>
#include <QApplication>
#include <QThreadPool>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "base/desktop_fonts.h"
#include "base/font_loading.h"

namespace {

constexpr const char* SessionBusVariable = "DBUS_SESSION_BUS_ADDRESS";
// libdbus's address for "no bus here": the connection fails at once, without a launch.
constexpr const char* NoSessionBus = "disabled:";
constexpr int PainterWorkerThreads = 1;

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// Whether libdbus can find a session bus without launching one: its address is in the
// environment, the accessibility bus is named directly, or the per-user bus socket that
// libdbus looks for ($XDG_RUNTIME_DIR/bus) exists.
bool SessionBusReachable() {
    if (IsSet(SessionBusVariable) || IsSet("AT_SPI_BUS_ADDRESS")) {
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] == '\0') {
        return false;
    }
    struct stat status {};
    return stat((std::string(runtime) + "/bus").c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// Where there is no session bus, makes Qt's accessibility bridge now with bus
// autolaunching disabled; Qt keeps the bridge's answer (no bus), so the environment can be
// given back. Elsewhere the bridge is made when Qt first needs it, as always.
void MakeAccessibilityBridgeWithoutAutolaunch() {
    if (SessionBusReachable()) {
        return;
    }
    setenv(SessionBusVariable, NoSessionBus, 1);
    static_cast<void>(QAccessible::isActive());
    unsetenv(SessionBusVariable);
}

} // namespace

QApplication& PlatformApplication() {
    static int argc = 1;
    static char name[] = "lisket";
    static char* argv[] = {name, nullptr};
    static QApplication* application = [] {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
        auto* made = new QApplication(argc, argv);
        // The program entry may have started reading the font configuration; the first
        // font is looked up below.
        PlatformWaitForFonts();
        // Windows end when the program destroys them, never because Qt closed the last one.
        made->setQuitOnLastWindowClosed(false);
        // Menus, dialogs and message boxes show the layer's own system font.
        made->setFont(DesktopFont());
        // A Wayland desktop matches the windows to the installed desktop entry by this name
        // (its menu entry, icon and name in the task bar); X11 desktops match "lisket".
        made->setDesktopFileName("org.lisket.Lisket");
        MakeAccessibilityBridgeWithoutAutolaunch();
        QThreadPool::globalInstance()->setMaxThreadCount(PainterWorkerThreads);
        return made;
    }();
    return *application;
}
