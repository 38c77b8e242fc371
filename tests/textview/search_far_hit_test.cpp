// A hit far to the right: after many tabs a hit's display column passes the columns the
// view can scroll to. The view then stands as far right as the horizontal scroll bar goes,
// the position pane and the column steps go on working, a hit within reach from there is
// drawn where it lies, and one beyond it is selected all the same, so Copy copies it. In
// large fonts the line is drawn from far left of the window without a coordinate wrapping.
#include <ostream>
#include <string>

#include <win/testing.h>

#include "settings/settings.h"
#include "shell/application.h"
#include "textview/copy.h"
#include "textview/scrolling.h"
#include "textview/search.h"
#include "textview/selection.h"
#include "textview/text_view.h"
#include "view_fixture.h"

namespace {

constexpr COLORREF HighLightBg = RGB(0, 0, 200);

// A line of tabs, then dots, then the hit "zz", in a font of some size.
struct FarHitCase {
    const char* name;
    int points;
    int tabs;
    int dots;
    uint16_t left;  // LeftColumn after the search
    bool shown;     // the hit lies within the columns shown from there
};

void PrintTo(const FarHitCase& c, std::ostream* os) {
    *os << c.name;
}

const FarHitCase FarHitCases[] = {
    // Reachable hits begin in the leftmost visible column, as always.
    {"ThirtyTabs", 10, 30, 0, 240, true},
    {"ALongLineWithoutTabs", 10, 0, 253, 253, true},
    {"ThirtyOneTabsInALargeFont", 28, 31, 0, 248, true},
    // In a very large font the left column times the character width passes 16 bits.
    {"ALongLineInAVeryLargeFont", 200, 0, 210, 210, true},
    {"TabsInAVeryLargeFont", 200, 30, 0, 240, true},
    // Past the end of the scroll range: the view stands at column 254, and the hit shows
    // further right when it lies within the columns shown from there.
    {"FortyTabs", 10, 40, 0, 254, true},
    {"ThirtyThreeTabsInALargeFont", 28, 33, 0, 254, true},
    {"FiftyTabsInATinyFont", 4, 50, 0, 254, true},
    // Beyond the last column shown: out of sight, but selected.
    {"TwoHundredTabs", 10, 200, 0, 254, false},
    {"TwoHundredFiftyTabsInALargeFont", 28, 250, 0, 254, false},
    {"AHundredTabsInATinyFont", 4, 100, 0, 254, false},
};

class FarHitTest : public ViewTest, public ::testing::WithParamInterface<FarHitCase> {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        ResetFindState();
        TestResetClipboard();
        App.MainWindow = parent;
        const FarHitCase& c = GetParam();
        Settings.Points = WORD(c.points);
        Settings.CustomColors = 1;
        Settings.TextFg = RGB(0, 0, 0);
        Settings.TextBg = RGB(255, 255, 255);
        Settings.HighLightFg = RGB(255, 255, 0);
        Settings.HighLightBg = HighLightBg;
        CreateViewFont();
        SizeClient(640, 400);
        Load(std::string(size_t(c.tabs), '\t') + std::string(size_t(c.dots), '.') + "zz\nnext line\n");
        lstrcpy(FindState.FindWhat, "zz");
        FindNext();
        ASSERT_TRUE(boxes.Calls().empty());
    }
    void TearDown() override {
        TestResetClipboard();
        ResetFindState();
        ViewTest::TearDown();
    }

    static uint16_t HitIndex() { return uint16_t(GetParam().tabs + GetParam().dots); }
    static int HitColumn() { return GetParam().tabs * 8 + GetParam().dots; }

    // True when some pixel of display column `column` of the top row, counted from the
    // view's left column, shows the highlight background.
    bool ViewColumnHighlighted(int column) const {
        RECT cell = Cell(0, column);
        RECT client;
        GetClientRect(view, &client);
        IntersectRect(&cell, &cell, &client);
        return AnyPixel(cell.left, cell.top, cell.right, cell.bottom, HighLightBg);
    }

    static std::string ClipboardText() {
        std::string text;
        if (!OpenClipboard(0)) {
            ADD_FAILURE() << "the clipboard was left open";
            return text;
        }
        const HANDLE block = GetClipboardData(CF_TEXT);
        if (block != 0) {
            text = static_cast<const char*>(GlobalLock(block));
            GlobalUnlock(block);
        }
        CloseClipboard();
        return text;
    }
};

TEST_P(FarHitTest, TheViewScrollsNoFurtherThanTheScrollBarGoes) {
    EXPECT_EQ(Selection.Start.line, 0);
    EXPECT_EQ(Selection.Start.column, HitIndex());
    EXPECT_EQ(Selection.End.column, HitIndex() + 2);
    EXPECT_EQ(ScrollState.TopLine, 0);
    EXPECT_EQ(ScrollState.LeftColumn, GetParam().left);
    EXPECT_EQ(GetScrollPos(view, SB_HORZ), GetParam().left);
    EXPECT_EQ(Pane(0), "1:" + std::to_string(GetParam().left + 1));
}

TEST_P(FarHitTest, TheColumnStepsGoOnWorking) {
    const uint16_t left = GetParam().left;
    SendMessage(view, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(ScrollState.LeftColumn, left - 1);
    EXPECT_EQ(Pane(0), "1:" + std::to_string(left));
    SendMessage(view, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(ScrollState.LeftColumn, left);
    EXPECT_EQ(Pane(0), "1:" + std::to_string(left + 1));
    SendMessage(view, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(ScrollState.LeftColumn, left < 254 ? left + 1 : 254);
}

TEST_P(FarHitTest, TheHitIsDrawnWhereItLiesOrSelectedOutOfSight) {
    const int column = HitColumn() - GetParam().left;
    if (GetParam().shown) {
        ASSERT_LE(column + 2, ViewState.VisibleColumns) << "the case's hit does not lie in the view";
        EXPECT_TRUE(ViewColumnHighlighted(column)) << "the hit's first character is not drawn";
        EXPECT_TRUE(ViewColumnHighlighted(column + 1)) << "the hit's second character is not drawn";
        if (column > 0) {
            EXPECT_FALSE(ViewColumnHighlighted(column - 1));
        }
        EXPECT_FALSE(ViewColumnHighlighted(column + 2));
    } else {
        ASSERT_GT(column, ViewState.VisibleColumns) << "the case's hit lies in the view";
        const int width = ViewState.ClientWidth;
        EXPECT_FALSE(AnyPixel(0, 0, width, ViewState.LineHeight, HighLightBg)) << "something else is highlighted";
    }
    CopySelection();
    EXPECT_EQ(ClipboardText(), "zz");
}

INSTANTIATE_TEST_SUITE_P(Cases, FarHitTest, ::testing::ValuesIn(FarHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
