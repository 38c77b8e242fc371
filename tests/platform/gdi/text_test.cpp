// Text output: fixed-pitch cells, TabbedTextOut's tab stops and opaque gaps, DrawText's
// formatting, and the Windows-1252 bytes.
#include "drawing_fixture.h"

#include <cstring>
#include <vector>

namespace {

using TextTest = FixedTextTest;

TEST_F(TextTest, ExtentOfAFixedFontIsCellsTimesCount) {
    for (int count : {1, 7, 80, 255}) {
        std::string text(static_cast<size_t>(count), 'M');
        // The low word of an extent is the width and the high word the height. The width counts
        // the whole run, even where it is longer than the window is wide.
        EXPECT_EQ(LOWORD(GetTextExtent(dc, text.c_str(), count)), count * cell);
        EXPECT_EQ(LOWORD(TabbedTextOut(dc, 0, 0, text.c_str(), count, 0, nullptr, 0)), count * cell);
    }
    EXPECT_EQ(HIWORD(GetTextExtent(dc, "x", 1)), lineHeight);
}

TEST_F(TextTest, OpaqueCellsCoverExactlyTheRun) {
    TextOut(dc, 10, 20, "abc", 3);
    // The red background marks the cells. With a cell of 8 pixels, three of them starting at 10
    // would cover columns 10 to 33.
    EXPECT_EQ(FirstColumnOf(0, 20, Width, 20 + lineHeight, Red), 10);
    EXPECT_EQ(LastColumnOf(0, 20, Width, 20 + lineHeight, Red), 10 + 3 * cell - 1);
    EXPECT_EQ(CountColour(0, 0, Width, 20, Red), 0) << "nothing above the cell";
    EXPECT_EQ(CountColour(0, 20 + lineHeight, Width, Height, Red), 0) << "nothing below";
}

TEST_F(TextTest, TransparentModeLeavesTheBackground) {
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 10, 20, "abc", 3);
    EXPECT_EQ(CountColour(0, 0, Width, Height, Red), 0);
    // Without a background, any pixel that is not white must be ink.
    EXPECT_GT(CountOther(10, 20, 10 + 3 * cell, 20 + lineHeight, White), 0) << "the glyphs are drawn";
}

TEST_F(TextTest, ColumnKStartsAtXPlusKCells) {
    // Each glyph is drawn in its cell: a run of "|" shows ink in every cell, and a run
    // drawn in two parts lands where the whole run would.
    SetBkMode(dc, TRANSPARENT);
    const int x = cell / 2;
    TabbedTextOut(dc, x, 0, "||||||||||", 10, 0, nullptr, x);
    TabbedTextOut(dc, x, 40, "|||||", 5, 0, nullptr, x);
    // The second part starts five cells further on but keeps the same tab origin, as a caller does
    // when it paints a line in pieces.
    TabbedTextOut(dc, x + 5 * cell, 40, "|||||", 5, 0, nullptr, x);
    for (int k = 0; k < 10; ++k) {
        const int left = x + k * cell;
        EXPECT_GT(CountOther(left, 0, left + cell, lineHeight, White), 0) << "cell " << k;
        for (int column = left; column < left + cell; ++column) {
            // Only the presence of ink in a column is compared, which is enough to show a part
            // shifted by a single pixel.
            EXPECT_EQ(CountOther(column, 0, column + 1, lineHeight, White) > 0,
                      CountOther(column, 40, column + 1, 40 + lineHeight, White) > 0)
                << "column " << column;
        }
    }
}

TEST_F(TextTest, TabAdvancesToEightCellsFromTheOriginAndFillsTheGap) {
    const int x = cell / 2;
    const LONG extent = TabbedTextOut(dc, x, 10, "\tX", 2, 0, nullptr, x);
    // The tab runs to the stop eight cells from the origin and the X adds one more cell.
    EXPECT_EQ(LOWORD(extent), 9 * cell);
    // The gap from x to the stop is background; the X cell follows it.
    EXPECT_EQ(CountOther(x, 10, x + 8 * cell, 10 + lineHeight, Red), 0);
    EXPECT_GT(CountOther(x + 8 * cell, 10, x + 9 * cell, 10 + lineHeight, Red), 0) << "the X has ink";
    EXPECT_EQ(CountColour(x + 9 * cell, 10, Width, 10 + lineHeight, Red), 0) << "nothing right of the X";
    EXPECT_EQ(CountColour(0, 10, x, 10 + lineHeight, Red), 0);
}

TEST_F(TextTest, TabStopsCountFromTheOriginNotFromX) {
    // Scrolled one column left: the origin is half a cell minus one cell.
    const int origin = cell / 2 - cell;
    // The two letters end at cell 2, the tab moves on to cell 8 and the last letter ends at cell
    // 9. A negative origin changes nothing, because the text starts at the origin.
    EXPECT_EQ(LOWORD(TabbedTextOut(dc, origin, 0, "ab\tc", 4, 0, nullptr, origin)), 9 * cell);
    const int shifted = 3 * cell;
    // Here the text starts three cells right of the origin. The letters end at cell 5, the tab
    // still goes to cell 8, and the end at cell 9 lies six cells from the start.
    EXPECT_EQ(LOWORD(TabbedTextOut(dc, shifted, 30, "ab\tc", 4, 0, nullptr, 0)), 8 * cell + cell - shifted);
}

TEST_F(TextTest, GivenTabPositionsAreUsed) {
    const int every[] = {30};
    // A single position repeats as an interval, so the second tab lands at 60.
    EXPECT_EQ(LOWORD(TabbedTextOut(dc, 0, 0, "\t\tx", 3, 1, every, 0)), 60 + cell);
    const int stops[] = {50, 120};
    // Several positions are distances from the origin, not steps: the second tab lands at 120, not
    // at 170.
    EXPECT_EQ(LOWORD(TabbedTextOut(dc, 0, 20, "\t\tx", 3, 2, stops, 0)), 120 + cell);
    EXPECT_EQ(LOWORD(GetTabbedTextExtent(dc, "\tx", 2, 2, stops)), 50 + cell);
}

TEST_F(TextTest, EveryAnsiByteIsOneCellAndTheUpperHalfHasGlyphs) {
    for (int byte : {0x80, 0x8C, 0x93, 0x99, 0xA9, 0xE9, 0xFF}) {
        Clear();
        const char text[] = {static_cast<char>(byte), 'A'};
        EXPECT_EQ(LOWORD(TabbedTextOut(dc, 0, 0, text, 2, 0, nullptr, 0)), 2 * cell);
        // An empty cell would be wholly red, so any other colour is the glyph.
        EXPECT_GT(CountOther(0, 0, cell, lineHeight, Red), 0) << "byte " << std::hex << byte;
    }
}

TEST_F(TextTest, UpperHalfBytesAreTheirOwnCharacters) {
    // Were the bytes 0x80-0x9F taken as Latin-1, they would all be the same missing-glyph
    // box; in Windows-1252 each is a character of its own (euro, OE, quotes, trade mark).
    const int bytes[] = {0x80, 0x8C, 0x93, 0x94, 0x99};
    std::vector<std::vector<COLORREF>> pictures;
    for (int byte : bytes) {
        // Each byte is drawn on a fresh surface, so a picture holds nothing of the glyph before
        // it.
        Clear();
        const char text[] = {static_cast<char>(byte)};
        TextOut(dc, 0, 0, text, 1);
        std::vector<COLORREF> picture;
        for (int y = 0; y < lineHeight; ++y) {
            for (int x = 0; x < cell; ++x) {
                picture.push_back(Pixel(x, y));
            }
        }
        pictures.push_back(picture);
    }
    for (size_t a = 0; a < pictures.size(); ++a) {
        // Every pair is compared once, ten pairs for the five bytes, so even two equal glyphs are
        // found.
        for (size_t b = a + 1; b < pictures.size(); ++b) {
            EXPECT_NE(pictures[a], pictures[b]) << std::hex << bytes[a] << " and " << bytes[b];
        }
    }
}

TEST_F(TextTest, DrawTextClipsToItsRectangle) {
    RECT clipRect{5, 0, 25, 30};
    // Twenty wide letters are far longer than the 20 pixels of the rectangle, so the text would
    // run past its right edge if it were not clipped.
    DrawText(dc, "MMMMMMMMMMMMMMMMMMMM", -1, &clipRect, DT_SINGLELINE);
    EXPECT_EQ(CountColour(25, 0, Width, Height, Red), 0);
    EXPECT_EQ(CountColour(0, 0, 5, Height, Red), 0);
    EXPECT_GT(CountColour(5, 0, 25, 30, Red), 0);
}

TEST_F(TextTest, DrawTextCentresOneLineBothWays) {
    SetBkMode(dc, OPAQUE);
    RECT pane{100, 10, 200, 50};
    const int height = DrawText(dc, "12:34", -1, &pane, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS);
    const int width = 5 * cell;
    // With a cell of 8 pixels the text would be 40 wide, leaving 60 of the pane's 100 to share,
    // and would start at 130.
    const int left = 100 + (100 - width) / 2;
    const int top = 10 + (40 - lineHeight) / 2;
    EXPECT_EQ(FirstColumnOf(0, 0, Width, Height, Red), left);
    EXPECT_EQ(LastColumnOf(0, 0, Width, Height, Red), left + width - 1);
    EXPECT_EQ(Pixel(left, top - 1), White);
    EXPECT_EQ(Pixel(left, top), Red);
    EXPECT_EQ(Pixel(left, top + lineHeight - 1), Red);
    EXPECT_EQ(Pixel(left, top + lineHeight), White);
    // With vertical centring the result is the distance from the top of the rectangle to the
    // bottom of the text, not the line height alone.
    EXPECT_EQ(height, top - 10 + lineHeight);
}

TEST_F(TextTest, DrawTextCalcRectMeasuresWithoutDrawing) {
    RECT rect{10, 10, 10, 10};
    // The rectangle starts empty and grows to the right and down from its corner. The carriage
    // return and line feed make one break, and the longer second line, five cells, sets the width.
    const int height = DrawText(dc, "one\r\nthree", -1, &rect, DT_CALCRECT);
    EXPECT_EQ(height, 2 * lineHeight);
    EXPECT_EQ(rect.right, 10 + 5 * cell);
    EXPECT_EQ(rect.bottom, 10 + 2 * lineHeight);
    EXPECT_EQ(CountOther(0, 0, Width, Height, White), 0);
}

TEST_F(TextTest, DrawTextRightAlignsAndBreaksLines) {
    RECT rect{0, 0, 300, 100};
    DrawText(dc, "ab\ncd", -1, &rect, DT_RIGHT);
    // The right edge is excluded, so two cells that end at 300 begin at 300 - 2 * cell.
    EXPECT_EQ(FirstColumnOf(0, 0, Width, lineHeight, Red), 300 - 2 * cell);
    EXPECT_GT(CountColour(0, lineHeight, Width, 2 * lineHeight, Red), 0) << "second line";
}

TEST_F(TextTest, DrawTextWordBreakKeepsLinesInsideTheWidth) {
    RECT rect{};
    SetRect(&rect, 0, 0, 6 * cell, 100);
    const int height = DrawText(dc, "aaa bbb ccc", -1, &rect, DT_WORDBREAK);
    // Two words and the space between them need seven cells and only six fit, so each word takes a
    // line of its own.
    EXPECT_EQ(height, 3 * lineHeight);
    EXPECT_EQ(CountColour(6 * cell, 0, Width, Height, Red), 0);
}

TEST_F(TextTest, DrawTextPrefixUnderlinesAndDoubledAmpersandStays) {
    RECT rect{0, 0, 300, 40};
    RECT measured = rect;
    DrawText(dc, "&Open", -1, &measured, DT_CALCRECT);
    EXPECT_EQ(measured.right, 4 * cell) << "the & takes no room";
    // Measuring overwrites the rectangle, so each case starts from a fresh copy.
    measured = rect;
    DrawText(dc, "A&&B", -1, &measured, DT_CALCRECT);
    EXPECT_EQ(measured.right, 3 * cell);
    measured = rect;
    // With prefixes turned off, the ampersand is an ordinary character and takes its cell.
    DrawText(dc, "&Open", -1, &measured, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(measured.right, 5 * cell);
}

TEST_F(TextTest, DrawTextExpandsTabsOnlyWhenAsked) {
    RECT rect{0, 0, 400, 40};
    RECT tabs = rect;
    DrawText(dc, "\tx", -1, &tabs, DT_CALCRECT | DT_EXPANDTABS);
    EXPECT_EQ(tabs.right, 9 * cell);
    RECT none = rect;
    DrawText(dc, "\tx", -1, &none, DT_CALCRECT);
    EXPECT_EQ(none.right, 2 * cell) << "a tab is an ordinary glyph then";
    // DT_TABSTOP takes the tab size from the high byte (which then holds no flags).
    RECT four = rect;
    // The value 4 << 8 is the same bit as DT_CALCRECT, so this case draws and reads the pixels:
    // red on the surface shows that the byte was taken as a tab size. The x then fills the fifth
    // cell.
    DrawText(dc, "\tx", -1, &four, DT_EXPANDTABS | DT_TABSTOP | (4 << 8));
    EXPECT_EQ(LastColumnOf(0, 0, Width, lineHeight, Red), 5 * cell - 1);
}

} // namespace
