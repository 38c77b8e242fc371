/*
 * Gives drawing tests a white window of known size with its own device context, and helpers that
 * judge the drawing by its pixels. SetUp creates the window and lets its messages run before it
 * takes the context; TearDown gives the context back before the windows go. The counting and
 * column helpers read single pixels and treat right and bottom as outside the area.
 */
#include "drawing_fixture.h"

#include <cstring>

namespace {

LRESULT CALLBACK PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

void DrawingTest::SetUp() {
    TestResetWindows();
    TestUseManualClock();
    WNDCLASS surface{};
    // CS_OWNDC gives the window one context for its lifetime, so objects and modes that a test
    // selects stay in place between calls.
    surface.style = CS_OWNDC;
    surface.lpfnWndProc = PlainProcedure;
    surface.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    surface.lpszClassName = "DrawingSurface";
    ASSERT_NE(RegisterClass(&surface), 0);
    window = CreateWindow("DrawingSurface", "", WS_POPUP | WS_VISIBLE, 0, 0, Width, Height, 0, 0, 0, nullptr);
    ASSERT_NE(window, 0);
    // Handles what creating and showing the window has queued, so that a late background erase
    // cannot wipe out a test's drawing.
    TestPumpMessages();
    dc = GetDC(window);
}

void DrawingTest::TearDown() {
    ReleaseDC(window, dc);
    TestResetWindows();
}

int DrawingTest::CountOther(int left, int top, int right, int bottom, COLORREF colour) const {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            count += Pixel(x, y) != colour ? 1 : 0;
        }
    }
    return count;
}

// Subtracts from the area: if 3 pixels of a 10 by 10 square differ, 97 have the colour.
int DrawingTest::CountColour(int left, int top, int right, int bottom, COLORREF colour) const {
    return (right - left) * (bottom - top) - CountOther(left, top, right, bottom, colour);
}

// The outer loop runs over columns, so the first hit is the leftmost one whatever its row; -1
// means the colour is absent.
int DrawingTest::FirstColumnOf(int left, int top, int right, int bottom, COLORREF colour) const {
    for (int x = left; x < right; ++x) {
        for (int y = top; y < bottom; ++y) {
            if (Pixel(x, y) == colour) {
                return x;
            }
        }
    }
    return -1;
}

int DrawingTest::LastColumnOf(int left, int top, int right, int bottom, COLORREF colour) const {
    for (int x = right - 1; x >= left; --x) {
        for (int y = top; y < bottom; ++y) {
            if (Pixel(x, y) == colour) {
                return x;
            }
        }
    }
    return -1;
}

void DrawingTest::Clear(COLORREF colour) {
    const HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, Width, Height};
    FillRect(dc, &all, brush);
    // The brush was never selected into the context, so it can be deleted at once.
    DeleteObject(brush);
}

// The caller owns the font and has to delete it. Height and width are narrowed to 16 bits.
HFONT DrawingTest::FixedFont(int height, int width, const char* face) {
    LOGFONT description{};
    description.lfHeight = static_cast<int16_t>(height);
    description.lfWidth = static_cast<int16_t>(width);
    description.lfPitchAndFamily = FIXED_PITCH;
    // Copies at most LF_FACESIZE - 1 characters; the last one stays zero from the initialisation,
    // so a long name is cut but still terminated.
    std::strncpy(description.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&description);
}
