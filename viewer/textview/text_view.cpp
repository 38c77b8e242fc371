// The text view window: class, window procedure, view font and the painting of lines.
//
// The view has a private drawing context (CS_OWNDC): CreateViewFont puts the font, the
// normal colours and OPAQUE mode into it once, and PaintLines relies on them, switching to
// the highlight colours only for the moment it draws a selected part.
#include "textview/text_view.h"

#include "linestore/display_columns.h"
#include "linestore/line_cache.h"
#include "settings/settings.h"
#include "shell/application.h"
#include "textview/scroll_state.h"
#include "textview/scrolling.h"
#include "textview/selection.h"

ViewStateRecord ViewState;

void ResetViewState() {
    ViewState = ViewStateRecord{};
}

namespace {

// CS_OWNDC | CS_HREDRAW | CS_VREDRAW: one context for the window's life, and a full
// repaint after any size change.
constexpr UINT ViewClassStyle = 35;

// AppName (at most 10 characters) + "List" and the zero.
constexpr int ClassNameSize = 16;

void FormatClassName(char (&name)[ClassNameSize]) {
    wsprintf(name, "%sList", App.AppName);
}

// VisibleRows and VisibleColumns count only what fits beside the scroll bars, whether or
// not the bars show; the divisions are signed and truncate toward zero.
void ComputeVisibleArea() {
    const int16_t columnsWidth = int16_t(ViewState.ClientWidth - GetSystemMetrics(SM_CXVSCROLL));
    const int16_t rowsHeight = int16_t(ViewState.ClientHeight - GetSystemMetrics(SM_CYHSCROLL));
    ViewState.VisibleColumns = int16_t(columnsWidth / ViewState.CharWidth);
    ViewState.VisibleRows = int16_t(rowsHeight / ViewState.LineHeight);
}

// The highlight colours of one paint.
struct HighlightColors {
    COLORREF foreground;
    COLORREF background;
};

// The custom highlight colours are used as stored, not mapped to the nearest solid colour;
// the system ones are fetched on every paint so a change of system colours shows at once.
HighlightColors FetchHighlightColors() {
    if (Settings.CustomColors) {
        return {Settings.HighLightFg, Settings.HighLightBg};
    }
    return {GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT)};
}

// The part of a line that meets the window. A line can reach far past the right edge (255
// tabs make 2040 columns) and, in a large font, a scrolled line begins far left of the left
// edge, both further than a 16-bit coordinate goes. So the positions are worked out in 32
// bits, and only the characters that meet the client area, with one more on either side
// for a glyph that overhangs its cell, are drawn. They are drawn from where they fall, with
// the tab origin moved by whole tab widths to near the window, so every tab stop stays
// where the line's own origin puts it. The parts begin and end at character starts: a
// wide character that LeftColumn cuts is drawn whole from its own first column, and the
// window clips its left half.
struct ShownPart {
    int first = 0;      // the byte index of the first character drawn
    int end = 0;        // the byte index after the last character drawn
    int32_t x = 0;      // where the first character drawn begins
    int32_t origin = 0; // the tab origin of the drawing
};

ShownPart FindShownPart(const char* text, int len, int32_t lineX) {
    const int32_t width = ViewState.CharWidth;
    const int32_t rightEdge = ViewState.ClientWidth;
    // Characters that end at or left of the left edge are passed over but one.
    int i = 0;
    int32_t column = 0;   // where the character at i begins
    int previousIndex = 0; // the character before i
    int32_t previous = 0;  // where it begins
    while (i < len) {
        const ColumnStep step = NextColumnStep(text + i, size_t(len - i), column);
        if (lineX + step.columnAfter * width > 0) {
            break;
        }
        previousIndex = i;
        previous = column;
        column = step.columnAfter;
        i += step.length;
    }
    ShownPart part;
    part.first = i > 0 ? previousIndex : 0;
    const int32_t firstColumn = i > 0 ? previous : 0;
    part.x = lineX + firstColumn * width;
    part.origin = lineX + firstColumn / TabColumns * TabColumns * width;
    // Characters that begin at or right of the right edge are left out but one.
    while (i < len && lineX + column * width < rightEdge) {
        const ColumnStep step = NextColumnStep(text + i, size_t(len - i), column);
        column = step.columnAfter;
        i += step.length;
    }
    part.end = i < len ? i + NextColumnStep(text + i, size_t(len - i), column).length : len;
    return part;
}

// One drawing step: the first count characters of the line, tabs expanded from the line's
// origin, opaquely in the context's current colours; only their shown part is drawn.
void DrawStep(HDC dc, const ShownPart& part, int16_t y, const char* text, int count) {
    const int drawn = (count < part.end ? count : part.end) - part.first;
    if (drawn > 0) {
        TabbedTextOut(dc, part.x, y, text + part.first, drawn, 0, nullptr, part.origin);
    }
}

// A drawing step in the highlight colours; the two colours it replaced are set back.
void DrawHighlightedStep(HDC dc, const ShownPart& part, int16_t y, const char* text, int count,
                         const HighlightColors& highlight) {
    const COLORREF normalForeground = SetTextColor(dc, highlight.foreground);
    const COLORREF normalBackground = SetBkColor(dc, highlight.background);
    DrawStep(dc, part, y, text, count);
    SetTextColor(dc, normalForeground);
    SetBkColor(dc, normalBackground);
}

// A Selection column used as a count of bytes, never past the line's text. The mouse and
// search put the ends at character starts; a column that a reload left inside a character
// counts from that character's start, so no step draws part of a sequence.
int PrefixLength(const char* text, int length, uint16_t column) {
    return column < length ? CharacterStartAt(text, column) : length;
}

// Draws line i, beginning at x, by where it lies against the Selection. Later steps cover
// exactly the prefix the earlier step drew (fixed pitch), so the visible result is normal
// text before Start.column, highlighted text up to End.column, normal text after it, each
// only as far as the line's text reaches.
void DrawLine(HDC dc, uint16_t i, int32_t x, int16_t y, const char* text, const HighlightColors& highlight) {
    const TextPos& start = Selection.Start;
    const TextPos& end = Selection.End;
    const int len = lstrlen(text);
    const ShownPart part = FindShownPart(text, len, x);
    if (i < start.line || i > end.line) {
        DrawStep(dc, part, y, text, len);
    } else if (start.line < i && i < end.line) {
        DrawHighlightedStep(dc, part, y, text, len, highlight);
    } else if (i == start.line && i != end.line) {
        DrawHighlightedStep(dc, part, y, text, len, highlight);
        DrawStep(dc, part, y, text, PrefixLength(text, len, start.column));
    } else if (i == end.line && i != start.line) {
        DrawStep(dc, part, y, text, len);
        DrawHighlightedStep(dc, part, y, text, PrefixLength(text, len, end.column), highlight);
    } else {
        DrawStep(dc, part, y, text, len);
        DrawHighlightedStep(dc, part, y, text, PrefixLength(text, len, end.column), highlight);
        DrawStep(dc, part, y, text, PrefixLength(text, len, start.column));
    }
}

// WM_CREATE: CreateWindow has not returned yet, so the handle is stored here first; the
// font and colours need it.
void OnCreate(HWND window) {
    ViewState.ViewWindow = window;
    CreateViewFont();
}

// WM_DESTROY: the font goes only after the context's default font is selected back.
void OnDestroy(HWND window) {
    const HDC dc = GetDC(window);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    ReleaseDC(window, dc);
    if (ViewState.ViewFont) {
        DeleteObject(ViewState.ViewFont);
    }
    ViewState.ViewFont = 0;
    ViewState.ViewWindow = 0;
}

// WM_SIZE: nothing is invalidated; the class style repaints the whole view after any
// size change.
void OnSize(LPARAM lParam) {
    ViewState.ClientWidth = int16_t(LOWORD(lParam));
    ViewState.ClientHeight = int16_t(HIWORD(lParam));
    ComputeVisibleArea();
}

void OnPaint(HWND window) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    PaintLines(dc, paint);
    EndPaint(window, &paint);
}

} // namespace

bool RegisterTextViewClass() {
    char className[ClassNameSize];
    FormatClassName(className);
    WNDCLASS viewClass = {};
    viewClass.style = ViewClassStyle;
    viewClass.lpfnWndProc = LISTWNDPROC;
    viewClass.cbClsExtra = 0;
    viewClass.cbWndExtra = 0;
    viewClass.hInstance = App.Instance;
    viewClass.hIcon = 0;
    viewClass.hCursor = LoadCursor(0, IDC_ARROW);
    // Replaced by CreateViewFont with a brush of the view's own background colour.
    viewClass.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    viewClass.lpszMenuName = nullptr;
    viewClass.lpszClassName = className;
    if (!RegisterClass(&viewClass)) {
        DeleteObject(viewClass.hbrBackground);
        return false;
    }
    return true;
}

bool CreateTextView(HWND parent) {
    char className[ClassNameSize];
    FormatClassName(className);
    ViewState.ViewWindow = CreateWindow(className, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                                        0, 0, 0, 0, parent, 0, App.Instance, nullptr);
    return ViewState.ViewWindow != 0;
}

void CreateViewFont() {
    // The private context: what is set in it stays set.
    const HDC dc = GetDC(ViewState.ViewWindow);

    // Normal colours. The custom background is mapped to the nearest solid colour so the
    // text cells and the erased background show exactly one colour.
    COLORREF foreground;
    COLORREF background;
    if (Settings.CustomColors) {
        foreground = Settings.TextFg;
        background = GetNearestColor(dc, Settings.TextBg);
    } else {
        foreground = GetSysColor(COLOR_WINDOWTEXT);
        background = GetSysColor(COLOR_WINDOW);
    }
    SetTextColor(dc, foreground);
    SetBkColor(dc, background);

    // The window background: the same colour as the text background.
    const HBRUSH brush = CreateSolidBrush(background);
    const HBRUSH replaced = SetClassWord(ViewState.ViewWindow, GCW_HBRBACKGROUND, brush);
    if (replaced) {
        DeleteObject(replaced);
    }

    // Text is drawn opaquely: each character cell is filled with the background colour.
    SetBkMode(dc, OPAQUE);

    // Height in points at the device's pixels per inch; the product is a signed 16-bit
    // value and the division truncates toward zero. Negative: the character height,
    // internal leading excluded.
    LOGFONT& font = Settings.ViewLogFont;
    const int16_t product = int16_t(GetDeviceCaps(dc, LOGPIXELSY) * Settings.Points);
    font.lfHeight = int16_t(-(product / 72));

    // Width: WidthPercent of the height, formed in 32 bits; negative like the height.
    if (Settings.AdjustWidth) {
        font.lfWidth = int16_t(int32_t(font.lfHeight) * int32_t(Settings.WidthPercent) / 100);
    } else {
        font.lfWidth = 0;
    }

    // Fixed pitch, no family.
    font.lfPitchAndFamily = FIXED_PITCH;

    // The previous font is deleted only once the new one has replaced it in the context.
    const HFONT created = CreateFontIndirect(&font);
    SelectObject(dc, created);
    if (ViewState.ViewFont) {
        DeleteObject(ViewState.ViewFont);
    }
    ViewState.ViewFont = created;

    // The line height and the character width are measured from the new font.
    TEXTMETRIC metrics = {};
    GetTextMetrics(dc, &metrics);
    ViewState.LineHeight = metrics.tmHeight;
    ViewState.CharWidth = metrics.tmAveCharWidth;

    // Being private, the context keeps font, colours and mode after the release.
    ReleaseDC(ViewState.ViewWindow, dc);

    // Page steps and the percentage use the visible area, so it follows the new font now
    // rather than at the next resize.
    ComputeVisibleArea();
}

void PaintLines(HDC dc, const PAINTSTRUCT& paint) {
    // Without a document the erased background is all that shows.
    if (LineStore.LineCount == 0) {
        return;
    }

    // The highlight colours are fetched once for all the lines.
    const HighlightColors highlight = FetchHighlightColors();

    // One row above the update rectangle and the row holding its bottom edge are painted
    // too; clipping removes what lies outside.
    const int16_t lineHeight = ViewState.LineHeight;
    int16_t firstLine = int16_t(ScrollState.TopLine + paint.rcPaint.top / lineHeight - 1);
    if (firstLine < 0) {
        firstLine = 0;
    }
    uint16_t lastLine = uint16_t(ScrollState.TopLine + paint.rcPaint.bottom / lineHeight);
    if (lastLine > LineStore.LineCount) {
        lastLine = LineStore.LineCount;
    }

    // Every line starts at x, which is also the tab origin. It is formed in 32 bits: in a
    // large font the left column times the character width passes what 16 bits hold.
    const int32_t x = int32_t(ViewState.CharWidth / 2) - int32_t(ScrollState.LeftColumn) * ViewState.CharWidth;

    // The lines are drawn top to bottom, one row each; a line that cannot be supplied ends
    // the painting.
    int16_t y = int16_t((firstLine - ScrollState.TopLine) * lineHeight);
    for (int16_t i = firstLine; i <= int16_t(lastLine); ++i) {
        const char* text = GetLine(uint16_t(i));
        if (text == nullptr) {
            return;
        }
        DrawLine(dc, uint16_t(i), x, y, text, highlight);
        y = int16_t(y + lineHeight);
    }
}

LRESULT CALLBACK LISTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        OnCreate(window);
        return 0;
    case WM_DESTROY:
        OnDestroy(window);
        return 0;
    case WM_SIZE:
        OnSize(lParam);
        return 0;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_KEYDOWN:
        // Keys outside the scroll key table are swallowed too.
        ScrollKey(window, wParam);
        return 0;
    case WM_VSCROLL:
        VerticalScrollRequest(wParam, lParam);
        return 0;
    case WM_HSCROLL:
        HorizontalScrollRequest(wParam, lParam);
        return 0;
    case WM_TIMER:
        SelectionTimer(wParam);
        return 0;
    case WM_MOUSEMOVE:
        SelectionMouseMove(lParam);
        return 0;
    case WM_LBUTTONDOWN:
        SelectionButtonDown(lParam);
        return 0;
    case WM_LBUTTONUP:
        SelectionButtonUp(lParam);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}
