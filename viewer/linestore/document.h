// The document lifecycle: opens, closes, reloads and watches the one document the viewer
// shows. It records the path and the time stamp, sets the caption, builds the line store,
// resets the scroll position and the Selection, and keeps status pane 2 telling the state
// of the file. Called by the main window's commands, start-up and the Options dialog.
#pragma once

#include <windows.h>

struct DocumentRecord {
    // The path of the open document; empty when there is none. Set by the caller before
    // OpenDocument. Host paths are kept whole, so the buffer holds PATH_MAX bytes.
    char CurrentPath[PATH_MAX] = {};
    // The file's last-write time when it was last loaded, compared for equality only; all
    // zero when opening the file failed.
    FILESTAMP FileStamp = {};
    // CheckFileChange is running. Its message boxes, and those of the reload it started,
    // run message loops in which timer 1 goes on ticking; a tick meanwhile does nothing.
    bool ChangeCheckRunning = false;
};

extern DocumentRecord Document;

// Timer 1 on the main window drives CheckFileChange.
constexpr UINT ChangeTimer = 1;

// Opens CurrentPath as the new document. True when it is loaded; false after the failure
// was reported, with no document and CurrentPath empty.
bool OpenDocument();
// Drops the document and empties CurrentPath; the caption becomes AppTitle.
void CloseDocument();
// Loads CurrentPath again, keeping the reader's place. True when reloaded, or when there
// is no document; false after the failure was reported, with the document closed.
bool ReopenDocument();
// Timer 1: compares the file's stamp with FileStamp and reloads when it differs, or when
// the path names another file than the one indexed; pane 2 tells what the check found. A
// tick that comes while an earlier check still shows a message box does nothing.
void CheckFileChange();
// Stops timer 1 and starts it again from the settings.
void RestartChangeTimer();
// Builds the line store for CurrentPath and resets the view's place. True when loaded;
// false after the failure was reported, with LineCount 0 and no tables.
bool LoadDocument();
// Builds the line store again, clamping TopLine and the Selection to the new length. True
// when reloaded; false after the failure was reported, with LineCount 0 and no tables. A
// document that was already cut at the line limit is not reported as cut again.
bool ReloadDocument();
// Sets LastDir to the directory of CurrentPath without its closing separator: a document
// in the root directory gives "/", a path without a directory gives "". OpenDocument calls
// it once the document is loaded.
void RememberLastDir();
// Drops the whole document: the line store, the scroll position and ranges, the status
// panes, and the view's picture. The document opened next reports the line limit again.
void ResetDocument();
