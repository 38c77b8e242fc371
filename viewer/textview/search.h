// Search: the FindState (the text to find, its three options and the modeless Find dialog
// with its record), the commands Find (300, F7) and Search Again (301, F3), the dialog's
// notifications, and the search itself, which walks the lines through GetLine from the
// view's top line, makes a hit the Selection and its line the top line. The main window
// hands it the commands and the FindMessageId message; the message loop offers every
// message to FindDialog first.
#pragma once

#include <cstdint>

#include <windows.h>

// The longest text that can be searched; FindWhat holds it and its zero.
constexpr uint16_t MaxFindLength = 40;

struct FindStateRecord {
    char FindWhat[MaxFindLength + 1] = {}; // edited in place by the Find dialog
    uint16_t SearchDown = 1; // non-zero: toward the end of the document
    uint16_t MatchCase = 0;  // non-zero: letters must match in case
    uint16_t WholeWord = 0;  // non-zero: a hit is bounded by whitespace or the line's ends
    HWND FindDialog = 0;     // the open Find dialog; 0 while none is open
    // Given to FindText; it stays in place while the dialog is open, since the dialog keeps
    // reading and writing it.
    FINDREPLACE FindRecord = {};
};

extern FindStateRecord FindState;

// Puts every field back to its value at start (used by tests, once the dialog is gone).
void ResetFindState();

// Command 300: opens the Find dialog with FindWhat and the three options, or, when it is
// open already, leaves it as it is; gives it the keyboard focus in both cases. When FindText
// fails, FindDialog stays 0 and nothing is shown.
void OpenFindDialog(HWND mainWindow);
// Command 301: searches again while the dialog is open and FindWhat is not empty;
// otherwise does exactly what command 300 does (and does not search).
void SearchAgain(HWND mainWindow);
// The FindMessageId message, lParam pointing at FindRecord: the dialog's end forgets the
// dialog; any other notification takes the three options from the record and searches.
// Returns 0.
LRESULT HandleFindMessage(const FINDREPLACE* record);

// FindNext under the wait cursor; the arrow is set afterwards in every case.
void FindNextWithHourglass();
// One search from the current position in the chosen direction: a hit becomes the
// Selection and its line the top line (scrolled sideways when it lies outside the visible
// columns, but never past the end of the horizontal scroll range: a hit after many tabs
// that lies beyond the last column shown is selected, and Copy copies it, while the view
// stands as far right as it goes); a miss is reported with "'%s' not found". Does nothing
// without a document or with an empty FindWhat. Under 1252 bytes are compared (the two
// comparisons below); under UTF-8 characters are (character_search.h), and a hit then
// takes the bytes its characters take in the line.
void FindNext();

// Counted comparisons of two zero-terminated texts over at most n characters; 0 means
// equal. The folded one makes a to z equal to A to Z and nothing else.
int16_t CompareCounted(const char* s1, const char* s2, uint16_t n);
int16_t CompareCountedFolded(const char* s1, const char* s2, uint16_t n);
// Tab, line feed, vertical tab, form feed, carriage return and space.
bool IsWhitespace(char ch);
