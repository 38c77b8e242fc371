// KERNEL: files by handle, global memory, the lstr string functions and the task.
#pragma once

#include "win/types.h"

// --- Files (_lopen and friends) ---------------------------------------------------------

#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

HFILE WINAPI _lopen(LPCSTR path, int mode);
HFILE WINAPI _lclose(HFILE file);
LONG WINAPI _llseek(HFILE file, LONG offset, int origin);
UINT WINAPI _lread(HFILE file, void* buffer, UINT count);
// Not in Windows: the host's reason the last failed _lopen failed, as the system words
// it ("No such file or directory", "Is a directory", "Permission denied"); "" before any.
LPCSTR LastOpenErrorText(void);

// --- Global memory ----------------------------------------------------------------------

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_DDESHARE 0x2000
#define GMEM_SHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

HGLOBAL WINAPI GlobalAlloc(UINT flags, DWORD bytes);
HGLOBAL WINAPI GlobalFree(HGLOBAL block);
void* WINAPI GlobalLock(HGLOBAL block);
BOOL WINAPI GlobalUnlock(HGLOBAL block);
DWORD WINAPI GlobalSize(HGLOBAL block);
// The handle of a block from its locked address (the selector lookup of Win16).
DWORD WINAPI GlobalHandle(const void* address);

// The windowsx.h pair: allocate and lock in one step, unlock and free in one step.
void* GlobalAllocPtr(UINT flags, DWORD bytes);
BOOL GlobalFreePtr(const void* address);

// --- Strings ----------------------------------------------------------------------------

int WINAPI lstrlen(LPCSTR text);
LPSTR WINAPI lstrcpy(LPSTR destination, LPCSTR source);
LPSTR WINAPI lstrcpyn(LPSTR destination, LPCSTR source, int count);
LPSTR WINAPI lstrcat(LPSTR destination, LPCSTR source);
int WINAPI lstrcmp(LPCSTR a, LPCSTR b);
int WINAPI lstrcmpi(LPCSTR a, LPCSTR b);

// --- The task ---------------------------------------------------------------------------

// The program is one task; its handle is never 0.
HTASK WINAPI GetCurrentTask(void);

// --- Procedure instances ----------------------------------------------------------------

// A procedure of any signature, as MakeProcInstance takes and gives it; cast it back to
// its own type (DLGPROC, WNDPROC) before use.
typedef void(CALLBACK* FARPROC)(void);

// The instance thunk of a procedure exported for the instance: here the procedure's own
// address, since no data segment has to be loaded. Each call is counted until its
// FreeProcInstance, so a test can see a thunk that was never freed (TestLiveProcInstances).
// NULL for a null procedure or an instance the task does not know.
FARPROC WINAPI MakeProcInstance(FARPROC procedure, HINSTANCE instance);
// Frees a thunk of MakeProcInstance; a null one or one never made is ignored.
void WINAPI FreeProcInstance(FARPROC procedure);

// --- Profiles ---------------------------------------------------------------------------
// Private profiles (INI files) and WIN.INI. A file name without a directory lies in the
// Windows directory: ${XDG_CONFIG_HOME:-~/.config}/lisket, or LISKET_WINDOWS_DIR when set.
// As on Windows the files are kept in memory and the writes gathered;
// WritePrivateProfileString(NULL, NULL, NULL, file) writes them out, and so do the
// message loop when it goes idle and the end of the program.

int WINAPI GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                                   LPCSTR file);
BOOL WINAPI WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
UINT WINAPI GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
UINT WINAPI GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
int WINAPI GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size);
BOOL WINAPI WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
UINT WINAPI GetWindowsDirectory(LPSTR buffer, UINT size);
