// PointToTextPos: how a point of the view, inside or outside its client area, becomes a
// text position: the nearest character boundary, the left margin, tab gaps, the end of a
// line, the rows above and below the window, the end of the document and the column clamp.
#include <string>

#include "linestore/line_store.h"
#include "textview/scrolling.h"
#include "textview/selection.h"
#include "textview/text_view.h"
#include "view_fixture.h"

namespace {

// Line 3 has 255 characters, so its line break makes line 4 empty.
const std::string PointDocument = "abcdefghij\n"        // 0
                                  "\tXYZ\n"              // 1
                                  "ab\n"                 // 2
                                  + std::string(255, 'x') + "\n" // 3, then the empty line 4
                                  "\tlast";              // 5: display columns 0..11

// x is given in character cells and quarters of a cell, y as a row and quarters of a row,
// so the cases hold for any font size.
struct PointCase {
    const char* name;
    uint16_t top;
    uint16_t left;
    int xCells;
    int xQuarters;
    int yRows;
    int yQuarters;
    uint16_t line;
    uint16_t column;
};

const PointCase PointCases[] = {
    // A character is drawn from half a cell inside its column: its left half maps before it.
    {"LeftHalfOfACharacterGivesThePositionBeforeIt", 0, 0, 3, 3, 0, 2, 0, 3},
    {"RightHalfOfACharacterGivesThePositionAfterIt", 0, 0, 4, 1, 0, 2, 0, 4},
    {"LeftMarginGivesColumnZero", 0, 0, 0, 1, 0, 2, 0, 0},
    {"LeftMarginGivesTheLeftColumn", 0, 3, 0, 1, 0, 2, 0, 3},
    {"LessThanACellLeftOfTheWindowGivesTheLeftColumn", 0, 3, 0, -3, 0, 2, 0, 3},
    {"MoreThanACellLeftOfTheWindowGivesTheColumnBefore", 0, 3, -1, -1, 0, 2, 0, 2},
    {"LeftOfTheWindowAtColumnZeroClampsToZero", 0, 0, -1, -1, 0, 2, 0, 0},
    {"TabLineDisplayColumnZeroIsBeforeTheTab", 0, 0, 0, 1, 1, 2, 1, 0},
    {"TabLineDisplayColumnOneIsAfterTheTab", 0, 0, 1, 1, 1, 2, 1, 1},
    {"TabLineDisplayColumnEightIsAfterTheTab", 0, 0, 8, 1, 1, 2, 1, 1},
    {"TabLineDisplayColumnNineIsAfterTheFirstLetter", 0, 0, 9, 1, 1, 2, 1, 2},
    {"RightOfAShortLineGivesItsEnd", 0, 0, 30, 0, 2, 2, 2, 2},
    {"RightOfAnEmptyLineGivesColumnZero", 0, 0, 30, 0, 4, 2, 4, 0},
    {"BelowTheLastLineGivesTheEndOfTheLastLine", 0, 0, 2, 0, 9, 2, 5, 5},
    {"BelowTheLastLineIgnoresX", 0, 0, 0, 1, 9, 2, 5, 5},
    // Above the window: the top row at the left edge, LeftColumn turned into an index.
    {"AboveTheWindowGivesTheTopRowAtTheLeftColumn", 1, 3, 30, 0, -1, 0, 1, 1},
    {"AboveTheWindowAtLeftColumnZero", 2, 0, 30, 0, -3, 0, 2, 0},
    // LeftColumn 200 and 100 columns to the right: display column 300 becomes 254.
    {"ColumnsPast254AreClampedTo254", 0, 200, 100, 0, 3, 2, 3, 254},
    {"DisplayColumn255IsClampedTo254", 0, 200, 55, 1, 3, 2, 3, 254},
    {"DisplayColumn254IsReached", 0, 200, 54, 1, 3, 2, 3, 254},
    {"DisplayColumn253IsReached", 0, 200, 53, 1, 3, 2, 3, 253},
    // A view scrolled past the end of the document maps every row to the last line's end.
    {"TopLineAtLineCountMapsToTheEndOfTheLastLine", 6, 0, 0, 1, 0, 2, 5, 5},
};

class PointToTextPosTest : public ViewTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(PointToTextPosTest, MapsThePoint) {
    const PointCase& c = GetParam();
    Load(PointDocument);
    ASSERT_EQ(LineStore.LineCount, 6);
    ScrollState.TopLine = c.top;
    ScrollState.LeftColumn = c.left;
    const int x = c.xCells * ViewState.CharWidth + c.xQuarters * ViewState.CharWidth / 4;
    const int y = c.yRows * ViewState.LineHeight + c.yQuarters * ViewState.LineHeight / 4;
    const TextPos position = PointToTextPos(int16_t(x), int16_t(y));
    EXPECT_EQ(position.line, c.line);
    EXPECT_EQ(position.column, c.column);
}

INSTANTIATE_TEST_SUITE_P(Cases, PointToTextPosTest, ::testing::ValuesIn(PointCases),
                         [](const auto& info) { return std::string(info.param.name); });

class PointEdgesTest : public ViewTest {};

// Below the window: the row at the bottom edge, at the left edge, whatever x is.
TEST_F(PointEdgesTest, BelowTheWindowGivesTheBottomRowAtTheLeftEdge) {
    LoadLines(200, 40);
    SizeForRowsAndColumns(10, 60);
    ScrollState.TopLine = 50;
    ScrollState.LeftColumn = 7;
    const uint16_t bottomRow = uint16_t((ViewState.ClientHeight - 1) / ViewState.LineHeight);
    for (const int16_t x : {int16_t(-40), int16_t(0), int16_t(300)}) {
        const TextPos position = PointToTextPos(x, int16_t(ViewState.ClientHeight + 25));
        EXPECT_EQ(position.line, 50 + bottomRow) << "x " << x;
        EXPECT_EQ(position.column, 7) << "x " << x;
    }
    // The last pixel row of the client area is still inside: x counts there.
    const TextPos inside = PointToTextPos(int16_t(3 * ViewState.CharWidth), int16_t(ViewState.ClientHeight - 1));
    EXPECT_EQ(inside.line, 50 + bottomRow);
    EXPECT_EQ(inside.column, 10);
}

// Far below, with the view's last row past the document's end, the end of the last line.
TEST_F(PointEdgesTest, BelowTheWindowPastTheDocumentGivesTheEndOfTheLastLine) {
    LoadLines(30, 12);
    SizeForRowsAndColumns(10, 60);
    ScrollState.TopLine = 25;
    const TextPos position = PointToTextPos(int16_t(100), int16_t(ViewState.ClientHeight + 5));
    EXPECT_EQ(position.line, 29);
    EXPECT_EQ(position.column, 11);
}

// A last line wider than 254 display columns: its end cannot be reached, the clamp wins.
TEST_F(PointEdgesTest, BelowAWideLastLineTheColumnIsClampedToo) {
    Load("short\n\t" + std::string(250, 'y'));
    const TextPos position = PointToTextPos(0, int16_t(8 * ViewState.LineHeight));
    EXPECT_EQ(position.line, 1);
    // Display column 254 lies on the letter at index 1 + 246.
    EXPECT_EQ(position.column, 247);
}

// Without a document the last line wraps to 65535 with column 0.
TEST_F(PointEdgesTest, WithoutADocumentTheResultIsAnEmptyPlace) {
    const TextPos position = PointToTextPos(20, 20);
    EXPECT_EQ(position.line, 65535);
    EXPECT_EQ(position.column, 0);
}

} // namespace
