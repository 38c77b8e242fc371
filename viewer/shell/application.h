// The program-wide values of the shell that every component reads: the program name and
// title from the string table, the instance and the main window.
#pragma once

#include <windows.h>

struct ApplicationRecord {
    // String resource 0, at most 10 characters ("Lisket"): base of the class names, the
    // help file and the profile file.
    char AppName[11] = {};
    // String resource 1, at most 46 characters ("File Viewer"): the main window's title.
    char AppTitle[47] = {};
    // AppName + ".HLP", with no directory.
    char HelpFile[16] = {};
    HINSTANCE Instance = 0;
    HWND MainWindow = 0;
    // The message number registered for "commdlg_FindReplace", with which the Find dialog
    // notifies the main window.
    UINT FindMessageId = 0;
};

extern ApplicationRecord App;

// Puts every field back to its value at start (used by tests).
void ResetApplication();
