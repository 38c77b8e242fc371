// The default window procedure.
#include <algorithm>
#include <cstring>

#include "gdi/ansi_codepage.h"
#include "user/windows/window_hooks.h"
#include "user/windows/window_registry.h"
#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"

namespace {

// Bit 29 of a key message's lParam: Alt was down.
constexpr LPARAM AltDownBit = LPARAM(1) << 29;
constexpr LRESULT MouseActivate = 1; // MA_ACTIVATE

// A null text is stored as an empty string. Only a window without a parent has its text shown as a
// frame title, and that needs the frame to exist already; the stored text is kept either way.
LRESULT SetText(HWND window, LPCSTR text) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return FALSE;
    }
    record->text = text ? text : "";
    if (record->parent == 0 && record->frame) {
        record->frame->setWindowTitle(AnsiToQString(record->text.c_str()));
    }
    if (record->parent == 0) {
        NoteTopLevelWindowsChanged();
    }
    return TRUE;
}

// The size counts the terminating null, so "Hello" with size 4 gives "Hel" plus the null and
// returns 3. Size 0 is turned away first, because size - 1 would wrap to a huge count and the
// terminator would have no room.
LRESULT CopyText(HWND window, WPARAM size, LPSTR buffer) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || buffer == nullptr || size == 0) {
        return 0;
    }
    const size_t copied = std::min(record->text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, record->text.data(), copied);
    buffer[copied] = '\0';
    return static_cast<LRESULT>(copied);
}

// A handle without a record counts as forbidding, so callers need no separate check that the
// window exists.
bool ClassForbidsClose(HWND window) {
    const WindowRecord* record = FindWindowRecord(window);
    return record == nullptr || (record->windowClass->attributes.style & CS_NOCLOSE) != 0;
}

LRESULT SystemCommand(HWND window, WPARAM command) {
    // The low four bits of the command are not part of its identity on Windows: 0xF063 is masked
    // to 0xF060, which is SC_CLOSE.
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        if (!ClassForbidsClose(window)) {
            // Sent as a message rather than destroying the window here, so the window's own
            // procedure can ask the user or refuse before the default WM_CLOSE destroys it.
            SendMessage(window, WM_CLOSE, 0, 0);
        }
        break;
    case SC_MINIMIZE: ShowWindow(window, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(window, SW_SHOWMAXIMIZED); break;
    case SC_RESTORE: ShowWindow(window, SW_RESTORE); break;
    default: break;
    }
    return 0;
}

// When the parent's procedure passes the message on to DefWindowProc, this runs again one level
// up, so the question climbs to the top-level window before a class cursor is set on the way back
// down.
LRESULT ChooseCursor(HWND window, WPARAM wParam, LPARAM lParam) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return FALSE;
    }
    // The parent has the first say, as on Windows.
    if (record->parent != 0 && SendMessage(record->parent, WM_SETCURSOR, wParam, lParam)) {
        return TRUE;
    }
    // The parent's handler may run any code, including destroying this window, so the record from
    // before the call is not used again.
    record = FindWindowRecord(window);
    if (record != nullptr && LOWORD(lParam) == HTCLIENT && record->windowClass->attributes.hCursor != 0) {
        SetCursor(record->windowClass->attributes.hCursor);
        return TRUE;
    }
    return FALSE;
}

} // namespace

// DefWindowProc (USER)
// The default handling: WM_CLOSE destroys the window, WM_ERASEBKGND fills the class brush,
// WM_PAINT validates, text messages keep the window text, Alt+F4 and the system commands
// close, minimize, maximize and restore, activation gives the window the focus and
// WM_SETCURSOR shows the class cursor. Other platform areas may handle a message first.
LRESULT WINAPI DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The first hook that returns true ends the handling, and its result is the answer; the switch
    // below is then not reached.
    for (const auto& hook : PlatformWindowHooks().defaultProcedure) {
        LRESULT result = 0;
        if (hook && hook(window, message, wParam, lParam, &result)) {
            return result;
        }
    }
    switch (message) {
    case WM_NCCREATE: {
        const auto* creation = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (creation != nullptr && creation->lpszName != nullptr) {
            SetText(window, creation->lpszName);
        }
        return TRUE;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_ERASEBKGND: {
        const WindowRecord* record = FindWindowRecord(window);
        if (record == nullptr || record->windowClass->attributes.hbrBackground == 0) {
            // Zero tells the sender that nothing was erased: BeginPaint then sets fErase, and
            // EraseOnComingIntoView leaves the erase pending for the paint.
            return 0;
        }
        RECT client;
        GetClientRect(window, &client);
        // The fill names the whole client area, but the context sent with the message is clipped
        // to the region being erased.
        FillRect(static_cast<HDC>(wParam), &client, record->windowClass->attributes.hbrBackground);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint empties the update region and sends any pending erase. Without this pair the
        // window would still need painting and FindWindowNeedingPaint would keep returning it.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_SETTEXT: return SetText(window, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT: return CopyText(window, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH: {
        const WindowRecord* record = FindWindowRecord(window);
        // The terminating null is not counted, so a WM_GETTEXT buffer needs one byte more than
        // this.
        return record ? static_cast<LRESULT>(record->text.size()) : 0;
    }
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window, whichever of its windows has the focus.
        if (wParam == VK_F4 && (lParam & AltDownBit)) {
            const HWND topLevel = TopLevelOf(window);
            if (topLevel != 0 && !ClassForbidsClose(topLevel)) {
                // Posted, not sent, so the close happens after this key message has been dealt
                // with and not inside it.
                PostMessage(topLevel, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
        }
        return 0;
    case WM_SYSCOMMAND: return SystemCommand(window, wParam);
    case WM_ACTIVATE:
        // A non-zero high word means the window is minimized, and it then takes no focus.
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(lParam) == 0) {
            SetFocus(window);
        }
        return 0;
    case WM_SETCURSOR: return ChooseCursor(window, wParam, lParam);
    case WM_MOUSEACTIVATE: return MouseActivate;
    case WM_NCHITTEST: return HTCLIENT;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    default: return 0;
    }
}
