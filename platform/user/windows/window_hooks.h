// Points where other platform areas (menus, icons, dialogs) join the window core.
#pragma once

#include <QIcon>
#include <functional>
#include <vector>

#include <windows.h>

struct WindowHooks {
    // A top-level window is being created (before WM_NCCREATE): attach its menu, given as
    // a handle (CreateWindow's menu argument) or, when that is 0, as the class menu's
    // name (null when the class has none).
    std::function<void(HWND window, HMENU menu, LPCSTR classMenuName)> attachMenu;
    // The picture of a class icon, for the desktop's window decoration.
    std::function<QIcon(HICON icon)> iconOf;
    // Offered every DefWindowProc call first; returns true when it handled the message
    // (its result in *result), false to let the default run.
    std::vector<std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT* result)>> defaultProcedure;
};

WindowHooks& PlatformWindowHooks();
