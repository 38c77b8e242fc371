// The test hook that gives the program another desktop font.
#include <QApplication>

#include "base/desktop_fonts.h"
#include "base/qt_application.h"
#include "gdi/ansi_codepage.h"
#include "gdi/gdi_objects.h"
#include "win/testing.h"

void TestSetDesktopFont(const std::string& face, int pointSize) {
    PlatformApplication();
    QFont font = DesktopFont();
    if (!face.empty()) {
        font = QFont(AnsiToQString(face.data(), static_cast<int>(face.size())), std::max(1, pointSize));
    }
    QApplication::setFont(font);
    RealizeStockFontsAgain();
}
