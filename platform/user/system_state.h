// System colours as brushes, and resets of USER state that has no other header, for the
// test hooks.
#pragma once

#include <windows.h>

// The colour a USER brush paints: a GDI brush, or a system colour given as COLOR_* + 1, as
// Windows allows for class brushes and FillRect. False for NULL_BRUSH and for no brush.
bool ColourOfUserBrush(HBRUSH brush, COLORREF* colour);

void ResetSystemColours();
void ResetCursor();

// The window the pointer was last seen over (the one WM_SETCURSOR went to): SetCursor
// shapes the pointer there.
void SetCursorWindow(HWND window);

// Called when the message loop has nothing to do: once the hourglass has been loaded, its
// images are read from the desktop's cursor theme now, not when SetCursor first shows it.
void PrepareWaitCursorWhenIdle();
