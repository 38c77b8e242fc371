// Menu keys: Alt and a letter open the menu bar's popup with that mnemonic.
//
// As on Windows, the way goes through the default window procedure: WM_SYSCHAR with Alt
// held becomes WM_SYSCOMMAND SC_KEYMENU for the top-level window, whose default opens the
// title with that mnemonic (or beeps when there is none). A program may take either
// message itself to do otherwise. The window's own widgets take every key for the window
// procedure, so Qt's own mnemonic handling never sees them.
#include "user/menus/menu_bar.h"
#include "user/windows/window_hooks.h"

namespace {

// Bit 29 of a key message's lParam, the context code: the Alt key was down.
constexpr LPARAM AltDownBit = LPARAM{1} << 29;
// The low four bits of a system command's wParam are the system's own.
constexpr WPARAM SystemCommandMask = 0xFFF0;

HWND TopLevelOf(HWND window) {
    while (window != 0 && (GetWindowLong(window, GWL_STYLE) & WS_CHILD) != 0) {
        window = GetParent(window);
    }
    return window;
}

bool MenuKey(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_SYSCHAR && (lParam & AltDownBit) != 0 && wParam != ' ') {
        const HWND topLevel = TopLevelOf(window);
        if (topLevel == 0 || GetMenu(topLevel) == 0) {
            return false;
        }
        SendMessage(topLevel, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        *result = 0;
        return true;
    }
    if (message == WM_SYSCOMMAND && (wParam & SystemCommandMask) == SC_KEYMENU) {
        // Known limitation: Alt alone and F10 (lParam 0) do not enter the menu bar.
        if (lParam != 0 && !OpenMenuBarByMnemonic(window, static_cast<char>(lParam))) {
            MessageBeep(0);
        }
        *result = 0;
        return true;
    }
    return false;
}

struct WindowHookInstaller {
    WindowHookInstaller() { PlatformWindowHooks().defaultProcedure.push_back(MenuKey); }
};
const WindowHookInstaller Installer;

} // namespace
