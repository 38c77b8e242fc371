// The text view: the child window that shows the open document in one fixed-pitch font,
// with tabs expanded and the Selection in highlight colours. This file owns the view's
// window class and window (LISTWNDPROC), the view font and the colours of its private
// drawing context, the ViewMetrics, and the painting of lines. The main window creates the
// view; scrolling (scrolling.h) moves what it shows.
#pragma once

#include <windows.h>

struct ViewStateRecord {
    HWND ViewWindow = 0; // the text view window; 0 until created and after it is destroyed
    HFONT ViewFont = 0;  // made by CreateViewFont; deleted only once deselected from the DC

    // The ViewMetrics.
    int16_t LineHeight = 0;     // tmHeight of ViewFont: the height of one row in pixels
    int16_t CharWidth = 0;      // tmAveCharWidth of ViewFont: the width of one display column
    int16_t ClientWidth = 0;    // client size from the last WM_SIZE
    int16_t ClientHeight = 0;
    int16_t VisibleColumns = 0; // (ClientWidth - SM_CXVSCROLL) / CharWidth, may be <= 0
    int16_t VisibleRows = 0;    // (ClientHeight - SM_CYHSCROLL) / LineHeight, may be <= 0
};

extern ViewStateRecord ViewState;

// Puts the record back to "no view" without touching windows or fonts (used by tests
// after the view window has been destroyed).
void ResetViewState();

// Registers the class AppName + "List" with the program's instance. True when the class
// was registered; false when RegisterClass failed (nothing is left registered).
bool RegisterTextViewClass();

// Creates the view as a child of parent, at (0, 0) with size 0 (the parent places it).
// True when the window exists (its handle is in ViewState.ViewWindow); false when
// CreateWindow failed.
bool CreateTextView(HWND parent);

// Builds ViewFont from the Settings, puts it with the normal colours and OPAQUE mode into
// the view's private context, installs the background brush and measures the font. It
// does not repaint; VisibleRows and VisibleColumns follow the new font at once.
void CreateViewFont();

// Paints the lines that meet the paint record's update rows (rcPaint.top and .bottom only).
// Called from WM_PAINT; the private context already holds the font and normal colours.
void PaintLines(HDC dc, const PAINTSTRUCT& paint);

LRESULT CALLBACK LISTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
