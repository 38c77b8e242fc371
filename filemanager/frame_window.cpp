// The File Manager's frame window: the folder list filling it, its menu, going into and
// up from folders, opening a file with the viewer, and the messages of the extension
// interface.
//
// The list shows the folder's entries in FileManager().entries' order. A double-click or
// Enter opens the entry with the caret: a folder is listed in its place, a file is opened
// in the viewer "lisket" beside this program, one viewer per file.
#include <string>

#include "extensions.h"
#include "file_manager.h"
#include "file_selection.h"
#include "folder_listing.h"

namespace {

constexpr const char* MessageCaption = "File Manager";
constexpr const char* ViewerName = "lisket";

void Tell(const char* format, const std::string& value) {
    std::string text = format;
    text.replace(text.find("%s"), 2, value);
    MessageBox(FileManager().frame, text.c_str(), MessageCaption, MB_OK | MB_ICONEXCLAMATION);
}

void ShowFolderInCaption() {
    const FileManagerState& state = FileManager();
    const std::string caption = std::string(FileManagerTitle) + " - " + state.folder;
    SetWindowText(state.frame, caption.c_str());
}

// Lists the folder in the window; FALSE (after telling the user) when it cannot be read,
// and the list shown stays.
BOOL ShowFolder(const std::string& folder) {
    FileManagerState& state = FileManager();
    std::vector<FolderEntry> entries;
    const std::string absolute = AbsoluteFolder(folder);
    if (absolute.empty() || !ListFolder(absolute, entries)) {
        Tell("The folder cannot be read:\n%s", folder);
        return FALSE;
    }
    state.folder = absolute;
    state.entries = entries;
    SendMessage(state.list, LB_RESETCONTENT, 0, 0);
    for (const FolderEntry& entry : state.entries) {
        const std::string line = ListLine(entry);
        SendMessage(state.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    ShowFolderInCaption();
    ExtensionsSelectionChanged(state.frame); // the old selection is gone
    return TRUE;
}

std::string ViewerPath() {
    char program[PATH_MAX];
    const int length = GetModuleFileName(FileManager().instance, program, sizeof program);
    const std::string file(program, static_cast<size_t>(length));
    return file.substr(0, file.rfind('/') + 1) + ViewerName;
}

// Starts the viewer on the file: its path, quoted when it holds a blank, then the file's
// path whole.
void OpenInViewer(const std::string& path) {
    const std::string viewer = ViewerPath();
    if (_dos_getfileattr(viewer.c_str(), nullptr) != 0) {
        Tell("The viewer is not installed beside the File Manager:\n%s", viewer);
        return;
    }
    const std::string program = viewer.find(' ') != std::string::npos ? "\"" + viewer + "\"" : viewer;
    const std::string commandLine = program + " " + path;
    if (WinExec(commandLine.c_str(), SW_SHOW) < 32) {
        Tell("The viewer could not be started:\n%s", viewer);
    }
}

void OpenEntry(int row) {
    const FileManagerState& state = FileManager();
    if (row < 0 || row >= static_cast<int>(state.entries.size())) {
        return;
    }
    const FolderEntry entry = state.entries[static_cast<size_t>(row)];
    const std::string path = PathInFolder(state.folder, entry.name);
    if (entry.isFolder) {
        ShowFolder(path);
    } else {
        OpenInViewer(path);
    }
}

void OpenCaretEntry() {
    OpenEntry(static_cast<int>(SendMessage(FileManager().list, LB_GETCARETINDEX, 0, 0)));
}

// Reads the folder again, and tells the extensions the user asked for it.
void Refresh() {
    if (ShowFolder(FileManager().folder)) {
        ExtensionsRefreshed(FileManager().frame);
    }
}

void GoUp() {
    const FileManagerState& state = FileManager();
    if (state.folder != "/") {
        ShowFolder(ParentFolder(state.folder));
    }
}

HMENU BuildMenu() {
    const HMENU bar = CreateMenu();
    const HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, CommandOpen, "&Open\tEnter");
    AppendMenu(file, MF_STRING, CommandUp, "Go &Up\tBackspace");
    AppendMenu(file, MF_STRING, CommandRefresh, "Re&fresh\tF5");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, CommandReloadExtensions, "&Reload Extensions");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, CommandExit, "E&xit");
    AppendMenu(bar, MF_POPUP, file, "&File");
    return bar;
}

void OnCommand(HWND window, WPARAM id, LPARAM lParam) {
    if (id == ListControlId) {
        switch (static_cast<int16_t>(HIWORD(lParam))) {
        case LBN_SELCHANGE:
            ExtensionsSelectionChanged(window);
            break;
        case LBN_DBLCLK:
            OpenCaretEntry();
            break;
        default:
            break;
        }
        return;
    }
    switch (id) {
    case CommandOpen:
        OpenCaretEntry();
        break;
    case CommandUp:
        GoUp();
        break;
    case CommandRefresh:
        Refresh();
        break;
    case CommandReloadExtensions:
        ReloadExtensions(window);
        break;
    case CommandExit:
        DestroyWindow(window);
        break;
    default:
        ExtensionCommand(window, id);
        break;
    }
}

void OnSize(LPARAM lParam) {
    MoveWindow(FileManager().list, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
}

BOOL OnCreate(HWND window) {
    FileManagerState& state = FileManager();
    state.frame = window;
    state.list = CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_EXTENDEDSEL, 0, 0,
                              0, 0, window, ListControlId, state.instance, nullptr);
    return state.list != 0;
}

} // namespace

FileManagerState& FileManager() {
    static FileManagerState state;
    return state;
}

void ResetFileManagerState() {
    FileManager() = FileManagerState{};
}

BOOL RegisterFileManagerClass(HINSTANCE instance) {
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = FILEMANAGERWNDPROC;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(0, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = FileManagerClass;
    return RegisterClass(&windowClass) != 0;
}

HWND CreateFileManagerWindow(HINSTANCE instance, const std::string& folder, int showCommand) {
    FileManagerState& state = FileManager();
    state.instance = instance;
    const HWND window = CreateWindow(FileManagerClass, FileManagerTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, 0, BuildMenu(), instance, nullptr);
    if (window == 0) {
        return 0;
    }
    if (!ShowFolder(folder)) {
        DestroyWindow(window);
        return 0;
    }
    // Other programs may ask for a reload (the viewer does, after registering its
    // extension); nothing else of theirs is let in.
    ChangeWindowMessageFilter(FM_RELOAD_EXTENSIONS, MSGFLT_ADD);
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    SetFocus(state.list);
    LoadExtensions(window);
    return window;
}

BOOL TranslateFileManagerKeys(const MSG* msg) {
    if (msg->message != WM_KEYDOWN || msg->hwnd != FileManager().list) {
        return FALSE;
    }
    if (msg->wParam == VK_RETURN) {
        OpenCaretEntry();
        return TRUE;
    }
    if (msg->wParam == VK_BACK) {
        GoUp();
        return TRUE;
    }
    if (msg->wParam == VK_F5) {
        Refresh();
        return TRUE;
    }
    return FALSE;
}

LRESULT CALLBACK FILEMANAGERWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return OnCreate(window) ? 0 : -1;
    case WM_SIZE:
        OnSize(lParam);
        return 0;
    case WM_SETFOCUS:
        SetFocus(FileManager().list);
        return 0;
    case WM_COMMAND:
        OnCommand(window, wParam, lParam);
        return 0;
    case WM_INITMENUPOPUP:
        ExtensionMenuOpening(window, static_cast<HMENU>(wParam));
        return 0;
    case FM_GETSELCOUNT:
        return SelectionCount();
    case FM_GETFILESEL:
        return FillFileSelection(window, static_cast<int>(static_cast<int16_t>(wParam)),
                                 reinterpret_cast<FMS_GETFILESEL*>(lParam));
    case FM_RELOAD_EXTENSIONS:
        ReloadExtensions(window);
        return 0;
    case WM_DESTROY:
        UnloadExtensions(window);
        FileManager().frame = 0;
        FileManager().list = 0;
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}
