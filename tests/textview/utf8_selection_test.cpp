// The mouse, the selection and copy under the UTF-8 code page: points become character
// starts (a wide character's second column and a tab's gap alike, a combining mark kept
// with its base), every boundary's pixel maps back to its index, a drag never ends inside a
// sequence, and Copy puts exactly the selected bytes on the clipboard, which the desktop
// reads as the same text. The same points under 1252 count bytes.
#include <string>

#include <win/testing.h>

#include "linestore/display_columns.h"
#include "linestore/line_cache.h"
#include "linestore/line_store.h"
#include "shell/application.h"
#include "textview/copy.h"
#include "textview/scroll_state.h"
#include "textview/selection.h"
#include "textview/text_view.h"
#include "view_fixture.h"

namespace {

const std::string Utf8Document = "Caf\xC3\xA9 cr\xC3\xA8me\n"        // 0: Café crème
                                 "a\xE4\xB8\xAD" "b\n"               // 1: a中b, 中 in columns 1 and 2
                                 "e\xCC\x81x\n"                      // 2: e, combining acute, x
                                 "\xE4\xB8\xAD\t\xC3\xA9\n"          // 3: 中, a tab to 8, é
                                 "\xE9t\xA9";                        // 4: bytes outside any sequence

class Utf8ViewTest : public ViewTest {
protected:
    void SetUp() override {
        TestSetAnsiCodePage(CP_UTF8);
        ViewTest::SetUp();
        TestResetClipboard();
        App.MainWindow = parent;
    }
    void TearDown() override {
        TestResetClipboard();
        ViewTest::TearDown();
        TestSetAnsiCodePage(1252);
    }

    // The point a quarter of a cell right of the start of display column `column` in row
    // `row`, before any margin: PointToTextPos divides x by the cell width.
    // The CF_TEXT bytes on the clipboard.
    static std::string ClipboardBytes() {
        std::string bytes;
        if (OpenClipboard(0)) {
            if (const HANDLE block = GetClipboardData(CF_TEXT)) {
                bytes = static_cast<const char*>(GlobalLock(block));
                GlobalUnlock(block);
            }
            CloseClipboard();
        }
        return bytes;
    }

    TextPos PointAt(int row, int column, int quarters) const {
        const int x = column * ViewState.CharWidth + quarters * ViewState.CharWidth / 4;
        const int y = row * ViewState.LineHeight + ViewState.LineHeight / 2;
        return PointToTextPos(int16_t(x), int16_t(y));
    }
};

struct PointCase {
    const char* name;
    int row;
    int column; // display column of the point
    uint16_t index;
};

const PointCase Utf8Points[] = {
    {"BeforeTheAccent", 0, 3, 3},
    {"AfterTheAccentIsItsEndNotItsSecondByte", 0, 4, 5},
    {"AfterTheSecondAccent", 0, 8, 10},
    {"EndOfTheLine", 0, 40, 12},
    {"BeforeTheWideCharacter", 1, 1, 1},
    {"SecondColumnOfTheWideCharacterGivesTheIndexAfterIt", 1, 2, 4},
    {"AfterTheWideCharacter", 1, 3, 4},
    {"AfterTheB", 1, 4, 5},
    {"AfterTheBaseIsAfterItsMark", 2, 1, 3},
    {"AfterTheX", 2, 2, 4},
    {"InsideTheTabGapAfterTheWideCharacter", 3, 5, 4},
    {"AfterTheTab", 3, 8, 4},
    {"AfterTheAccentBehindTheTab", 3, 9, 6},
    {"LoneBytesOneColumnEach", 4, 2, 2},
};

class Utf8PointTest : public Utf8ViewTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(Utf8PointTest, MapsToACharacterStart) {
    Load(Utf8Document);
    const PointCase& c = GetParam();
    const TextPos position = PointAt(c.row, c.column, 1);
    EXPECT_EQ(position.line, c.row);
    EXPECT_EQ(position.column, c.index);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8PointTest, ::testing::ValuesIn(Utf8Points),
                         [](const auto& info) { return std::string(info.param.name); });

// Under 1252 the same bytes are one column each: the point after "Caf" and one column
// further lands on the second byte of what UTF-8 reads as é.
TEST_F(ViewTest, Under1252EveryByteIsAColumnOfItsOwn) {
    TestSetAnsiCodePage(1252);
    Load(Utf8Document);
    const int y = ViewState.LineHeight / 2;
    EXPECT_EQ(PointToTextPos(int16_t(4 * ViewState.CharWidth + 1), int16_t(y)).column, 4);
    EXPECT_EQ(PointToTextPos(int16_t(5 * ViewState.CharWidth + 1), int16_t(y)).column, 5);
}

// Every character boundary of every line, drawn at CharWidth / 2 + column x CharWidth,
// maps back to its index from a point just right of it; the boundary between a base and
// its combining mark is not one the mouse reaches.
TEST_F(Utf8ViewTest, EveryBoundaryPixelMapsBackToItsIndex) {
    Load(Utf8Document);
    for (uint16_t line = 0; line < LineStore.LineCount; ++line) {
        const std::string text = GetLine(line);
        for (uint16_t i = 0; i <= text.size(); i = uint16_t(i + 1)) {
            if (CharacterStartAt(text.c_str(), i) != i) {
                continue; // inside a sequence
            }
            if (i < text.size() && i > 0 && CharToColumn(text.c_str(), uint16_t(i + 1)) == CharToColumn(text.c_str(), i) &&
                NextAnsiCharacter(text.c_str() + i, text.size() - i).columns == 0) {
                continue; // a combining mark: the mouse puts the position after it
            }
            const int boundary = ViewState.CharWidth / 2 + CharToColumn(text.c_str(), i) * ViewState.CharWidth;
            const int y = line * ViewState.LineHeight + ViewState.LineHeight / 2;
            const TextPos position = PointToTextPos(int16_t(boundary + 1), int16_t(y));
            EXPECT_EQ(position.line, line);
            EXPECT_EQ(position.column, i) << "line " << line << ", boundary at index " << i;
        }
    }
}

// A drag to every pixel of every row ends at a character start, never between a base and
// its mark.
TEST_F(Utf8ViewTest, DragEndsAtCharacterStarts) {
    Load(Utf8Document);
    for (int row = 0; row < 5; ++row) {
        const int y = row * ViewState.LineHeight + ViewState.LineHeight / 2;
        SendMessage(view, WM_LBUTTONDOWN, 0, MAKELPARAM(1, y));
        for (int x = 0; x < 14 * ViewState.CharWidth; ++x) {
            SendMessage(view, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
            const char* text = GetLine(uint16_t(row));
            ASSERT_NE(text, nullptr);
            const uint16_t end = Selection.End.column;
            ASSERT_EQ(CharacterStartAt(text, end), end) << "row " << row << ", x " << x;
            ASSERT_FALSE(row == 2 && end == 1) << "the mark was cut from its base at x " << x;
        }
        SendMessage(view, WM_LBUTTONUP, 0, MAKELPARAM(14 * ViewState.CharWidth, y));
    }
}

// A drag over "Café crème" selects its 12 bytes; Copy puts exactly those on the clipboard
// and the desktop reads them as the same text.
TEST_F(Utf8ViewTest, CopyTakesExactlyTheSelectedBytes) {
    Load(Utf8Document);
    const int y = ViewState.LineHeight / 2;
    SendMessage(view, WM_LBUTTONDOWN, 0, MAKELPARAM(1, y));
    SendMessage(view, WM_MOUSEMOVE, 0, MAKELPARAM(10 * ViewState.CharWidth + 1, y));
    SendMessage(view, WM_LBUTTONUP, 0, MAKELPARAM(10 * ViewState.CharWidth + 1, y));
    ASSERT_EQ(Selection.Start.column, 0);
    ASSERT_EQ(Selection.End.column, 12);
    CopySelection();
    EXPECT_EQ(ClipboardBytes(), "Caf\xC3\xA9 cr\xC3\xA8me");
    EXPECT_EQ(TestDesktopClipboardText(), "Caf\xC3\xA9 cr\xC3\xA8me");
}

// A selection over two lines from inside the first: the bytes of both, joined by CR LF,
// the wide character whole.
TEST_F(Utf8ViewTest, CopyOfTwoLinesKeepsTheirSequencesWhole) {
    Load(Utf8Document);
    SetSelection(0, 5, 1, 4);
    CopySelection();
    EXPECT_EQ(ClipboardBytes(), " cr\xC3\xA8me\r\na\xE4\xB8\xAD");
    EXPECT_EQ(TestDesktopClipboardText(), " cr\xC3\xA8me\r\na\xE4\xB8\xAD");
}

} // namespace
