// Metrics that follow the desktop font: the caption holds a line of the system font with
// room for a status bar's panes, the menu height is that of the menu bar as laid out,
// and the dialog base units are those of the font. Checked for the layer's own font and
// for taller and smaller ones, as other machines' faces would give.
#include <string>

#include "window_fixture.h"

namespace {

struct DesktopFontCase {
    const char* face; // "" is the layer's own choice
    int points;
};

void PrintTo(const DesktopFontCase& font, std::ostream* out) {
    *out << (font.face[0] ? font.face : "layer's font") << " " << font.points;
}

class DesktopFontTest : public WindowTest, public ::testing::WithParamInterface<DesktopFontCase> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        TestSetDesktopFont(GetParam().face, GetParam().points);
    }
    void TearDown() override {
        TestSetDesktopFont("", 0);
        WindowTest::TearDown();
    }

    static TEXTMETRIC MetricsOfStock(int stockFont) {
        const HDC dc = GetDC(0);
        const HGDIOBJ previous = SelectObject(dc, GetStockObject(stockFont));
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        SelectObject(dc, previous);
        ReleaseDC(0, dc);
        return metrics;
    }
};

TEST_P(DesktopFontTest, AStatusBarLaidOutLikeTheCaptionHoldsALineOfTheSystemFonts) {
    // A status bar is the caption's height less a border; its panes' text runs from 4
    // pixels below the top to 3 above the bottom.
    const int paneHeight = GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER) - 4 - 3;
    for (int stock : {ANSI_VAR_FONT, SYSTEM_FONT}) {
        EXPECT_GE(paneHeight, MetricsOfStock(stock).tmHeight) << "stock font " << stock;
    }
}

TEST_P(DesktopFontTest, TheSystemFontsTakeTheDesktopFont) {
    const int points = GetParam().points > 0 ? GetParam().points : 9;
    const int expectedPixels = points * GetDeviceCaps(GetDC(0), LOGPIXELSY) / 72;
    for (int stock : {ANSI_VAR_FONT, SYSTEM_FONT}) {
        const TEXTMETRIC metrics = MetricsOfStock(stock);
        EXPECT_NEAR(metrics.tmHeight - metrics.tmInternalLeading, expectedPixels, 1) << "stock font " << stock;
    }
}

TEST_P(DesktopFontTest, TheMenuHeightIsThatOfTheMenuBarAsShown) {
    const HMENU menu = CreateMenu();
    const HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 100, "&Open");
    AppendMenu(menu, MF_POPUP, static_cast<UINT>(popup), "&File");
    const HWND window = CreateWindow(ClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, 0, menu, 0, nullptr);
    ASSERT_NE(window, 0);
    TestPumpMessages();
    RECT outer{};
    GetWindowRect(window, &outer);
    POINT clientOrigin{0, 0};
    ClientToScreen(window, &clientOrigin);
    EXPECT_EQ(clientOrigin.y - outer.top, GetSystemMetrics(SM_CYMENU));
    EXPECT_GE(GetSystemMetrics(SM_CYMENU), MetricsOfStock(SYSTEM_FONT).tmHeight);
}

TEST_P(DesktopFontTest, DialogBaseUnitsAreThoseOfTheSystemFont) {
    const LONG base = GetDialogBaseUnits();
    const TEXTMETRIC metrics = MetricsOfStock(SYSTEM_FONT);
    EXPECT_EQ(HIWORD(base), metrics.tmHeight);
    // The average of the 52 letters lies near the font's own average width.
    EXPECT_NEAR(LOWORD(base), metrics.tmAveCharWidth, metrics.tmAveCharWidth / 2 + 1);
}

INSTANTIATE_TEST_SUITE_P(Fonts, DesktopFontTest,
                         ::testing::Values(DesktopFontCase{"", 0}, DesktopFontCase{"DejaVu Sans", 6},
                                           DesktopFontCase{"DejaVu Sans", 14}, DesktopFontCase{"DejaVu Sans", 24},
                                           DesktopFontCase{"Liberation Sans", 9},
                                           DesktopFontCase{"Liberation Mono", 20}));

} // namespace
