// The Open dialog: File > Open asks the platform's common Open dialog for a file with four
// filters, starting in the last directory with the last filter, and its hook completes a
// partly typed file name against the directory on disk when the user types a space, much
// as a command shell completes it. Called by the main window's Open command.
//
// Names on the host: a path and its parts have the host's limits (PATH_MAX, NAME_MAX) and
// no part is ever cut; "/" alone separates, so a completed folder ends with "/", and "\"
// and ":" are name characters (there is no drive part). Matching ignores case (A-Z only),
// and dot-files are hidden as hidden files are, except "." and "..".
#pragma once

#include <cstddef>

#include <windows.h>

struct OpenDialogRecord {
    // Set while the hook handles a change of the file-name field, so that the change the
    // hook itself makes to that field is not handled again.
    WORD CompletionBusy = 0;
};

extern OpenDialogRecord OpenDialog;

// The text being completed holds a host path, as CurrentPath does.
constexpr size_t CompletionTextSize = PATH_MAX;

// Runs the Open dialog. True when the user chose a file with OK: CurrentPath then holds
// its full path and FileNameFilterIndex the filter shown last. False on Cancel or when the
// dialog failed, with both unchanged. LastDir is left to OpenDocument, which sets it once
// the file is open.
bool ChooseFileName();

// Fills the Open dialog's request: the main window as owner, the four filters, the filter
// index FileNameFilterIndex widened with its sign, the initial directory LastDir, the
// flags OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST | OFN_ENABLEHOOK and the
// hook OpenDialogHook. The file buffer of `fileSize` bytes is emptied; the chosen path
// comes back in it.
void FillOpenRequest(OPENFILENAME& request, LPSTR file, DWORD fileSize);

// The Open dialog's hook: non-zero for WM_INITDIALOG, 0 for every other message, so the
// dialog does its own processing too. A change of the file-name field (EN_UPDATE of edit
// OPEN_FILE_NAME_ID) whose text holds a space is completed (CompleteFileName), put back
// into the field, and the caret is sent to its end with a posted End key. A field longer
// than a host path is left alone with a beep: its text could not be read whole.
UINT CALLBACK OpenDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Completes the text in place. White space is removed first; the name typed so far is
// then matched against the entries of its directory (the current directory when it has
// none), and the text becomes the directory typed followed by the longest prefix that
// every matching entry shares, with "/" added when the one entry found is a folder. When
// nothing matches, or the result would not be a host path, the beep sounds and the text
// stays without its white space.
//
// The prefix is compared ignoring case. Where the matching entries spell a letter in
// different cases, the prefix takes the upper-case spelling, as the entries' names were
// shown on DOS, so the result does not depend on the order the directory lists them; a
// single entry gives its own spelling.
void CompleteFileName(char (&text)[CompletionTextSize]);

// True when the part holds '*' or '?'.
bool HasWildcard(LPCSTR part);
