// The main window holds the text view and the status bar: it lays them out, keeps its
// normal rectangle for the settings, grays Reopen and Close while no document is open,
// and hands every menu and accelerator command to the component that carries it out.
#include "shell/main_window.h"

#include "fmext/installer.h"
#include "linestore/document.h"
#include "settings/options_dialog.h"
#include "settings/profile.h"
#include "settings/settings.h"
#include "shell/about_box.h"
#include "shell/application.h"
#include "shell/file_drop.h"
#include "shell/open_dialog.h"
#include "shell/status_bar.h"
#include "textview/copy.h"
#include "textview/scrolling.h"
#include "textview/search.h"
#include "textview/text_view.h"

namespace {

// Pane widths in average characters: position, percentage, state.
constexpr uint16_t PositionPaneWidth = 11;
constexpr uint16_t PercentPaneWidth = 7;
constexpr uint16_t StatePaneWidth = 40;
constexpr int16_t NoPlacement = -1;
constexpr int ShowStateNormal = 1;

// The saved size is used only when the desktop can show a window that small: no smaller
// than the least a user can drag a window to. A hand-edited Window entry of zero or
// negative size would otherwise start a window that is never mapped.
bool SizeCanBeShown(int width, int height) {
    return width >= GetSystemMetrics(SM_CXMINTRACK) && height >= GetSystemMetrics(SM_CYMINTRACK);
}

// The saved show state, except that one that would hide the window (a hand-edited entry
// of 0) counts as the normal state: the program never starts without a window.
int ShowStateToUse() {
    return Settings.ShowState == SW_HIDE ? ShowStateNormal : Settings.ShowState;
}

void CheckSaveOnExit(HWND window) {
    CheckMenuItem(GetMenu(window), CommandSaveOnExit,
                  MF_BYCOMMAND | (Settings.SaveOnExit ? MF_CHECKED : MF_UNCHECKED));
}

void OnCreate(HWND window) {
    CreateStatusBar(window, PositionPaneWidth, PercentPaneWidth, StatePaneWidth);
    CreateTextView(window);
    CheckSaveOnExit(window);
    DragAcceptFiles(window, TRUE);
}

void OnDestroy(HWND window) {
    CloseDocument();
    SaveSettings(0);
    WinHelp(window, App.HelpFile, HELP_QUIT, 0);
    PostQuitMessage(0);
}

// Keeps the normal rectangle of the window, frame included, for the settings.
void OnMove(HWND window) {
    if (IsIconic(window) || IsZoomed(window)) {
        return;
    }
    RECT rect;
    GetWindowRect(window, &rect);
    Settings.WindowRect[0] = rect.left;
    Settings.WindowRect[1] = rect.top;
    Settings.WindowRect[2] = rect.right;
    Settings.WindowRect[3] = rect.bottom;
}

void OnSize(HWND window, int clientWidth, int clientHeight) {
    const int barHeight = StatusBar.StatusBarHeight;
    MoveWindow(StatusBar.Window, 0, clientHeight - barHeight, clientWidth, barHeight, TRUE);
    MoveWindow(ViewState.ViewWindow, 0, 0, clientWidth, clientHeight - barHeight, TRUE);
    ShowPosition();
    OnMove(window);
}

void OnInitMenu(HWND window) {
    const UINT state = Document.CurrentPath[0] == '\0' ? MF_GRAYED : MF_ENABLED;
    EnableMenuItem(GetMenu(window), CommandReopen, MF_BYCOMMAND | state);
    EnableMenuItem(GetMenu(window), CommandClose, MF_BYCOMMAND | state);
}

// True when the command was carried out here; false sends it to DefWindowProc.
bool OnCommand(HWND window, WPARAM command) {
    switch (command) {
    case CommandOpen:
        if (ChooseFileName()) {
            OpenDocument();
        }
        return true;
    case CommandReopen: ReopenDocument(); return true;
    case CommandClose: CloseDocument(); return true;
    case CommandExit: DestroyWindow(window); return true;
    case CommandSaveOnExit:
        Settings.SaveOnExit = Settings.SaveOnExit ? 0 : 1;
        CheckSaveOnExit(window);
        return true;
    case CommandSaveNow: SaveSettings(1); return true;
    case CommandHelpContents: WinHelp(window, App.HelpFile, HELP_CONTENTS, 0); return true;
    case CommandCopy: CopySelection(); return true;
    case CommandFind: OpenFindDialog(window); return true;
    case CommandSearchAgain: SearchAgain(window); return true;
    case CommandConfiguration: OptionsDialog(); return true;
    case CommandInstallExtension: InstallExtension(); return true;
    case CommandRemoveExtension: RemoveExtension(); return true;
    case CommandAbout: ShowAboutBox(window); return true;
    default: return false;
    }
}

} // namespace

bool RegisterClasses(HINSTANCE instance) {
    WNDCLASS windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MAINWNDPROC;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIcon(instance, "MainIcon");
    windowClass.hCursor = LoadCursor(0, IDC_ARROW);
    windowClass.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    windowClass.lpszMenuName = "MainMenu";
    windowClass.lpszClassName = App.AppName;
    if (!RegisterClass(&windowClass)) {
        return false;
    }
    return RegisterTextViewClass() && RegisterStatusBarClass();
}

bool CreateMainWindow(HINSTANCE instance, HINSTANCE previous, int showCommand) {
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int width = CW_USEDEFAULT;
    int height = CW_USEDEFAULT;
    const int16_t* rect = Settings.WindowRect;
    if (rect[1] != NoPlacement) {
        width = rect[2] - rect[0];
        height = rect[3] - rect[1];
        if (!SizeCanBeShown(width, height)) {
            width = CW_USEDEFAULT;
            height = CW_USEDEFAULT;
        }
        // A second copy opens where the desktop chooses, with the saved size.
        if (previous == 0) {
            x = rect[0];
            y = rect[1];
        }
    }
    const HWND window = CreateWindow(App.AppName, App.AppTitle, WS_OVERLAPPEDWINDOW, x, y, width,
                                     height, 0, 0, instance, nullptr);
    if (window == 0) {
        return false;
    }
    App.MainWindow = window;
    // Settings keeps what was read: the profile changes only at the next save, which takes
    // the placement from the window as it is then.
    const int showState = ShowStateToUse();
    ShowWindow(window, showState == ShowStateNormal ? showCommand : showState);
    UpdateWindow(window);
    return true;
}

LRESULT CALLBACK MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The Find dialog's notification comes first. A number of 0 means the name was never
    // registered, and 0 is WM_NULL, which carries no record.
    if (App.FindMessageId != 0 && message == App.FindMessageId) {
        return HandleFindMessage(reinterpret_cast<const FINDREPLACE*>(lParam));
    }
    switch (message) {
    case WM_CREATE: OnCreate(window); return 0;
    case WM_DESTROY: OnDestroy(window); return 0;
    case WM_SIZE: OnSize(window, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_MOVE: OnMove(window); return 0;
    case WM_SETFOCUS: SetFocus(ViewState.ViewWindow); return 0;
    case WM_TIMER:
        if (wParam == ChangeTimer) {
            CheckFileChange();
        }
        return 0;
    case WM_INITMENU: OnInitMenu(window); return 0;
    case WM_DROPFILES: OpenDroppedFiles(wParam); return 0;
    case WM_COMMAND:
        if (OnCommand(window, wParam)) {
            return 0;
        }
        break;
    default: break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}
