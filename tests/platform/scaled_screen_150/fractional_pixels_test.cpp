// On a screen scaled by 1.5 a device pixel is two thirds of a logical one: what a program
// sets in device pixels still reads back exactly, a click reaches the device pixel it hit,
// and the window image reaches the screen pixel for pixel.
#include <vector>

#include "platform/user/window_fixture.h"

namespace {

using FractionalScaleTest = WindowTest;

TEST_F(FractionalScaleTest, TheScreenIsScaledByOneAndAHalf) {
    ASSERT_EQ(TestDeviceScale(), 1.5);
    const HDC dc = GetDC(0);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 144);
    ReleaseDC(0, dc);
}

TEST_F(FractionalScaleTest, ChildRectanglesReadBackExactly) {
    const HWND parent = MakeTopLevel(301, 211);
    for (const RECT wanted : {RECT{1, 2, 101, 52}, RECT{10, 11, 41, 30}, RECT{17, 5, 18, 6}}) {
        const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, wanted.left, wanted.top, wanted.right - wanted.left,
                                      wanted.bottom - wanted.top, parent, 0);
        RECT rect{};
        GetWindowRect(child, &rect);
        POINT origin{0, 0};
        ClientToScreen(parent, &origin);
        EXPECT_EQ(rect.left - origin.x, wanted.left);
        EXPECT_EQ(rect.top - origin.y, wanted.top);
        EXPECT_EQ(ClientRectOf(child),
                  (RECT{0, 0, static_cast<int16_t>(wanted.right - wanted.left),
                        static_cast<int16_t>(wanted.bottom - wanted.top)}));
        DestroyWindow(child);
    }
}

TEST_F(FractionalScaleTest, AClickArrivesAtTheDevicePixelItHit) {
    const HWND window = MakeTopLevel(200, 200);
    for (const POINT at : {POINT{0, 0}, POINT{1, 1}, POINT{2, 5}, POINT{100, 101}, POINT{149, 62}}) {
        ClearLog();
        TestMouse(window, TestMouseAction::Press, at.x, at.y);
        TestMouse(window, TestMouseAction::Release, at.x, at.y);
        TestPumpMessages();
        bool pressed = false;
        for (const RecordedMessage& m : Log(window)) {
            if (m.message == WM_LBUTTONDOWN) {
                EXPECT_EQ(static_cast<int16_t>(LOWORD(m.lParam)), at.x);
                EXPECT_EQ(static_cast<int16_t>(HIWORD(m.lParam)), at.y);
                pressed = true;
            }
        }
        EXPECT_TRUE(pressed) << at.x << "," << at.y;
    }
}

// One device pixel on, one off: any resampling on the way to the screen would blur it.
TEST_F(FractionalScaleTest, TheImageIsPresentedPixelForPixel) {
    const HWND window = MakeTopLevel(63, 47);
    TestPumpMessages();
    RECT client = ClientRectOf(window);
    const HDC dc = GetDC(window);
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            SetPixel(dc, x, y, (x + y) % 2 ? RGB(0, 0, 0) : RGB(255, 255, 255));
        }
    }
    ReleaseDC(window, dc);
    std::vector<COLORREF> shown;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(TestPresentedPixels(window, &shown, &width, &height));
    ASSERT_GE(width, client.right);
    ASSERT_GE(height, client.bottom);
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            ASSERT_EQ(shown[static_cast<size_t>(y * width + x)], TestGetPixel(window, x, y)) << x << "," << y;
        }
    }
}

} // namespace
