// The colour chooser. Scroll bar 100 + i, value label 103 + i and ChooserRGB[i] belong
// together for red (0), green (1) and blue (2); every scroll action moves one component,
// shows it on its bar and label, and draws the preview again at once, also while a thumb
// is dragged.
#include "settings/color_chooser.h"

#include "resources/settings_dialogs.h"
#include "shell/application.h"

ColorChooserRecord ColorChooser;

void ResetColorChooser() {
    ColorChooser = ColorChooserRecord{};
}

namespace {

constexpr int ComponentCount = 3;
constexpr int16_t ComponentMaximum = 255;
// A page is 15 and the line step that follows it 1.
constexpr int16_t PageStep = 16;

int16_t Clamped(int value) {
    if (value < 0) {
        return 0;
    }
    return value > ComponentMaximum ? ComponentMaximum : static_cast<int16_t>(value);
}

COLORREF CurrentColor() {
    const int16_t* rgb = ColorChooser.ChooserRGB;
    return static_cast<COLORREF>(rgb[0]) + 256 * static_cast<COLORREF>(rgb[1]) +
           65536 * static_cast<COLORREF>(rgb[2]);
}

// The new value of a component for a scroll code from 0 to 7. The thumb position is kept
// within the bar's range too, so a WM_HSCROLL that no bar of this dialog sent cannot take
// a component out of 0 to 255.
int16_t Scrolled(int16_t value, WPARAM code, int16_t thumb) {
    switch (code) {
    case SB_LINEUP: return Clamped(value - 1);
    case SB_LINEDOWN: return Clamped(value + 1);
    case SB_PAGEUP: return Clamped(value - PageStep);
    case SB_PAGEDOWN: return Clamped(value + PageStep);
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return Clamped(thumb);
    case SB_TOP: return 0;
    default: return ComponentMaximum; // SB_BOTTOM
    }
}

BOOL OnInitDialog(HWND dialog) {
    const COLORREF colour = ColorChooser.EditedColor;
    ColorChooser.ChooserRGB[0] = static_cast<int16_t>(colour & 0xFF);
    ColorChooser.ChooserRGB[1] = static_cast<int16_t>((colour >> 8) & 0xFF);
    ColorChooser.ChooserRGB[2] = static_cast<int16_t>((colour >> 16) & 0xFF);
    for (int i = 0; i < ComponentCount; ++i) {
        const HWND bar = GetDlgItem(dialog, ColorFirstScrollBarId + i);
        SetScrollRange(bar, SB_CTL, 0, ComponentMaximum, FALSE);
        SetScrollPos(bar, SB_CTL, ColorChooser.ChooserRGB[i], TRUE);
        const UINT value = static_cast<UINT>(ColorChooser.ChooserRGB[i]);
        SetDlgItemInt(dialog, ColorFirstValueId + i, value, FALSE);
    }
    ColorChooser.PreviewControl = GetDlgItem(dialog, ColorPreviewId);
    return TRUE; // the first WM_PAINT draws the preview
}

// The scroll bar's handle is in the high word of lParam, the thumb position in the low
// word. Codes above SB_BOTTOM (SB_ENDSCROLL among them) change nothing.
BOOL OnHorizontalScroll(HWND dialog, WPARAM code, LPARAM lParam) {
    const HWND bar = static_cast<HWND>(HIWORD(lParam));
    const int i = static_cast<int16_t>(GetWindowWord(bar, GWW_ID)) - ColorFirstScrollBarId;
    if (code > SB_BOTTOM || i < 0 || i >= ComponentCount) {
        return FALSE;
    }
    int16_t& component = ColorChooser.ChooserRGB[i];
    component = Scrolled(component, code, static_cast<int16_t>(LOWORD(lParam)));
    SetScrollPos(bar, SB_CTL, component, TRUE);
    SetDlgItemInt(dialog, ColorFirstValueId + i, static_cast<UINT>(component), FALSE);
    PaintPreview(ColorChooser.PreviewControl, CurrentColor());
    return TRUE;
}

BOOL OnCommand(HWND dialog, WPARAM id) {
    switch (id) {
    case IDOK:
        ColorChooser.EditedColor = CurrentColor();
        EndDialog(dialog, 1);
        return TRUE;
    case IDCANCEL: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
    }
}

// The control repaints its own plain background first, so that no part of the old
// picture stays; the dialog manager then paints the rest of the dialog.
BOOL OnPaint() {
    InvalidateRect(ColorChooser.PreviewControl, nullptr, TRUE);
    UpdateWindow(ColorChooser.PreviewControl);
    PaintPreview(ColorChooser.PreviewControl, CurrentColor());
    return FALSE;
}

// Fills a rectangle with a new solid brush of the colour and outlines it with the
// context's pen; the context gets its brush back and the new one is deleted.
void DrawFilled(HDC dc, COLORREF colour, int left, int top, int right, int bottom) {
    const HBRUSH brush = CreateSolidBrush(colour);
    const HGDIOBJ previous = SelectObject(dc, brush);
    Rectangle(dc, left, top, right, bottom);
    SelectObject(dc, previous);
    DeleteObject(brush);
}

} // namespace

int16_t GetColor(HWND owner, COLORREF& colour) {
    ColorChooser.EditedColor = colour;
    const FARPROC procedure =
        MakeProcInstance(reinterpret_cast<FARPROC>(GETCOLORDLGPROC), App.Instance);
    const int result =
        DialogBox(App.Instance, "GetColorDlg", owner, reinterpret_cast<DLGPROC>(procedure));
    FreeProcInstance(procedure);
    // A dialog that could not be made gives -1 with EditedColor still the colour passed.
    if (result != 0) {
        colour = ColorChooser.EditedColor;
    }
    return static_cast<int16_t>(result);
}

void PaintPreview(HWND control, COLORREF colour) {
    const HDC dc = GetDC(control);
    RECT client;
    GetClientRect(control, &client);
    const int half = (client.right - client.left) / 2;
    DrawFilled(dc, GetNearestColor(dc, colour), client.left, client.top, client.left + half + 1,
               client.bottom);
    DrawFilled(dc, colour, client.left + half, client.top, client.right, client.bottom);
    ReleaseDC(control, dc);
}

BOOL CALLBACK GETCOLORDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    case WM_HSCROLL: return OnHorizontalScroll(dialog, wParam, lParam);
    case WM_COMMAND: return OnCommand(dialog, wParam);
    case WM_PAINT: return OnPaint();
    default: return FALSE;
    }
}
