// A fixture for drawing tests: a visible window with a white client area and its DC,
// and helpers that read the pixels back.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <win/testing.h>

class DrawingTest : public ::testing::Test {
protected:
    static constexpr COLORREF White = RGB(255, 255, 255);
    static constexpr COLORREF Black = RGB(0, 0, 0);
    static constexpr COLORREF Red = RGB(255, 0, 0);
    static constexpr COLORREF Blue = RGB(0, 0, 255);
    static constexpr int Width = 400;
    static constexpr int Height = 120;

    void SetUp() override;
    void TearDown() override;

    COLORREF Pixel(int x, int y) const { return TestGetPixel(window, x, y); }
    // Pixels in [left, right) x [top, bottom) that are not the colour.
    int CountOther(int left, int top, int right, int bottom, COLORREF colour) const;
    int CountColour(int left, int top, int right, int bottom, COLORREF colour) const;
    // Leftmost and rightmost columns in the band that hold a pixel of the colour; -1 when none.
    int FirstColumnOf(int left, int top, int right, int bottom, COLORREF colour) const;
    int LastColumnOf(int left, int top, int right, int bottom, COLORREF colour) const;
    void Clear(COLORREF colour = RGB(255, 255, 255));
    // A fixed-pitch font of that character height (and average width when not 0).
    HFONT FixedFont(int height, int width = 0, const char* face = "Courier New");

    HWND window = 0;
    HDC dc = 0;
};

// A drawing test whose DC holds a fixed-pitch font of 13 pixels, black text on an opaque
// red background; cell and lineHeight are the font's character width and height.
class FixedTextTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        font = FixedFont(-13);
        SelectObject(dc, font);
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        cell = metrics.tmAveCharWidth;
        lineHeight = metrics.tmHeight;
        SetTextColor(dc, Black);
        SetBkColor(dc, Red);
        SetBkMode(dc, OPAQUE);
    }
    void TearDown() override {
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
        DrawingTest::TearDown();
    }

    HFONT font = 0;
    int cell = 0;
    int lineHeight = 0;
};
