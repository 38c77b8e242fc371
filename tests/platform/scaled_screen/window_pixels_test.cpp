// On a screen scaled by 2 the layer's coordinates are device pixels: window and client
// rectangles, size and move reports, metrics and resolution, mouse messages, and the
// window image presented pixel for pixel.
#include <algorithm>
#include <vector>

#include <win/shellapi.h>

#include "platform/user/window_fixture.h"

namespace {

using ScaledWindowTest = WindowTest;

TEST_F(ScaledWindowTest, TheScreenIsScaledByTwo) {
    ASSERT_EQ(TestDeviceScale(), 2.0);
}

TEST_F(ScaledWindowTest, ResolutionIsTwiceTheLogicalOne) {
    const HDC dc = GetDC(0);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 192);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 192);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), GetSystemMetrics(SM_CYSCREEN));
    ReleaseDC(0, dc);
    // Sizes of the desktop's style, doubled, are even.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN) % 2, 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL) % 2, 0);
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU) % 2, 0);
}

TEST_F(ScaledWindowTest, AFontInPointsHasItsPixelHeightAtTheScaledResolution) {
    const HDC dc = GetDC(0);
    const int height = -(10 * GetDeviceCaps(dc, LOGPIXELSY) + 36) / 72;
    EXPECT_EQ(height, -27);
    const HFONT font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                                  FIXED_PITCH | FF_MODERN, "Courier New");
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRIC metrics{};
    ASSERT_TRUE(GetTextMetrics(dc, &metrics));
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 27);
    SelectObject(dc, previous);
    DeleteObject(font);
    ReleaseDC(0, dc);
}

TEST_F(ScaledWindowTest, ClientRectangleIsTwiceTheLogicalSize) {
    const HWND window = MakeTopLevel(300, 202);
    RECT client = ClientRectOf(window);
    EXPECT_EQ(client, (RECT{0, 0, 300, 202}));
    int width = 0;
    int height = 0;
    ASSERT_TRUE(TestLogicalClientSize(window, &width, &height));
    EXPECT_EQ(width, 150);
    EXPECT_EQ(height, 101);
    // The image behind the client area has a pixel for each device pixel.
    EXPECT_NE(TestGetPixel(window, 299, 201), static_cast<COLORREF>(-1));
    EXPECT_EQ(TestGetPixel(window, 300, 0), static_cast<COLORREF>(-1));
}

// An odd size lies between two logical sizes: the window keeps the one it was given.
TEST_F(ScaledWindowTest, ATopLevelWindowKeepsAnOddSizeItWasGiven) {
    const HWND window = MakeTopLevel(301, 211);
    EXPECT_EQ(ClientRectOf(window), (RECT{0, 0, 301, 211}));
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.right - outer.left, 301);
    EXPECT_EQ(outer.bottom - outer.top, 211);
    EXPECT_NE(TestGetPixel(window, 300, 210), static_cast<COLORREF>(-1));
    EXPECT_EQ(TestGetPixel(window, 301, 0), static_cast<COLORREF>(-1));
    ClearLog();
    MoveWindow(window, 40, 40, 255, 151, TRUE);
    EXPECT_EQ(ClientRectOf(window), (RECT{0, 0, 255, 151}));
    bool sized = false;
    for (const RecordedMessage& m : Log(window)) {
        if (m.message == WM_SIZE) {
            EXPECT_EQ(LOWORD(m.lParam), 255);
            EXPECT_EQ(HIWORD(m.lParam), 151);
            sized = true;
        }
    }
    EXPECT_TRUE(sized);
}

// A child keeps the device rectangle it was given, odd positions and sizes too, though Qt
// can place its widget only at whole logical pixels.
TEST_F(ScaledWindowTest, ChildGeometryAndItsReportsAreInDevicePixels) {
    const HWND parent = MakeTopLevel(400, 300);
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 40, 30, 120, 80, parent, 0);
    struct Case {
        int x, y, width, height;
    };
    for (const Case c : {Case{60, 50, 100, 70}, Case{25, 35, 101, 71}, Case{7, 9, 0, 0}}) {
        ClearLog();
        MoveWindow(child, c.x, c.y, c.width, c.height, TRUE);
        bool sized = false;
        bool moved = false;
        for (const RecordedMessage& m : Log(child)) {
            if (m.message == WM_SIZE) {
                EXPECT_EQ(LOWORD(m.lParam), c.width);
                EXPECT_EQ(HIWORD(m.lParam), c.height);
                sized = true;
            }
            if (m.message == WM_MOVE) {
                EXPECT_EQ(static_cast<int16_t>(LOWORD(m.lParam)), c.x);
                EXPECT_EQ(static_cast<int16_t>(HIWORD(m.lParam)), c.y);
                moved = true;
            }
        }
        EXPECT_TRUE(sized) << c.x;
        EXPECT_TRUE(moved) << c.x;
        EXPECT_EQ(ClientRectOf(child), (RECT{0, 0, static_cast<int16_t>(c.width), static_cast<int16_t>(c.height)}));
        RECT childRect{};
        GetWindowRect(child, &childRect);
        POINT origin{0, 0};
        ClientToScreen(parent, &origin);
        EXPECT_EQ(childRect.left - origin.x, c.x);
        EXPECT_EQ(childRect.top - origin.y, c.y);
        EXPECT_EQ(childRect.right - childRect.left, c.width);
        EXPECT_EQ(childRect.bottom - childRect.top, c.height);
        POINT back{childRect.left, childRect.top};
        ScreenToClient(parent, &back);
        EXPECT_EQ(back.x, c.x);
        EXPECT_EQ(back.y, c.y);
        POINT inChild{0, 0};
        ClientToScreen(child, &inChild);
        EXPECT_EQ(inChild.x, childRect.left);
    }
    MoveWindow(child, 60, 50, 100, 70, TRUE);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(TestLogicalClientSize(child, &width, &height));
    EXPECT_EQ(width, 50);
    EXPECT_EQ(height, 35);
}

TEST_F(ScaledWindowTest, AClickArrivesAtTheDevicePixelItHit) {
    const HWND window = MakeTopLevel(200, 200);
    struct Case {
        int x, y;
    };
    // Odd coordinates lie inside a logical pixel, not on its corner.
    for (const Case c : {Case{21, 13}, Case{0, 0}, Case{198, 197}, Case{100, 57}}) {
        ClearLog();
        TestMouse(window, TestMouseAction::Press, c.x, c.y);
        TestMouse(window, TestMouseAction::Release, c.x, c.y);
        TestPumpMessages();
        bool pressed = false;
        for (const RecordedMessage& m : Log(window)) {
            if (m.message == WM_LBUTTONDOWN) {
                EXPECT_EQ(static_cast<int16_t>(LOWORD(m.lParam)), c.x);
                EXPECT_EQ(static_cast<int16_t>(HIWORD(m.lParam)), c.y);
                pressed = true;
            }
        }
        EXPECT_TRUE(pressed) << c.x << "," << c.y;
    }
    // In a child at an odd device position, the point is counted from the child's own
    // origin as the program placed it.
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 25, 35, 101, 71, window, 0);
    TestPumpMessages();
    ClearLog();
    TestMouse(child, TestMouseAction::Press, 3, 5);
    TestMouse(child, TestMouseAction::Release, 3, 5);
    TestPumpMessages();
    bool pressed = false;
    for (const RecordedMessage& m : Log(child)) {
        if (m.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(static_cast<int16_t>(LOWORD(m.lParam)), 3);
            EXPECT_EQ(static_cast<int16_t>(HIWORD(m.lParam)), 5);
            pressed = true;
        }
    }
    EXPECT_TRUE(pressed);
}

TEST_F(ScaledWindowTest, ADropGivesTheDevicePixelItHit) {
    const HWND window = MakeTopLevel(200, 200);
    DragAcceptFiles(window, TRUE);
    TestPumpMessages();
    // Qt hands drops to widgets at whole logical pixels, so the points lie on even device
    // pixels; the point comes back in device pixels, not in Qt's logical ones.
    for (const POINT at : {POINT{20, 12}, POINT{0, 0}, POINT{198, 196}}) {
        ClearLog();
        ASSERT_TRUE(TestDropFiles(window, at.x, at.y, {"/tmp/dropped.txt"}));
        TestPumpMessages();
        HDROP drop = 0;
        for (const RecordedMessage& m : Log(window)) {
            if (m.message == WM_DROPFILES) {
                drop = static_cast<HDROP>(m.wParam);
            }
        }
        ASSERT_NE(drop, 0) << at.x << "," << at.y;
        POINT point{};
        EXPECT_TRUE(DragQueryPoint(drop, &point));
        EXPECT_EQ(point.x, at.x);
        EXPECT_EQ(point.y, at.y);
        DragFinish(drop);
    }
}

TEST_F(ScaledWindowTest, InvalidationAndScrollingWorkInDevicePixels) {
    const HWND window = MakeTopLevel(100, 100);
    TestPumpMessages();
    ValidateRect(window, nullptr);
    const RECT strip{10, 11, 31, 13};
    InvalidateRect(window, &strip, FALSE);
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(update, strip);
    ValidateRect(window, nullptr);
    ScrollWindow(window, 0, -3, nullptr, nullptr);
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(update, (RECT{0, 97, 100, 100}));
}

// One device pixel on, one off: any resampling on the way to the screen would blur the
// pattern or double its pixels.
TEST_F(ScaledWindowTest, TheImageIsPresentedPixelForPixel) {
    const HWND window = MakeTopLevel(64, 48);
    TestPumpMessages();
    const HDC dc = GetDC(window);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            SetPixel(dc, x, y, (x + y) % 2 ? RGB(0, 0, 0) : RGB(255, 255, 255));
        }
    }
    ReleaseDC(window, dc);
    std::vector<COLORREF> shown;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(TestPresentedPixels(window, &shown, &width, &height));
    ASSERT_EQ(width, 64);
    ASSERT_EQ(height, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(shown[static_cast<size_t>(y * 64 + x)], TestGetPixel(window, x, y)) << x << "," << y;
        }
    }
}

TEST_F(ScaledWindowTest, DialogBaseUnitsAreThoseOfTheSystemFontAtTheScaledResolution) {
    const HDC dc = GetDC(0);
    const HGDIOBJ previous = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC metrics{};
    ASSERT_TRUE(GetTextMetrics(dc, &metrics));
    SelectObject(dc, previous);
    ReleaseDC(0, dc);
    const DWORD units = static_cast<DWORD>(GetDialogBaseUnits());
    EXPECT_EQ(HIWORD(units), metrics.tmHeight);
    // The system font is 9 points: 24 pixels of character height at 192 dots per inch.
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 24);
}

// A drop-down list keeps the height of its field: Qt's field, measured in logical pixels,
// is as tall in device pixels as the text it shows needs.
TEST_F(ScaledWindowTest, AComboBoxFieldHoldsALineOfItsFont) {
    const HWND parent = MakeTopLevel(400, 300);
    const HWND combo = CreateWindow("combobox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 300, 200,
                                    parent, static_cast<HMENU>(7), 0, nullptr);
    ASSERT_NE(combo, 0);
    TestPumpMessages();
    const HDC dc = GetDC(0);
    const HGDIOBJ previous = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC metrics{};
    ASSERT_TRUE(GetTextMetrics(dc, &metrics));
    SelectObject(dc, previous);
    ReleaseDC(0, dc);
    const RECT field = ClientRectOf(combo);
    EXPECT_GT(field.bottom, metrics.tmHeight);
    EXPECT_LT(field.bottom, 200);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(TestLogicalClientSize(combo, &width, &height));
    EXPECT_EQ(2 * height, field.bottom);
}

// A control shown by a Qt widget and given a GDI font (in device pixels) shows the text at
// that size in device pixels, not enlarged a second time by Qt's own scaling.
TEST_F(ScaledWindowTest, AControlGivenAFontShowsItAtItsDeviceSize) {
    const HWND parent = MakeTopLevel(400, 300);
    const HWND label = CreateWindow("static", "H", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 300, 200, parent,
                                    static_cast<HMENU>(8), 0, nullptr);
    ASSERT_NE(label, 0);
    const HFONT font = CreateFont(-60, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                                  VARIABLE_PITCH | FF_SWISS, "DejaVu Sans");
    SendMessage(label, WM_SETFONT, font, TRUE);
    TestPumpMessages();
    std::vector<COLORREF> shown;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(TestPresentedPixels(label, &shown, &width, &height));
    int inkRows = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF pixel = shown[static_cast<size_t>(y * width + x)];
            if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 200) {
                ++inkRows;
                break;
            }
        }
    }
    // An "H" of a 60-pixel character height stands about 44 pixels tall; twice that if
    // the font were enlarged again.
    EXPECT_GT(inkRows, 30);
    EXPECT_LT(inkRows, 60);
    DestroyWindow(label);
    DeleteObject(font);
}

} // namespace
