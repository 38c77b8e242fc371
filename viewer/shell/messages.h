// Message reporting: every message the viewer shows goes through these operations. Each
// formats its text (wsprintf directives) and shows it in a modal message box owned by the
// window that has the focus. The results are the box's (IDOK, or 0 when no box could be
// shown); callers ignore them.
#pragma once

#include <cstdarg>

#include <windows.h>

// The formatted text: 322 bytes hold every message of the viewer; paths follow the host's
// limits, so room for the longest path is added and a message never cuts one.
constexpr int MessageBufferSize = 322 + PATH_MAX;

int ShowMessageV(LPCSTR caption, UINT style, LPCSTR format, va_list arguments);
// Caption "Information", information icon, OK.
int Information(LPCSTR format, ...);
// Caption "Error", exclamation icon, OK.
int Error(LPCSTR format, ...);
// Caption "Fatal error", stop icon, OK; then posts WM_QUIT to the program's own task and
// returns. The program ends when the message loop takes the WM_QUIT.
int FatalError(LPCSTR format, ...);
