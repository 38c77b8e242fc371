// Extensions: loading the "AddOns" of WINFILE.INI, their menus and their events.
//
// An extension's procedure may run a message loop (a message box at FMEVENT_LOAD does),
// in which a reload request or the end of the File Manager can arrive. A library is never
// freed under its own running code: such a request waits until the outermost call into an
// extension has returned.
#include "extensions.h"

#include <strings.h>

#include <cstring>

namespace {

constexpr const char* MessageCaption = "File Manager";
constexpr int KeyListSize = 32768;

enum class Pending { Nothing, Reload, Unload };

struct PendingState {
    Pending what = Pending::Nothing;
    HWND fileManager = 0;
};

PendingState& Waiting() {
    static PendingState waiting;
    return waiting;
}

void Tell(HWND fileManager, const char* format, const std::string& path, const char* reason = "") {
    // The placeholders are filled in order; a "%s" inside the path stays text.
    std::string message = format;
    const size_t at = message.find("%s");
    message.replace(at, 2, path);
    const size_t second = message.find("%s", at + path.size());
    if (second != std::string::npos) {
        message.replace(second, 2, reason);
    }
    MessageBox(fileManager, message.c_str(), MessageCaption, MB_OK | MB_ICONEXCLAMATION);
}

const char* WhyNotLoaded(HINSTANCE error) {
    switch (error) {
    case LIBRARY_FILE_NOT_FOUND:
        return "The file does not exist.";
    case LIBRARY_PATH_NOT_FOUND:
        return "Its folder does not exist.";
    case LIBRARY_INIT_FAILED:
        return "Its start-up refused to run.";
    case LIBRARY_INVALID:
        return "It is not a library this program can load.";
    default:
        return "The system is out of resources.";
    }
}

void DoPending();

// Marks the extensions in use for its lifetime (every walk over them, every call into
// one); what was asked for meanwhile happens when the outermost use ends.
class InUse {
public:
    InUse() { ++Extensions().busy; }
    ~InUse() {
        --Extensions().busy;
        DoPending();
    }
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;
};

DWORD CallExtension(FM_EXT_PROC procedure, HWND fileManager, WORD event, LPARAM lParam) {
    InUse use;
    return procedure(fileManager, event, lParam);
}

// The keys of the section, each once (names without case), in the profile's order.
std::vector<std::string> ExtensionKeys() {
    std::vector<char> keys(KeyListSize);
    const int length = GetPrivateProfileString(ExtensionsSection, nullptr, "", keys.data(),
                                               static_cast<int>(keys.size()), ExtensionsProfile);
    std::vector<std::string> unique;
    for (int at = 0; at < length && keys[at] != '\0';) {
        const std::string key = keys.data() + at;
        at += static_cast<int>(key.size()) + 1;
        bool seen = false;
        for (const std::string& known : unique) {
            seen = seen || strcasecmp(known.c_str(), key.c_str()) == 0;
        }
        if (!seen) {
            unique.push_back(key);
        }
    }
    return unique;
}

// Gives the extension's command items their ids on the File Manager's menu (its own id
// plus its delta), so that they never clash with another menu's.
void RenumberCommands(HMENU menu, UINT delta) {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const UINT id = GetMenuItemID(menu, position);
        if (id < FMEVENT_FIRST_COMMAND || id > FMEVENT_LAST_COMMAND) {
            continue; // a popup, a separator, or an id outside the extension's range
        }
        char text[256];
        GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
        ModifyMenu(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)),
                   id + delta, text);
    }
}

// Loads one library; true when it stays loaded with its menu on the bar.
bool LoadOne(HWND fileManager, const std::string& key, const std::string& path) {
    const HINSTANCE library = LoadLibrary(path.c_str());
    if (library < 32) {
        Tell(fileManager, "The extension %s could not be loaded.\n%s", path, WhyNotLoaded(library));
        return false;
    }
    const auto procedure = reinterpret_cast<FM_EXT_PROC>(GetProcAddress(library, "FMEXTENSIONPROC"));
    if (procedure == nullptr) {
        FreeLibrary(library);
        Tell(fileManager, "The extension %s has no FMEXTENSIONPROC and is not loaded.", path);
        return false;
    }
    const UINT delta = ExtensionCommandStep * static_cast<UINT>(Extensions().loaded.size() + 1);
    FMS_LOAD load{};
    load.wMenuDelta = delta;
    if (CallExtension(procedure, fileManager, FMEVENT_LOAD, reinterpret_cast<LPARAM>(&load)) == 0) {
        FreeLibrary(library); // it refused, and has told the user why
        return false;
    }
    load.szMenuName[MENU_TEXT_LEN - 1] = '\0'; // a title that fills the field ends there
    if (load.dwSize != sizeof(FMS_LOAD) || !IsMenu(load.hMenu) || load.szMenuName[0] == '\0') {
        CallExtension(procedure, fileManager, FMEVENT_UNLOAD, 0);
        FreeLibrary(library);
        Tell(fileManager, "The extension %s gave no usable menu and is not loaded.", path);
        return false;
    }
    RenumberCommands(load.hMenu, delta);
    AppendMenu(GetMenu(fileManager), MF_POPUP, load.hMenu, load.szMenuName);
    Extensions().loaded.push_back(LoadedExtension{key, path, library, procedure, load.hMenu, delta});
    return true;
}

void UnloadNow(HWND fileManager) {
    InUse use;
    std::vector<LoadedExtension> loaded;
    loaded.swap(Extensions().loaded);
    for (const LoadedExtension& extension : loaded) {
        CallExtension(extension.procedure, fileManager, FMEVENT_UNLOAD, 0);
    }
    const HMENU bar = GetMenu(fileManager);
    for (const LoadedExtension& extension : loaded) {
        const int count = GetMenuItemCount(bar);
        for (int position = count - 1; position >= 0; --position) {
            if (GetSubMenu(bar, position) == extension.menu) {
                DeleteMenu(bar, static_cast<UINT>(position), MF_BYPOSITION);
            }
        }
        FreeLibrary(extension.library);
    }
    DrawMenuBar(fileManager);
}

void LoadNow(HWND fileManager) {
    InUse use;
    for (const std::string& key : ExtensionKeys()) {
        char path[PATH_MAX + 1];
        GetPrivateProfileString(ExtensionsSection, key.c_str(), "", path, sizeof path, ExtensionsProfile);
        if (path[0] != '\0') {
            LoadOne(fileManager, key, path);
        }
    }
    DrawMenuBar(fileManager);
}

void DoPending() {
    PendingState& waiting = Waiting();
    if (Extensions().busy > 0 || waiting.what == Pending::Nothing) {
        return;
    }
    const Pending what = waiting.what;
    const HWND fileManager = waiting.fileManager;
    waiting = PendingState{};
    InUse use; // a request made while this runs waits for its end
    UnloadNow(fileManager);
    if (what == Pending::Reload) {
        LoadNow(fileManager);
    }
}

} // namespace

ExtensionsState& Extensions() {
    static ExtensionsState state;
    return state;
}

void LoadExtensions(HWND fileManager) {
    LoadNow(fileManager);
}

void UnloadExtensions(HWND fileManager) {
    Waiting() = PendingState{Pending::Unload, fileManager};
    DoPending();
}

void ReloadExtensions(HWND fileManager) {
    if (Waiting().what != Pending::Unload) {
        Waiting() = PendingState{Pending::Reload, fileManager};
    }
    DoPending();
}

BOOL ExtensionMenuOpening(HWND fileManager, HMENU popup) {
    InUse use;
    for (const LoadedExtension& extension : std::vector<LoadedExtension>(Extensions().loaded)) {
        if (extension.menu == popup) {
            CallExtension(extension.procedure, fileManager, FMEVENT_INITMENU, popup);
            return TRUE;
        }
    }
    return FALSE;
}

void ExtensionsSelectionChanged(HWND fileManager) {
    InUse use;
    for (const LoadedExtension& extension : std::vector<LoadedExtension>(Extensions().loaded)) {
        CallExtension(extension.procedure, fileManager, FMEVENT_SELCHANGE, 0);
    }
}

void ExtensionsRefreshed(HWND fileManager) {
    InUse use;
    for (const LoadedExtension& extension : std::vector<LoadedExtension>(Extensions().loaded)) {
        CallExtension(extension.procedure, fileManager, FMEVENT_USER_REFRESH, 0);
    }
}

BOOL ExtensionCommand(HWND fileManager, UINT command) {
    InUse use;
    for (const LoadedExtension& extension : std::vector<LoadedExtension>(Extensions().loaded)) {
        if (command > extension.menuDelta && command <= extension.menuDelta + FMEVENT_LAST_COMMAND) {
            CallExtension(extension.procedure, fileManager, static_cast<WORD>(command - extension.menuDelta), 0);
            return TRUE;
        }
    }
    return FALSE;
}
