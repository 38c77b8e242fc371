// Cursors and the beep.
//
// The system cursors map to Qt's cursor shapes. The wait cursor (and no cursor) is shown
// over the whole program while it is set, as a busy Windows program shows it; other
// cursors go on the client area of the window under the pointer.
//
// Qt reads a cursor's images from the desktop's theme the first time it shows that shape,
// which for the hourglass would lengthen the very wait it shows (2 ms and more on a
// desktop under X11). Once a program has loaded the hourglass, the images are read at the
// next idle moment of the message loop instead, by showing it on a native window that is
// never mapped and is gone again at once; Qt keeps what it read for the program's windows.
#include <QApplication>
#include <QCursor>
#include <QWindow>
#include <map>

#include "base/handles.h"
#include "base/qt_application.h"
#include "user/system_state.h"
#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"
#include "win/testing.h"

namespace {

struct CursorState {
    std::map<WORD, HCURSOR> systemCursors; // by IDC_ number
    std::map<HCURSOR, Qt::CursorShape> shapes;
    HCURSOR current = 0;
    HWND pointerWindow = 0;
    bool overriding = false;
    bool waitCursorLoaded = false;   // LoadCursor gave out the hourglass
    bool waitCursorPrepared = false; // its images are read
};

CursorState& State() {
    static CursorState state;
    return state;
}

bool ShapeOfSystemCursor(WORD id, Qt::CursorShape* shape) {
    switch (id) {
    case 32512: *shape = Qt::ArrowCursor; return true;      // IDC_ARROW
    case 32513: *shape = Qt::IBeamCursor; return true;      // IDC_IBEAM
    case 32514: *shape = Qt::WaitCursor; return true;       // IDC_WAIT
    case 32515: *shape = Qt::CrossCursor; return true;      // IDC_CROSS
    case 32516: *shape = Qt::UpArrowCursor; return true;    // IDC_UPARROW
    case 32640: *shape = Qt::SizeAllCursor; return true;    // IDC_SIZE
    case 32641: *shape = Qt::ArrowCursor; return true;      // IDC_ICON
    case 32642: *shape = Qt::SizeFDiagCursor; return true;  // IDC_SIZENWSE
    case 32643: *shape = Qt::SizeBDiagCursor; return true;  // IDC_SIZENESW
    case 32644: *shape = Qt::SizeHorCursor; return true;    // IDC_SIZEWE
    case 32645: *shape = Qt::SizeVerCursor; return true;    // IDC_SIZENS
    default: return false;
    }
}

void ShowProgramWide(Qt::CursorShape shape) {
    CursorState& state = State();
    if (state.overriding) {
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shape));
        state.overriding = true;
    }
}

void StopProgramWide() {
    CursorState& state = State();
    if (state.overriding) {
        QGuiApplication::restoreOverrideCursor();
        state.overriding = false;
    }
}

HWND WindowUnderPointer() {
    for (QWidget* widget = QApplication::widgetAt(QCursor::pos()); widget != nullptr; widget = widget->parentWidget()) {
        if (auto* client = dynamic_cast<ClientWidget*>(widget)) {
            return client->Window();
        }
    }
    return 0;
}

} // namespace

void ResetCursor() {
    StopProgramWide();
    State().current = 0;
    State().pointerWindow = 0;
}

void SetCursorWindow(HWND window) {
    State().pointerWindow = window;
}

// LoadCursor (USER)
// The system cursors (instance 0, IDC_*). Known limitation: cursors from a program's
// resources are not offered; those calls return 0.
HCURSOR WINAPI LoadCursor(HINSTANCE instance, LPCSTR name) {
    const auto id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (instance != 0 || reinterpret_cast<uintptr_t>(name) > 0xFFFF || !ShapeOfSystemCursor(id, &shape)) {
        return 0;
    }
    CursorState& state = State();
    if (auto found = state.systemCursors.find(id); found != state.systemCursors.end()) {
        return found->second;
    }
    const HCURSOR cursor = AllocateHandle(HandleKind::Cursor);
    if (cursor != 0) {
        state.systemCursors.emplace(id, cursor);
        state.shapes.emplace(cursor, shape);
        state.waitCursorLoaded = state.waitCursorLoaded || shape == Qt::WaitCursor;
    }
    return cursor;
}

void PrepareWaitCursorWhenIdle() {
    CursorState& state = State();
    if (!state.waitCursorLoaded || state.waitCursorPrepared) {
        return;
    }
    state.waitCursorPrepared = true;
    QWindow unmapped;
    unmapped.create();
    unmapped.setCursor(QCursor(Qt::WaitCursor));
}

// SetCursor (USER)
// Shows the cursor (0: none) and returns the one shown before. Moving the pointer over a
// window brings its class cursor back through WM_SETCURSOR, as on Windows.
HCURSOR WINAPI SetCursor(HCURSOR cursor) {
    PlatformApplication();
    CursorState& state = State();
    const HCURSOR previous = state.current;
    const auto found = state.shapes.find(cursor);
    if (cursor != 0 && found == state.shapes.end()) {
        return previous;
    }
    state.current = cursor;
    if (cursor == 0) {
        ShowProgramWide(Qt::BlankCursor);
        return previous;
    }
    if (found->second == Qt::WaitCursor) {
        ShowProgramWide(Qt::WaitCursor);
        return previous;
    }
    StopProgramWide();
    HWND target = GetCapture();
    if (target == 0) {
        target = FindWindowRecord(state.pointerWindow) ? state.pointerWindow : WindowUnderPointer();
    }
    if (const WindowRecord* record = FindWindowRecord(target)) {
        record->client->setCursor(QCursor(found->second));
    }
    return previous;
}

namespace {

// MessageBeep calls, for TestBeepCount.
unsigned long BeepCount = 0;

} // namespace

// MessageBeep (USER)
// The desktop's beep, whatever the sound type asked for.
void WINAPI MessageBeep(UINT) {
    PlatformApplication();
    ++BeepCount;
    QApplication::beep();
}

unsigned long TestBeepCount() {
    return BeepCount;
}
