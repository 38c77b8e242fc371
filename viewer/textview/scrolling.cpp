// Scrolling and the position display.
//
// All arithmetic and comparisons of the moves are unsigned 16-bit, with VisibleRows and
// VisibleColumns taken as unsigned: a view smaller than a scroll bar has a huge page. A
// move whose guard holds does nothing at all: no repaint, no thumb, no status update.
// Single-line and single-column steps move the pixels already shown and paint only the
// freed strip; every other move repaints the whole view.
#include "textview/scrolling.h"

#include "linestore/line_store.h"
#include "shell/status_bar.h"
#include "textview/text_view.h"

ScrollStateRecord ScrollState;

void ResetScrollState() {
    ScrollState = ScrollStateRecord{};
}

namespace {

// A single step stops at the end of the scroll range; a page step may still reach 255.
constexpr uint16_t LastColumnStep = LastScrollColumn;
constexpr uint16_t LastColumnPage = 255;

uint16_t Min(uint16_t a, uint16_t b) {
    return a < b ? a : b;
}

uint16_t RowsShown() {
    return uint16_t(ViewState.VisibleRows);
}

uint16_t ColumnsShown() {
    return uint16_t(ViewState.VisibleColumns);
}

void RepaintWholeView() {
    InvalidateRect(ViewState.ViewWindow, nullptr, TRUE);
}

// Moves the client area by dx, dy; the system invalidates the strip that comes free.
void ScrollViewBy(int16_t dx, int16_t dy) {
    ScrollWindow(ViewState.ViewWindow, dx, dy, nullptr, nullptr);
}

} // namespace

void ScrollToTop() {
    if (ScrollState.TopLine == 0) {
        return;
    }
    ScrollState.TopLine = 0;
    RepaintWholeView();
    UpdateVScroll();
}

// Shows the last VisibleRows lines, the last line in the bottom full row.
void ScrollToBottom() {
    const uint16_t lineCount = LineStore.LineCount;
    const uint16_t rows = RowsShown();
    if (lineCount < rows || ScrollState.TopLine >= uint16_t(lineCount - rows)) {
        return;
    }
    ScrollState.TopLine = uint16_t(lineCount - rows);
    RepaintWholeView();
    UpdateVScroll();
}

void LineUp() {
    if (ScrollState.TopLine == 0) {
        return;
    }
    ScrollState.TopLine = uint16_t(ScrollState.TopLine - 1);
    ScrollViewBy(0, ViewState.LineHeight);
    UpdateVScroll();
}

// Stops once the last line is the top line. Without a document (LineCount 0) there is no
// last line, and nothing moves.
void LineDown() {
    const uint16_t lineCount = LineStore.LineCount;
    if (lineCount == 0 || ScrollState.TopLine >= uint16_t(lineCount - 1)) {
        return;
    }
    ScrollState.TopLine = uint16_t(ScrollState.TopLine + 1);
    ScrollViewBy(0, int16_t(-ViewState.LineHeight));
    UpdateVScroll();
}

void PageUp() {
    if (ScrollState.TopLine == 0) {
        return;
    }
    ScrollState.TopLine = uint16_t(ScrollState.TopLine - Min(RowsShown(), ScrollState.TopLine));
    RepaintWholeView();
    UpdateVScroll();
}

// Advances by at most a page and may stop with TopLine equal to LineCount. Without a
// document nothing moves, as for LineDown.
void PageDown() {
    const uint16_t lineCount = LineStore.LineCount;
    if (lineCount == 0 || ScrollState.TopLine >= uint16_t(lineCount - 1)) {
        return;
    }
    const uint16_t linesBelow = uint16_t(lineCount - ScrollState.TopLine);
    ScrollState.TopLine = uint16_t(ScrollState.TopLine + Min(RowsShown(), linesBelow));
    RepaintWholeView();
    UpdateVScroll();
}

void SetTopLine(uint16_t line) {
    if (line == ScrollState.TopLine) {
        return;
    }
    ScrollState.TopLine = line;
    RepaintWholeView();
    UpdateVScroll();
}

void ScrollToLeft() {
    if (ScrollState.LeftColumn == 0) {
        return;
    }
    ScrollState.LeftColumn = 0;
    RepaintWholeView();
    UpdateHScroll();
}

void ColumnLeft() {
    if (ScrollState.LeftColumn == 0) {
        return;
    }
    ScrollState.LeftColumn = uint16_t(ScrollState.LeftColumn - 1);
    ScrollViewBy(ViewState.CharWidth, 0);
    UpdateHScroll();
}

void ColumnRight() {
    if (ScrollState.LeftColumn >= LastColumnStep) {
        return;
    }
    ScrollState.LeftColumn = uint16_t(ScrollState.LeftColumn + 1);
    ScrollViewBy(int16_t(-ViewState.CharWidth), 0);
    UpdateHScroll();
}

void PageLeft() {
    if (ScrollState.LeftColumn == 0) {
        return;
    }
    ScrollState.LeftColumn = uint16_t(ScrollState.LeftColumn - Min(ColumnsShown(), ScrollState.LeftColumn));
    RepaintWholeView();
    UpdateHScroll();
}

void PageRight() {
    if (ScrollState.LeftColumn >= LastColumnStep) {
        return;
    }
    const uint16_t columnsRight = uint16_t(LastColumnPage - ScrollState.LeftColumn);
    ScrollState.LeftColumn = uint16_t(ScrollState.LeftColumn + Min(ColumnsShown(), columnsRight));
    RepaintWholeView();
    UpdateHScroll();
}

void SetLeftColumn(uint16_t column) {
    if (column == ScrollState.LeftColumn) {
        return;
    }
    ScrollState.LeftColumn = column;
    RepaintWholeView();
    UpdateHScroll();
}

void UpdateVScroll() {
    SetScrollPos(ViewState.ViewWindow, SB_VERT, int16_t(ScrollState.TopLine), TRUE);
    UpdateWindow(ViewState.ViewWindow);
    ShowPosition();
}

void UpdateHScroll() {
    SetScrollPos(ViewState.ViewWindow, SB_HORZ, int16_t(ScrollState.LeftColumn), TRUE);
    UpdateWindow(ViewState.ViewWindow);
    ShowPosition();
}

// The percentage is the share of the document above the bottom of the view, formed in
// signed 32 bits and capped at 100.
void ShowPosition() {
    const uint16_t lineCount = LineStore.LineCount;
    if (lineCount == 0) {
        return;
    }
    char text[16];
    wsprintf(text, "%u:%u", unsigned(uint16_t(ScrollState.TopLine + 1)),
             unsigned(uint16_t(ScrollState.LeftColumn + 1)));
    SetStatusText(PositionPane, text);

    int32_t percent = (int32_t(ScrollState.TopLine) + int32_t(ViewState.VisibleRows)) * 100 / int32_t(lineCount);
    if (percent > 100) {
        percent = 100;
    }
    wsprintf(text, "%d%%", int(percent));
    SetStatusText(PercentPane, text);
}

// Shift and Control are not looked at: Ctrl+Home acts as Home. Home and End work on lines.
void ScrollKey(HWND view, WPARAM key) {
    switch (key) {
    case VK_PRIOR:
        SendMessage(view, WM_VSCROLL, SB_PAGEUP, 0);
        break;
    case VK_NEXT:
        SendMessage(view, WM_VSCROLL, SB_PAGEDOWN, 0);
        break;
    case VK_END:
        SendMessage(view, WM_VSCROLL, SB_BOTTOM, 0);
        break;
    case VK_HOME:
        SendMessage(view, WM_VSCROLL, SB_TOP, 0);
        break;
    case VK_LEFT:
        SendMessage(view, WM_HSCROLL, SB_LINELEFT, 0);
        break;
    case VK_UP:
        SendMessage(view, WM_VSCROLL, SB_LINEUP, 0);
        break;
    case VK_RIGHT:
        SendMessage(view, WM_HSCROLL, SB_LINERIGHT, 0);
        break;
    case VK_DOWN:
        SendMessage(view, WM_VSCROLL, SB_LINEDOWN, 0);
        break;
    default:
        break;
    }
}

// The view follows the thumb only when it is released (SB_THUMBPOSITION), never while it
// is dragged (SB_THUMBTRACK).
void VerticalScrollRequest(WPARAM code, LPARAM lParam) {
    switch (code) {
    case SB_LINEUP:
        LineUp();
        break;
    case SB_LINEDOWN:
        LineDown();
        break;
    case SB_PAGEUP:
        PageUp();
        break;
    case SB_PAGEDOWN:
        PageDown();
        break;
    case SB_THUMBPOSITION:
        SetTopLine(LOWORD(lParam));
        break;
    case SB_TOP:
        ScrollToTop();
        break;
    case SB_BOTTOM:
        ScrollToBottom();
        break;
    default:
        break;
    }
}

// SB_RIGHT does nothing: no request reaches the right end of the lines.
void HorizontalScrollRequest(WPARAM code, LPARAM lParam) {
    switch (code) {
    case SB_LINELEFT:
        ColumnLeft();
        break;
    case SB_LINERIGHT:
        ColumnRight();
        break;
    case SB_PAGELEFT:
        PageLeft();
        break;
    case SB_PAGERIGHT:
        PageRight();
        break;
    case SB_THUMBPOSITION:
        SetLeftColumn(LOWORD(lParam));
        break;
    case SB_LEFT:
        ScrollToLeft();
        break;
    default:
        break;
    }
}
