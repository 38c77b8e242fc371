// Scroll bars of windows (WS_VSCROLL, WS_HSCROLL) and of scroll bar controls (SB_CTL):
// range and position belong to the application.
//
// The bars are QScrollBars beside the client area, or filling a "scrollbar" control. Whatever the user does, the bar itself
// does not move the thumb: arrow and track clicks become SB_LINEUP ... SB_PAGEDOWN (the
// application then calls SetScrollPos), a drag sends SB_THUMBTRACK with each position
// and SB_THUMBPOSITION with the last one at the release, and SB_ENDSCROLL ends every
// action. A thumb the application does not move goes back where it was.
#include <QAbstractSlider>
#include <algorithm>

#include "user/windows/scroll_bars.h"
#include "user/windows/window_geometry.h"
#include "user/windows/window_widgets.h"

namespace {

ScrollBarState* StateOf(WindowRecord& record, int bar) {
    switch (bar) {
    case SB_VERT: return &record.vertical;
    // Only a scroll bar control has SB_CTL state; its class sets the change hook.
    case SB_CTL: return record.controlScrollBarChanged ? &record.vertical : nullptr;
    case SB_HORZ: return &record.horizontal;
    default: return nullptr;
    }
}

int BarOf(const WindowScrollBar& bar) {
    if (bar.isControl) {
        return SB_CTL;
    }
    return bar.orientation() == Qt::Vertical ? SB_VERT : SB_HORZ;
}

int CodeOfAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    default: return -1;
    }
}

void ShowApplicationPosition(WindowScrollBar* bar) {
    WindowRecord* record = FindWindowRecord(bar->Window());
    if (record == nullptr) {
        return;
    }
    const ScrollBarState& state = *StateOf(*record, BarOf(*bar));
    bar->ShowApplicationState(state.minimum, state.maximum, state.position);
}

void Changed(HWND window, int bar, bool redraw) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return;
    }
    if (bar == SB_CTL) {
        if (record->controlScrollBarChanged) {
            record->controlScrollBarChanged(window);
        }
        return;
    }
    if (redraw) {
        ShowScrollBarState(*record);
    }
}

// Shows or hides a window's bar through its style bit; the client area changes with it.
void SetBarShown(HWND window, int bar, bool show) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return;
    }
    const DWORD bits = (bar == SB_VERT ? WS_VSCROLL : 0) | (bar == SB_HORZ ? WS_HSCROLL : 0) |
                       (bar == SB_BOTH ? WS_VSCROLL | WS_HSCROLL : 0);
    const DWORD style = show ? (record->style | bits) : (record->style & ~bits);
    if (style != record->style) {
        record->style = style;
        LayOutFrame(window);
    }
}

} // namespace

void SendScrollCode(HWND window, int bar, int code, int position) {
    if (bar == SB_CTL) {
        // A control tells its parent, with its own window in the high word as Win16 does.
        const WindowRecord* record = FindWindowRecord(window);
        if (record == nullptr) {
            return;
        }
        SendMessage(GetParent(window), (record->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL,
                    static_cast<WPARAM>(code), MAKELPARAM(static_cast<int16_t>(position), window));
        return;
    }
    SendMessage(window, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, static_cast<WPARAM>(code),
                MAKELPARAM(static_cast<int16_t>(position), 0));
}

void ShowScrollBarState(WindowRecord& record) {
    if (!record.frame) {
        return;
    }
    record.frame->VerticalBar()->ShowApplicationState(record.vertical.minimum, record.vertical.maximum,
                                                      record.vertical.position);
    record.frame->HorizontalBar()->ShowApplicationState(record.horizontal.minimum, record.horizontal.maximum,
                                                        record.horizontal.position);
}

void ConnectScrollBar(WindowScrollBar* bar) {
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar](int action) {
        const int code = CodeOfAction(action);
        if (code < 0) {
            return;
        }
        QtCallbackScope scope;
        // The bar has moved its slider for the action already; put it back, the
        // application decides where the thumb goes.
        ShowApplicationPosition(bar);
        bar->scrolledDuringPress = true;
        SendScrollCode(bar->Window(), BarOf(*bar), code, 0);
        if (!bar->mousePressed) {
            SendScrollCode(bar->Window(), BarOf(*bar), SB_ENDSCROLL, 0);
        }
    });
    QObject::connect(bar, &QAbstractSlider::sliderMoved, bar, [bar](int position) {
        QtCallbackScope scope;
        bar->scrolledDuringPress = true;
        SendScrollCode(bar->Window(), BarOf(*bar), SB_THUMBTRACK, position);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [bar] {
        QtCallbackScope scope;
        const int position = bar->sliderPosition();
        SendScrollCode(bar->Window(), BarOf(*bar), SB_THUMBPOSITION, position);
        ShowApplicationPosition(bar);
        if (!bar->mousePressed) {
            SendScrollCode(bar->Window(), BarOf(*bar), SB_ENDSCROLL, 0);
        }
    });
}

// SetScrollPos (USER)
// Moves the thumb to the position, kept within the range; returns the previous position
// (0 for a window or bar that does not exist). SB_CTL addresses a scroll bar control.
int WINAPI SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
    WindowRecord* record = FindWindowRecord(window);
    ScrollBarState* state = record ? StateOf(*record, bar) : nullptr;
    if (state == nullptr) {
        return 0;
    }
    const int previous = state->position;
    state->position = std::clamp(static_cast<int>(static_cast<int16_t>(position)), state->minimum,
                                 std::max(state->minimum, state->maximum));
    Changed(window, bar, redraw != FALSE);
    return previous;
}

// GetScrollPos (USER)
int WINAPI GetScrollPos(HWND window, int bar) {
    WindowRecord* record = FindWindowRecord(window);
    const ScrollBarState* state = record ? StateOf(*record, bar) : nullptr;
    return state ? state->position : 0;
}

// SetScrollRange (USER)
// Sets the range (16-bit) and keeps the position inside it. For a window's bar, an empty
// range (min = max) hides the bar and a real one shows it, changing the client area (and
// sending WM_SIZE) as on Windows.
void WINAPI SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
    WindowRecord* record = FindWindowRecord(window);
    ScrollBarState* state = record ? StateOf(*record, bar) : nullptr;
    if (state == nullptr) {
        return;
    }
    state->minimum = static_cast<int16_t>(minimum);
    state->maximum = static_cast<int16_t>(maximum);
    state->position = std::clamp(state->position, state->minimum, std::max(state->minimum, state->maximum));
    Changed(window, bar, redraw != FALSE);
    if (bar != SB_CTL) {
        SetBarShown(window, bar, state->minimum != state->maximum);
    }
}

// GetScrollRange (USER)
void WINAPI GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
    WindowRecord* record = FindWindowRecord(window);
    const ScrollBarState* state = record ? StateOf(*record, bar) : nullptr;
    if (minimum != nullptr) {
        *minimum = state ? state->minimum : 0;
    }
    if (maximum != nullptr) {
        *maximum = state ? state->maximum : 0;
    }
}

// ShowScrollBar (USER)
// Shows or hides a window's bar (SB_VERT, SB_HORZ or SB_BOTH) whatever its range.
void WINAPI ShowScrollBar(HWND window, int bar, BOOL show) {
    if (bar == SB_CTL) {
        ShowWindow(window, show ? SW_SHOW : SW_HIDE);
        return;
    }
    SetBarShown(window, bar, show != FALSE);
}
