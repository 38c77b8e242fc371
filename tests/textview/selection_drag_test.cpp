// The mouse selection through the platform's real mouse input: a click, a drag in both
// directions, the capture, a second press during a drag, and the auto-scroll of timer 99
// driven by the test clock while the pointer is held outside the view.
#include <win/testing.h>

#include "linestore/line_cache.h"
#include "settings/settings.h"
#include "textview/scrolling.h"
#include "textview/selection.h"
#include "textview/text_view.h"
#include "view_fixture.h"

namespace {

constexpr COLORREF HighLightBg = RGB(0, 0, 200);
constexpr UINT AutoScrollTimerId = 99;

class DragTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        TestUseManualClock();
        Settings.CustomColors = 1;
        Settings.TextFg = RGB(0, 0, 0);
        Settings.TextBg = RGB(255, 255, 255);
        Settings.HighLightFg = RGB(255, 255, 0);
        Settings.HighLightBg = HighLightBg;
        CreateViewFont();
    }

    // A view of 10 rows and 40 columns on n lines of 29 letters.
    void LoadDocument(int lines) {
        LoadLines(lines, 30);
        SizeForRowsAndColumns(10, 40);
    }

    // A point that maps to the character boundary before index `column` (at LeftColumn 0)
    // in row `row`.
    int XAt(int column) const { return column * ViewState.CharWidth + ViewState.CharWidth / 4; }
    int YAt(int row) const { return row * ViewState.LineHeight + ViewState.LineHeight / 2; }
    int Below() const { return ViewState.ClientHeight + 10; }
    int Right() const { return ViewState.ClientWidth + 10; }
    uint16_t BottomRow() const { return uint16_t((ViewState.ClientHeight - 1) / ViewState.LineHeight); }

    void Mouse(TestMouseAction action, int x, int y) {
        TestMouse(view, action, x, y);
        TestPumpMessages();
    }

    static void ExpectSelection(TextPos start, TextPos end) {
        EXPECT_EQ(Selection.Start.line, start.line);
        EXPECT_EQ(Selection.Start.column, start.column);
        EXPECT_EQ(Selection.End.line, end.line);
        EXPECT_EQ(Selection.End.column, end.column);
    }
    static void ExpectAnchor(TextPos anchor) {
        EXPECT_EQ(Selection.Anchor.line, anchor.line);
        EXPECT_EQ(Selection.Anchor.column, anchor.column);
    }
};

TEST_F(DragTest, AClickLeavesAnEmptySelectionAtThePointAndClearsTheOldHighlight) {
    LoadDocument(50);
    SetSelection(1, 0, 3, 5);
    ASSERT_TRUE(CellHasColour(2, 10, HighLightBg));
    Mouse(TestMouseAction::Press, XAt(7), YAt(5));
    EXPECT_EQ(GetCapture(), view);
    EXPECT_TRUE(DragState.Dragging);
    ExpectSelection({5, 7}, {5, 7});
    ExpectAnchor({5, 7});
    EXPECT_FALSE(CellHasColour(2, 10, HighLightBg)) << "the old selection kept its highlight";
    Mouse(TestMouseAction::Release, XAt(7), YAt(5));
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_FALSE(DragState.Dragging);
    ExpectSelection({5, 7}, {5, 7});
}

TEST_F(DragTest, DraggingExtendsFromTheAnchorAndSwapsTheEndsPastIt) {
    LoadDocument(50);
    Mouse(TestMouseAction::Press, XAt(4), YAt(3));
    Mouse(TestMouseAction::Move, XAt(9), YAt(3));
    ExpectSelection({3, 4}, {3, 9});
    Mouse(TestMouseAction::Move, XAt(2), YAt(6));
    ExpectSelection({3, 4}, {6, 2});
    EXPECT_TRUE(CellHasColour(5, 20, HighLightBg));
    // Back above and left of the anchor: the ends change places, the anchor stays.
    Mouse(TestMouseAction::Move, XAt(6), YAt(1));
    ExpectSelection({1, 6}, {3, 4});
    Mouse(TestMouseAction::Move, XAt(1), YAt(3));
    ExpectSelection({3, 1}, {3, 4});
    ExpectAnchor({3, 4});
    EXPECT_FALSE(CellHasColour(5, 20, HighLightBg));
    Mouse(TestMouseAction::Release, XAt(0), YAt(2));
    ExpectSelection({2, 0}, {3, 4});
    ExpectAnchor({3, 4});
}

TEST_F(DragTest, ASecondButtonDownDuringADragIsIgnored) {
    LoadDocument(50);
    Mouse(TestMouseAction::Press, XAt(4), YAt(3));
    Mouse(TestMouseAction::Move, XAt(8), YAt(4));
    SendMessage(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(XAt(1), YAt(7)));
    ExpectAnchor({3, 4});
    ExpectSelection({3, 4}, {4, 8});
    EXPECT_EQ(GetCapture(), view);
}

TEST_F(DragTest, MovesAndReleasesWithoutADragChangeNothing) {
    LoadDocument(50);
    SetSelection(2, 1, 2, 5);
    Mouse(TestMouseAction::Move, XAt(9), YAt(6));
    SendMessage(view, WM_LBUTTONUP, 0, MAKELPARAM(XAt(3), YAt(8)));
    ExpectSelection({2, 1}, {2, 5});
    EXPECT_EQ(DragState.AutoScrollTimer, 0);
}

// Every 50 ms the view scrolls one line down first, then the selection reaches the row at
// the window's bottom edge, at its left edge.
TEST_F(DragTest, HoldingBelowTheWindowScrollsDownEvery50Milliseconds) {
    LoadDocument(200);
    Mouse(TestMouseAction::Press, XAt(4), YAt(2));
    Mouse(TestMouseAction::Move, XAt(12), Below());
    EXPECT_EQ(DragState.AutoScrollTimer, AutoScrollTimerId);
    EXPECT_EQ(ScrollState.TopLine, 0) << "the move itself does not scroll";
    ExpectSelection({2, 4}, {BottomRow(), 0});
    for (uint16_t tick = 1; tick <= 4; ++tick) {
        TestAdvanceTime(50);
        EXPECT_EQ(ScrollState.TopLine, tick);
        ExpectSelection({2, 4}, {uint16_t(tick + BottomRow()), 0});
    }
    TestAdvanceTime(25);
    EXPECT_EQ(ScrollState.TopLine, 4) << "a tick came before its 50 ms";
}

TEST_F(DragTest, HoldingAboveTheWindowScrollsUpToTheTopRowAtTheLeftColumn) {
    LoadDocument(200);
    SetTopLine(50);
    SetLeftColumn(3);
    Mouse(TestMouseAction::Press, XAt(4), YAt(5));
    ExpectAnchor({55, 7});
    Mouse(TestMouseAction::Move, XAt(12), -4);
    ExpectSelection({50, 3}, {55, 7});
    TestAdvanceTime(200);
    EXPECT_EQ(ScrollState.TopLine, 46);
    EXPECT_EQ(ScrollState.LeftColumn, 3) << "x inside the window does not scroll sideways";
    ExpectSelection({46, 3}, {55, 7});
}

// Left, right and a corner: each direction outside scrolls on every tick.
TEST_F(DragTest, HoldingBesideTheWindowScrollsSidewaysAndACornerBothWays) {
    LoadDocument(200);
    SetTopLine(20);
    SetLeftColumn(10);
    Mouse(TestMouseAction::Press, XAt(4), YAt(5));
    Mouse(TestMouseAction::Move, -3, YAt(5));
    TestAdvanceTime(150);
    EXPECT_EQ(ScrollState.LeftColumn, 7);
    EXPECT_EQ(ScrollState.TopLine, 20);
    // Less than a cell left of the window gives LeftColumn.
    ExpectSelection({25, 7}, {25, 14});

    Mouse(TestMouseAction::Move, Right(), YAt(5));
    TestAdvanceTime(100);
    EXPECT_EQ(ScrollState.LeftColumn, 9);

    Mouse(TestMouseAction::Move, Right(), Below());
    TestAdvanceTime(100);
    EXPECT_EQ(ScrollState.LeftColumn, 11);
    EXPECT_EQ(ScrollState.TopLine, 22);
    ExpectSelection({25, 14}, {uint16_t(22 + BottomRow()), 11});

    Mouse(TestMouseAction::Move, -ViewState.CharWidth * 3, -ViewState.LineHeight);
    TestAdvanceTime(100);
    EXPECT_EQ(ScrollState.LeftColumn, 9);
    EXPECT_EQ(ScrollState.TopLine, 20);
    ExpectSelection({20, 9}, {25, 14});
}

TEST_F(DragTest, MovingBackInsideStopsTheTimerAtOnce) {
    LoadDocument(200);
    Mouse(TestMouseAction::Press, XAt(4), YAt(2));
    Mouse(TestMouseAction::Move, XAt(4), Below());
    TestAdvanceTime(100);
    ASSERT_EQ(ScrollState.TopLine, 2);
    Mouse(TestMouseAction::Move, XAt(6), YAt(4));
    EXPECT_EQ(DragState.AutoScrollTimer, 0);
    ExpectSelection({2, 4}, {6, 6});
    TestAdvanceTime(500);
    EXPECT_EQ(ScrollState.TopLine, 2);
    ExpectSelection({2, 4}, {6, 6});
}

TEST_F(DragTest, ReleasingOutsideStopsTheTimerAndReleasesTheCapture) {
    LoadDocument(200);
    Mouse(TestMouseAction::Press, XAt(4), YAt(2));
    Mouse(TestMouseAction::Move, XAt(4), Below());
    TestAdvanceTime(50);
    Mouse(TestMouseAction::Release, XAt(4), Below());
    EXPECT_EQ(DragState.AutoScrollTimer, 0);
    EXPECT_FALSE(DragState.Dragging);
    EXPECT_EQ(GetCapture(), 0);
    ExpectSelection({2, 4}, {uint16_t(1 + BottomRow()), 0});
    TestAdvanceTime(500);
    EXPECT_EQ(ScrollState.TopLine, 1);
}

// LineDown stops at the last line; below the document the selection ends at the end of
// the last line.
TEST_F(DragTest, HoldingBelowStopsAtTheLastLineAndSelectsToItsEnd) {
    LoadDocument(30);
    Mouse(TestMouseAction::Press, XAt(4), YAt(2));
    Mouse(TestMouseAction::Move, XAt(4), Below());
    TestAdvanceTime(50 * 40);
    EXPECT_EQ(ScrollState.TopLine, 29);
    ExpectSelection({2, 4}, {29, 29});
    Mouse(TestMouseAction::Release, XAt(4), Below());
}

// A failed SetTimer leaves the view still; the next move outside tries again.
TEST_F(DragTest, AFailedTimerIsTriedAgainAtTheNextMoveOutside) {
    LoadDocument(200);
    Mouse(TestMouseAction::Press, XAt(4), YAt(2));
    TestFailTimers(1);
    Mouse(TestMouseAction::Move, XAt(4), Below());
    EXPECT_EQ(DragState.AutoScrollTimer, 0);
    TestAdvanceTime(200);
    EXPECT_EQ(ScrollState.TopLine, 0);
    Mouse(TestMouseAction::Move, XAt(5), Below() + 5);
    EXPECT_EQ(DragState.AutoScrollTimer, AutoScrollTimerId);
    TestAdvanceTime(100);
    EXPECT_EQ(ScrollState.TopLine, 2);
}

} // namespace
