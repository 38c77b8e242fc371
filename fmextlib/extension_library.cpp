// The extension library's entries: LibMain finds the viewer beside the library, and
// FMEXTENSIONPROC gives the File Manager the menu item and starts one viewer per selected
// item each time that menu opens. Nothing is remembered between openings.
#include "extension_library.h"

#include <cstdarg>
#include <cstring>

#include "deliverable_names.h"

namespace {

constexpr char MenuText[] = "F&ileView!";
constexpr char BoxCaption[] = "Lisket Extension";
constexpr UINT BoxStyle = MB_OK | MB_ICONEXCLAMATION;
constexpr DWORD LoadRecordSize = sizeof(FMS_LOAD);

// The viewer's path, then one blank, then the item's path; the viewer's path may be
// quoted (two more characters), so every path the records can hold fits whole.
constexpr size_t CommandLineSize = _MAX_PATH + 2 + 1 + sizeof(FMS_GETFILESEL::szName);
// The library's messages: the longest holds the viewer's path and 73 characters more.
constexpr size_t MessageSize = 128 + _MAX_PATH;

struct ExtensionRecord {
    HINSTANCE Instance = 0;
    // The library's folder followed by the viewer's file name; empty when the library's
    // own path is unknown, so that nothing is started from some other folder.
    char ViewerPath[_MAX_PATH] = {};
};

ExtensionRecord Extension;

// Shows a problem in the box every message of the library uses, owned by the File
// Manager window. The text is formatted bounded: wsprintf stops at 1024 characters, which
// would cut a host path.
void ShowProblem(HWND fileManager, LPCSTR format, ...) {
    char text[MessageSize];
    va_list arguments;
    va_start(arguments, format);
    wvnsprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    MessageBox(fileManager, text, BoxCaption, BoxStyle);
}

// A file (not a folder) exists at the path.
bool FileExists(LPCSTR path) {
    unsigned attributes = 0;
    return path[0] != '\0' && _dos_getfileattr(path, &attributes) == 0 &&
           (attributes & _A_SUBDIR) == 0;
}

bool HoldsBlank(LPCSTR text) {
    return std::strchr(text, ' ') != nullptr;
}

// WinExec takes the program up to the first blank, or between double quotes; a path with
// both blanks and quotes can be given in neither form. The path always begins with '/',
// so an unquoted one is never read as quoted.
bool ViewerPathFitsCommandLine() {
    return !HoldsBlank(Extension.ViewerPath) || std::strchr(Extension.ViewerPath, '"') == nullptr;
}

// The File Manager's name of an item ends within its field: it is a whole path.
bool NameIsWhole(const FMS_GETFILESEL& item) {
    return strnlen(item.szName, sizeof item.szName) < sizeof item.szName;
}

// The command line "viewer item", the viewer quoted when it holds a blank. The buffer holds
// both paths whole. Built by copying, not by wsprintf, which would cut at 1024 characters.
void BuildCommandLine(char (&commandLine)[CommandLineSize], LPCSTR itemPath) {
    if (HoldsBlank(Extension.ViewerPath)) {
        lstrcpy(commandLine, "\"");
        lstrcat(commandLine, Extension.ViewerPath);
        lstrcat(commandLine, "\"");
    } else {
        lstrcpy(commandLine, Extension.ViewerPath);
    }
    lstrcat(commandLine, " ");
    lstrcat(commandLine, itemPath);
}

DWORD OnLoad(HWND fileManager, FMS_LOAD* record) {
    if (!FileExists(Extension.ViewerPath)) {
        ShowProblem(fileManager, "Unable to locate executable file\n%s", Extension.ViewerPath);
        return 0;
    }
    if (!ViewerPathFitsCommandLine()) {
        ShowProblem(fileManager, "The viewer's path holds both blanks and quotes, so it cannot be started:\n%s",
                    Extension.ViewerPath);
        return 0;
    }
    record->dwSize = LoadRecordSize;
    lstrcpy(record->szMenuName, MenuText);
    record->hMenu = CreateMenu();
    // Never 0, even should the menu not have been made: 0 would refuse the load.
    return static_cast<DWORD>(MAKELONG(record->hMenu, 1));
}

// Starts the viewer once per selected item, in the order of the selection, each with the
// item's path converted to the ANSI set.
void OnInitMenu(HWND fileManager) {
    const int16_t count = static_cast<int16_t>(SendMessage(fileManager, FM_GETSELCOUNT, 1, 0));
    for (int16_t index = 0; index < count; ++index) {
        FMS_GETFILESEL item{};
        SendMessage(fileManager, FM_GETFILESEL, static_cast<WPARAM>(index),
                    reinterpret_cast<LPARAM>(&item));
        if (!NameIsWhole(item)) {
            ShowProblem(fileManager, "The path of selected item %d does not end within %d characters.\n"
                                     "No viewer is started for it.",
                        index + 1, static_cast<int>(sizeof item.szName) - 1);
            continue;
        }
        OemToAnsi(item.szName, item.szName);
        char commandLine[CommandLineSize];
        BuildCommandLine(commandLine, item.szName);
        WinExec(commandLine, SW_SHOW); // a viewer that fails to start is not reported
    }
}

} // namespace

int LibMain(HINSTANCE instance, WORD, WORD, LPSTR) {
    Extension.Instance = instance;
    char library[_MAX_PATH];
    char directory[_MAX_DIR];
    char name[_MAX_FNAME];
    char extension[_MAX_EXT];
    Extension.ViewerPath[0] = '\0';
    if (GetModuleFileName(instance, library, sizeof library) != 0 &&
        _splitpath(library, directory, nullptr, nullptr) == 0 &&
        _splitpath(ViewerFileName, nullptr, name, extension) == 0) {
        // The viewer's name is shorter than the library's, so the path always fits.
        _makepath(Extension.ViewerPath, directory, name, extension);
    }
    return 1;
}

DWORD FMEXTENSIONPROC(HWND fileManager, WORD event, LPARAM lParam) {
    switch (event) {
    case FMEVENT_LOAD: return OnLoad(fileManager, reinterpret_cast<FMS_LOAD*>(lParam));
    case FMEVENT_INITMENU: OnInitMenu(fileManager); return 0;
    default: return 0; // FMEVENT_SELCHANGE, FMEVENT_UNLOAD, refreshes and commands
    }
}

int WEP(int) {
    return 1;
}
