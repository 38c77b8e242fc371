// The File Manager's extension interface: the events a File Manager sends to an extension
// library's FMEXTENSIONPROC, the records it hands over, and the messages an extension
// sends to the File Manager window. The File Manager here is lisket-filemanager
// (filemanager/); its frame window has the class "WFS_Frame" and it reads its extensions
// from the section "AddOns" of "WINFILE.INI" in the Windows directory.
#pragma once

#include <climits>

#include "win/types.h"
#include "win/user.h"

// --- Events (the second argument of FMEXTENSIONPROC) ------------------------------------

#define FMEVENT_LOAD 100         // lParam: the FMS_LOAD record to fill
#define FMEVENT_UNLOAD 101       // the extension is about to be freed
#define FMEVENT_INITMENU 102     // the extension's menu is about to open
#define FMEVENT_USER_REFRESH 103 // the user asked for a refresh
#define FMEVENT_SELCHANGE 104    // the selection of the File Manager changed

// Commands of an extension's menu reach FMEXTENSIONPROC as their item ids (below 100);
// an extension numbers its menu items from 1.
#define FMEVENT_FIRST_COMMAND 1
#define FMEVENT_LAST_COMMAND 99

// --- Messages to the File Manager window ------------------------------------------------

#define FM_GETSELCOUNT (WM_USER + 0x0202)       // wParam 1 for the selected items; result: their count
#define FM_GETFILESEL (WM_USER + 0x0204)        // wParam index from 0; lParam: FMS_GETFILESEL to fill
#define FM_RELOAD_EXTENSIONS (WM_USER + 0x0207) // wParam 0, lParam 0: unload and load the "AddOns" again

// --- Records ----------------------------------------------------------------------------

#define MENU_TEXT_LEN 40

// Filled by the extension at FMEVENT_LOAD: the size of the record it knows (48), the
// title of its menu on the File Manager's menu bar (with its '&' mnemonic) and its menu.
// wMenuDelta is set by the File Manager: what it adds to the extension's item ids.
typedef struct tagFMS_LOAD {
    DWORD dwSize;
    char szMenuName[MENU_TEXT_LEN];
    HMENU hMenu;
    UINT wMenuDelta;
} FMS_LOAD;
typedef FMS_LOAD* LPFMS_LOAD;
static_assert(sizeof(FMS_LOAD) == 48, "FMS_LOAD is the File Manager's 48-byte record");

// One selected item, filled by the File Manager at FM_GETFILESEL. szName is the item's full
// path in the OEM character set (code page 437), zero-terminated; it holds any path of the
// host (PATH_MAX bytes, where DOS had 260). wTime and wDate are the DOS time and date words
// of its last write, dwSize its size (0xFFFFFFFF beyond 4 GiB) and bAttr its DOS attributes.
typedef struct tagFMS_GETFILESEL {
    WORD wTime;
    WORD wDate;
    DWORD dwSize;
    BYTE bAttr;
    char szName[PATH_MAX];
} FMS_GETFILESEL;
typedef FMS_GETFILESEL* LPFMS_GETFILESEL;

// --- The extension's entry point ---------------------------------------------------------

// An extension library exports this under the name "FMEXTENSIONPROC" (extern "C"); the
// File Manager finds it with GetProcAddress. The result is 32 bits: for FMEVENT_LOAD,
// non-zero keeps the extension loaded (its low word then carries the menu handle) and 0
// refuses it; for every other event it is 0.
typedef DWORD(CALLBACK* FM_EXT_PROC)(HWND fileManager, WORD event, LPARAM lParam);
