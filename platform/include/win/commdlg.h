// COMMDLG: the common dialogs (the modal Open and font dialogs and the modeless Find
// dialog) and their error codes.
#pragma once

#include "win/gdi.h"
#include "win/types.h"
#include "win/user.h"

// --- Errors -----------------------------------------------------------------------------

#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHINSTANCE 0x0004
#define CDERR_LOADSTRFAILURE 0x0005
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_LOADRESFAILURE 0x0007
#define CDERR_LOCKRESFAILURE 0x0008
#define CDERR_MEMALLOCFAILURE 0x0009
#define CDERR_MEMLOCKFAILURE 0x000A
#define CDERR_NOHOOK 0x000B
#define CFERR_NOFONTS 0x2001
#define CFERR_MAXLESSTHANMIN 0x2002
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

// --- Fonts ------------------------------------------------------------------------------

#define CF_SCREENFONTS 0x00000001L
#define CF_PRINTERFONTS 0x00000002L
#define CF_BOTH (CF_SCREENFONTS | CF_PRINTERFONTS)
#define CF_SHOWHELP 0x00000004L
#define CF_ENABLEHOOK 0x00000008L
#define CF_ENABLETEMPLATE 0x00000010L
#define CF_ENABLETEMPLATEHANDLE 0x00000020L
#define CF_INITTOLOGFONTSTRUCT 0x00000040L
#define CF_USESTYLE 0x00000080L
#define CF_EFFECTS 0x00000100L
#define CF_APPLY 0x00000200L
#define CF_ANSIONLY 0x00000400L
#define CF_NOVECTORFONTS 0x00000800L
#define CF_NOOEMFONTS CF_NOVECTORFONTS
#define CF_NOSIMULATIONS 0x00001000L
#define CF_LIMITSIZE 0x00002000L
#define CF_FIXEDPITCHONLY 0x00004000L
#define CF_WYSIWYG 0x00008000L
#define CF_FORCEFONTEXIST 0x00010000L
#define CF_SCALABLEONLY 0x00020000L
#define CF_TTONLY 0x00040000L
#define CF_NOFACESEL 0x00080000L
#define CF_NOSTYLESEL 0x00100000L
#define CF_NOSIZESEL 0x00200000L

// nFontType on return.
#define BOLD_FONTTYPE 0x0100
#define ITALIC_FONTTYPE 0x0200
#define REGULAR_FONTTYPE 0x0400
#define SCREEN_FONTTYPE 0x2000
#define PRINTER_FONTTYPE 0x4000
#define SIMULATED_FONTTYPE 0x8000

// Sent by a hook to the font dialog: lParam points at a LOGFONT to fill with the choice
// shown.
#define WM_CHOOSEFONT_GETLOGFONT (WM_USER + 1)

// A hook sees every message of the dialog first; for WM_INITDIALOG non-zero lets the
// dialog set the focus, for other messages non-zero means the hook handled it.
typedef UINT(CALLBACK* LPCFHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// The Win16 record is 46 bytes; here its pointers are as wide as the host's, so the record
// is larger. ChooseFont accepts lStructSize of either CHOOSEFONT_WIN16_SIZE or
// sizeof(CHOOSEFONT). The 16-bit ints of Win16 stay 16 bits wide.
typedef struct tagCHOOSEFONT {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC;
    LOGFONT* lpLogFont;
    int16_t iPointSize; // out: the size chosen, in tenths of a point
    DWORD Flags;
    COLORREF rgbColors;
    LPARAM lCustData;
    LPCFHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    HINSTANCE hInstance;
    LPSTR lpszStyle;
    UINT nFontType;
    int16_t nSizeMin;
    int16_t nSizeMax;
} CHOOSEFONT;
typedef CHOOSEFONT* LPCHOOSEFONT;

#define CHOOSEFONT_WIN16_SIZE 46

// Runs the modal font dialog owned by hwndOwner over the desktop's faces (fixed-pitch ones
// only with CF_FIXEDPITCHONLY), each with its styles and sizes. With
// CF_INITTOLOGFONTSTRUCT it starts from *lpLogFont. TRUE when the user pressed OK: the
// LOGFONT then holds face, weight, italic flag, character set, pitch and family and a
// height for the screen (lfHeight negative: the character height in pixels), iPointSize
// the size in tenths of a point and nFontType the kind. FALSE on Cancel or failure
// (CommDlgExtendedError says which; 0 for Cancel), the record then unchanged.
BOOL WINAPI ChooseFont(CHOOSEFONT* request);

// Control ids of the font dialog. The face and the size are each a field above a list,
// as a simple combo box shows them: the field takes typing and the list follows it, a
// choice in the list fills the field. The style is a list of the face's styles.
#define FONT_FACE_ID 0x0480       // edt1: the face name
#define FONT_SIZE_ID 0x0482       // edt3: the size in points ("10", "10.5")
#define FONT_FACES_ID 0x0470      // the faces of the desktop
#define FONT_STYLES_ID 0x0471     // the styles of the face chosen
#define FONT_SIZES_ID 0x0472      // the sizes of the face and style chosen
#define FONT_SAMPLE_ID 0x0444     // stc5: the sample drawn in the font chosen
#define FONT_SAMPLE_BOX_ID 0x0431 // grp2: the "Sample" group box
// OK is IDOK, Cancel is IDCANCEL.
