// What the view paints under the UTF-8 code page: the highlight of a selection covers the
// cells of exactly its characters (a wide character's two, none for a continuation byte),
// and a view scrolled so that the left column falls inside a wide character still puts
// every later character in its own cell. Under 1252 the same bytes take a cell each.
#include <string>

#include <win/testing.h>

#include "settings/settings.h"
#include "textview/scroll_state.h"
#include "textview/scrolling.h"
#include "textview/selection.h"
#include "textview/text_view.h"
#include "view_fixture.h"

namespace {

constexpr COLORREF TextBg = RGB(255, 255, 255);
constexpr COLORREF HighLightBg = RGB(0, 0, 200);

// a, 中 (columns 1 and 2), b, é (column 4), c.
const std::string Line = "a\xE4\xB8\xAD" "b\xC3\xA9" "c\n";

class Utf8PaintTest : public ViewTest {
protected:
    void TearDown() override {
        ViewTest::TearDown();
        TestSetAnsiCodePage(1252);
    }

    void UseTestColours() {
        Settings.CustomColors = 1;
        Settings.TextFg = RGB(0, 0, 0);
        Settings.TextBg = TextBg;
        Settings.HighLightFg = RGB(255, 255, 0);
        Settings.HighLightBg = HighLightBg;
        CreateViewFont();
    }

    // The cells (at LeftColumn 0) that show the highlight background, as '#' and '.'.
    std::string HighlightedCells(int cells) const {
        std::string row;
        for (int column = 0; column < cells; ++column) {
            row += CellHasColour(0, column, HighLightBg) ? '#' : '.';
        }
        return row;
    }
};

struct PaintCase {
    const char* name;
    UINT codePage;
    uint16_t start; // byte indexes of the selection on line 0
    uint16_t end;
    const char* cells;
};

const PaintCase PaintCases[] = {
    {"WideCharacterTakesTwoCells", CP_UTF8, 1, 4, ".##....."},
    {"AccentTakesOneCell", CP_UTF8, 5, 7, "....#..."},
    {"FromTheWideCharacterToTheEnd", CP_UTF8, 1, 8, ".#####.."},
    {"EveryByteACellUnder1252", 1252, 1, 4, ".###...."},
    {"AccentBytesUnder1252", 1252, 5, 7, ".....##."},
};

class Utf8HighlightTest : public Utf8PaintTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(Utf8HighlightTest, HighlightsTheCellsOfTheSelectedCharacters) {
    const PaintCase& c = GetParam();
    TestSetAnsiCodePage(c.codePage);
    UseTestColours();
    Load(Line);
    SetSelection(0, c.start, 0, c.end);
    RepaintView();
    EXPECT_EQ(HighlightedCells(8), c.cells);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8HighlightTest, ::testing::ValuesIn(PaintCases),
                         [](const auto& info) { return std::string(info.param.name); });

// LeftColumn 2 falls on the second half of 中: b (column 3) shows in the view's cell 1 and é
// in cell 2, the cell before them holding no highlight of theirs.
TEST_F(Utf8PaintTest, LeftColumnInsideAWideCharacterKeepsTheCellsInPlace) {
    TestSetAnsiCodePage(CP_UTF8);
    UseTestColours();
    Load(Line);
    SetLeftColumn(2);
    ASSERT_EQ(ScrollState.LeftColumn, 2);
    SetSelection(0, 4, 0, 7);
    RepaintView();
    EXPECT_EQ(HighlightedCells(5), ".##..");
    // The wide character selected instead: only its second half is in the view, in cell 0.
    SetSelection(0, 1, 0, 4);
    RepaintView();
    EXPECT_EQ(HighlightedCells(5), "#....");
}

} // namespace
