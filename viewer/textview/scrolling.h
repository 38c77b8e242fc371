// Scrolling and the position display: the operations that move the ScrollState, one per
// kind of scroll request, reached from the view's scroll bars, its navigation keys, the
// selection's auto-scroll and search. After every move they bring the thumb and status
// panes 0 and 1 up to date and repaint the view before they return.
#pragma once

#include <windows.h>

#include "textview/scroll_state.h"

// Vertical moves.
void ScrollToTop();
void ScrollToBottom();
void LineUp();
void LineDown();
void PageUp();
void PageDown();
// Makes line the top line with no bound applied (a thumb position or a search match).
void SetTopLine(uint16_t line);

// Horizontal moves.
void ScrollToLeft();
void ColumnLeft();
void ColumnRight();
void PageLeft();
void PageRight();
// Makes column the left column with no bound applied.
void SetLeftColumn(uint16_t column);

// Refresh: thumb position, synchronous repaint, position panes.
void UpdateVScroll();
void UpdateHScroll();
// Writes "line:column" into status pane 0 and the percentage read into pane 1; leaves
// both alone while no document is open.
void ShowPosition();

// The view's WM_KEYDOWN: the navigation keys send the matching scroll message to the view
// itself; every other key does nothing.
void ScrollKey(HWND view, WPARAM key);
// The view's WM_VSCROLL and WM_HSCROLL: scroll code in wParam, thumb position in the low
// word of lParam.
void VerticalScrollRequest(WPARAM code, LPARAM lParam);
void HorizontalScrollRequest(WPARAM code, LPARAM lParam);
