// The main window: the frame that holds the text view and the status bar, keeps its
// normal rectangle for the settings, grays the document commands while no document is
// open, and dispatches every menu and accelerator command. Created by WinMain.
#pragma once

#include <windows.h>

// Command ids of the menu "MainMenu" and the accelerators "MenuAccelerators".
enum Command : WPARAM {
    CommandOpen = 100,
    CommandReopen = 101,
    CommandClose = 102,
    CommandExit = 199,
    CommandCopy = 200,
    CommandFind = 300,
    CommandSearchAgain = 301,
    CommandConfiguration = 400,
    CommandSaveOnExit = 410,
    CommandSaveNow = 411,
    CommandInstallExtension = 420,
    CommandRemoveExtension = 421,
    CommandHelpContents = 500,
    CommandAbout = 599,
};

// Registers the main window class, then the text view's and the status bar's, stopping
// at the first failure. True when all three are registered.
bool RegisterClasses(HINSTANCE instance);
// Creates and shows the main window at the saved placement (a second copy at a position
// the desktop chooses) and paints it. A saved size too small to show gives way to the
// default size, and a saved show state that hides the window to the normal state.
// True when the window exists.
bool CreateMainWindow(HINSTANCE instance, HINSTANCE previous, int showCommand);

LRESULT CALLBACK MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
