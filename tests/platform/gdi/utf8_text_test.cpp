// Text output under each code page: the cells a mixed line takes (ASCII, Latin letters,
// CJK characters, combining marks, tabs) and where each character's ink lies.
#include "drawing_fixture.h"

#include <string>
#include <vector>

namespace {

// Draws and measures lines on the fixture's dc under a chosen ANSI code page and checks the
// outcome in whole cells or pixel by pixel. Each test sets the code page before it draws, and
// TearDown puts 1252 back. Inked tells whether a cell holds text, and Picture copies the pixels of
// one line's height so that two drawings can be compared. Where a test draws twice for a
// comparison, it calls Clear in between, so the first drawing cannot show through the second.
class Utf8TextTest : public FixedTextTest {
protected:
    // The code page is set by a global call, not on the dc, so it has to be put back for the tests
    // that follow.
    void TearDown() override {
        TestSetAnsiCodePage(1252);
        FixedTextTest::TearDown();
    }
    // Whether cell k of the line drawn at (x, y) holds ink (a pixel neither white nor red).
    bool Inked(int x, int y, int k) const {
        // The end column is exclusive: with cells 8 wide and x at 4, cell 2 is columns 20 to 27.
        for (int column = x + k * cell; column < x + (k + 1) * cell; ++column) {
            for (int row = y; row < y + lineHeight; ++row) {
                const COLORREF pixel = Pixel(column, row);
                // Red is the text background and white the cleared window, so any other shade, a
                // blended edge included, counts as ink.
                if (pixel != Red && pixel != White) {
                    return true;
                }
            }
        }
        return false;
    }
    // Pixels go row by row, so entry i is column left + i % width of row top + i / width. Compare
    // only pictures of the same width.
    std::vector<COLORREF> Picture(int left, int top, int width) const {
        std::vector<COLORREF> picture;
        for (int y = top; y < top + lineHeight; ++y) {
            for (int x = left; x < left + width; ++x) {
                picture.push_back(Pixel(x, y));
            }
        }
        return picture;
    }

};

TEST_F(Utf8TextTest, ExtentsCountColumnsUnderUtf8AndBytesUnder1252) {
    struct Case {
        const char* name;
        const char* text;
        int utf8Cells;
        int cells1252;
    };
    // Under 1252 each byte takes a cell, and tab stops lie 8 cells apart. Three CJK characters are
    // 6 columns under UTF-8, so the tab leads to 8 and x ends at 9; as 9 bytes under 1252 they
    // pass that stop, the tab leads to 16 and x ends at 17.
    const Case cases[] = {
        {"ASCII", "abc", 3, 3},
        {"e acute", "\xC3\xA9", 1, 2},
        {"CJK", "\xE4\xB8\xAD", 2, 3},
        {"combining acute", "e\xCC\x81", 1, 3},
        {"fullwidth A", "\xEF\xBC\xA1", 2, 3},
        {"emoji", "\xF0\x9F\x98\x80", 2, 4},
        {"Latin-1 bytes", "\xE9t\xE9", 3, 3},
        {"tab after ASCII", "a\tb", 9, 9},
        {"tab after CJK", "\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\tx", 9, 17},
        {"tab after e acute", "\xC3\xA9\t\xC3\xA9", 9, 10},
        {"tab after a combining mark", "e\xCC\x81\xCC\x81\tb", 9, 9},
        {"wide across a stop", "abcdefg\xE4\xB8\xAD\tx", 17, 17},
    };
    for (const Case& c : cases) {
        // The length is in bytes, as the text functions expect, not in characters.
        const int length = static_cast<int>(std::char_traits<char>::length(c.text));
        for (const UINT codePage : {CP_UTF8, UINT{1252}}) {
            TestSetAnsiCodePage(codePage);
            const int cells = codePage == CP_UTF8 ? c.utf8Cells : c.cells1252;
            // The low word of the result is the width and the high word the height. No tab
            // positions are given, so the default stops apply.
            EXPECT_EQ(LOWORD(GetTabbedTextExtent(dc, c.text, length, 0, nullptr)), cells * cell)
                << c.name << " under " << codePage;
            EXPECT_EQ(LOWORD(TabbedTextOut(dc, 0, 0, c.text, length, 0, nullptr, 0)), cells * cell)
                << c.name << " under " << codePage;
            // GetTextExtent does not expand tabs, so lines with one are left out here.
            if (std::string(c.text).find('\t') == std::string::npos) {
                EXPECT_EQ(LOWORD(GetTextExtent(dc, c.text, length)), cells * cell) << c.name << " under " << codePage;
            }
        }
    }
}

TEST_F(Utf8TextTest, EachCharacterIsPaintedInTheCellsOfItsColumns) {
    TestSetAnsiCodePage(CP_UTF8);
    // a | 中 中 | é | tab to column 8 | b: cells 0, 1-2, 3, 4-7 empty, 8.
    const char line[] = "a\xE4\xB8\xAD\xC3\xA9\tb";
    const int x = cell / 2;
    const int y = 10;
    // The last argument makes tab stops count from x, not from the window's edge. The first three
    // characters take 1 + 2 + 1 = 4 cells, the tab leads to 8 and b ends at 9.
    EXPECT_EQ(LOWORD(TabbedTextOut(dc, x, y, line, sizeof line - 1, 0, nullptr, x)), 9 * cell);
    EXPECT_EQ(FirstColumnOf(0, y, Width, y + lineHeight, Red), x);
    EXPECT_EQ(LastColumnOf(0, y, Width, y + lineHeight, Red), x + 9 * cell - 1) << "the background covers 9 cells";
    // The tenth entry is the cell after the line, which must stay empty.
    const bool expected[] = {true, true, true, true, false, false, false, false, true, false};
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(Inked(x, y, k), expected[k]) << "cell " << k;
    }
    // The wide character's ink reaches across the boundary of its two cells.
    const int boundary = x + 2 * cell;
    // Both strips lie inside the red background, so whatever is not red there is ink.
    EXPECT_GT(CountOther(boundary - 2, y, boundary, y + lineHeight, Red), 0);
    EXPECT_GT(CountOther(boundary, y, boundary + 2, y + lineHeight, Red), 0);
}

TEST_F(Utf8TextTest, ACombiningMarkIsDrawnOverTheCellBeforeItAndTakesNone) {
    TestSetAnsiCodePage(CP_UTF8);
    const int y = 10;
    TabbedTextOut(dc, 0, y, "ex", 2, 0, nullptr, 0);
    const std::vector<COLORREF> plainE = Picture(0, y, cell);
    const std::vector<COLORREF> plainX = Picture(cell, y, cell);
    Clear();
    // Four bytes make two cells: the mark's two bytes add no width.
    EXPECT_EQ(LOWORD(TabbedTextOut(dc, 0, y, "e\xCC\x81x", 4, 0, nullptr, 0)), 2 * cell);
    EXPECT_NE(Picture(0, y, cell), plainE) << "the acute is drawn in the e's cell";
    EXPECT_EQ(Picture(cell, y, cell), plainX) << "the x keeps its own cell, untouched";
    // Had the mark taken a cell, the background would reach into a third.
    EXPECT_EQ(CountColour(2 * cell, y, Width, y + lineHeight, Red), 0) << "nothing past the two cells";
}

TEST_F(Utf8TextTest, ASCIIAndLatinLettersLookAsUnder1252) {
    // é under UTF-8 (two bytes) is painted exactly as é under 1252 (one byte).
    const int y = 10;
    TestSetAnsiCodePage(1252);
    TextOut(dc, 0, y, "caf\xE9 ok", 7);
    const std::vector<COLORREF> under1252 = Picture(0, y, 7 * cell);
    Clear();
    TestSetAnsiCodePage(CP_UTF8);
    TextOut(dc, 0, y, "caf\xC3\xA9 ok", 8);
    EXPECT_EQ(Picture(0, y, 7 * cell), under1252);
    // A byte that is no valid sequence is its 1252 character, in one cell.
    Clear();
    // 0xE9 would begin a three-byte sequence, but a space follows it, so it stands alone.
    TextOut(dc, 0, y, "caf\xE9 ok", 7);
    EXPECT_EQ(Picture(0, y, 7 * cell), under1252);
}

TEST_F(Utf8TextTest, ACharacterTheFaceLacksStaysInsideItsCells) {
    TestSetAnsiCodePage(CP_UTF8);
    // Without a background the window stays white, so the counts below see nothing but ink.
    SetBkMode(dc, TRANSPARENT);
    const int x = 3 * cell;
    const int y = 10;
    TextOut(dc, x, y, "\xE4\xB8\xAD", 3);
    EXPECT_GT(CountOther(x, y, x + 2 * cell, y + lineHeight, White), 0) << "drawn by a fallback face";
    EXPECT_EQ(CountOther(0, 0, x, Height, White), 0) << "nothing left of its cells";
    EXPECT_EQ(CountOther(x + 2 * cell, 0, Width, Height, White), 0) << "nothing right of its cells";
    EXPECT_EQ(CountOther(0, y + lineHeight, Width, Height, White), 0) << "nothing below";
}

TEST_F(Utf8TextTest, APrefixUnderlinesTheWholeCharacterAfterIt) {
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    const int row = metrics.tmAscent + 1;
    struct Case {
        UINT codePage;
        int underlinedCells;
    };
    // Under UTF-8 the prefix applies to all three bytes as one character of two cells; under 1252
    // the first byte alone is the character, one cell wide.
    for (const Case& c : {Case{CP_UTF8, 2}, Case{1252, 1}}) {
        TestSetAnsiCodePage(c.codePage);
        Clear();
        RECT rect{0, 0, Width, Height};
        DrawText(dc, "&\xE4\xB8\xADx", -1, &rect, DT_SINGLELINE | DT_LEFT | DT_TOP);
        // The strip is one row high, so a count equal to its width means an underline without
        // gaps.
        EXPECT_EQ(CountColour(0, row, c.underlinedCells * cell, row + 1, Black), c.underlinedCells * cell)
            << "under " << c.codePage;
        EXPECT_EQ(CountColour(c.underlinedCells * cell, row, Width, row + 1, Black), 0) << "under " << c.codePage;
    }
}

TEST_F(Utf8TextTest, CachedCellsPaintTheSamePixelsAsThePainter) {
    TestSetAnsiCodePage(CP_UTF8);
    // ASCII, Latin, Cyrillic, CJK (from a fallback face), a fullwidth letter, an emoji the
    // faces lack, a line scrolled half a cell left, and the same characters again.
    const char* lines[] = {
        "Gr\xC3\xBC\xC3\x9F" "e \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB \xE4\xB8\xAD\xE6\x96\x87 \xEF\xBC\xA1 \xF0\x9F\x98\x80 end",
        "\xE4\xB8\xAD\xE4\xB8\xAD \xC3\xA9\xC3\xA9 caf\xE9 \xCE\xB1\xCE\xB2",
    };
    // The negative start lets the window's edge cut the first cell in half.
    const int xs[] = {0, -cell / 2, 3};
    for (const char* line : lines) {
        for (const int x : xs) {
            const int length = static_cast<int>(std::char_traits<char>::length(line));
            TestDrawThroughPainter(true);
            Clear();
            TabbedTextOut(dc, x, 10, line, length, 0, nullptr, x);
            const std::vector<COLORREF> throughPainter = Picture(0, 10, Width);
            TestDrawThroughPainter(false);
            const unsigned long copiedBefore = TestTextCellsCopied();
            Clear();
            TabbedTextOut(dc, x, 10, line, length, 0, nullptr, x);
            // Without this check the comparison below would also pass if both drawings came from
            // the painter.
            EXPECT_GT(TestTextCellsCopied(), copiedBefore) << line << " at " << x << ": drawn from cells";
            EXPECT_EQ(Picture(0, 10, Width), throughPainter) << line << " at " << x;
        }
    }
}

} // namespace
