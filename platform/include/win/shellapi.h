// SHELL: files dropped on a window from the desktop (a file manager, another program).
//
// A window that wants files calls DragAcceptFiles. A drop of local files on it, or on a
// child of it that does not take files itself, posts WM_DROPFILES to it with a drop handle
// in wParam. The window reads the names with DragQueryFile and frees the handle with
// DragFinish.
#pragma once

#include "win/types.h"
#include "win/user.h"

// A drop handle: a 16-bit handle like every other of the layer, valid until DragFinish.
typedef HANDLE HDROP;

// wParam: the HDROP; lParam: 0. Posted to the window that accepts the files.
#define WM_DROPFILES 0x0233

// The extended style of a window that accepts dropped files (DragAcceptFiles sets it).
#define WS_EX_ACCEPTFILES 0x00000010L

// Lets the window take dropped files (TRUE) or stop taking them (FALSE).
void WINAPI DragAcceptFiles(HWND window, BOOL accept);
// With index 0xFFFF: the number of files. With a NULL buffer: the length of the index-th
// name in bytes, without its zero. Otherwise copies the name, cut to size - 1 bytes and
// always ended by a zero, and returns the bytes copied without the zero. 0 for a handle
// that is no drop, an index past the last name, or a buffer of size 0.
UINT WINAPI DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size);
// Where the drop happened, in client coordinates of the window that received it: TRUE when
// inside its client area, FALSE when on its frame (a scroll bar, the menu bar) or for a
// handle that is no drop (the point is then (0, 0)).
BOOL WINAPI DragQueryPoint(HDROP drop, POINT* point);
// Frees the drop; the handle is invalid afterwards.
void WINAPI DragFinish(HDROP drop);
