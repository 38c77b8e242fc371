// Selection and mouse.
//
// Lines and columns are unsigned 16-bit; mouse coordinates and the display column of a
// point are signed 16-bit, and their divisions truncate toward zero. A selection change
// repaints only the rows whose highlight can have changed, and paints them at once, so a
// drag repaints one or two rows per mouse move.
#include "textview/selection.h"

#include "linestore/line_cache.h"
#include "textview/copy.h"
#include "textview/scrolling.h"
#include "textview/text_view.h"

SelectionRecord Selection;
DragStateRecord DragState;

void ResetSelection() {
    Selection = SelectionRecord{};
    DragState = DragStateRecord{};
}

namespace {

constexpr UINT AutoScrollTimerId = 99;
constexpr UINT AutoScrollPeriod = 50; // milliseconds

// Display columns from 255 on cannot be reached with the mouse.
constexpr int16_t LastMouseColumn = 254;

bool SamePos(const TextPos& a, const TextPos& b) {
    return a.line == b.line && a.column == b.column;
}

uint16_t MinLine(uint16_t a, uint16_t b) {
    return a < b ? a : b;
}

uint16_t MaxLine(uint16_t a, uint16_t b) {
    return a > b ? a : b;
}

int16_t PointX(LPARAM lParam) {
    return int16_t(LOWORD(lParam));
}

int16_t PointY(LPARAM lParam) {
    return int16_t(HIWORD(lParam));
}

void StopAutoScroll() {
    if (DragState.AutoScrollTimer != 0) {
        KillTimer(ViewState.ViewWindow, DragState.AutoScrollTimer);
        DragState.AutoScrollTimer = 0;
    }
}

bool InsideClientArea(int16_t x, int16_t y) {
    return 0 <= y && y < ViewState.ClientHeight && 0 <= x && x < ViewState.ClientWidth;
}

} // namespace

TextPos PointToTextPos(int16_t x, int16_t y) {
    // Above or below the window: the top or bottom row, at the left edge.
    if (y < 0) {
        y = 0;
        x = 0;
    } else if (y >= ViewState.ClientHeight) {
        y = int16_t(ViewState.ClientHeight - 1);
        x = 0;
    }

    // No half-character margin is taken off x: that makes the point fall on the nearest
    // character boundary, since the text is drawn half a character inside the edge.
    uint16_t line = uint16_t(y / ViewState.LineHeight + ScrollState.TopLine);
    int16_t column = int16_t(x / ViewState.CharWidth + ScrollState.LeftColumn);

    // A point below the last line falls on the end of the last line's text. Without a
    // document LineCount - 1 wraps to 65535 with column 0 (GetLine gives no text), an empty
    // selection that nothing paints, copies or searches.
    const uint16_t lineCount = LineStore.LineCount;
    if (int16_t(line) < 0) {
        line = 0;
        column = 0;
    } else if (line >= lineCount) {
        line = uint16_t(lineCount - 1);
        const char* text = GetLine(line);
        column = int16_t(CharToColumn(text, uint16_t(text ? lstrlen(text) : 0)));
    }

    // The column is held to 0..254, the columns the mouse can reach.
    if (column < 0) {
        column = 0;
    } else if (column >= 255) {
        column = LastMouseColumn;
    }

    // The text is fetched again: the one fetched above for the last line may not have
    // survived.
    return TextPos{line, ColumnToChar(GetLine(line), uint16_t(column))};
}

void SetSelection(uint16_t line1, uint16_t column1, uint16_t line2, uint16_t column2) {
    // The two ends are put in order: the start is the one that comes first.
    if (line2 < line1 || (line2 == line1 && column2 < column1)) {
        const uint16_t line = line1;
        const uint16_t column = column1;
        line1 = line2;
        column1 = column2;
        line2 = line;
        column2 = column;
    }
    const TextPos start{line1, column1};
    const TextPos end{line2, column2};

    // Repaint what changed: the rows between an end's old and new line, or, when both
    // ends moved, the old range and the new one.
    const TextPos oldStart = Selection.Start;
    const TextPos oldEnd = Selection.End;
    const bool startMoved = !SamePos(start, oldStart);
    const bool endMoved = !SamePos(end, oldEnd);
    if (!startMoved && endMoved) {
        InvalidateLines(MinLine(line2, oldEnd.line), MaxLine(line2, oldEnd.line));
    } else if (startMoved && !endMoved) {
        InvalidateLines(MinLine(line1, oldStart.line), MaxLine(line1, oldStart.line));
    } else if (startMoved && endMoved) {
        InvalidateLines(oldStart.line, oldEnd.line);
        InvalidateLines(line1, line2);
    }

    Selection.Start = start;
    Selection.End = end;

    // Painting reads the stored Selection.
    UpdateWindow(ViewState.ViewWindow);
}

void InvalidateLines(uint16_t first, uint16_t last) {
    const int32_t topLine = ScrollState.TopLine;
    const int32_t lineHeight = ViewState.LineHeight;

    // The rows shown: VisibleRows counts only the rows that fit beside the horizontal scroll
    // bar, so where that bar is taller than a row (tiny fonts) more rows show below them; the
    // last row that meets the client area, even partly, counts as well (none before the
    // view has its font).
    const int32_t lastClientRow = lineHeight > 0 ? (int32_t(ViewState.ClientHeight) - 1) / lineHeight : 0;
    const int32_t rowsShown = ViewState.VisibleRows > lastClientRow ? ViewState.VisibleRows : lastClientRow;
    const int32_t rowsEnd = topLine + rowsShown;

    // The band begins at the top line at the earliest.
    const int32_t a = MaxLine(first, uint16_t(topLine));
    if (rowsEnd < a) {
        return; // the band lies below the view
    }

    // The band ends at the row after rowsEnd at the latest.
    const int32_t b = last < rowsEnd + 1 ? int32_t(last) : rowsEnd + 1;

    // A band that ends above TopLine (last < TopLine) is empty. The rows are counted in
    // 32 bits so that such a band cannot wrap into a non-empty rectangle.
    if (b < topLine) {
        return;
    }
    const int32_t top = (a - topLine) * lineHeight;
    const int32_t bottom = (b - topLine + 1) * lineHeight;
    RECT band;
    SetRect(&band, 0, int16_t(top < INT16_MAX ? top : INT16_MAX), ViewState.ClientWidth,
            int16_t(bottom < INT16_MAX ? bottom : INT16_MAX));
    InvalidateRect(ViewState.ViewWindow, &band, TRUE);
}

void BeginMouseSelection(int16_t x, int16_t y) {
    Selection.Anchor = PointToTextPos(x, y);
    SetSelection(Selection.Anchor.line, Selection.Anchor.column, Selection.Anchor.line, Selection.Anchor.column);
}

void ExtendMouseSelection(int16_t x, int16_t y) {
    const TextPos position = PointToTextPos(x, y);
    SetSelection(Selection.Anchor.line, Selection.Anchor.column, position.line, position.column);
}

void SelectionButtonDown(LPARAM lParam) {
    if (DragState.Dragging) {
        return;
    }
    DragState.Dragging = 1;
    SetCapture(ViewState.ViewWindow);
    BeginMouseSelection(PointX(lParam), PointY(lParam));
}

void SelectionMouseMove(LPARAM lParam) {
    if (!DragState.Dragging) {
        return;
    }
    DragState.LastDragPoint.x = PointX(lParam);
    DragState.LastDragPoint.y = PointY(lParam);
    if (InsideClientArea(DragState.LastDragPoint.x, DragState.LastDragPoint.y)) {
        StopAutoScroll();
    } else if (DragState.AutoScrollTimer == 0) {
        // A failed SetTimer leaves 0, and the next move outside tries again.
        DragState.AutoScrollTimer = SetTimer(ViewState.ViewWindow, AutoScrollTimerId, AutoScrollPeriod, nullptr);
    }
    ExtendMouseSelection(DragState.LastDragPoint.x, DragState.LastDragPoint.y);
}

void SelectionButtonUp(LPARAM lParam) {
    if (!DragState.Dragging) {
        return;
    }
    StopAutoScroll();
    DragState.LastDragPoint.x = PointX(lParam);
    DragState.LastDragPoint.y = PointY(lParam);
    ExtendMouseSelection(DragState.LastDragPoint.x, DragState.LastDragPoint.y);
    DragState.Dragging = 0;
    ReleaseCapture();
    OfferSelectionAsPrimary();
}

void SelectionTimer(WPARAM timerId) {
    if (timerId != AutoScrollTimerId) {
        return;
    }
    const HWND view = ViewState.ViewWindow;
    const POINT point = DragState.LastDragPoint;
    // Each scroll runs to its end, repaint included, before the selection is extended.
    if (point.y < 0) {
        SendMessage(view, WM_VSCROLL, SB_LINEUP, 0);
    } else if (point.y >= ViewState.ClientHeight) {
        SendMessage(view, WM_VSCROLL, SB_LINEDOWN, 0);
    }
    // Outside a corner both directions scroll on every tick.
    if (point.x < 0) {
        SendMessage(view, WM_HSCROLL, SB_LINELEFT, 0);
    } else if (point.x >= ViewState.ClientWidth) {
        SendMessage(view, WM_HSCROLL, SB_LINERIGHT, 0);
    }
    // The selection then reaches to the last drag point in the scrolled view.
    ExtendMouseSelection(int16_t(point.x), int16_t(point.y));
}
