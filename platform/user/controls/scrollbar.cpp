// The "scrollbar" control class: a scroll bar as a dialog item or child window.
//
// The control's face is a Qt scroll bar filling it, along its width (SBS_HORZ) or its
// height (SBS_VERT). As with a window's bars, range and position belong to the program
// (SetScrollRange, SetScrollPos with SB_CTL, or the SBM_ messages); what the user does,
// with the mouse or with the keys while the control has the focus, reaches the parent as
// WM_HSCROLL or WM_VSCROLL carrying the code, the thumb position and the control's window
// (see scroll_bars.cpp), and the thumb moves only when the program moves it.
#include "user/controls/system_classes.h"
#include "user/dialogs/dialogs.h"
#include "user/windows/scroll_bars.h"
#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"

namespace {

WindowScrollBar* BarWidget(HWND control) {
    return dynamic_cast<WindowScrollBar*>(ControlWidget(control));
}

void ShowState(HWND control) {
    const WindowRecord* record = FindWindowRecord(control);
    WindowScrollBar* bar = BarWidget(control);
    if (record != nullptr && bar != nullptr) {
        bar->ShowApplicationState(record->vertical.minimum, record->vertical.maximum,
                                  record->vertical.position);
    }
}

void Create(HWND control) {
    WindowRecord* record = FindWindowRecord(control);
    if (record == nullptr) {
        return;
    }
    // The range starts as 0 to 100 (ScrollBarState's), as on Windows.
    record->controlScrollBarChanged = ShowState;
    auto* bar = new WindowScrollBar(control, (record->style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal,
                                    nullptr);
    bar->isControl = true;
    // It takes the focus by the keyboard and the mouse; its keys come back here as
    // WM_KEYDOWN (the control filter never lets Qt's slider see them).
    bar->setFocusPolicy(Qt::StrongFocus);
    ConnectScrollBar(bar);
    AttachControlWidget(control, bar);
    ShowState(control);
}

// The scroll code a key gives, or -1 for a key the bar does not take.
int CodeOfKey(WPARAM key) {
    switch (key) {
    case VK_LEFT:
    case VK_UP: return SB_LINEUP;
    case VK_RIGHT:
    case VK_DOWN: return SB_LINEDOWN;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
    default: return -1;
    }
}

} // namespace

LRESULT CALLBACK ScrollBarProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        Create(control);
        return 0;
    case WM_GETDLGCODE:
        // The arrows scroll; Tab, Enter and Escape stay the dialog's.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN: {
        const int code = CodeOfKey(wParam);
        if (code >= 0) {
            SendScrollCode(control, SB_CTL, code, GetScrollPos(control, SB_CTL));
        }
        return 0;
    }
    case WM_KEYUP:
        // Every key action ends when its key comes up, as every mouse action does.
        if (CodeOfKey(wParam) >= 0) {
            SendScrollCode(control, SB_CTL, SB_ENDSCROLL, GetScrollPos(control, SB_CTL));
        }
        return 0;
    case SBM_SETPOS:
        return SetScrollPos(control, SB_CTL, static_cast<int16_t>(wParam), lParam != 0);
    case SBM_GETPOS:
        return GetScrollPos(control, SB_CTL);
    case SBM_SETRANGE:
        SetScrollRange(control, SB_CTL, static_cast<int16_t>(LOWORD(lParam)),
                       static_cast<int16_t>(HIWORD(lParam)), wParam != 0);
        return 0;
    case SBM_GETRANGE: {
        int minimum = 0;
        int maximum = 0;
        GetScrollRange(control, SB_CTL, &minimum, &maximum);
        // wParam cannot carry a pointer here, as a 16-bit WPARAM; lParam points at both.
        if (auto* range = reinterpret_cast<int*>(lParam)) {
            range[0] = minimum;
            range[1] = maximum;
        }
        return 0;
    }
    case WM_NCDESTROY:
        if (WindowRecord* record = FindWindowRecord(control)) {
            record->controlScrollBarChanged = nullptr;
        }
        return ControlDefaultProcedure(control, message, wParam, lParam);
    default:
        return ControlDefaultProcedure(control, message, wParam, lParam);
    }
}
