// KERNEL: libraries loaded at run time (LoadLibrary and friends) and programs started
// with WinExec.
#pragma once

#include "win/types.h"

// A procedure address, to be cast to the procedure's own type (Win16's returns int; here
// it is the generic function type C++ casts to any other without complaint).
typedef void(CALLBACK* FARPROC)();

// --- Libraries ---------------------------------------------------------------------------
// A library is a shared object. LoadLibrary gives its instance handle (32 or above) or an
// error below 32. The first load of a file calls its exported extern "C" entry
//     int LibMain(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR commandLine)
// when it has one (a library without it simply loads); LibMain returning 0 refuses the
// load. Loading the same file again counts up and gives the same handle. When the count
// falls to 0, FreeLibrary calls the library's extern "C" "int WEP(int)" with WEP_FREE_DLL,
// when it has one, and unloads it. GetModuleFileName knows the library's real path while
// it is loaded.
//
// A name with a '/' is a path (relative to the current directory); a bare name is looked
// for in the program's directory and then in the Windows directory, never in the current
// directory. A name without an extension gets ".so".

#define LIBRARY_FILE_NOT_FOUND 2    // no file of that name
#define LIBRARY_PATH_NOT_FOUND 3    // a folder of the path does not exist
#define LIBRARY_INVALID 11          // not a shared object this program can load
#define LIBRARY_INIT_FAILED 20      // its LibMain returned 0

#define WEP_SYSTEM_EXIT 1
#define WEP_FREE_DLL 0

HINSTANCE WINAPI LoadLibrary(LPCSTR name);
// Counts the library down; unloads it at 0. Nothing happens for a handle that is no
// loaded library.
void WINAPI FreeLibrary(HINSTANCE library);
// The address of the library's export of that name; NULL when it has none. Exports are
// found by name only: an ordinal (MAKEINTRESOURCE) finds nothing on the host.
FARPROC WINAPI GetProcAddress(HINSTANCE library, LPCSTR name);

// --- Programs ----------------------------------------------------------------------------

// Starts a program without a shell. The first token of the command line is the program:
// up to the first blank, or, when it begins with a double quote, up to the closing quote
// (a path that holds blanks); the rest after one blank is handed over whole as the
// program's one argument, byte for byte, and no argument when it is empty. No character
// has any other meaning: quotes, ';', '$()', a leading '-' or a newline in the rest reach
// the program unchanged. A program name without '/' is looked for along PATH. Returns 33
// or above when the program runs; 0 when the system is out of resources,
// WINEXEC_FILE_NOT_FOUND, WINEXEC_PATH_NOT_FOUND or WINEXEC_INVALID otherwise (a missing
// quote, an empty name, a file that cannot be executed). The show command is not passed
// on: the program places its window by itself. Started programs are never waited for and
// never left as zombies.

#define WINEXEC_FILE_NOT_FOUND 2
#define WINEXEC_PATH_NOT_FOUND 3
#define WINEXEC_INVALID 11

UINT WINAPI WinExec(LPCSTR commandLine, UINT show);
