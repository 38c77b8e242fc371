// The File Manager extension installer: Options > Install and Remove File Manager
// Extension register and unregister the library beside the program in the File Manager's
// profile and ask a running File Manager to reload its extensions, so its menu item comes
// or goes at once. The viewer never loads the library itself. Called by the main window.
//
// Paths on the host: the profile value and the library path are host paths, read and
// built in _MAX_PATH (PATH_MAX) bytes where DOS had 80, and never cut.
#pragma once

#include <windows.h>

// Where the registration lives: the File Manager's profile, without a directory, so the
// copy in the Windows directory is used.
constexpr char FileManagerProfile[] = "WINFILE.INI";
constexpr char AddOnsSection[] = "AddOns";
constexpr char ExtensionKey[] = "File Viewer (ZKP)";
// The File Manager's frame window class, to which the reload request is posted.
constexpr char FileManagerClass[] = "WFS_Frame";

// Command 420: registers the library unless an entry exists already (whatever its value)
// or the library is missing, then asks the File Manager to reload. Every outcome is told
// in a message box.
void InstallExtension();
// Command 421: deletes the entry, whatever its value, and asks the File Manager to
// reload; with no entry it only says "Nothing to remove.".
void RemoveExtension();
// The library's full path: the running program's folder followed by the library's file
// name. True when built; false when the program's own path is unknown or the result would
// be longer than a host path, with the buffer emptied.
bool ExtensionLibraryPath(char (&buffer)[_MAX_PATH]);
// Posts FM_RELOAD_EXTENSIONS to the File Manager's frame window when one runs; otherwise
// does nothing (a File Manager started later reads its profile then). Does not wait.
void ReloadFileManagerExtensions();
