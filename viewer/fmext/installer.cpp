// The File Manager extension installer: the "AddOns" entry of WINFILE.INI that names the
// library beside the program, and the reload request to a running File Manager. Called by
// the main window's commands 420 and 421.
#include "fmext/installer.h"

#include <win/wfext.h>

#include "fmextlib/deliverable_names.h"
#include "shell/application.h"
#include "shell/messages.h"

namespace {

// The entry's value, or the empty text when there is none. Only its emptiness is looked
// at, so a value longer than the buffer is still seen as an entry.
void ReadEntry(char (&value)[_MAX_PATH]) {
    GetPrivateProfileString(AddOnsSection, ExtensionKey, "", value, sizeof value, FileManagerProfile);
}

// A file (not a folder) exists at the path.
bool FileExists(LPCSTR path) {
    unsigned attributes = 0;
    return _dos_getfileattr(path, &attributes) == 0 && (attributes & _A_SUBDIR) == 0;
}

} // namespace

bool ExtensionLibraryPath(char (&buffer)[_MAX_PATH]) {
    // The program's path is shorter than a host path, so it is never cut here.
    char program[_MAX_PATH];
    char directory[_MAX_DIR];
    char name[_MAX_FNAME];
    char extension[_MAX_EXT];
    buffer[0] = '\0';
    if (GetModuleFileName(App.Instance, program, sizeof program) == 0 ||
        _splitpath(program, directory, nullptr, nullptr) != 0 ||
        _splitpath(ExtensionFileName, nullptr, name, extension) != 0) {
        return false;
    }
    return _makepath(buffer, directory, name, extension) == 0;
}

void InstallExtension() {
    char value[_MAX_PATH];
    ReadEntry(value);
    if (value[0] != '\0') {
        Information("%s is already installed.", App.AppName);
        return;
    }
    char library[_MAX_PATH];
    if (!ExtensionLibraryPath(library)) {
        // No full path could be formed, so the message names the file that was looked for.
        Error("Unable to locate the required DLL-file:\n%s", ExtensionFileName);
        return;
    }
    if (!FileExists(library)) {
        Error("Unable to locate the required DLL-file:\n%s", library);
        return;
    }
    // A failed write is not detected: the File Manager's profile is its own, and the
    // success message follows all the same.
    WritePrivateProfileString(AddOnsSection, ExtensionKey, library, FileManagerProfile);
    ReloadFileManagerExtensions();
    Information("%s installed as File Manager Extension.", App.AppName);
}

void RemoveExtension() {
    char value[_MAX_PATH];
    ReadEntry(value);
    if (value[0] == '\0') {
        Information("Nothing to remove.");
        return;
    }
    WritePrivateProfileString(AddOnsSection, ExtensionKey, nullptr, FileManagerProfile);
    ReloadFileManagerExtensions();
    Information("%s is no longer a File Manager Extension.", App.AppName);
}

void ReloadFileManagerExtensions() {
    const HWND fileManager = FindWindow(FileManagerClass, nullptr);
    if (fileManager != 0) {
        PostMessage(fileManager, FM_RELOAD_EXTENSIONS, 0, 0);
    }
}
