// Window scroll bars, as the frame uses them.
#pragma once

#include "user/windows/window_store.h"

class WindowScrollBar;

// Connects a bar's signals so the user's actions reach the window as scroll codes.
void ConnectScrollBar(WindowScrollBar* bar);
// Sends WM_VSCROLL or WM_HSCROLL with the code and position.
void SendScrollCode(HWND window, int bar, int code, int position);
// Shows the application's range and position on the frame's bars and decides which show.
void ShowScrollBarState(WindowRecord& record);
