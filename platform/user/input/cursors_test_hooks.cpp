// Test hooks of cursors: what the desktop shows over the whole program.
#include <QCursor>
#include <QGuiApplication>

#include "base/qt_application.h"
#include "win/testing.h"

WORD TestProgramWideCursor() {
    PlatformApplication();
    const QCursor* cursor = QGuiApplication::overrideCursor();
    if (cursor == nullptr) {
        return 0;
    }
    switch (cursor->shape()) {
    case Qt::WaitCursor:
        return 32514;
    case Qt::BlankCursor:
        return 0xFFFF;
    default:
        return 1; // a program-wide cursor SetCursor never makes
    }
}
