// The File Manager host: its frame window of class "WFS_Frame", which lists one folder in
// a list box of several selected items, and its program-wide state.
//
// Extensions (extensions.h) see this window as their File Manager: they send it
// FM_GETSELCOUNT and FM_GETFILESEL, and any program may post it FM_RELOAD_EXTENSIONS.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

// The class the File Manager's frame window has and extensions look for.
constexpr const char* FileManagerClass = "WFS_Frame";
// The caption: this text, " - " and the folder listed.
constexpr const char* FileManagerTitle = "File Manager";

constexpr int ListControlId = 1;

// Commands of the File Manager's own menu; extensions' commands lie above them.
enum FileManagerCommand : UINT {
    CommandOpen = 10,
    CommandUp = 11,
    CommandReloadExtensions = 12,
    CommandRefresh = 13,
    CommandExit = 19,
};

// One line of the list.
struct FolderEntry {
    std::string name; // as stored on disk; ".." for the folder above
    bool isFolder = false;
    find_t found{};   // attributes, time stamp and size as the directory search gave them
};

struct FileManagerState {
    HINSTANCE instance = 0;
    HWND frame = 0;
    HWND list = 0;
    std::string folder;               // the folder listed, an absolute path
    std::vector<FolderEntry> entries; // in the order of the list box's lines
};

FileManagerState& FileManager();
void ResetFileManagerState();

// Registers the frame window's class; FALSE when that fails.
BOOL RegisterFileManagerClass(HINSTANCE instance);
// Creates and shows the frame window listing the folder (relative paths are taken from
// the current directory); 0, after telling the user, when the folder cannot be listed.
HWND CreateFileManagerWindow(HINSTANCE instance, const std::string& folder, int showCommand);

LRESULT CALLBACK FILEMANAGERWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Offers a message of the program's loop to the list's own keys (Enter opens the item
// with the caret, Backspace goes up, F5 reads the folder again). TRUE when it was such a key and is handled.
BOOL TranslateFileManagerKeys(const MSG* msg);
