// The File Manager's extensions: the libraries listed in the section "AddOns" of
// "WINFILE.INI", loaded at start and on FM_RELOAD_EXTENSIONS, each with its menu on the
// menu bar, told of the events of the extension interface (wfext.h).
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "win/wfext.h"

constexpr const char* ExtensionsProfile = "WINFILE.INI";
constexpr const char* ExtensionsSection = "AddOns";
// Each extension's commands are renumbered above this and its position times this step.
constexpr UINT ExtensionCommandStep = 100;

struct LoadedExtension {
    std::string key;     // the profile key that named it
    std::string path;    // the library as the profile gave it
    HINSTANCE library = 0;
    FM_EXT_PROC procedure = nullptr;
    HMENU menu = 0;      // its menu, a popup of the menu bar
    UINT menuDelta = 0;  // added to its command ids on the File Manager's menu
};

struct ExtensionsState {
    std::vector<LoadedExtension> loaded;
    int busy = 0;              // an extension's procedure is running
    bool reloadPending = false; // a reload asked for while busy, done when it ends
};

ExtensionsState& Extensions();

// Loads every library of the section, in the profile's order. One that is missing, is no
// shared object, lacks FMEXTENSIONPROC or hands back no usable menu is skipped after a
// message to the user; one that refuses FMEVENT_LOAD is skipped silently (it has said why).
void LoadExtensions(HWND fileManager);
// Sends FMEVENT_UNLOAD to each, takes its menu off the bar and frees the library.
void UnloadExtensions(HWND fileManager);
// Unloads and loads again; while an extension's procedure runs (it may be showing a
// message), the reload waits until it returns.
void ReloadExtensions(HWND fileManager);

// FMEVENT_INITMENU for the extension whose menu this is; FALSE when it is no extension's.
BOOL ExtensionMenuOpening(HWND fileManager, HMENU popup);
// FMEVENT_SELCHANGE to every extension.
void ExtensionsSelectionChanged(HWND fileManager);
// FMEVENT_USER_REFRESH to every extension: the user had the folder read again.
void ExtensionsRefreshed(HWND fileManager);
// A command of an extension's menu, passed on with its own id; FALSE when it is none.
BOOL ExtensionCommand(HWND fileManager, UINT command);
