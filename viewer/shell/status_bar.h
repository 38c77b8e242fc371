// The status bar: the child window along the bottom of the main window with three sunken
// panes of fixed width (0 position, 1 percentage, 2 state of the document). Other
// components only hand it texts through SetStatusText; the bar copies each text into the
// pane's own buffer and repaints that pane alone. The main window creates it and reads
// StatusBarHeight for its layout.
#pragma once

#include <windows.h>

// The index of a pane.
typedef uint16_t StatusPane;
constexpr StatusPane PositionPane = 0; // "line:column" of the view's top-left corner
constexpr StatusPane PercentPane = 1;  // the percentage of the document read
constexpr StatusPane StatePane = 2;    // "No file", "File modified", ...
constexpr int StatusPaneCount = 3;

struct StatusBarRecord {
    HWND Window = 0;                  // the bar; 0 when it was not created
    // Height in pixels, SM_CYCAPTION - SM_CYBORDER, fixed when the bar is created; 0 before.
    int16_t StatusBarHeight = 0;
    int16_t AveCharWidth = 0;         // of ANSI_VAR_FONT, measured at creation
    int16_t ClientWidth = 0;          // from the last WM_SIZE
    int16_t ClientHeight = 0;
    // Width of each pane in average characters; its buffer holds PaneWidth - 1 characters
    // and the zero (one byte stays unused, as the copy counts the zero in the limit).
    uint16_t PaneWidth[StatusPaneCount] = {};
    // The pane's own text; null when its buffer could not be allocated (it is then neither
    // written nor drawn).
    char* PaneText[StatusPaneCount] = {};
    // Where the text is drawn, in the bar's client coordinates; the sunken frame lies one
    // pixel outside.
    RECT PaneRect[StatusPaneCount] = {};
};

extern StatusBarRecord StatusBar;

// Puts the record back to "no bar", freeing buffers that no WM_DESTROY freed (a bar whose
// window was never made). Used by tests once the bar window is gone.
void ResetStatusBar();

// Registers the class AppName + "Stat" with the program's instance. True when the class
// was registered; false when RegisterClass failed.
bool RegisterStatusBarClass();

// Allocates the three pane buffers (a failure is a fatal "Out of memory"; the other panes
// and the window are still made) and creates the bar as a child of parent at (0, 0) with
// size 0. True when the window exists; false when CreateWindow failed.
bool CreateStatusBar(HWND parent, uint16_t width0, uint16_t width1, uint16_t width2);

// Copies text into the pane, cut to PaneWidth - 1 characters (10, 6 and 39 for the main
// window's panes), and repaints that pane. A pane outside 0..2 or without a buffer is
// left alone; without a bar window the text is kept and nothing is repainted.
void SetStatusText(StatusPane pane, LPCSTR text);

// Places the pane rectangles from PaneWidth, AveCharWidth and StatusBarHeight: the first
// pane two average characters from the left edge, one character between panes. Part of
// the bar's WM_CREATE; tests call it with chosen metrics.
void LayOutStatusPanes();

LRESULT CALLBACK STATWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
