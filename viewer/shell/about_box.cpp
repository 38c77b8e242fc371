// The About box: its dialog procedure and the drawing of its picture.
//
// The picture is larger than its placeholder: it is drawn at full size from the
// control's upper-left corner through the control's own device context, which (as for
// every static control) may draw on the dialog beyond the control. The dialog's left part
// holds nothing else. Before each drawing the control is repainted at once, so that it
// has cleared its area and cannot paint over the picture afterwards.
#include "shell/about_box.h"

#include "shell/application.h"

AboutBoxRecord AboutBox;

namespace {

constexpr WORD AboutBoxResult = 1;

void OnPaint() {
    InvalidateRect(AboutBox.PictureControl, nullptr, TRUE);
    UpdateWindow(AboutBox.PictureControl);
    const HDC dc = GetDC(AboutBox.PictureControl);
    DrawBitmap(dc, AboutBox.Picture, 0, 0);
    ReleaseDC(AboutBox.PictureControl, dc);
}

void OnClose(HWND dialog) {
    DeleteObject(AboutBox.Picture);
    AboutBox.Picture = 0;
    AboutBox.PictureControl = 0;
    EndDialog(dialog, AboutBoxResult);
}

} // namespace

void ShowAboutBox(HWND owner) {
    DialogBox(App.Instance, "AboutBox", owner, ABOUTDLGPROC);
}

BOOL CALLBACK ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        AboutBox.Picture = LoadBitmap(App.Instance, "BMap");
        AboutBox.PictureControl = GetDlgItem(dialog, AboutPictureControlId);
        return TRUE;
    case WM_PAINT:
        OnPaint();
        return FALSE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            OnClose(dialog);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y) {
    const HDC memory = CreateCompatibleDC(dc);
    SelectObject(memory, bitmap);
    SetMapMode(memory, GetMapMode(dc));
    BITMAP description{};
    GetObject(bitmap, sizeof description, &description);
    POINT size{description.bmWidth, description.bmHeight};
    DPtoLP(dc, &size, 1);
    POINT sourceOrigin{0, 0};
    DPtoLP(memory, &sourceOrigin, 1);
    BitBlt(dc, x, y, size.x, size.y, memory, sourceOrigin.x, sourceOrigin.y, SRCCOPY);
    DeleteDC(memory);
}
