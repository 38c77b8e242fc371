// Frame layout and the reporting of size and position changes.
#pragma once

#include <windows.h>

// Places client area, scroll bars and menu bar inside the frame, sizes the image and
// sends WM_SIZE / WM_MOVE for what changed since the last report.
void LayOutFrame(HWND window);
// Where the window's client area begins on the screen, in device pixels.
void ClientOriginOnScreen(HWND window, int* x, int* y);
