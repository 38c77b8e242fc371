// Window attributes: identity, relations, text, words and longs, enabling.
#include <algorithm>
#include <cstring>

#include "gdi/ansi_codepage.h"
#include "user/windows/window_geometry.h"
#include "user/windows/window_registry.h"
#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"

// IsWindow (USER)
// TRUE from CreateWindow's WM_NCCREATE until DestroyWindow has finished; for another
// program's window from FindWindow, while that program runs and has the window.
BOOL WINAPI IsWindow(HWND window) {
    return FindWindowRecord(window) != nullptr || IsRemoteWindow(window) ? TRUE : FALSE;
}

// GetParent (USER)
// A child's parent, or the owner of an owned top-level window (as Win16 reports it).
HWND WINAPI GetParent(HWND window) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return 0;
    }
    return record->parent != 0 ? record->parent : record->owner;
}

// IsChild (USER)
// TRUE when the window is a child, grandchild, ... of parent.
BOOL WINAPI IsChild(HWND parent, HWND window) {
    return IsDescendantOf(window, parent) ? TRUE : FALSE;
}

// IsWindowVisible (USER)
// TRUE when the window and all its ancestors have WS_VISIBLE (it may still be covered).
BOOL WINAPI IsWindowVisible(HWND window) {
    const WindowRecord* record = FindWindowRecord(window);
    return record && IsShownOnScreen(*record) ? TRUE : FALSE;
}

// EnableWindow (USER)
// Enables or disables mouse and keyboard input (WM_ENABLE tells the window); returns TRUE
// when the window was disabled before.
BOOL WINAPI EnableWindow(HWND window, BOOL enable) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return FALSE;
    }
    const bool wasDisabled = (record->style & WS_DISABLED) != 0;
    if (wasDisabled == !enable) {
        return wasDisabled ? TRUE : FALSE;
    }
    if (enable) {
        record->style &= ~WS_DISABLED;
    } else {
        record->style |= WS_DISABLED;
        if (GetFocus() == window) {
            SetFocus(0);
        }
    }
    record->frame->setEnabled(enable != FALSE);
    SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

// IsWindowEnabled (USER)
BOOL WINAPI IsWindowEnabled(HWND window) {
    const WindowRecord* record = FindWindowRecord(window);
    return record && (record->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

// SetWindowText (USER)
// Sends WM_SETTEXT; DefWindowProc keeps the text and shows it as a top-level window's title.
void WINAPI SetWindowText(HWND window, LPCSTR text) {
    if (FindWindowRecord(window) != nullptr) {
        SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
    }
}

// GetWindowText (USER)
// Sends WM_GETTEXT: copies at most size - 1 characters and a zero; returns the count copied.
int WINAPI GetWindowText(HWND window, LPSTR buffer, int size) {
    if (FindWindowRecord(window) == nullptr || buffer == nullptr || size <= 0) {
        return 0;
    }
    return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(std::min(size, 0xFFFF)),
                                        reinterpret_cast<LPARAM>(buffer)));
}

// GetWindowTextLength (USER)
int WINAPI GetWindowTextLength(HWND window) {
    if (FindWindowRecord(window) == nullptr) {
        return 0;
    }
    return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

// GetWindowWord (USER)
// GWW_HINSTANCE, GWW_HWNDPARENT, GWW_ID, or a word of the window's extra bytes.
WORD WINAPI GetWindowWord(HWND window, int index) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return 0;
    }
    switch (index) {
    case GWW_HINSTANCE: return record->instance;
    case GWW_HWNDPARENT: return GetParent(window);
    case GWW_ID: return record->menu;
    default: break;
    }
    if (index >= 0 && static_cast<size_t>(index) + 2 <= record->extraBytes.size()) {
        WORD value = 0;
        std::memcpy(&value, record->extraBytes.data() + index, 2);
        return value;
    }
    return 0;
}

// SetWindowWord (USER)
// GWW_ID or a word of the extra bytes; returns the previous value.
WORD WINAPI SetWindowWord(HWND window, int index, WORD value) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return 0;
    }
    WORD previous = 0;
    if (index == GWW_ID) {
        previous = record->menu;
        record->menu = value;
    } else if (index >= 0 && static_cast<size_t>(index) + 2 <= record->extraBytes.size()) {
        std::memcpy(&previous, record->extraBytes.data() + index, 2);
        std::memcpy(record->extraBytes.data() + index, &value, 2);
    }
    return previous;
}

// GetWindowLong (USER)
// GWL_STYLE (with WS_MINIMIZE / WS_MAXIMIZE as the window stands), GWL_EXSTYLE, or a long
// of the extra bytes.
// Known limitation: GWL_WNDPROC gives 0; a 64-bit procedure address does not fit a LONG.
LONG WINAPI GetWindowLong(HWND window, int index) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return 0;
    }
    switch (index) {
    case GWL_STYLE: {
        DWORD style = record->style & ~(WS_MINIMIZE | WS_MAXIMIZE);
        if (IsIconic(window)) {
            style |= WS_MINIMIZE;
        }
        if (IsZoomed(window)) {
            style |= WS_MAXIMIZE;
        }
        return static_cast<LONG>(style);
    }
    case GWL_EXSTYLE: return static_cast<LONG>(record->exStyle);
    default: break;
    }
    if (index >= 0 && static_cast<size_t>(index) + 4 <= record->extraBytes.size()) {
        LONG value = 0;
        std::memcpy(&value, record->extraBytes.data() + index, 4);
        return value;
    }
    return 0;
}

// SetWindowLong (USER)
// GWL_STYLE (scroll bar bits re-lay the frame; WS_VISIBLE and WS_DISABLED stay as they
// are, ShowWindow and EnableWindow change them), GWL_EXSTYLE, or a long of the extra
// bytes; returns the previous value.
LONG WINAPI SetWindowLong(HWND window, int index, LONG value) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return 0;
    }
    LONG previous = 0;
    switch (index) {
    case GWL_STYLE:
        previous = static_cast<LONG>(record->style);
        record->style = (static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_DISABLED)) |
                        (record->style & (WS_VISIBLE | WS_DISABLED));
        LayOutFrame(window);
        return previous;
    case GWL_EXSTYLE:
        previous = static_cast<LONG>(record->exStyle);
        record->exStyle = static_cast<DWORD>(value);
        return previous;
    default: break;
    }
    if (index >= 0 && static_cast<size_t>(index) + 4 <= record->extraBytes.size()) {
        std::memcpy(&previous, record->extraBytes.data() + index, 4);
        std::memcpy(record->extraBytes.data() + index, &value, 4);
    }
    return previous;
}

// GetDlgCtrlID (USER)
// The child id given at creation (the menu argument of CreateWindow); 0 for a top-level
// window.
int WINAPI GetDlgCtrlID(HWND window) {
    const WindowRecord* record = FindWindowRecord(window);
    return record && record->parent != 0 ? record->menu : 0;
}
