// Resets of USER state that has no other header, for the test hooks.
#pragma once

#include <windows.h>

void ResetSystemColours();
void ResetCursor();

// The window the pointer was last seen over (the one WM_SETCURSOR went to): SetCursor
// shapes the pointer there.
void SetCursorWindow(HWND window);
