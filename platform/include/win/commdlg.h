// COMMDLG: the common dialogs (here the modeless Find dialog) and their error codes.
#pragma once

#include "win/types.h"
#include "win/user.h"

// --- Errors -----------------------------------------------------------------------------

#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHINSTANCE 0x0004
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_NOHOOK 0x000B
#define FRERR_BUFFERLENGTHZERO 0x4001

// Why the last common dialog call failed (0: it did not).
DWORD WINAPI CommDlgExtendedError(void);

// --- Find -------------------------------------------------------------------------------

// The message name the Find dialog notifies its owner with (RegisterWindowMessage).
#define FINDMSGSTRING "commdlg_FindReplace"
// The message name a common dialog's Help button sends to its owner.
#define HELPMSGSTRING "commdlg_help"

#define FR_DOWN 0x00000001L
#define FR_WHOLEWORD 0x00000002L
#define FR_MATCHCASE 0x00000004L
#define FR_FINDNEXT 0x00000008L
#define FR_REPLACE 0x00000010L
#define FR_REPLACEALL 0x00000020L
#define FR_DIALOGTERM 0x00000040L
#define FR_SHOWHELP 0x00000080L
#define FR_ENABLEHOOK 0x00000100L
#define FR_ENABLETEMPLATE 0x00000200L
#define FR_NOUPDOWN 0x00000400L
#define FR_NOMATCHCASE 0x00000800L
#define FR_NOWHOLEWORD 0x00001000L
#define FR_ENABLETEMPLATEHANDLE 0x00002000L
#define FR_HIDEUPDOWN 0x00004000L
#define FR_HIDEMATCHCASE 0x00008000L
#define FR_HIDEWHOLEWORD 0x00010000L

// A hook sees every message of the dialog first; non-zero means it handled the message.
typedef UINT(CALLBACK* LPFRHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// The Win16 record is 36 bytes; here its pointers are as wide as the host's, so the record
// is larger. FindText accepts lStructSize of either FINDREPLACE_WIN16_SIZE or
// sizeof(FINDREPLACE).
typedef struct tagFINDREPLACE {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    DWORD Flags;
    LPSTR lpstrFindWhat;
    LPSTR lpstrReplaceWith;
    UINT wFindWhatLen;
    UINT wReplaceWithLen;
    LPARAM lCustData;
    LPFRHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
} FINDREPLACE;
typedef FINDREPLACE* LPFINDREPLACE;

#define FINDREPLACE_WIN16_SIZE 36

// Opens the modeless Find dialog, owned by hwndOwner, and returns its window (0 on
// failure; CommDlgExtendedError says why). The record must stay in place while the dialog
// is open: the dialog writes the text into lpstrFindWhat and the options into Flags, then
// sends FINDMSGSTRING's message to the owner with lParam pointing at the record. The
// owner's message loop must pass the dialog's messages to IsDialogMessage.
HWND WINAPI FindText(FINDREPLACE* record);

// Control ids of the Find dialog (the standard ids of a custom template).
#define FIND_EDIT_ID 0x0480      // edt1: "Find what"
#define FIND_WHOLEWORD_ID 0x0410 // chx1: "Match whole word only"
#define FIND_MATCHCASE_ID 0x0411 // chx2: "Match case"
#define FIND_UP_ID 0x0420        // rad1: "Up"
#define FIND_DOWN_ID 0x0421      // rad2: "Down"
#define FIND_DIRECTION_ID 0x0430 // grp1: the "Direction" group box
#define FIND_LABEL_ID 0x0440     // stc1: "Find what:"
#define FIND_HELP_ID 0x040E      // pshHelp
// Find Next is IDOK, Cancel is IDCANCEL.
