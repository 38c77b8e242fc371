// Opaque UTF-8 runs copied from cells kept by character paint exactly what the painter
// paints: where the clip or the window's edge cuts a run (through a wide character, left
// of a run's start, past its end), with combining marks in and out of sight, characters
// above U+07FF, and more characters than a colour pair keeps cells for.
#include "drawing_fixture.h"

#include <string>
#include <vector>

namespace {

// The UTF-8 bytes of a character.
std::string Utf8(char32_t code) {
    std::string bytes;
    if (code < 0x80) {
        bytes += char(code);
    } else if (code < 0x800) {
        bytes += char(0xC0 | (code >> 6));
        bytes += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes += char(0xE0 | (code >> 12));
        bytes += char(0x80 | ((code >> 6) & 0x3F));
        bytes += char(0x80 | (code & 0x3F));
    } else {
        bytes += char(0xF0 | (code >> 18));
        bytes += char(0x80 | ((code >> 12) & 0x3F));
        bytes += char(0x80 | ((code >> 6) & 0x3F));
        bytes += char(0x80 | (code & 0x3F));
    }
    return bytes;
}

// Consecutive characters from first, count of them.
std::string CharactersFrom(char32_t first, int count) {
    std::string text;
    for (int k = 0; k < count; ++k) {
        text += Utf8(first + char32_t(k));
    }
    return text;
}

class Utf8CellRunsTest : public FixedTextTest {
protected:
    void SetUp() override {
        FixedTextTest::SetUp();
        TestSetAnsiCodePage(CP_UTF8);
    }
    void TearDown() override {
        TestDrawThroughPainter(false);
        TestSetAnsiCodePage(1252);
        FixedTextTest::TearDown();
    }

    // The window's picture after the line is drawn at (x, y) in a paint whose update
    // region is the clip (window coordinates); the width the drawing reported.
    std::vector<COLORREF> PaintClipped(const std::string& line, int x, int y, const RECT& clip, int* width) {
        Clear();
        InvalidateRect(window, &clip, FALSE);
        PAINTSTRUCT paint;
        const HDC paintDc = BeginPaint(window, &paint);
        SelectObject(paintDc, font);
        SetTextColor(paintDc, Black);
        SetBkColor(paintDc, Red);
        SetBkMode(paintDc, OPAQUE);
        *width = LOWORD(TabbedTextOut(paintDc, x, y, line.data(), int(line.size()), 0, nullptr, x));
        EndPaint(window, &paint);
        std::vector<COLORREF> picture;
        for (int row = 0; row < Height; ++row) {
            for (int column = 0; column < Width; ++column) {
                picture.push_back(Pixel(column, row));
            }
        }
        return picture;
    }

    // Draws the line through the painter and then the usual way; expects the same pixels
    // and width, and the second drawing to come from cells or not, as said.
    void ExpectAsThroughPainter(const char* name, const std::string& line, int x, const RECT& clip,
                                bool fromCells) {
        int painterWidth = 0;
        int cellsWidth = 0;
        TestDrawThroughPainter(true);
        const std::vector<COLORREF> throughPainter = PaintClipped(line, x, 10, clip, &painterWidth);
        TestDrawThroughPainter(false);
        const unsigned long copiedBefore = TestTextCellsCopied();
        const std::vector<COLORREF> picture = PaintClipped(line, x, 10, clip, &cellsWidth);
        EXPECT_EQ(TestTextCellsCopied() > copiedBefore, fromCells) << name << ": drawn from cells";
        EXPECT_EQ(cellsWidth, painterWidth) << name;
        ASSERT_EQ(picture.size(), throughPainter.size());
        for (size_t i = 0; i < picture.size(); ++i) {
            ASSERT_EQ(picture[i], throughPainter[i]) << name << ": pixel (" << i % Width << ", " << i / Width << ")";
        }
    }

    // The clip of columns [from, to) of a line drawn from x, as tall as the window.
    RECT Columns(int x, int from, int to) const { return Box(x + from * cell, x + to * cell); }
    // The clip from left to right, as tall as the window.
    static RECT Box(int left, int right) { return {int16_t(left), 0, int16_t(right), Height}; }
};

TEST_F(Utf8CellRunsTest, RunsCutByTheClipOrTheWindowEdge) {
    // a b 中中 文文 c d é ж _ 😀😀 ＡＡ x: columns 0 to 15; the emoji comes from a fallback face.
    const std::string line = "ab\xE4\xB8\xAD\xE6\x96\x87" "cd\xC3\xA9\xD0\xB6 \xF0\x9F\x98\x80\xEF\xBC\xA1x";
    const int x = 2 * cell + 3;
    struct Case {
        const char* name;
        int x;
        RECT clip;
    };
    const Case cases[] = {
        {"the whole window", x, {0, 0, Width, Height}},
        {"the clip ends inside a wide character", x, Columns(x, 0, 3)},
        {"the clip starts inside a wide character", x, Columns(x, 3, 16)},
        {"the clip lies inside one wide character", x, Box(x + 2 * cell + 2, x + 3 * cell + 1)},
        {"the clip ends inside a cell", x, Box(0, x + 8 * cell + cell / 2)},
        {"the clip holds only ASCII of the run", x, Columns(x, 6, 8)},
        {"the clip holds the last character and what follows", x, Columns(x, 15, 30)},
        {"the run starts left of the window", -5 * cell - cell / 2, {0, 0, Width, Height}},
        {"the run starts left of the window, cut in a wide character", -3 * cell, {0, 0, Width, Height}},
        {"the run ends right of the window", Width - 9 * cell - cell / 3, {0, 0, Width, Height}},
    };
    for (const Case& c : cases) {
        ExpectAsThroughPainter(c.name, line, c.x, c.clip, true);
    }
}

TEST_F(Utf8CellRunsTest, TheRunEndsLeftOfTheClip) {
    const std::string line = "a\xE4\xB8\xAD\xC3\xA9";
    ExpectAsThroughPainter("clip right of the run", line, 0, Columns(0, 6, 20), false);
    int width = 0;
    PaintClipped(line, 0, 10, Columns(0, 6, 20), &width);
    EXPECT_EQ(width, 4 * cell);
}

TEST_F(Utf8CellRunsTest, CombiningMarksInAndOutOfSight) {
    // e + acute, é, x y z, then e + two marks at column 5, then w: columns 0 to 6.
    const std::string line = "e\xCC\x81\xC3\xA9xyze\xCC\x81\xCC\xA3w";
    struct Case {
        const char* name;
        RECT clip;
        bool fromCells;
    };
    const Case cases[] = {
        {"a mark left of the clip", Columns(0, 1, 3), true},
        {"marks right of the clip", Columns(0, 2, 5), true},
        {"a mark on the clip's first column", Columns(0, 0, 3), false},
        {"marks on the clip's last column", Columns(0, 2, 6), false},
        {"marks in the clip", {0, 0, Width, Height}, false},
        {"the clip starts after the marks", Columns(0, 6, 7), true},
    };
    for (const Case& c : cases) {
        ExpectAsThroughPainter(c.name, line, 0, c.clip, c.fromCells);
    }
    // A run that starts with a mark does not draw it; the rest comes from cells.
    ExpectAsThroughPainter("a leading mark", "\xCC\x81" "ab\xC3\xA9", 0, {0, 0, Width, Height}, true);
}

TEST_F(Utf8CellRunsTest, CharactersAboveTheTable) {
    // An arrow, Hangul, kana, CJK, fullwidth and astral characters, in the face or from
    // fallback faces, each twice so the second comes from the kept cells.
    const std::string characters = "\xE2\x86\x92\xEA\xB0\x80\xE3\x81\x82\xE5\xAD\x97\xEF\xBC\xA2"
                                   "\xF0\x9F\x98\x83\xE2\x82\xAC";
    ExpectAsThroughPainter("characters above U+07FF", characters + "-" + characters, 1, {0, 0, Width, Height}, true);
    // Latin-1 bytes that form no sequence are their 1252 characters, beside the same
    // characters written as UTF-8.
    ExpectAsThroughPainter("bytes of no sequence", "\xE9t\xE9 \xC3\xA9t\xC3\xA9 \x80\xE2\x82\xAC", 0,
                           {0, 0, Width, Height}, true);
}

TEST_F(Utf8CellRunsTest, MoreCharactersThanAPairKeeps) {
    // Twenty-five wide characters take 50 cells: three runs of different ones need more
    // than the 128 cells a pair keeps, so the pair forgets the first two runs' characters
    // for the third; the first, drawn again, is made again the same.
    const std::string first = CharactersFrom(0x4E00, 25);
    const RECT all{0, 0, Width, Height};
    ExpectAsThroughPainter("the first run", first, 0, all, true);
    ExpectAsThroughPainter("the second run", CharactersFrom(0x5000, 25), 0, all, true);
    ExpectAsThroughPainter("the third run", CharactersFrom(0x5100, 25), 0, all, true);
    ExpectAsThroughPainter("the first run again", first, -cell, all, true);
    // Greek letters by table, then CJK characters past it, in one run.
    ExpectAsThroughPainter("letters and then wide characters", CharactersFrom(0x391, 20) + CharactersFrom(0x5200, 15),
                           0, all, true);
}

// One run whose characters in sight need more cells than a pair keeps is drawn by the
// painter, the same pixels.
TEST_F(Utf8CellRunsTest, ARunNeedingMoreCellsThanAPairKeeps) {
    // A small font in a window as wide as the screen, for 130 columns and more.
    const HFONT small = FixedFont(-8);
    const HWND wideWindow = CreateWindow("DrawingSurface", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 20, 0, 0, 0, nullptr);
    TestPumpMessages();
    const HDC wideDc = GetDC(wideWindow);
    SelectObject(wideDc, small);
    TEXTMETRIC metrics{};
    GetTextMetrics(wideDc, &metrics);
    const int smallCell = metrics.tmAveCharWidth;
    const int wide = 130 * smallCell;
    RECT client{};
    GetClientRect(wideWindow, &client);
    ASSERT_GE(client.right, wide);
    ASSERT_GE(client.bottom, metrics.tmHeight);
    SetTextColor(wideDc, Black);
    SetBkColor(wideDc, Red);
    SetBkMode(wideDc, OPAQUE);
    const std::string letters = CharactersFrom(0x410, 64) + CharactersFrom(0x3B1, 24) + CharactersFrom(0x100, 42);
    EXPECT_EQ(LOWORD(GetTextExtent(wideDc, letters.data(), int(letters.size()))), wide);
    std::vector<COLORREF> pictures[2];
    unsigned long copied[2] = {};
    for (const bool throughPainter : {true, false}) {
        TestDrawThroughPainter(throughPainter);
        // The cells of a few letters first, so the pair holds some when the long run comes.
        unsigned long before = TestTextCellsCopied();
        TextOut(wideDc, 0, 0, "\xD0\x96\xD0\x97", 4);
        EXPECT_EQ(TestTextCellsCopied() > before, !throughPainter) << "a short run from cells";
        before = TestTextCellsCopied();
        TextOut(wideDc, 0, 0, letters.data(), int(letters.size()));
        copied[throughPainter] = TestTextCellsCopied() - before;
        for (int x = 0; x < wide; ++x) {
            for (int y = 0; y < metrics.tmHeight; ++y) {
                pictures[throughPainter].push_back(TestGetPixel(wideWindow, x, y));
            }
        }
    }
    SelectObject(wideDc, GetStockObject(SYSTEM_FONT));
    ReleaseDC(wideWindow, wideDc);
    DestroyWindow(wideWindow);
    DeleteObject(small);
    EXPECT_EQ(copied[false], 0u) << "drawn by the painter";
    EXPECT_EQ(pictures[false], pictures[true]);
}

} // namespace
