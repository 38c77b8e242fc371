// Keyboard focus, window activation and the mouse capture.
#include <QWidget>

#include "user/input/focus.h"
#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"

namespace {

struct FocusState {
    HWND focus = 0;
    HWND active = 0;
    HWND capture = 0;
};

FocusState& State() {
    static FocusState state;
    return state;
}

bool InTree(HWND window, HWND root) {
    return window != 0 && (window == root || IsDescendantOf(window, root));
}

// Makes the top-level window the active one: WM_ACTIVATE to the old one (inactive) and
// the new one (active), whose default takes the focus.
HWND Activate(HWND topLevel) {
    FocusState& state = State();
    const HWND previous = state.active;
    if (topLevel == previous) {
        return previous;
    }
    state.active = topLevel;
    if (previous != 0 && FindWindowRecord(previous) != nullptr) {
        SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(topLevel, IsIconic(previous)));
        if (InTree(state.focus, previous)) {
            SetFocus(0);
        }
    }
    if (topLevel != 0 && FindWindowRecord(topLevel) != nullptr) {
        SendMessage(topLevel, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(previous, IsIconic(topLevel)));
    }
    return previous;
}

} // namespace

void ActivationFromQt(HWND topLevel, bool active) {
    FocusState& state = State();
    if (active) {
        Activate(topLevel);
        return;
    }
    if (state.active != topLevel) {
        return;
    }
    state.active = 0;
    SendMessage(topLevel, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(0, IsIconic(topLevel)));
    if (InTree(state.focus, topLevel)) {
        SetFocus(0);
    }
}

void LeaveDestroyedWindow(HWND window) {
    FocusState& state = State();
    if (InTree(state.capture, window)) {
        ReleaseCapture();
    }
    if (InTree(state.focus, window)) {
        const WindowRecord* record = FindWindowRecord(window);
        const HWND parent = record ? record->parent : 0;
        if (parent != 0 && FindWindowRecord(parent) != nullptr && !FindWindowRecord(parent)->destroying) {
            SetFocus(parent);
        } else {
            SetFocus(0);
        }
    }
    if (InTree(state.active, window)) {
        state.active = 0;
    }
}

void ReturnFocusAfterModal(HWND owner, HWND focusBefore) {
    const WindowRecord* record = FindWindowRecord(owner);
    if (record == nullptr || record->parent != 0 || record->destroying || !IsWindowVisible(owner)) {
        return;
    }
    SetActiveWindow(owner);
    if (InTree(focusBefore, owner) && IsWindowVisible(focusBefore) &&
        IsWindowEnabled(focusBefore)) {
        SetFocus(focusBefore);
    }
}

void ResetFocusAndCapture() {
    ReleaseCapture();
    State() = FocusState{};
}

// SetFocus (USER)
// Gives the keyboard focus to the window (activating its top-level window first) and
// returns the window that had it: WM_KILLFOCUS to that one, WM_SETFOCUS to the new one.
// 0 takes the focus away. Keys from Qt go to the focus window.
HWND WINAPI SetFocus(HWND window) {
    FocusState& state = State();
    WindowRecord* record = FindWindowRecord(window);
    if (window != 0 && record == nullptr) {
        return 0;
    }
    if (window == state.focus) {
        return state.focus;
    }
    if (window != 0) {
        Activate(TopLevelOf(window));
        if (FindWindowRecord(window) == nullptr) {
            return 0;
        }
    }
    const HWND previous = state.focus;
    if (window == previous) {
        return previous;
    }
    // The focus moves before WM_KILLFOCUS goes out, as on Windows: a procedure that moves
    // the focus or destroys windows while it loses the focus sees the new focus, and no
    // window loses the focus twice.
    state.focus = window;
    if (const WindowRecord* old = FindWindowRecord(previous); old != nullptr && old->client && window == 0) {
        old->client->clearFocus();
    }
    if (previous != 0) {
        SendMessage(previous, WM_KILLFOCUS, window, 0);
    }
    // WM_KILLFOCUS moved the focus on, or destroyed the window that was to have it.
    record = state.focus == window ? FindWindowRecord(window) : nullptr;
    if (record != nullptr) {
        // The desktop is asked to activate the top-level window only when it is not its
        // active window already. Its answers come late: two focus changes in a row would
        // otherwise have each late answer ask for the other window again, for ever.
        // Known limitation: after two such changes the desktop's late answers decide
        // which of the two windows ends active.
        QWidget* topLevelFrame = nullptr;
        if (record->frame && record->frame->isWindow()) {
            topLevelFrame = record->frame;
        } else if (const WindowRecord* top = FindWindowRecord(TopLevelOf(window))) {
            topLevelFrame = top->frame;
        }
        if (topLevelFrame != nullptr && !topLevelFrame->isActiveWindow()) {
            topLevelFrame->activateWindow();
        }
        record->client->setFocus(Qt::OtherFocusReason);
        SendMessage(window, WM_SETFOCUS, previous, 0);
    }
    return FindWindowRecord(previous) ? previous : 0;
}

// GetFocus (USER)
HWND WINAPI GetFocus(void) {
    return FindWindowRecord(State().focus) ? State().focus : 0;
}

// GetActiveWindow (USER)
HWND WINAPI GetActiveWindow(void) {
    return FindWindowRecord(State().active) ? State().active : 0;
}

// SetActiveWindow (USER)
// Activates the top-level window (raising it on the desktop); returns the previous one.
HWND WINAPI SetActiveWindow(HWND window) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || record->parent != 0) {
        return 0;
    }
    record->frame->raise();
    record->frame->activateWindow();
    return Activate(window);
}

// SetCapture (USER)
// Sends all mouse input to the window, with client coordinates that may lie outside its
// client area, until ReleaseCapture; returns the window that had the capture.
HWND WINAPI SetCapture(HWND window) {
    FocusState& state = State();
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return 0;
    }
    const HWND previous = state.capture;
    if (const WindowRecord* old = FindWindowRecord(previous); old != nullptr && previous != window) {
        old->client->releaseMouse();
    }
    state.capture = window;
    record->client->grabMouse();
    return FindWindowRecord(previous) ? previous : 0;
}

// ReleaseCapture (USER)
void WINAPI ReleaseCapture(void) {
    FocusState& state = State();
    if (const WindowRecord* record = FindWindowRecord(state.capture)) {
        record->client->releaseMouse();
    }
    state.capture = 0;
}

// GetCapture (USER)
HWND WINAPI GetCapture(void) {
    return FindWindowRecord(State().capture) ? State().capture : 0;
}
