// System metrics and colours from the desktop, SetSysColors, and rectangle arithmetic.
#include "window_fixture.h"

namespace {

using MetricsTest = WindowTest;

TEST_F(MetricsTest, MetricsAreThoseOfAUsableDesktop) {
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
    EXPECT_GE(GetSystemMetrics(SM_CXVSCROLL), 8);
    // Both scroll bars have the same thickness: the width of the vertical one equals the height of
    // the horizontal one.
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_GE(GetSystemMetrics(SM_CXBORDER), 1);
    // The status bar is the caption height less a border, and must hold a line of the
    // variable-pitch system font inside its panes (7 pixels of frame and margin).
    const HDC dc = GetDC(0);
    // GetTextMetrics measures the font selected in the device context, so the font must be
    // selected before the call.
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    TEXTMETRIC metrics{};
    ASSERT_TRUE(GetTextMetrics(dc, &metrics));
    ReleaseDC(0, dc);
    const int barHeight = GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
    // For example, a caption of 24 and a border of 1 give a bar of 23, which leaves 16 pixels for
    // the text line.
    EXPECT_GE(barHeight - 7, metrics.tmHeight);
    // An index that names no metric gives 0.
    EXPECT_EQ(GetSystemMetrics(1000), 0);
}

TEST_F(MetricsTest, SystemColoursComeFromThePaletteAndDiffer) {
    EXPECT_NE(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_NE(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_NE(GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    // A COLORREF uses its low 24 bits for the three colour components; the top byte must be 0, so
    // a palette's alpha must not leak in.
    EXPECT_EQ(GetSysColor(COLOR_WINDOW) >> 24, 0u);
    EXPECT_EQ(GetSysColor(99), 0u);
}

TEST_F(MetricsTest, SetSysColorsChangesColoursAndTellsTheWindows) {
    const HWND window = MakeTopLevel(20, 20);
    ClearLog();
    const int which[] = {COLOR_HIGHLIGHT, COLOR_WINDOW};
    const COLORREF colours[] = {RGB(1, 2, 3), RGB(4, 5, 6)};
    // The two arrays run in parallel: the colour at each position belongs to the index at that
    // position.
    SetSysColors(2, which, colours);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(1, 2, 3));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(4, 5, 6));
    EXPECT_EQ(MessagesOf(window, {WM_SYSCOLORCHANGE}).size(), 1u);
    // The window must be waiting for a repaint, or it would keep showing the old colours. Nothing
    // is pumped before this check, as a paint would clear the update region.
    EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE));
    TestResetWindows();
    EXPECT_NE(GetSysColor(COLOR_HIGHLIGHT), RGB(1, 2, 3)) << "reset gives the desktop's colours back";
}

TEST_F(MetricsTest, SystemColourBrushErasesInThatColour) {
    WNDCLASS colourClass{};
    colourClass.lpfnWndProc = RecordingProcedure;
    // A class background may be a system colour index plus one instead of a brush handle. The one
    // is added because index 0 is a valid colour, while a 0 background means none.
    colourClass.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
    colourClass.lpszClassName = "ColourBrush";
    ASSERT_NE(RegisterClass(&colourClass), 0);
    const HWND window = CreateWindow("ColourBrush", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, 0, 0, 0, nullptr);
    // The background is erased while messages are pumped, so the pixel may be read only after
    // this.
    TestPumpMessages();
    EXPECT_EQ(TestGetPixel(window, 10, 10), GetSysColor(COLOR_BTNFACE));
}

TEST_F(MetricsTest, SystemCursorsLoadAndSetCursorReportsThePrevious) {
    const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    const HCURSOR wait = LoadCursor(0, IDC_WAIT);
    EXPECT_NE(arrow, 0);
    EXPECT_NE(wait, 0);
    EXPECT_NE(arrow, wait);
    // Loading a system cursor again gives the same handle, so handles can be compared to tell
    // cursors apart.
    EXPECT_EQ(LoadCursor(0, IDC_ARROW), arrow);
    // No system cursor has the ordinal 1, so the load gives 0.
    EXPECT_EQ(LoadCursor(0, MAKEINTRESOURCE(1)), 0);
    // The result is ignored here because the cursor set before this test is not known.
    SetCursor(arrow);
    EXPECT_EQ(SetCursor(wait), arrow);
    EXPECT_EQ(SetCursor(arrow), wait);
}

// --- Rectangles -------------------------------------------------------------------------

TEST(RectanglesTest, EqualRectComparesAllFourCoordinates) {
    RECT a{};
    SetRect(&a, 11, 4, 65, 16);
    // Each case differs from a in one coordinate, by one, so a comparison that skipped a
    // coordinate would be caught.
    const RECT cases[] = {{12, 4, 65, 16}, {11, 5, 65, 16}, {11, 4, 66, 16}, {11, 4, 65, 17}};
    for (const RECT& other : cases) {
        EXPECT_FALSE(EqualRect(&a, &other)) << other;
    }
    RECT same{11, 4, 65, 16};
    EXPECT_TRUE(EqualRect(&a, &same));
}

TEST(RectanglesTest, IntersectUnionAndContainment) {
    const RECT a{0, 0, 10, 10};
    const RECT b{5, 5, 20, 20};
    const RECT apart{30, 30, 40, 40};
    RECT result{};
    EXPECT_TRUE(IntersectRect(&result, &a, &b));
    // The larger left and top (5, 5) with the smaller right and bottom (10, 10).
    EXPECT_EQ(result, (RECT{5, 5, 10, 10}));
    EXPECT_FALSE(IntersectRect(&result, &a, &apart));
    // When nothing overlaps, the result is made empty and does not keep the earlier intersection.
    EXPECT_TRUE(IsRectEmpty(&result));
    EXPECT_TRUE(UnionRect(&result, &a, &b));
    EXPECT_EQ(result, (RECT{0, 0, 20, 20}));
    const RECT empty{3, 3, 3, 9};
    EXPECT_TRUE(UnionRect(&result, &empty, &a));
    EXPECT_EQ(result, a);
    EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5})) << "right edge excluded";
    RECT moved = a;
    OffsetRect(&moved, 3, -2);
    EXPECT_EQ(moved, (RECT{3, -2, 13, 8}));
    // Inflating moves each edge outwards, so the size grows by twice the amount: left 3 - 1 = 2,
    // top -2 - 2 = -4, right 13 + 1 = 14, bottom 8 + 2 = 10.
    InflateRect(&moved, 1, 2);
    EXPECT_EQ(moved, (RECT{2, -4, 14, 10}));
}

} // namespace
