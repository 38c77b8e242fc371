// Handles of USER and GDI objects: one 16-bit number space shared by every kind.
#pragma once

#include "win/types.h"

// RemoteWindow: another program's window as FindWindow handed it out.
// Drop: the files of one drop on a window (SHELL).
enum class HandleKind : uint8_t { None, Window, DeviceContext, GdiObject, Cursor, RemoteWindow, Drop };

// A fresh handle of that kind, never 0 and above the small numbers that stand for system
// colours in a class brush (COLOR_* + 1). Freed numbers are handed out again only after
// the rest of the space has been used, so a stale handle rarely names a new object.
// Returns 0 when all numbers are in use.
HANDLE AllocateHandle(HandleKind kind);
void ReleaseHandle(HANDLE handle);
HandleKind KindOfHandle(HANDLE handle);
