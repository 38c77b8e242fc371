// A stand-in File Manager for the installer's tests, run as a program of its own: a
// top-level window of class "WFS_Frame" that lets FM_RELOAD_EXTENSIONS in from other
// programs. It prints "ready" once the window can be found, and for every request it gets
// "reload <wParam> <lParam> <value>", the value being the installer's entry as this
// program then reads it from WINFILE.INI. It ends after a minute at the latest.
#include <cstdio>

#include <windows.h>
#include <win/wfext.h>

namespace {

constexpr UINT LifeTimer = 1;
constexpr UINT LifeMs = 60000;

LRESULT CALLBACK ListenerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case FM_RELOAD_EXTENSIONS: {
        char value[_MAX_PATH];
        GetPrivateProfileString("AddOns", "File Viewer (ZKP)", "", value, sizeof value, "WINFILE.INI");
        std::printf("reload %u %ld %s\n", static_cast<unsigned>(wParam), static_cast<long>(lParam), value);
        std::fflush(stdout);
        return 0;
    }
    case WM_TIMER: PostQuitMessage(0); return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace

int main() {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = ListenerProc;
    windowClass.hInstance = 1;
    windowClass.lpszClassName = "WFS_Frame";
    if (!RegisterClass(&windowClass)) {
        return 1;
    }
    const HWND window = CreateWindow("WFS_Frame", "Listener", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0,
                                     0, 1, nullptr);
    if (window == 0 || !ChangeWindowMessageFilter(FM_RELOAD_EXTENSIONS, MSGFLT_ADD)) {
        return 1;
    }
    SetTimer(window, LifeTimer, LifeMs, nullptr);
    // Windows are published to other programs when the loop goes idle: a PeekMessage that
    // finds nothing. Only then can the installer find this one.
    MSG message;
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
        DispatchMessage(&message);
    }
    std::printf("ready\n");
    std::fflush(stdout);
    while (GetMessage(&message, 0, 0, 0)) {
        DispatchMessage(&message);
    }
    return 0;
}
