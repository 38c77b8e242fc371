// Mouse input: Qt mouse events to WM_MOUSEMOVE and the button messages, in client
// coordinates of the window under the pointer or of the capture window: the device pixel
// the pointer is over.
//
// Coordinates are signed 16-bit in lParam; under capture they may lie outside the client
// area. A second press of a button soon after the first and close to it is a double click,
// judged here as Windows judges it (Qt's own double-click events are not used): it becomes
// WM_LBUTTONDBLCLK for a CS_DBLCLKS class, otherwise another WM_LBUTTONDOWN. The wheel, which Windows 3.1 lacks, scrolls a window that has
// scroll bars by three lines per notch (WM_VSCROLL / WM_HSCROLL codes, then SB_ENDSCROLL).
#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "base/device_pixels.h"
#include "user/input/input.h"
#include "user/messages/message_queue.h"
#include "user/windows/scroll_bars.h"
#include "user/windows/window_geometry.h"
#include "user/system_state.h"
#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"

namespace {

constexpr int LinesPerWheelNotch = 3;
constexpr int WheelNotch = 120;

struct LastPress {
    HWND window = 0;
    Qt::MouseButton button = Qt::NoButton;
    ulong time = 0;
    QPoint global;
};

struct MouseState {
    LastPress previous;
    // Fine-grained wheels send parts of a notch; they add up to whole lines.
    int pendingWheel = 0;
    // The global position of the last mouse event a top-level window received, before Qt
    // rounded it for the widget.
    QPointF exactGlobal;
};

MouseState& State() {
    static MouseState state;
    return state;
}

bool IsMouseEvent(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseMove || type == QEvent::MouseButtonDblClick;
}

class ExactMousePositions : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->isWindowType() && IsMouseEvent(event->type())) {
            State().exactGlobal = static_cast<QMouseEvent*>(event)->globalPosition();
        }
        return false;
    }
};

// The event's global position as its window received it: the kept one when the widget's
// is that position rounded (the same event), else the widget's own.
QPointF ExactGlobalPosition(const QMouseEvent& event) {
    const QPointF exact = State().exactGlobal;
    const QPointF given = event.globalPosition();
    const bool same = std::abs(exact.x() - given.x()) <= 0.5 && std::abs(exact.y() - given.y()) <= 0.5;
    return same ? exact : given;
}

LastPress& Previous() {
    return State().previous;
}

bool IsDoubleClick(HWND window, const QMouseEvent& event) {
    LastPress& previous = Previous();
    const QPoint global = DevicePixelAt(ExactGlobalPosition(event));
    const QPoint distance = global - previous.global;
    const bool isDouble = previous.window == window && previous.button == event.button() &&
                          event.timestamp() - previous.time <=
                              static_cast<ulong>(QGuiApplication::styleHints()->mouseDoubleClickInterval()) &&
                          std::abs(distance.x()) * 2 <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                          std::abs(distance.y()) * 2 <= GetSystemMetrics(SM_CYDOUBLECLK);
    // A third press starts a new click, as on Windows.
    previous = isDouble ? LastPress{} : LastPress{window, event.button(), event.timestamp(), global};
    return isDouble;
}

HWND WindowUnder(HWND receiver, QPoint global) {
    if (const WindowRecord* record = FindWindowRecord(receiver)) {
        if (record->client->rect().contains(record->client->mapFromGlobal(global))) {
            return receiver;
        }
    }
    for (QWidget* widget = QApplication::widgetAt(global); widget != nullptr; widget = widget->parentWidget()) {
        if (auto* client = dynamic_cast<ClientWidget*>(widget)) {
            return client->Window();
        }
        if (dynamic_cast<FrameWidget*>(widget) != nullptr) {
            return 0; // over a scroll bar or border: not the client area
        }
    }
    return 0;
}

WPARAM KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    WPARAM flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

int16_t Clamp16(int value) {
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

struct ButtonMessages {
    int virtualKey;
    UINT down, up, doubleClick;
};

bool MessagesOfButton(Qt::MouseButton button, ButtonMessages* messages) {
    switch (button) {
    case Qt::LeftButton: *messages = {VK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}; return true;
    case Qt::RightButton: *messages = {VK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK}; return true;
    case Qt::MiddleButton: *messages = {VK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK}; return true;
    default: return false;
    }
}

} // namespace

void ResetMouseState() {
    State() = MouseState{};
}

void KeepExactMousePositions() {
    static bool installed = false;
    if (installed || DeviceScale() == 1.0) {
        return;
    }
    installed = true;
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new ExactMousePositions(application));
}

void MouseFromQt(HWND window, const QMouseEvent& event, MouseEventKind kind) {
    if (kind == MouseEventKind::DoubleClick) {
        return; // Qt sends a press first; that press is judged below
    }
    const QPoint global = event.globalPosition().toPoint();
    const HWND capture = GetCapture();
    const HWND target = capture != 0 ? capture : WindowUnder(window, global);
    const WindowRecord* record = FindWindowRecord(target);
    if (record == nullptr || (record->style & WS_DISABLED)) {
        return;
    }
    QueuedMessage queued;
    UINT message = WM_MOUSEMOVE;
    if (kind != MouseEventKind::Move) {
        ButtonMessages buttons{};
        if (!MessagesOfButton(event.button(), &buttons)) {
            return;
        }
        const bool doubleClicks = (record->windowClass->attributes.style & CS_DBLCLKS) != 0;
        if (kind == MouseEventKind::Press) {
            message = IsDoubleClick(target, event) && doubleClicks ? buttons.doubleClick : buttons.down;
        } else {
            message = buttons.up;
        }
        queued.stateKey = buttons.virtualKey;
        queued.stateDown = kind != MouseEventKind::Release;
    }
    // In device pixels: the pixel of the client area the pointer is over, and of the screen.
    const QPointF exact = ExactGlobalPosition(event);
    const QPoint screen = DevicePixelAt(exact);
    const QPoint local = screen - ClientOriginOnScreen(*record);
    if (capture == 0) {
        SetCursorWindow(target);
        SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(HTCLIENT, message));
    }
    queued.msg = MSG{target, message, KeyFlags(event.buttons(), event.modifiers()),
                     MAKELPARAM(Clamp16(local.x()), Clamp16(local.y())), 0,
                     POINT{Clamp16(screen.x()), Clamp16(screen.y())}};
    if (message == WM_MOUSEMOVE) {
        PostMouseMove(queued);
    } else {
        PostQueuedMessage(queued);
    }
}

void WheelFromQt(HWND window, const QWheelEvent& event, int bar) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || (record->style & WS_DISABLED)) {
        return;
    }
    int delta = event.angleDelta().y();
    const bool horizontalWheel = delta == 0;
    if (horizontalWheel) {
        delta = event.angleDelta().x();
    }
    const bool sideways = horizontalWheel || (event.modifiers() & Qt::ShiftModifier);
    if (bar < 0) {
        if ((record->style & WS_VSCROLL) && !sideways) {
            bar = SB_VERT;
        } else if (record->style & WS_HSCROLL) {
            bar = SB_HORZ;
        } else {
            return;
        }
    }
    int& pending = State().pendingWheel;
    pending += delta;
    const int notches = pending / WheelNotch;
    pending %= WheelNotch;
    if (notches == 0) {
        return;
    }
    const int code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
    for (int step = 0; step < std::abs(notches) * LinesPerWheelNotch; ++step) {
        SendScrollCode(window, bar, code, 0);
    }
    SendScrollCode(window, bar, SB_ENDSCROLL, 0);
}
