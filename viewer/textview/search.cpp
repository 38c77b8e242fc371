// Search.
//
// The current position of a search is the view's top line: the Selection counts only when
// it lies on that line (its end for a downward search, its start for an upward one). A hit
// becomes the top line, so Search Again continues right behind or right before it. There is
// no wrap-around: the walk ends at the last line, or at line 0, with "'%s' not found".
#include "textview/search.h"

#include <cstring>

#include "linestore/line_cache.h"
#include "shell/messages.h"
#include "textview/byte_search.h"
#include "textview/character_search.h"
#include "textview/scrolling.h"
#include "textview/selection.h"
#include "textview/text_view.h"

FindStateRecord FindState;

void ResetFindState() {
    FindState = FindStateRecord{};
}

namespace {

// Where the walk begins: the first line searched and the first position tried on it.
struct SearchStart {
    bool found = false; // false: no line to begin on, the search is not found at once
    uint16_t line = 0;  // the first line searched
    // Down: the first position tried on the first line. Up: the highest position tried on
    // it, or -1 when the first line is searched from its end.
    int32_t position = 0;
};

SearchStart FindSearchStart(bool down) {
    const uint16_t top = ScrollState.TopLine;
    const TextPos start = Selection.Start;
    const TextPos end = Selection.End;
    if (down) {
        if (top == end.line) {
            return {true, top, end.column};
        }
        if (uint16_t(top + 1) > uint16_t(LineStore.LineCount - 1)) {
            return {};
        }
        return {true, uint16_t(top + 1), 0};
    }
    if (top == start.line && start.column >= 1) {
        return {true, top, int32_t(start.column) - 1};
    }
    if (top == 0) {
        return {};
    }
    return {true, uint16_t(top - 1), -1};
}

// The left column that shows a hit beginning at display column c in the leftmost visible
// column. After many tabs c can lie far past the columns a view can scroll to (a line of
// 255 tabs reaches column 2040); the view then scrolls as far right as the horizontal scroll
// bar goes, so LeftColumn stays in its range and ColumnLeft and ColumnRight go on working.
// A hit from that column on shows where it lies in the view; one beyond the last column
// shown stays out of sight, but it is the Selection all the same, so Copy copies it and the
// next search continues behind it.
uint16_t LeftColumnForHit(uint16_t c) {
    return c < LastScrollColumn ? c : LastScrollColumn;
}

// The hit of `length` bytes becomes the Selection and its line the top line; the view
// scrolls sideways when the hit begins left of the view or its end, estimated as c + width,
// reaches the right edge (16-bit unsigned, as the columns are). The width counts the hit's
// characters with a tab as one: under 1252 its length, under UTF-8 the columns its
// characters take (a wide one two, a combining mark none).
void ShowHit(uint16_t line, uint16_t p, uint16_t length, uint16_t width) {
    SetSelection(line, p, line, uint16_t(p + length));
    SetTopLine(line);
    // Fetched again: the repaints above read lines through GetLine.
    const uint16_t c = CharToColumn(GetLine(line), p);
    const uint16_t left = ScrollState.LeftColumn;
    if (c < left || uint16_t(c + width) >= uint16_t(left + uint16_t(ViewState.VisibleColumns))) {
        SetLeftColumn(LeftColumnForHit(c));
    }
}

// Walks the lines from the first one in the direction of the search, trying the positions
// of each line with the byte search, whose hits are those of the counted comparison
// MatchCase asks for; a hit is shown by ShowHit and ends the walk with true, and false
// means the walk passed the last line, or line 0, without one. LineCount is read afresh
// for every line: a failed line load shows a message box whose message loop can reload the
// document.
bool WalkLines(const SearchStart& start, int32_t m, bool down) {
    const ByteMatcher matcher =
        ByteMatcher::ForAnsiText(FindState.FindWhat, FindState.MatchCase != 0, FindState.WholeWord != 0);
    const int32_t step = down ? 1 : -1;
    for (int32_t line = start.line; down ? line < int32_t(LineStore.LineCount) : line >= 0; line += step) {
        // A line that cannot be supplied counts as empty.
        const char* text = GetLine(uint16_t(line));
        const int32_t n = text ? lstrlen(text) : 0;
        // A line shorter than the text to find holds no hit.
        if (n < m) {
            continue;
        }
        // Only the first line searched is limited by the Selection.
        const bool first = line == start.line;
        const int32_t p = down ? matcher.FindForward(text, n, first ? start.position : 0)
                               : matcher.FindBackward(text, n, first && start.position >= 0 ? start.position : n - m);
        if (p >= 0) {
            ShowHit(uint16_t(line), uint16_t(p), uint16_t(m), uint16_t(m));
            return true;
        }
    }
    return false;
}

// The columns the characters of a hit take, a tab counted as one.
uint16_t HitWidth(const char* hit, uint16_t length) {
    uint16_t width = 0;
    for (uint16_t i = 0; i < length;) {
        const AnsiCharacter character = NextAnsiCharacter(hit + i, size_t(length - i));
        width = uint16_t(width + character.columns);
        i = uint16_t(i + character.length);
    }
    return width;
}

// The walk of WalkLines under the UTF-8 code page: each line is compared character by
// character (character_search.cpp), and a hit's length is the bytes it takes in the line.
bool WalkLinesByCharacters(const SearchStart& start, bool down) {
    const CharacterMatcher matcher(FindState.FindWhat, FindState.MatchCase != 0, FindState.WholeWord != 0);
    const int32_t step = down ? 1 : -1;
    for (int32_t line = start.line; down ? line < int32_t(LineStore.LineCount) : line >= 0; line += step) {
        const char* text = GetLine(uint16_t(line));
        const int32_t n = text ? lstrlen(text) : 0;
        // Every character takes a byte at least.
        if (n < matcher.CharacterCount()) {
            continue;
        }
        const bool first = line == start.line;
        const CharacterHit hit = down ? matcher.FindForward(text, n, first ? start.position : 0)
                                      : matcher.FindBackward(text, n, first && start.position >= 0 ? start.position : n - 1);
        if (hit.position >= 0) {
            ShowHit(uint16_t(line), uint16_t(hit.position), hit.length, HitWidth(text + hit.position, hit.length));
            return true;
        }
    }
    return false;
}

} // namespace

void OpenFindDialog(HWND mainWindow) {
    // An open dialog is neither created again nor given a refilled record.
    if (FindState.FindDialog == 0) {
        FINDREPLACE& record = FindState.FindRecord;
        std::memset(&record, 0, sizeof record);
        record.lStructSize = FINDREPLACE_WIN16_SIZE; // the 36 bytes of the Win16 record
        record.hwndOwner = mainWindow;
        record.hInstance = 0;
        record.Flags = (FindState.SearchDown ? FR_DOWN : 0) | (FindState.WholeWord ? FR_WHOLEWORD : 0) |
                       (FindState.MatchCase ? FR_MATCHCASE : 0);
        record.lpstrFindWhat = FindState.FindWhat;
        record.lpstrReplaceWith = nullptr;
        record.wFindWhatLen = sizeof FindState.FindWhat;
        record.wReplaceWithLen = 0;
        record.lCustData = 0;
        record.lpfnHook = nullptr;
        record.lpTemplateName = nullptr;
        FindState.FindDialog = FindText(&record);
        // What the searches to come need is had while the user types: the hourglass, which
        // the layer then reads from the desktop's theme while the program is idle, and the
        // UTF-8 code page's case folding.
        if (FindState.FindDialog != 0) {
            LoadCursor(0, IDC_WAIT);
            if (GetACP() == CP_UTF8) {
                PrepareCharacterSearch();
            }
        }
    }
    // When FindText failed, the focus stays where it is rather than going nowhere.
    if (FindState.FindDialog != 0) {
        SetFocus(FindState.FindDialog);
    }
}

void SearchAgain(HWND mainWindow) {
    if (FindState.FindDialog != 0 && FindState.FindWhat[0] != '\0') {
        FindNextWithHourglass();
        return;
    }
    OpenFindDialog(mainWindow);
}

LRESULT HandleFindMessage(const FINDREPLACE* record) {
    if (record->Flags & FR_DIALOGTERM) {
        FindState.FindDialog = 0;
        return 0;
    }
    // FR_FINDNEXT is not tested: every notification but the end searches. The masked bits
    // themselves are stored; each counts as on.
    FindState.SearchDown = uint16_t(record->Flags & FR_DOWN);
    FindState.MatchCase = uint16_t(record->Flags & FR_MATCHCASE);
    FindState.WholeWord = uint16_t(record->Flags & FR_WHOLEWORD);
    FindNextWithHourglass();
    return 0;
}

void FindNextWithHourglass() {
    SetCursor(LoadCursor(0, IDC_WAIT));
    FindNext();
    SetCursor(LoadCursor(0, IDC_ARROW));
}

void FindNext() {
    // Nothing is searched without a text to find or without a document.
    if (FindState.FindWhat[0] == '\0' || LineStore.LineCount == 0) {
        return;
    }

    // The length of the text to find and the direction of the search. Under 1252 the
    // lines are searched byte by byte (byte_search.h); under UTF-8 character by character.
    const int32_t m = lstrlen(FindState.FindWhat);
    const bool down = FindState.SearchDown != 0;

    const SearchStart start = FindSearchStart(down);

    // The lines are walked with the comparison MatchCase asks for; a hit ends the search.
    if (start.found) {
        const bool hit = GetACP() == CP_UTF8 ? WalkLinesByCharacters(start, down) : WalkLines(start, m, down);
        if (hit) {
            return;
        }
    }

    // Nothing was found: the Selection, the top line and the left column stay as they are.
    Information("'%s' not found", FindState.FindWhat);
}

int16_t CompareCounted(const char* s1, const char* s2, uint16_t n) {
    // The number of pairs compared, the characters of s2 up to and including its zero but
    // at most n, is not counted ahead: the pairs run out at n, or after the pair that holds
    // s2's zero. The loop stops at the first pair that differs; s1 ending early differs
    // from s2 there.
    for (uint16_t i = 0; i < n; ++i) {
        const uint8_t a = uint8_t(s1[i]);
        const uint8_t b = uint8_t(s2[i]);
        if (a != b) {
            return int16_t(a - b);
        }
        if (b == 0) {
            break;
        }
    }
    return 0;
}

int16_t CompareCountedFolded(const char* s1, const char* s2, uint16_t n) {
    for (uint16_t i = 0; i < n; ++i) {
        uint8_t a = uint8_t(s1[i]);
        uint8_t b = uint8_t(s2[i]);
        if (a == 0) {
            return int16_t(a - b);
        }
        if (a == b) {
            continue;
        }
        // Only a to z fold; letters with diacritics must be the same byte.
        if (a >= 'a' && a <= 'z') {
            a = uint8_t(a - 32);
        }
        if (b >= 'a' && b <= 'z') {
            b = uint8_t(b - 32);
        }
        if (a != b) {
            return int16_t(a - b);
        }
    }
    return 0;
}

bool IsWhitespace(char ch) {
    const uint8_t code = uint8_t(ch);
    return (code >= 9 && code <= 13) || code == ' ';
}
