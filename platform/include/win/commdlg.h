// COMMDLG: the common dialogs (the modal Open dialog and the modeless Find dialog) and their
// error codes.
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

// --- Open -------------------------------------------------------------------------------

#define OFN_READONLY 0x00000001L
#define OFN_OVERWRITEPROMPT 0x00000002L
#define OFN_HIDEREADONLY 0x00000004L
#define OFN_NOCHANGEDIR 0x00000008L
#define OFN_SHOWHELP 0x00000010L
#define OFN_ENABLEHOOK 0x00000020L
#define OFN_ENABLETEMPLATE 0x00000040L
#define OFN_ENABLETEMPLATEHANDLE 0x00000080L
#define OFN_NOVALIDATE 0x00000100L
#define OFN_ALLOWMULTISELECT 0x00000200L
#define OFN_EXTENSIONDIFFERENT 0x00000400L
#define OFN_PATHMUSTEXIST 0x00000800L
#define OFN_FILEMUSTEXIST 0x00001000L
#define OFN_CREATEPROMPT 0x00002000L
#define OFN_SHAREAWARE 0x00004000L
#define OFN_NOREADONLYRETURN 0x00008000L
#define OFN_NOTESTFILECREATE 0x00010000L

#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

// A hook sees every message of the dialog first; for WM_INITDIALOG non-zero lets the
// dialog set the focus, for other messages non-zero means the hook handled it.
typedef UINT(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// The Win16 record is 72 bytes; here its pointers are as wide as the host's, so the record
// is larger. GetOpenFileName accepts lStructSize of either OPENFILENAME_WIN16_SIZE or
// sizeof(OPENFILENAME).
typedef struct tagOFN {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter; // pairs of display text and pattern list, ended by an empty pair
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; // 1-based; the filter shown last comes back here
    LPSTR lpstrFile;    // in: the initial name; out: the full path chosen
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    UINT nFileOffset;    // out: where the name begins in lpstrFile
    UINT nFileExtension; // out: where the extension begins in lpstrFile
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
} OPENFILENAME;
typedef OPENFILENAME* LPOPENFILENAME;

#define OPENFILENAME_WIN16_SIZE 72

// Runs the modal Open dialog owned by hwndOwner. TRUE when the user chose a file with OK:
// its full path is in lpstrFile and the filter shown last in nFilterIndex. FALSE on Cancel
// or failure (CommDlgExtendedError says which; 0 for Cancel).
BOOL WINAPI GetOpenFileName(OPENFILENAME* request);

// Control ids of the Open dialog (the standard ids of a custom template).
#define OPEN_FILE_NAME_ID 0x0480 // edt1: the file-name field
#define OPEN_FILES_ID 0x0460     // lst1: the files of the folder shown
#define OPEN_FOLDERS_ID 0x0461   // lst2: the folders, ".." first below the root
#define OPEN_TYPES_ID 0x0470     // cmb1: "List files of type"
#define OPEN_FOLDER_ID 0x0441    // stc2: the folder shown, as text
#define OPEN_READONLY_ID 0x0410  // chx1: "Read only", hidden by OFN_HIDEREADONLY
// OK is IDOK, Cancel is IDCANCEL.
