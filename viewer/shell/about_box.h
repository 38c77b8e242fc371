// The About box: Help > About shows the program's picture, its name and its version in a
// small modal dialog, the resource "AboutBox". Its procedure loads the picture "BMap" when
// the dialog opens, draws it over the placeholder control 1099 at every paint of the
// dialog, and frees it when the dialog closes. Called by the main window's About command.
#pragma once

#include <windows.h>

// The placeholder control the picture is drawn from.
constexpr int AboutPictureControlId = 1099;

struct AboutBoxRecord {
    // While the dialog is open: the loaded picture (0 when it could not be loaded) and
    // the window of the placeholder control.
    HBITMAP Picture = 0;
    HWND PictureControl = 0;
};

extern AboutBoxRecord AboutBox;

// Runs the About box, owned by the main window, until the user closes it.
void ShowAboutBox(HWND owner);

// The About box's procedure: non-zero for WM_INITDIALOG and for the closing commands
// IDOK and IDCANCEL, 0 for everything else (WM_PAINT included, so the dialog's own
// painting follows the picture's).
BOOL CALLBACK ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Draws the whole bitmap with its upper-left corner at (x, y) of the device context,
// through a memory context in dc's mapping mode.
void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y);
