// The view font and the colours of the view's private drawing context.
#include <cstring>

#include <win/testing.h>

#include "settings/settings.h"
#include "textview/text_view.h"
#include "view_fixture.h"

namespace {

// The three settings that CreateViewFont reads, and the height and width it must store in
// ViewLogFont for them.
struct FontCase {
    WORD points;
    WORD adjustWidth;
    WORD widthPercent;
    // A negative lfHeight asks for the height of the characters without internal leading, so a
    // point size gives the same em height in any face.
    int16_t height;
    // 0 leaves the width to the font mapper; this is the value expected when adjustWidth is 0,
    // whatever widthPercent says.
    int16_t width;
};

// At 96 pixels per inch: -(96 x points / 72) truncated, and the width as a share of it.
const FontCase FontCases[] = {
    {9, 0, 80, -12, 0},
    {9, 1, 80, -12, -9},
    {10, 0, 0, -13, 0},
    {10, 1, 100, -13, -13},
    {10, 1, 50, -13, -6},  // -650 / 100 truncates toward zero
    {12, 1, 60, -16, -9},  // -960 / 100
    {0, 0, 0, 0, 0},
};

class ViewFontTest : public ViewTest, public ::testing::WithParamInterface<FontCase> {};

// The width is a share of the height already truncated: 10 points give 960 / 72 = 13, and 50
// percent of that gives -650 / 100 = -6.
TEST_P(ViewFontTest, HeightAndWidthFollowPointsAndPercent) {
    const HDC dc = GetDC(view);
    // The expected numbers hold only at this resolution, so on any other display the test stops
    // here instead of reporting wrong sizes.
    ASSERT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    ReleaseDC(view, dc);
    const FontCase& c = GetParam();
    Settings.Points = c.points;
    Settings.AdjustWidth = c.adjustWidth;
    Settings.WidthPercent = c.widthPercent;
    CreateViewFont();
    EXPECT_EQ(Settings.ViewLogFont.lfHeight, c.height);
    EXPECT_EQ(Settings.ViewLogFont.lfWidth, c.width);
    EXPECT_EQ(Settings.ViewLogFont.lfPitchAndFamily, FIXED_PITCH);
}

INSTANTIATE_TEST_SUITE_P(WorkedValues, ViewFontTest, ::testing::ValuesIn(FontCases));

TEST_F(ViewTest, CreateViewFontKeepsTheOtherFieldsOfTheDescription) {
    Settings.ViewLogFont.lfWeight = FW_BOLD;
    Settings.ViewLogFont.lfItalic = 1;
    Settings.ViewLogFont.lfCharSet = ANSI_CHARSET;
    // A pitch and family the view must not keep: the last check passes only if CreateViewFont
    // overwrites this field while leaving weight and italic alone.
    Settings.ViewLogFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    CreateViewFont();
    EXPECT_EQ(Settings.ViewLogFont.lfWeight, FW_BOLD);
    EXPECT_EQ(Settings.ViewLogFont.lfItalic, 1);
    EXPECT_STREQ(Settings.ViewLogFont.lfFaceName, "Courier New");
    EXPECT_EQ(Settings.ViewLogFont.lfPitchAndFamily, FIXED_PITCH);
}

TEST_F(ViewTest, MetricsComeFromTheFontInTheViewsContext) {
    Settings.Points = 14;
    CreateViewFont();
    const HDC dc = GetDC(view);
    TEXTMETRIC metrics = {};
    ASSERT_TRUE(GetTextMetrics(dc, &metrics));
    ReleaseDC(view, dc);
    EXPECT_EQ(ViewState.LineHeight, metrics.tmHeight);
    EXPECT_EQ(ViewState.CharWidth, metrics.tmAveCharWidth);
    // 14 points are 1344 / 72 = 18 pixels after truncation; tmHeight also counts internal leading,
    // so it may be larger but not smaller.
    EXPECT_GE(metrics.tmHeight, 18);
    // Despite its name, TMPF_FIXED_PITCH is set for a variable-pitch font, so a clear bit is what
    // proves the fixed pitch.
    EXPECT_FALSE(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) << "the view font must have a fixed pitch";
}

TEST_F(ViewTest, AnAdjustedWidthNarrowsTheCharacters) {
    Settings.Points = 20;
    CreateViewFont();
    const int16_t naturalWidth = ViewState.CharWidth;
    Settings.AdjustWidth = 1;
    Settings.WidthPercent = 30;
    CreateViewFont();
    EXPECT_LT(ViewState.CharWidth, naturalWidth);
    // 20 points give a height of 26, and 30 percent of it is 7; the tolerance of one pixel allows
    // for the font mapper's rounding.
    EXPECT_NEAR(ViewState.CharWidth, 26 * 30 / 100, 1);
}

// The private context keeps font, colours and mode between GetDC calls and paints.
TEST_F(ViewTest, TheContextKeepsFontColoursAndModeAfterRelease) {
    Settings.CustomColors = 1;
    Settings.TextFg = RGB(10, 20, 30);
    Settings.TextBg = RGB(200, 210, 220);
    CreateViewFont();
    const HDC dc = GetDC(view);
    EXPECT_EQ(GetTextColor(dc), RGB(10, 20, 30));
    EXPECT_EQ(GetBkColor(dc), GetNearestColor(dc, RGB(200, 210, 220)));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    // SelectObject returns the object it replaces, so getting the same handle back shows the font
    // was still selected, and the context is left as it was.
    EXPECT_EQ(SelectObject(dc, ViewState.ViewFont), ViewState.ViewFont);
    ReleaseDC(view, dc);
}

TEST_F(ViewTest, SystemColoursWhenCustomColoursAreOff) {
    Settings.CustomColors = 0;
    // A custom colour is set although the mode is off, so the test fails if CreateViewFont uses it
    // anyway.
    Settings.TextFg = RGB(10, 20, 30);
    CreateViewFont();
    const HDC dc = GetDC(view);
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_WINDOW));
    ReleaseDC(view, dc);
}

// The erased background and the text cells have exactly one colour: the class brush is
// replaced with one of the (nearest) text background.
TEST_F(ViewTest, TheErasedBackgroundHasTheTextBackgroundColour) {
    Settings.CustomColors = 1;
    Settings.TextFg = RGB(0, 0, 0);
    Settings.TextBg = RGB(30, 140, 60);
    CreateViewFont();
    RepaintView();
    const HDC dc = GetDC(view);
    const COLORREF nearest = GetNearestColor(dc, RGB(30, 140, 60));
    ReleaseDC(view, dc);
    EXPECT_EQ(Pixel(0, 0), nearest);
    EXPECT_EQ(Pixel(320, 200), nearest);
    EXPECT_EQ(Pixel(639, 399), nearest);
}

TEST_F(ViewTest, ANewFontReplacesTheOldOneAndTheOldOneIsGone) {
    const HFONT first = ViewState.ViewFont;
    ASSERT_NE(first, 0);
    Settings.Points = 16;
    CreateViewFont();
    EXPECT_NE(ViewState.ViewFont, 0);
    EXPECT_NE(ViewState.ViewFont, first);
    // DeleteObject reports failure for a font that is selected into a context, which is used here
    // to detect the selection.
    EXPECT_FALSE(DeleteObject(ViewState.ViewFont)) << "the new font must be selected into the context";
    EXPECT_FALSE(DeleteObject(first)) << "the replaced font was not deleted";
}

TEST_F(ViewTest, DestroyingTheViewDeletesItsFont) {
    // The handle is saved first because destroying the view sets ViewFont to 0; a failed
    // DeleteObject then shows that the handle is no longer valid.
    const HFONT font = ViewState.ViewFont;
    DestroyWindow(view);
    EXPECT_EQ(ViewState.ViewFont, 0);
    EXPECT_EQ(ViewState.ViewWindow, 0);
    EXPECT_FALSE(DeleteObject(font)) << "the font was not deleted";
}

struct SizeCase {
    int width;
    int height;
};

// Scroll-bar sizes are taken off whether or not the bars show; signed division truncates
// toward zero, so a view smaller than a scroll bar has 0 or fewer rows and columns.
TEST_F(ViewTest, VisibleRowsAndColumnsFollowEverySize) {
    const SizeCase cases[] = {{640, 400}, {100, 50}, {17, 17}, {5, 3}, {1000, 900}};
    const int scrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int scrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    for (const SizeCase& c : cases) {
        // The message is sent directly, so the window keeps its real size and the view has to take
        // the new one from lParam. With a 17-pixel scroll bar and 8-pixel characters, a width of 5
        // would give -12 / 8 = -1 columns.
        SendMessage(view, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.width, c.height));
        EXPECT_EQ(ViewState.ClientWidth, c.width);
        EXPECT_EQ(ViewState.ClientHeight, c.height);
        EXPECT_EQ(ViewState.VisibleColumns, (c.width - scrollWidth) / ViewState.CharWidth) << c.width;
        EXPECT_EQ(ViewState.VisibleRows, (c.height - scrollHeight) / ViewState.LineHeight) << c.height;
    }
}

TEST_F(ViewTest, AFontChangeRecomputesTheVisibleArea) {
    SizeForRowsAndColumns(20, 60);
    Settings.Points = 20;
    // No WM_SIZE follows the font change, so CreateViewFont itself has to derive the rows and
    // columns again from the stored client size.
    CreateViewFont();
    EXPECT_LT(ViewState.VisibleRows, 20);
    EXPECT_EQ(ViewState.VisibleRows,
              (ViewState.ClientHeight - GetSystemMetrics(SM_CYHSCROLL)) / ViewState.LineHeight);
    EXPECT_EQ(ViewState.VisibleColumns,
              (ViewState.ClientWidth - GetSystemMetrics(SM_CXVSCROLL)) / ViewState.CharWidth);
}

TEST_F(ViewTest, TheClassIsNamedAfterTheProgramWithItsStyle) {
    char name[32];
    GetClassName(view, name, sizeof name);
    EXPECT_STREQ(name, "LisketList");
    // The class style is compared whole: CS_OWNDC is what lets font and colours outlive ReleaseDC.
    // The window style below is tested bit by bit, since other bits may be set too.
    EXPECT_EQ(GetClassWord(view, GCW_STYLE), CS_OWNDC | CS_HREDRAW | CS_VREDRAW);
    const LONG style = GetWindowLong(view, GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_TRUE(style & WS_HSCROLL);
}

// The fixture's view already exists, so its class is registered, and Windows refuses a second
// registration of the same name.
TEST_F(ViewTest, RegisteringTheClassTwiceFails) {
    EXPECT_FALSE(RegisterTextViewClass());
}

} // namespace
