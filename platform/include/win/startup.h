// The running program: its module file, its registration as a running copy, and the
// previous instance that WinMain is given.
#pragma once

#include "win/types.h"

// The full path of the module's file: the program (instance 1) or a library the layer
// loaded. Cut to size - 1 characters; returns the length copied, 0 for an unknown module.
int WINAPI GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size);

// Registers this process as a running copy of its program (the program is known by its
// file name, as Windows knows a module by its name), once; later calls do nothing. Until
// the process ends, other copies count it as running, and a copy that crashed or ended
// never counts. The registry is a folder per user: $LISKET_RUNTIME_DIR when set (tests),
// else $XDG_RUNTIME_DIR/lisket, else ${TMPDIR:-/tmp}/lisket-<uid>, made with mode 0700.
// An existing folder keeps its mode; one owned by another user, or that group or others
// may write, is refused for the private ${TMPDIR:-/tmp}/lisket-<uid> (as the XDG rules
// say). TRUE when this copy is registered; FALSE when no registry can be used (the copy
// then runs as if it were the only one).
BOOL PlatformRegisterRunningCopy(void);

// The hPrevInstance for WinMain: 0 when no other copy of this program was running when
// this copy registered, otherwise that copy's instance handle (1, like every program's).
// Registers this copy first if that has not happened yet.
HINSTANCE PlatformPreviousInstance(void);

// --- Test hooks (not Windows) -----------------------------------------------------------

// Ends this process's registration (its entry leaves the registry) and forgets the answer
// of PlatformPreviousInstance, so that the next call registers afresh.
void TestForgetRunningCopy();
