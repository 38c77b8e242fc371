// The document lifecycle sits between the main window's commands and the line store: it
// records the document's path and time stamp, sets the main window's caption, builds the
// line store, resets the scroll position and the Selection, and keeps status pane 2
// telling the state of the file. Timer 1 compares the file's stamp with the one recorded
// at loading and reloads the document in place when it has changed.
#include "linestore/document.h"

#include <cstring>

#include "linestore/line_cache.h"
#include "linestore/line_index.h"
#include "settings/settings.h"
#include "shell/application.h"
#include "shell/messages.h"
#include "shell/status_bar.h"
#include "textview/scroll_state.h"
#include "textview/scrolling.h"
#include "textview/selection.h"
#include "textview/text_view.h"

DocumentRecord Document;

namespace {

// The horizontal scroll range of a loaded document; without one both ranges are 0..100.
constexpr int HorizontalRangeEnd = 254;
constexpr int EmptyRangeEnd = 100;

// Reads the file's stamp through a handle of its own (never DocFile), closed at once.
void RecordFileStamp() {
    const HFILE file = _lopen(Document.CurrentPath, OF_READ);
    if (file == HFILE_ERROR) {
        Document.FileStamp = FILESTAMP{};
        return;
    }
    _dos_getfstamp(file, &Document.FileStamp);
    _lclose(file);
}

void SetCaption(bool withPath) {
    if (!withPath) {
        SetWindowText(App.MainWindow, App.AppTitle);
        return;
    }
    char caption[sizeof App.AppTitle + 3 + PATH_MAX];
    wsprintf(caption, "%s - ", App.AppTitle);
    lstrcpyn(caption + lstrlen(caption), Document.CurrentPath, PATH_MAX);
    SetWindowText(App.MainWindow, caption);
}

void ShowNoFile() {
    SetStatusText(PositionPane, "");
    SetStatusText(PercentPane, "");
    SetStatusText(StatePane, "No file");
}

bool SameStamp(const FILESTAMP& a, const FILESTAMP& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// One change check. A loaded document is reloaded when the stamp differs, and also when
// the path names another file than the one its index was built from: a nested reload may
// have indexed the old file through an outer load's handle while FileStamp was read from
// the new one, and nothing else would ever correct that. That costs one status query of
// the handle besides its stamp.
void CheckFileChangeOnce() {
    if (Document.CurrentPath[0] == '\0') {
        SetStatusText(StatePane, "No file");
        return;
    }
    unsigned attributes = 0;
    if (_dos_getfileattr(Document.CurrentPath, &attributes) != 0) {
        SetStatusText(StatePane, "The file is removed");
        return;
    }
    const HFILE file = _lopen(Document.CurrentPath, OF_READ);
    if (file == HFILE_ERROR) {
        SetStatusText(StatePane, "The file is currently in use");
        return;
    }
    FILESTAMP stamp{};
    _dos_getfstamp(file, &stamp);
    const bool indexedFile = LineStore.LineCount == 0 || CompareWithIndexedFile(file) == IndexedFile::Same;
    _lclose(file);
    SetStatusText(StatePane, "");
    if ((!SameStamp(stamp, Document.FileStamp) || !indexedFile) && ReopenDocument()) {
        SetStatusText(StatePane, "File modified");
    }
}

} // namespace

// The host has no drive part: the root keeps its separator.
void RememberLastDir() {
    char directory[_MAX_DIR];
    _splitpath(Document.CurrentPath, directory, nullptr, nullptr);
    char joined[_MAX_PATH];
    _makepath(joined, directory, nullptr, nullptr);
    const int length = lstrlen(joined);
    if (length > 1 && joined[length - 1] == '/') {
        joined[length - 1] = '\0';
    }
    lstrcpyn(Settings.LastDir, joined, sizeof Settings.LastDir);
}

bool OpenDocument() {
    SetCaption(false);
    RecordFileStamp();
    ResetDocument();
    if (!LoadDocument()) {
        Document.CurrentPath[0] = '\0';
        return false;
    }
    SetCaption(true);
    SetStatusText(StatePane, "");
    RememberLastDir();
    return true;
}

bool LoadDocument() {
    if (!AllocLineTables()) {
        return false;
    }
    if (!OpenDocFile()) {
        FreeLineTables(); // the reset has been done there
        return false;
    }
    if (!BuildLineIndex()) {
        FreeLineTables();
        LineStore.LineCount = 0;
        CloseDocFile();
        return false;
    }
    ScrollState.TopLine = 0;
    ScrollState.LeftColumn = 0;
    Selection.Start = TextPos{0, 0};
    Selection.End = TextPos{0, 0};
    LoadLineCache(0); // lines that did not load are loaded again when asked for
    CloseDocFile();   // the file stayed open through the scan and the first window
    SetScrollRange(ViewState.ViewWindow, SB_VERT, 0, static_cast<int>(LineStore.LineCount), FALSE);
    UpdateVScroll();
    SetScrollRange(ViewState.ViewWindow, SB_HORZ, 0, HorizontalRangeEnd, FALSE);
    UpdateHScroll();
    return true;
}

void ResetDocument() {
    CloseDocFile();
    FreeLineTables();
    LineStore.LineCount = 0;
    LineStore.CutAtLimit = false;
    ScrollState.TopLine = 0;
    ScrollState.LeftColumn = 0;
    SetScrollRange(ViewState.ViewWindow, SB_VERT, 0, EmptyRangeEnd, FALSE);
    SetScrollPos(ViewState.ViewWindow, SB_VERT, 0, TRUE);
    SetScrollRange(ViewState.ViewWindow, SB_HORZ, 0, EmptyRangeEnd, FALSE);
    SetScrollPos(ViewState.ViewWindow, SB_HORZ, 0, TRUE);
    ShowNoFile();
    InvalidateRect(ViewState.ViewWindow, nullptr, TRUE);
}

void CloseDocument() {
    ResetDocument();
    Document.CurrentPath[0] = '\0';
    SetCaption(false);
    // The main window has no WS_CLIPCHILDREN: this repaints the view and the bar too.
    InvalidateRect(App.MainWindow, nullptr, TRUE);
    ShowNoFile();
}

bool ReopenDocument() {
    if (Document.CurrentPath[0] == '\0') {
        return true;
    }
    RecordFileStamp();
    if (!ReloadDocument()) {
        CloseDocument();
        return false;
    }
    InvalidateRect(App.MainWindow, nullptr, TRUE);
    return true;
}

bool ReloadDocument() {
    CloseDocFile();
    FreeLineTables();
    LineStore.LineCount = 0;
    if (!AllocLineTables()) {
        return false;
    }
    if (!OpenDocFile()) {
        FreeLineTables();
        return false;
    }
    if (!BuildLineIndex()) {
        FreeLineTables();
        LineStore.LineCount = 0;
        CloseDocFile();
        return false;
    }
    const uint16_t lineCount = LineStore.LineCount;
    if (ScrollState.TopLine >= lineCount) {
        ScrollState.TopLine = static_cast<uint16_t>(lineCount - 1);
    }
    // A selection that ran to or past the old end now runs to the end of the document,
    // line break included.
    if (Selection.End.line >= lineCount) {
        Selection.End = TextPos{lineCount, 0};
    }
    if (Selection.Start.line >= lineCount) {
        Selection.Start = TextPos{0, 0};
        Selection.End = TextPos{0, 0};
    }
    LoadLineCache(0);
    CloseDocFile();
    SetScrollRange(ViewState.ViewWindow, SB_VERT, 0, static_cast<int>(lineCount), FALSE);
    UpdateVScroll();
    return true;
}

void RestartChangeTimer() {
    KillTimer(App.MainWindow, ChangeTimer);
    if (Settings.FileChangeChecking && Settings.CheckFileChangeSec != 0) {
        const DWORD period = static_cast<DWORD>(Settings.CheckFileChangeSec) * 1000;
        if (SetTimer(App.MainWindow, ChangeTimer, period, nullptr) == 0) {
            Information("Unable to get a timer.\nNo checking for file changes!");
        }
    }
}

// Timer 1 goes on ticking inside the message boxes a check leads to (a reload's line
// limit, its failures): without the guard every tick on a growing file would nest one
// more reload and one more box inside the last, until the stack ran out.
void CheckFileChange() {
    if (Document.ChangeCheckRunning) {
        return;
    }
    Document.ChangeCheckRunning = true;
    CheckFileChangeOnce();
    Document.ChangeCheckRunning = false;
}
