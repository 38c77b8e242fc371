// The text view on a screen scaled by 2: its font comes out twice as tall in device
// pixels, and its characters reach the screen exactly as drawn, as sharp as an unscaled
// view's in a font of twice the size.
#include <cstdlib>
#include <string>
#include <vector>

#include <win/testing.h>

#include "settings/settings.h"
#include "shell/application.h"
#include "textview/text_view.h"
#include "textview/view_fixture.h"

namespace {

// The pixels of one character cell as the screen is shown them.
struct CellPicture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
};

// Ink is every pixel that is not the background; an edge pixel is ink of neither the
// background's nor the text's own colour (a grey level of the glyph's smoothing).
struct InkCount {
    int ink = 0;
    int edge = 0;
};

InkCount CountInk(const CellPicture& cell, COLORREF background, COLORREF text) {
    InkCount count;
    for (COLORREF pixel : cell.pixels) {
        if (pixel != background) {
            ++count.ink;
            if (pixel != text) {
                ++count.edge;
            }
        }
    }
    return count;
}

class ScaledViewTest : public ViewTest {
protected:
    // The cell of row 0, column 0 as presented.
    CellPicture PresentedCell() const {
        std::vector<COLORREF> shown;
        int width = 0;
        int height = 0;
        EXPECT_TRUE(TestPresentedPixels(view, &shown, &width, &height));
        const RECT cell = Cell(0, 0);
        CellPicture picture;
        picture.width = cell.right - cell.left;
        picture.height = cell.bottom - cell.top;
        for (int y = cell.top; y < cell.bottom; ++y) {
            for (int x = cell.left; x < cell.right; ++x) {
                picture.pixels.push_back(x < width && y < height ? shown[static_cast<size_t>(y * width + x)]
                                                                 : static_cast<COLORREF>(-1));
            }
        }
        return picture;
    }

    // The character drawn by TextOut in the view's font and colours on a window of its own,
    // read straight from that window's image: the reference the view must match.
    CellPicture DrawnAlone(char character, COLORREF text, COLORREF background) {
        const HWND window = CreateWindow("LisketTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, 0, 0,
                                         App.Instance, nullptr);
        EXPECT_NE(window, 0);
        TestPumpMessages();
        const HDC dc = GetDC(window);
        const HGDIOBJ previous = SelectObject(dc, ViewState.ViewFont);
        SetTextColor(dc, text);
        SetBkColor(dc, background);
        SetBkMode(dc, OPAQUE);
        TextOut(dc, 0, 0, &character, 1);
        SelectObject(dc, previous);
        ReleaseDC(window, dc);
        CellPicture picture;
        picture.width = ViewState.CharWidth;
        picture.height = ViewState.LineHeight;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                picture.pixels.push_back(TestGetPixel(window, x, y));
            }
        }
        DestroyWindow(window);
        return picture;
    }
};

TEST_F(ScaledViewTest, TextRowsAreTwiceAsTallInDevicePixels) {
    ASSERT_EQ(TestDeviceScale(), 2.0);
    // 10 points at 192 dots per inch; 96 gives -13.
    EXPECT_EQ(Settings.ViewLogFont.lfHeight, -26);
    LOGFONT unscaled = Settings.ViewLogFont;
    unscaled.lfHeight = -13;
    const HFONT font = CreateFontIndirect(&unscaled);
    const HDC dc = GetDC(0);
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRIC metrics{};
    ASSERT_TRUE(GetTextMetrics(dc, &metrics));
    SelectObject(dc, previous);
    ReleaseDC(0, dc);
    DeleteObject(font);
    // The face's ascent and descent are rounded at each size on their own.
    EXPECT_LE(std::abs(ViewState.LineHeight - 2 * metrics.tmHeight), 1)
        << ViewState.LineHeight << " against " << metrics.tmHeight;
    EXPECT_LE(std::abs(ViewState.CharWidth - 2 * metrics.tmAveCharWidth), 1);
    // As many rows fit as in a client area of half the height at 1x.
    EXPECT_EQ(ViewState.VisibleRows,
              (ViewState.ClientHeight - GetSystemMetrics(SM_CYHSCROLL)) / ViewState.LineHeight);
}

TEST_F(ScaledViewTest, CharactersAreAsSharpAsAtOneToOne) {
    for (char character : {'H', 'e', 'W', '@'}) {
        Load(std::string(1, character) + "\n");
        RepaintView();
        TestPumpMessages();
        const CellPicture shown = PresentedCell();
        const COLORREF background = Pixel(ViewState.ClientWidth - 1, ViewState.ClientHeight - 1);
        const HDC viewDC = GetDC(view);
        const COLORREF text = GetTextColor(viewDC);
        ReleaseDC(view, viewDC);
        const CellPicture alone = DrawnAlone(character, text, background);
        ASSERT_EQ(shown.width, alone.width);
        ASSERT_EQ(shown.height, alone.height);
        const InkCount shownInk = CountInk(shown, background, text);
        const InkCount aloneInk = CountInk(alone, background, text);
        EXPECT_GT(aloneInk.ink, 40) << character;
        EXPECT_EQ(shownInk.ink, aloneInk.ink) << character;
        EXPECT_EQ(shownInk.edge, aloneInk.edge) << character;
        EXPECT_EQ(shown.pixels, alone.pixels) << character;
    }
}

} // namespace
