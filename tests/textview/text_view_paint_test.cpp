// What the view paints: the margin, tabs, the Selection's highlight, the colours, and the
// rows of an update rectangle.
#include <string>
#include <vector>

#include <win/testing.h>

#include "linestore/line_cache.h"
#include "settings/settings.h"
#include "textview/scrolling.h"
#include "textview/selection.h"
#include "textview/text_view.h"
#include "view_fixture.h"

namespace {

constexpr COLORREF TextFg = RGB(0, 0, 0);
constexpr COLORREF TextBg = RGB(255, 255, 255);
constexpr COLORREF HighLightFg = RGB(255, 255, 0);
constexpr COLORREF HighLightBg = RGB(0, 0, 200);

// Four custom colours that no blend of the others can produce.
void UseTestColours() {
    Settings.CustomColors = 1;
    Settings.TextFg = TextFg;
    Settings.TextBg = TextBg;
    Settings.HighLightFg = HighLightFg;
    Settings.HighLightBg = HighLightBg;
    CreateViewFont();
}

int Distance(COLORREF a, COLORREF b) {
    const int r = GetRValue(a) - GetRValue(b);
    const int g = GetGValue(a) - GetGValue(b);
    const int bl = GetBValue(a) - GetBValue(b);
    return r * r + g * g + bl * bl;
}

class PaintTest : public ViewTest {
protected:
    // True when the cell holds a pixel nearer the foreground than the background: a glyph
    // drawn in that foreground, whatever the antialiasing.
    bool CellHasInk(int row, int column, COLORREF foreground, COLORREF background) const {
        const RECT cell = Cell(row, column);
        for (int y = cell.top; y < cell.bottom; ++y) {
            for (int x = cell.left; x < cell.right; ++x) {
                const COLORREF pixel = Pixel(x, y);
                if (Distance(pixel, foreground) < Distance(pixel, background)) {
                    return true;
                }
            }
        }
        return false;
    }
    // True when every pixel of the rectangle has that colour.
    bool AllPixels(int left, int top, int right, int bottom, COLORREF colour) const {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (Pixel(x, y) != colour) {
                    return false;
                }
            }
        }
        return true;
    }
    void Select(uint16_t startLine, uint16_t startColumn, uint16_t endLine, uint16_t endColumn) {
        Selection.Start = {startLine, startColumn};
        Selection.End = {endLine, endColumn};
        RepaintView();
    }
};

TEST_F(PaintTest, WithoutADocumentOnlyTheBackgroundShows) {
    RepaintView();
    EXPECT_TRUE(AllPixels(0, 0, 640, 400, GetSysColor(COLOR_WINDOW)));
    Load("text that goes away\n");
    Drop();
    EXPECT_TRUE(AllPixels(0, 0, 640, 400, GetSysColor(COLOR_WINDOW)));
}

// At left column 0 the text begins half a character from the left edge.
TEST_F(PaintTest, TextStartsHalfACharacterFromTheLeftEdge) {
    UseTestColours();
    Load("X\n");
    const int inView = LeftmostInk(0, TextBg);
    ASSERT_GE(inView, 0);
    // The same letter drawn at x 0 in an empty row of the same context.
    const HDC dc = GetDC(view);
    TextOut(dc, 0, 3 * ViewState.LineHeight, "X", 1);
    ReleaseDC(view, dc);
    const int atZero = LeftmostInk(3, TextBg);
    EXPECT_EQ(inView, atZero + ViewState.CharWidth / 2);
    EXPECT_TRUE(AllPixels(0, 0, ViewState.CharWidth / 2, ViewState.LineHeight, TextBg));
}

TEST_F(PaintTest, ATabMovesTheNextLetterToColumnEight) {
    UseTestColours();
    Load("\tX\nX\n");
    const int letter = LeftmostInk(1, TextBg);
    ASSERT_GE(letter, 0);
    EXPECT_EQ(LeftmostInk(0, TextBg), letter + 8 * ViewState.CharWidth);
    // The letter's cell starts at CharWidth / 2 + 8 x CharWidth.
    EXPECT_TRUE(CellHasInk(0, 8, TextFg, TextBg));
    // The tab gap is in the normal background.
    EXPECT_TRUE(AllPixels(0, 0, Cell(0, 8).left, ViewState.LineHeight, TextBg));
}

TEST_F(PaintTest, ASelectedTabGapHasTheHighlightBackground) {
    UseTestColours();
    Load("\tX\nX\n");
    Select(0, 0, 1, 0);
    const RECT gap = {Cell(0, 0).left, 0, Cell(0, 8).left, ViewState.LineHeight};
    EXPECT_TRUE(AllPixels(gap.left, gap.top, gap.right, gap.bottom, HighLightBg));
    EXPECT_TRUE(CellHasInk(0, 8, HighLightFg, HighLightBg));
    EXPECT_FALSE(CellHasColour(1, 0, HighLightBg));
}

// Tab stops count from the line's origin, which moves with LeftColumn.
TEST_F(PaintTest, TabStopsMoveWithTheLeftColumn) {
    UseTestColours();
    Load("\tX\nX\n");
    const int letter = LeftmostInk(1, TextBg);
    SetLeftColumn(2);
    EXPECT_EQ(LeftmostInk(0, TextBg), letter + 6 * ViewState.CharWidth);
}

TEST_F(PaintTest, TheLeftColumnShiftsTheTextLeft) {
    UseTestColours();
    Load("defgh\n");
    const int width = ViewState.CharWidth;
    std::vector<COLORREF> expected;
    for (int x = width / 2; x < 20 * width; ++x) {
        for (int y = 0; y < ViewState.LineHeight; ++y) {
            expected.push_back(Pixel(x, y));
        }
    }
    Drop();
    Load("abcdefgh\n");
    SetLeftColumn(3);
    std::vector<COLORREF> shifted;
    for (int x = width / 2; x < 20 * width; ++x) {
        for (int y = 0; y < ViewState.LineHeight; ++y) {
            shifted.push_back(Pixel(x, y));
        }
    }
    EXPECT_EQ(shifted, expected);
}

// '#' marks a cell in the highlight colours, '.' one in the normal colours; columns from 0.
struct HighlightCase {
    const char* name;
    std::vector<std::string> lines;
    TextPos start;
    TextPos end;
    std::vector<std::string> rows;
};

const HighlightCase HighlightCases[] = {
    {"OneLine", {"abcdefghij"}, {0, 2}, {0, 5}, {"..###......."}},
    {"EqualStartAndEnd", {"abcdefghij"}, {0, 3}, {0, 3}, {"............"}},
    {"EndPastTheText", {"abcdefghij"}, {0, 7}, {0, 40}, {".......###.."}},
    {"WholeLine", {"abcd", "efgh"}, {0, 0}, {1, 0}, {"####........", "............"}},
    {"SeveralLines",
     {"abc", "", "defgh", "ij", "klm"},
     {0, 1},
     {3, 1},
     {".##.........", "............", "#####.......", "#...........", "............"}},
    {"StartPastItsLine",
     {"abc", "defgh", "ij"},
     {0, 10},
     {2, 1},
     {"............", "#####.......", "#..........."}},
    {"LinesOutsideAreNormal",
     {"abc", "defgh", "ij", "klm"},
     {1, 1},
     {2, 2},
     {"............", ".####.......", "##..........", "............"}},
};

class HighlightTest : public PaintTest, public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(HighlightTest, HighlightsExactlyFromStartToEndAndNeverPastTheText) {
    UseTestColours();
    const HighlightCase& c = GetParam();
    std::string document;
    for (const std::string& line : c.lines) {
        document += line + "\n";
    }
    Load(document);
    Select(c.start.line, c.start.column, c.end.line, c.end.column);
    for (int row = 0; row < static_cast<int>(c.rows.size()); ++row) {
        for (int column = 0; column < static_cast<int>(c.rows[row].size()); ++column) {
            const bool highlighted = c.rows[row][column] == '#';
            EXPECT_EQ(CellHasColour(row, column, HighLightBg), highlighted) << "row " << row << " column " << column;
            if (highlighted) {
                EXPECT_FALSE(CellHasColour(row, column, TextBg)) << "row " << row << " column " << column;
                EXPECT_TRUE(CellHasInk(row, column, HighLightFg, HighLightBg)) << "row " << row << " column " << column;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Selections, HighlightTest, ::testing::ValuesIn(HighlightCases),
                         [](const ::testing::TestParamInfo<HighlightCase>& info) { return info.param.name; });

TEST_F(PaintTest, CustomColoursPaintTextAndBackground) {
    Settings.CustomColors = 1;
    Settings.TextFg = RGB(200, 0, 0);
    Settings.TextBg = RGB(0, 90, 0);
    Settings.HighLightFg = RGB(0, 255, 255);
    Settings.HighLightBg = RGB(90, 0, 90);
    CreateViewFont();
    Load("abcdef\n");
    Select(0, 3, 0, 6);
    const HDC dc = GetDC(view);
    const COLORREF background = GetNearestColor(dc, RGB(0, 90, 0));
    ReleaseDC(view, dc);
    EXPECT_TRUE(CellHasInk(0, 0, RGB(200, 0, 0), background));
    EXPECT_TRUE(CellHasColour(0, 0, background));
    EXPECT_TRUE(CellHasColour(0, 3, RGB(90, 0, 90)));
    EXPECT_TRUE(CellHasInk(0, 3, RGB(0, 255, 255), RGB(90, 0, 90)));
    EXPECT_EQ(Pixel(600, 300), background);
}

// The highlight step puts back the two colours it replaced.
TEST_F(PaintTest, PaintingASelectionLeavesTheNormalColoursInTheContext) {
    UseTestColours();
    Load("abcdef\nghi\n");
    Select(0, 1, 1, 2);
    const HDC dc = GetDC(view);
    EXPECT_EQ(GetTextColor(dc), TextFg);
    EXPECT_EQ(GetBkColor(dc), TextBg);
    ReleaseDC(view, dc);
}

// In system-colour mode the highlight colours are fetched on every paint, so a change of
// the system colours shows at the next paint without a new font.
TEST_F(PaintTest, SystemHighlightColoursAreFetchedOnEveryPaint) {
    Load("abcdef\n");
    Select(0, 0, 0, 3);
    EXPECT_TRUE(CellHasColour(0, 1, GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_TRUE(CellHasColour(0, 4, GetSysColor(COLOR_WINDOW)));

    const int indexes[] = {COLOR_HIGHLIGHT};
    const COLORREF saved[] = {GetSysColor(COLOR_HIGHLIGHT)};
    const COLORREF changed[] = {RGB(0, 160, 0)};
    SetSysColors(1, indexes, changed);
    RepaintView();
    const bool followed = CellHasColour(0, 1, RGB(0, 160, 0));
    SetSysColors(1, indexes, saved);
    EXPECT_TRUE(followed);
}

// A partial update paints the row above and the row holding the bottom edge too, so an
// update rectangle anywhere shows exactly what a full paint shows there.
TEST_F(PaintTest, AnyUpdateRectangleShowsWhatAFullPaintShows) {
    UseTestColours();
    LoadLines(100, 60);
    SetTopLine(10);
    const std::vector<COLORREF> full = Image();
    const int h = ViewState.LineHeight;
    const RECT updates[] = {
        {0, 0, 640, 1},                     // the top edge: the line above is asked for too
        {0, int16_t(3 * h + 2), 640, int16_t(5 * h - 1)}, // parts of three rows
        {100, int16_t(7 * h - 1), 300, int16_t(7 * h + 1)}, // across one row boundary
        {0, 399, 640, 400},                 // the bottom pixel row
    };
    for (const RECT& update : updates) {
        // Cover the view so that what the paint leaves out shows.
        const HDC dc = GetDC(view);
        const HBRUSH brush = CreateSolidBrush(MarkerColour);
        const RECT all = {0, 0, 640, 400};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        ReleaseDC(view, dc);
        RepaintRect(update.left, update.top, update.right, update.bottom);
        for (int y = update.top; y < update.bottom; ++y) {
            for (int x = update.left; x < update.right; ++x) {
                ASSERT_EQ(Pixel(x, y), full[static_cast<size_t>(y) * 640 + static_cast<size_t>(x)])
                    << "(" << x << ", " << y << ") of update " << update.top << ".." << update.bottom;
            }
        }
        EXPECT_TRUE(MarkerSurvived(0, update.top == 0 ? 399 : 0)) << "the paint went outside its rectangle";
    }
}

// A paint from the top row asks for the line above the top line too: here that line lies
// outside the cache window, so asking for it moves the window.
TEST_F(PaintTest, APaintFromTheTopRowAsksForTheLineAboveTheTopLine) {
    LoadLines(1000, 30);
    ASSERT_TRUE(LoadLineCache(300));
    const uint16_t first = LineStore.CacheFirst;
    ASSERT_GT(first, 0);
    ScrollState.TopLine = first;
    RepaintRect(0, 0, 640, 1);
    EXPECT_LE(LineStore.CacheFirst, first - 1);
    EXPECT_GT(LineStore.CacheFirst + LineStore.CacheCount, first - 1);
}

TEST_F(PaintTest, RowsPastTheLastLineKeepTheBackground) {
    UseTestColours();
    LoadLines(3, 30);
    EXPECT_TRUE(CellHasInk(2, 0, TextFg, TextBg));
    EXPECT_TRUE(AllPixels(0, 3 * ViewState.LineHeight, 640, 400, TextBg));
}

} // namespace
