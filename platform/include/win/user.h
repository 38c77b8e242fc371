// USER: windows, messages, painting, input, menus, dialogs, message boxes and formatting.
#pragma once

#include <cstdarg>

#include "win/types.h"

// --- Messages ---------------------------------------------------------------------------

#define WM_NULL 0x0000
#define WM_QUIT 0x0012

BOOL WINAPI PostAppMessage(HTASK task, UINT message, WPARAM wParam, LPARAM lParam);

// --- Focus ------------------------------------------------------------------------------

HWND WINAPI GetFocus(void);

// --- Message boxes ----------------------------------------------------------------------

#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_TYPEMASK 0x000F
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x00F0
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

int WINAPI MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);

// --- Formatting -------------------------------------------------------------------------

// Windows stops formatting at 1024 characters; so does this layer.
#define WSPRINTF_LIMIT 1024

int WINAPIV wsprintf(LPSTR buffer, LPCSTR format, ...);
int WINAPI wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments);
// The bounded form: writes at most size - 1 characters and the terminating zero.
int WINAPI wvnsprintf(LPSTR buffer, int size, LPCSTR format, va_list arguments);
