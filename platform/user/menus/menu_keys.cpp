// Menu keys: Alt and a letter open the menu bar's popup with that mnemonic; Alt alone and
// F10 bring the keyboard into the menu bar.
//
// As on Windows, the way goes through the default window procedure: WM_SYSCHAR with Alt
// held, the release of an Alt pressed alone (WM_SYSKEYUP VK_MENU) and F10
// (WM_SYSKEYDOWN VK_F10) become WM_SYSCOMMAND SC_KEYMENU for the top-level window, with
// the character in lParam, or 0 for the bar itself. Its default opens the title with that
// mnemonic (or beeps when there is none), or enters the bar (menu_mode.cpp). A program
// may take any of these messages itself to do otherwise. The window's own widgets take
// every key for the window procedure, so Qt's own mnemonic handling never sees them.
#include "user/menus/menu_mode.h"
#include "user/windows/window_hooks.h"

namespace {

// Bit 29 of a key message's lParam, the context code: the Alt key was down.
constexpr LPARAM AltDownBit = LPARAM{1} << 29;
// Bit 30, the previous key state: the key was down already (a repeat).
constexpr LPARAM RepeatBit = LPARAM{1} << 30;
// The low four bits of a system command's wParam are the system's own.
constexpr WPARAM SystemCommandMask = 0xFFF0;

// What the default window procedure remembers between an Alt's press and its release:
// Alt went down (not as a repeat) and no other key went down since, as Windows tracks it
// for its menu key.
struct MenuKeyState {
    bool altAlone = false;
};

MenuKeyState& State() {
    static MenuKeyState state;
    return state;
}

HWND TopLevelOf(HWND window) {
    while (window != 0 && (GetWindowLong(window, GWL_STYLE) & WS_CHILD) != 0) {
        window = GetParent(window);
    }
    return window;
}

// SC_KEYMENU to the window's top-level window; false when that has no menu (the key is
// then no menu key).
bool SendKeyMenu(HWND window, LPARAM character) {
    const HWND topLevel = TopLevelOf(window);
    if (topLevel == 0 || GetMenu(topLevel) == 0) {
        return false;
    }
    SendMessage(topLevel, WM_SYSCOMMAND, SC_KEYMENU, character);
    return true;
}

bool MenuKey(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    MenuKeyState& state = State();
    bool handled = false;
    switch (message) {
    case WM_SYSKEYDOWN:
        if (wParam == VK_MENU) {
            state.altAlone = state.altAlone || (lParam & RepeatBit) == 0;
            break;
        }
        state.altAlone = false;
        handled = wParam == VK_F10 && (lParam & RepeatBit) == 0 && SendKeyMenu(window, 0);
        break;
    case WM_KEYDOWN: state.altAlone = false; break;
    case WM_SYSKEYUP:
        if (wParam == VK_MENU && state.altAlone) {
            state.altAlone = false;
            handled = SendKeyMenu(window, 0);
        }
        break;
    case WM_SYSCHAR:
        handled = (lParam & AltDownBit) != 0 && wParam != ' ' && SendKeyMenu(window, static_cast<LPARAM>(wParam));
        break;
    case WM_SYSCOMMAND:
        if ((wParam & SystemCommandMask) != SC_KEYMENU) {
            break;
        }
        if (lParam == 0) {
            EnterMenuBar(window);
        } else if (!OpenMenuBarByMnemonic(window, static_cast<char>(lParam))) {
            MessageBeep(0);
        }
        handled = true;
        break;
    default: break;
    }
    if (handled) {
        *result = 0;
    }
    return handled;
}

struct WindowHookInstaller {
    WindowHookInstaller() { PlatformWindowHooks().defaultProcedure.push_back(MenuKey); }
};
const WindowHookInstaller Installer;

} // namespace
