// The Selection and the mouse: this file owns the Selection (a range of the document
// between two text positions, plus the anchor where the mouse button went down), the
// mapping of a mouse point to a text position, the repaint of only the rows whose highlight
// changes, and the drag with its auto-scroll timer 99. The view's window procedure hands it
// the left-button, mouse-move and timer messages; search sets the Selection to its hits;
// painting and copying read it; the document lifecycle resets it.
#pragma once

#include <cstdint>

#include <windows.h>

// A position in the document: a line counted from 0 and a character index into its text
// (0 to 255), not a display column. (LineCount, 0), just past the last line, is a valid end.
struct TextPos {
    uint16_t line = 0;
    uint16_t column = 0;
};

struct SelectionRecord {
    TextPos Start;  // never after End in (line, column) order
    TextPos End;    // exclusive: the selection is empty when End equals Start
    TextPos Anchor; // where the mouse button went down
};

extern SelectionRecord Selection;

// The state of a mouse selection under way.
struct DragStateRecord {
    // Set at button-down, cleared at button-up; the view holds the mouse capture meanwhile.
    uint16_t Dragging = 0;
    // 0 while timer 99 is not running, else the identifier SetTimer returned.
    UINT AutoScrollTimer = 0;
    // The last mouse position of the drag in client pixels; may lie outside the client
    // area, even at negative coordinates, since the view holds the capture.
    POINT LastDragPoint = {0, 0};
};

extern DragStateRecord DragState;

// Puts the three positions back to (0, 0) and the drag state back to idle, without
// touching timers or the capture (used by tests, after the windows are gone).
void ResetSelection();

// The text position nearest to a point of the view's client area (signed pixels, possibly
// outside the area): the character boundary closest to the point on its row, the end of the
// row's line when the point lies right of the text, the end of the last line below the
// document. Display columns past 254 cannot be reached.
TextPos PointToTextPos(int16_t x, int16_t y);

// Makes the Selection the range between the two positions in whichever order they come,
// invalidates the rows whose highlight can have changed and paints them before it returns.
void SetSelection(uint16_t line1, uint16_t column1, uint16_t line2, uint16_t column2);

// Invalidates, with erasing, the full-width band of rows that show lines first to last,
// clipped to the rows shown: the visible rows and one beyond them, or, when the horizontal
// scroll bar is taller than a row, every row that meets the client area, down to the partly
// shown bottom one.
void InvalidateLines(uint16_t first, uint16_t last);

// An empty selection at the point, which also becomes the Anchor.
void BeginMouseSelection(int16_t x, int16_t y);
// The selection from the Anchor to the point.
void ExtendMouseSelection(int16_t x, int16_t y);

// The view's WM_LBUTTONDOWN, WM_MOUSEMOVE and WM_LBUTTONUP: x in the low word of lParam,
// y in the high word, both signed. The button flags in wParam are not looked at.
void SelectionButtonDown(LPARAM lParam);
void SelectionMouseMove(LPARAM lParam);
void SelectionButtonUp(LPARAM lParam);
// The view's WM_TIMER: timer 99 scrolls one step toward the last drag point and extends
// the selection there; any other timer id does nothing.
void SelectionTimer(WPARAM timerId);
