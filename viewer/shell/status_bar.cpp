// The status bar window: class, window procedure, pane layout, painting and texts.
//
// Setting a text invalidates exactly that pane's rectangle, so the platform erases its
// interior and sends a WM_PAINT whose update rectangle equals the pane: only the text is
// drawn again and the frames are left alone. Any other update rectangle (several panes
// changed before a paint, the bar uncovered) paints the whole bar.
#include "shell/status_bar.h"

#include "shell/application.h"
#include "shell/messages.h"

StatusBarRecord StatusBar;

void ResetStatusBar() {
    for (char* text : StatusBar.PaneText) {
        if (text != nullptr) {
            GlobalFreePtr(text);
        }
    }
    StatusBar = StatusBarRecord{};
}

namespace {

// CS_OWNDC | CS_HREDRAW | CS_VREDRAW: the variable-pitch font stays selected between paints.
constexpr UINT StatusClassStyle = 35;

// AppName (at most 10 characters) + "Stat" and the zero.
constexpr int ClassNameSize = 16;

// DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS: one line, centred both ways.
constexpr UINT PaneTextFormat = 0x65;

void FormatClassName(char (&name)[ClassNameSize]) {
    wsprintf(name, "%sStat", App.AppName);
}

// Drawn in the context's default text colour with no background of its own: the bar's
// face colour shows through (the mode is TRANSPARENT).
void DrawPaneText(HDC dc, int pane) {
    if (StatusBar.PaneText[pane] == nullptr) {
        return;
    }
    DrawText(dc, StatusBar.PaneText[pane], -1, &StatusBar.PaneRect[pane], PaneTextFormat);
}

// A one-pixel solid pen of a system colour, created just before drawLines draws its lines
// and deleted right after them, once the previous pen is selected back.
template <typename DrawLines>
void WithSystemColorPen(HDC dc, int colorIndex, DrawLines drawLines) {
    const HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colorIndex));
    const HGDIOBJ previous = SelectObject(dc, pen);
    drawLines();
    SelectObject(dc, previous);
    DeleteObject(pen);
}

// The bottom and right edges light, the left and top edges shadowed: the pane looks sunken.
void DrawPaneFrame(HDC dc, const RECT& text) {
    const int16_t left = int16_t(text.left - 1);
    const int16_t top = int16_t(text.top - 1);
    const int16_t right = int16_t(text.right + 1);
    const int16_t bottom = int16_t(text.bottom + 1);
    WithSystemColorPen(dc, COLOR_BTNHIGHLIGHT, [&] {
        MoveTo(dc, left, bottom);
        LineTo(dc, right, bottom);
        LineTo(dc, right, top);
    });
    WithSystemColorPen(dc, COLOR_BTNSHADOW, [&] {
        MoveTo(dc, left, bottom);
        LineTo(dc, left, top);
        LineTo(dc, right, top);
    });
}

// The top edge (a black line over a light one), the three frames and the three texts.
void PaintWholeBar(HDC dc) {
    const int16_t width = StatusBar.ClientWidth;
    MoveTo(dc, 0, 0);
    LineTo(dc, width, 0);
    WithSystemColorPen(dc, COLOR_BTNHIGHLIGHT, [&] {
        MoveTo(dc, 0, 1);
        LineTo(dc, width, 1);
    });
    for (int pane = 0; pane < StatusPaneCount; ++pane) {
        DrawPaneFrame(dc, StatusBar.PaneRect[pane]);
    }
    for (int pane = 0; pane < StatusPaneCount; ++pane) {
        DrawPaneText(dc, pane);
    }
}

// WM_CREATE: measures the status font, fixes the bar's height and lays out the panes.
void OnCreate(HWND window) {
    const HDC dc = GetDC(window);
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    TEXTMETRIC metrics = {};
    GetTextMetrics(dc, &metrics);
    ReleaseDC(window, dc);
    StatusBar.AveCharWidth = metrics.tmAveCharWidth;
    StatusBar.StatusBarHeight = int16_t(GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER));
    LayOutStatusPanes();
}

void OnDestroy() {
    for (char*& text : StatusBar.PaneText) {
        if (text != nullptr) {
            GlobalFreePtr(text);
            text = nullptr;
        }
    }
    StatusBar.Window = 0;
}

void OnSize(LPARAM lParam) {
    StatusBar.ClientWidth = int16_t(LOWORD(lParam));
    StatusBar.ClientHeight = int16_t(HIWORD(lParam));
}

// An update rectangle equal to one pane redraws only that pane's text; the platform has
// already erased it with the class background.
void OnPaint(HWND window) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    SetBkMode(dc, TRANSPARENT);
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    for (int pane = 0; pane < StatusPaneCount; ++pane) {
        if (EqualRect(&paint.rcPaint, &StatusBar.PaneRect[pane])) {
            DrawPaneText(dc, pane);
            EndPaint(window, &paint);
            return;
        }
    }
    PaintWholeBar(dc);
    EndPaint(window, &paint);
}

} // namespace

void LayOutStatusPanes() {
    const int16_t w = StatusBar.AveCharWidth;
    int16_t x = int16_t(2 * w);
    for (int pane = 0; pane < StatusPaneCount; ++pane) {
        const int16_t paneWidth = int16_t(StatusBar.PaneWidth[pane]);
        RECT& rect = StatusBar.PaneRect[pane];
        rect.left = int16_t(x + 1);
        rect.top = 4;
        rect.right = int16_t(x + paneWidth * w);
        rect.bottom = int16_t(StatusBar.StatusBarHeight - 3);
        x = int16_t(x + (paneWidth + 1) * w);
    }
}

bool RegisterStatusBarClass() {
    char className[ClassNameSize];
    FormatClassName(className);
    WNDCLASS statusClass = {};
    statusClass.style = StatusClassStyle;
    statusClass.lpfnWndProc = STATWNDPROC;
    statusClass.cbClsExtra = 0;
    statusClass.cbWndExtra = 0;
    statusClass.hInstance = App.Instance;
    statusClass.hIcon = 0;
    statusClass.hCursor = LoadCursor(0, IDC_ARROW);
    statusClass.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    statusClass.lpszMenuName = nullptr;
    statusClass.lpszClassName = className;
    if (!RegisterClass(&statusClass)) {
        DeleteObject(statusClass.hbrBackground);
        return false;
    }
    return true;
}

bool CreateStatusBar(HWND parent, uint16_t width0, uint16_t width1, uint16_t width2) {
    char className[ClassNameSize];
    FormatClassName(className);
    StatusBar.PaneWidth[0] = width0;
    StatusBar.PaneWidth[1] = width1;
    StatusBar.PaneWidth[2] = width2;
    for (int pane = 0; pane < StatusPaneCount; ++pane) {
        // The platform has one heap for the program: the buffers come from the global
        // allocator (where the Win16 program used its local heap).
        char* text = static_cast<char*>(GlobalAllocPtr(GMEM_FIXED, DWORD(StatusBar.PaneWidth[pane]) + 1));
        StatusBar.PaneText[pane] = text;
        if (text == nullptr) {
            FatalError("Out of memory");
            continue;
        }
        text[0] = '\0';
    }
    StatusBar.Window = CreateWindow(className, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, 0,
                                    App.Instance, nullptr);
    return StatusBar.Window != 0;
}

void SetStatusText(StatusPane pane, LPCSTR text) {
    if (pane >= StatusPaneCount || StatusBar.PaneText[pane] == nullptr) {
        return;
    }
    // The limit counts the zero: PaneWidth - 1 characters are kept.
    lstrcpyn(StatusBar.PaneText[pane], text, StatusBar.PaneWidth[pane]);
    if (StatusBar.Window == 0) {
        return;
    }
    InvalidateRect(StatusBar.Window, &StatusBar.PaneRect[pane], TRUE);
}

LRESULT CALLBACK STATWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        OnCreate(window);
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_SIZE:
        OnSize(lParam);
        return 0;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}
