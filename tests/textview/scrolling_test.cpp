// Scrolling: the moves and their guards, the thumbs, the position panes, the repaints, and
// the keys and scroll-bar codes that reach them.
#include <string>
#include <vector>

#include <win/testing.h>

#include "linestore/line_store.h"
#include "settings/settings.h"
#include "shell/status_bar.h"
#include "textview/scrolling.h"
#include "textview/text_view.h"
#include "view_fixture.h"

namespace {

using Move = void (*)();

// A move from a starting position. A move that does nothing leaves the panes, the thumbs
// and the pixels alone.
struct MoveCase {
    const char* name;
    uint16_t top;
    uint16_t left;
    Move move;
    uint16_t expectedTop;
    uint16_t expectedLeft;
    const char* pane0; // nullptr: the move does nothing
    const char* pane1;
};

class ScrollTest : public ViewTest {
protected:
    // The document of the worked examples: 1000 lines, 25 visible rows, 80 columns.
    void LoadThousandLines() {
        LoadLines(1000, 20);
        SizeForRowsAndColumns(25, 80);
    }
    void StartAt(uint16_t top, uint16_t left) {
        SetTopLine(top);
        SetLeftColumn(left);
        ASSERT_EQ(ScrollState.TopLine, top);
        ASSERT_EQ(ScrollState.LeftColumn, left);
    }
    // A background point right of the short lines, inside the view.
    int MarkX() const { return ViewState.ClientWidth - GetSystemMetrics(SM_CXVSCROLL) - 2; }
    static constexpr int MarkY = 1;

    bool PaintPending() const {
        RECT update;
        return GetUpdateRect(view, &update, FALSE);
    }

    void Check(const MoveCase& c) {
        if (c.pane0 != nullptr) {
            // What the move paints (a strip after a one-step scroll, or everything) is what
            // a full paint shows.
            StartAt(c.top, c.left);
            RepaintView();
            c.move();
            const std::vector<COLORREF> afterMove = Image();
            RepaintView();
            EXPECT_EQ(afterMove == Image(), true) << "the picture after the move differs from a full paint";
        }
        StartAt(c.top, c.left);
        MarkPanes();
        PutMarker(MarkX(), MarkY);
        c.move();
        EXPECT_EQ(ScrollState.TopLine, c.expectedTop);
        EXPECT_EQ(ScrollState.LeftColumn, c.expectedLeft);
        EXPECT_FALSE(PaintPending()) << "the move returned before the view was painted";
        if (c.pane0 == nullptr) {
            EXPECT_EQ(Pane(0), "mark");
            EXPECT_EQ(Pane(1), "mark");
            EXPECT_TRUE(MarkerSurvived(MarkX(), MarkY)) << "a move that does nothing repainted the view";
            return;
        }
        EXPECT_EQ(Pane(0), c.pane0);
        EXPECT_EQ(Pane(1), c.pane1);
        EXPECT_FALSE(MarkerSurvived(MarkX(), MarkY)) << "the view was neither moved nor repainted";
        int minimum = 0;
        int maximum = 0;
        GetScrollRange(view, SB_VERT, &minimum, &maximum);
        EXPECT_EQ(GetScrollPos(view, SB_VERT), c.expectedTop < maximum ? c.expectedTop : maximum);
        EXPECT_EQ(GetScrollPos(view, SB_HORZ), c.expectedLeft < 254 ? c.expectedLeft : 254);
    }
};

// Names the case in test output.
void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.name;
}

const MoveCase ThousandLineCases[] = {
    {"PageDownFromTheTop", 0, 0, PageDown, 25, 0, "26:1", "5%"},
    {"EndFromTheTop", 0, 0, ScrollToBottom, 975, 0, "976:1", "100%"},
    {"HomeFromTheEnd", 975, 0, ScrollToTop, 0, 0, "1:1", "2%"},
    {"Halfway", 0, 0, [] { SetTopLine(475); }, 475, 0, "476:1", "50%"},
    {"LineDown", 0, 0, LineDown, 1, 0, "2:1", "2%"},
    {"LineUp", 40, 0, LineUp, 39, 0, "40:1", "6%"},
    {"LineDownAtTheLastLine", 999, 0, LineDown, 999, 0, nullptr, nullptr},
    {"LineUpAtTheTop", 0, 0, LineUp, 0, 0, nullptr, nullptr},
    {"PageUpByAPage", 30, 0, PageUp, 5, 0, "6:1", "3%"},
    {"PageUpToTheTop", 10, 0, PageUp, 0, 0, "1:1", "2%"},
    {"PageUpAtTheTop", 0, 0, PageUp, 0, 0, nullptr, nullptr},
    {"PageDownPastTheLastLine", 998, 0, PageDown, 1000, 0, "1001:1", "100%"},
    {"PageDownAtTheLastLine", 999, 0, PageDown, 999, 0, nullptr, nullptr},
    {"EndWhenTheLastPageShows", 980, 0, ScrollToBottom, 980, 0, nullptr, nullptr},
    {"EndOnTheLastPage", 975, 0, ScrollToBottom, 975, 0, nullptr, nullptr},
    {"HomeAtTheTop", 0, 0, ScrollToTop, 0, 0, nullptr, nullptr},
    {"SetTopLineUnbounded", 0, 0, [] { SetTopLine(2000); }, 2000, 0, "2001:1", "100%"},
    {"SetTopLineToItself", 300, 0, [] { SetTopLine(300); }, 300, 0, nullptr, nullptr},
    {"ColumnRight", 0, 0, ColumnRight, 0, 1, "1:2", "2%"},
    {"ColumnRightToTheLastStep", 0, 253, ColumnRight, 0, 254, "1:255", "2%"},
    {"ColumnRightAtTheLastStep", 0, 254, ColumnRight, 0, 254, nullptr, nullptr},
    {"ColumnRightPastTheLastStep", 0, 255, ColumnRight, 0, 255, nullptr, nullptr},
    {"ColumnLeft", 0, 7, ColumnLeft, 0, 6, "1:7", "2%"},
    {"ColumnLeftAtZero", 0, 0, ColumnLeft, 0, 0, nullptr, nullptr},
    {"PageRightToTheEnd", 0, 250, PageRight, 0, 255, "1:256", "2%"},
    {"PageRightByAPage", 0, 10, PageRight, 0, 90, "1:91", "2%"},
    {"PageRightAtTheLastStep", 0, 254, PageRight, 0, 254, nullptr, nullptr},
    {"PageRightAtTheEnd", 0, 255, PageRight, 0, 255, nullptr, nullptr},
    {"PageLeftToZero", 0, 5, PageLeft, 0, 0, "1:1", "2%"},
    {"PageLeftByAPage", 0, 200, PageLeft, 0, 120, "1:121", "2%"},
    {"PageLeftAtZero", 0, 0, PageLeft, 0, 0, nullptr, nullptr},
    {"ScrollToLeft", 0, 30, ScrollToLeft, 0, 0, "1:1", "2%"},
    {"ScrollToLeftAtZero", 0, 0, ScrollToLeft, 0, 0, nullptr, nullptr},
    {"SetLeftColumn", 0, 0, [] { SetLeftColumn(42); }, 0, 42, "1:43", "2%"},
    {"SetLeftColumnToItself", 0, 42, [] { SetLeftColumn(42); }, 0, 42, nullptr, nullptr},
};

class ThousandLineTest : public ScrollTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ThousandLineTest, MovesAndGuards) {
    LoadThousandLines();
    Check(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Moves, ThousandLineTest, ::testing::ValuesIn(ThousandLineCases),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

// A short document in a tall view: PageDown goes past the last line, and the view shows
// no text until LineUp brings the last line back.
TEST_F(ScrollTest, TenLinesInThirtyRows) {
    LoadLines(10, 20);
    SizeForRowsAndColumns(30, 80);
    Check({"PageDown", 0, 0, PageDown, 10, 0, "11:1", "100%"});
    for (int y = 0; y < ViewState.ClientHeight; y += 3) {
        ASSERT_EQ(Pixel(ViewState.CharWidth, y), GetSysColor(COLOR_WINDOW)) << "text shows at y " << y;
    }
    Check({"LineDownPastTheEnd", 10, 0, LineDown, 10, 0, nullptr, nullptr});
    Check({"LineUpFromPastTheEnd", 10, 0, LineUp, 9, 0, "10:1", "100%"});
    Check({"EndInATallView", 0, 0, ScrollToBottom, 0, 0, nullptr, nullptr});
}

TEST_F(ScrollTest, AOneLineDocumentAlwaysShowsAHundredPercent) {
    Load("only line");
    SizeForRowsAndColumns(25, 80);
    ShowPosition();
    EXPECT_EQ(Pane(0), "1:1");
    EXPECT_EQ(Pane(1), "100%");
    Check({"LineDown", 0, 0, LineDown, 0, 0, nullptr, nullptr});
    Check({"PageDown", 0, 0, PageDown, 0, 0, nullptr, nullptr});
}

TEST_F(ScrollTest, ThePercentageIsTheShareAboveTheBottomOfTheView) {
    LoadThousandLines();
    const struct {
        uint16_t top;
        const char* percent;
    } cases[] = {{0, "2%"}, {475, "50%"}, {974, "99%"}, {975, "100%"}, {999, "100%"}, {1000, "100%"}};
    for (const auto& c : cases) {
        ScrollState.TopLine = c.top;
        ShowPosition();
        EXPECT_EQ(Pane(1), c.percent) << c.top;
    }
}

// The pane text and the thumb show the horizontal end: column 256, thumb 254.
TEST_F(ScrollTest, PageRightToTheEndShowsColumn256WithTheThumbAtItsEnd) {
    LoadThousandLines();
    StartAt(0, 250);
    PageRight();
    EXPECT_EQ(ScrollState.LeftColumn, 255);
    EXPECT_EQ(Pane(0), "1:256");
    EXPECT_EQ(GetScrollPos(view, SB_HORZ), 254);
}

TEST_F(ScrollTest, WithoutADocumentShowPositionLeavesThePanesAlone) {
    MarkPanes();
    ShowPosition();
    EXPECT_EQ(Pane(0), "mark");
    EXPECT_EQ(Pane(1), "mark");
}

// With no document there is no last line: LineDown and PageDown do not move the thumb.
TEST_F(ScrollTest, WithoutADocumentLineDownAndPageDownDoNothing) {
    SizeForRowsAndColumns(25, 80);
    LineDown();
    PageDown();
    EXPECT_EQ(ScrollState.TopLine, 0);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 0);
}

// A view smaller than a scroll bar has fewer than 0 visible rows: the unsigned page is huge,
// so End does nothing and PageDown goes to the end.
TEST_F(ScrollTest, AViewSmallerThanAScrollBar) {
    Settings.Points = 6;
    CreateViewFont();
    LoadLines(100, 20);
    ASSERT_LT(ViewState.LineHeight, GetSystemMetrics(SM_CYHSCROLL));
    SendMessage(view, WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 0));
    ASSERT_LT(ViewState.VisibleRows, 0);
    ScrollToBottom();
    EXPECT_EQ(ScrollState.TopLine, 0);
    PageDown();
    EXPECT_EQ(ScrollState.TopLine, 100);
}

struct MessageCase {
    UINT message;
    WPARAM code;
    LPARAM lParam;
    uint16_t expectedTop;
    uint16_t expectedLeft;
};

// From line 100 and column 10 with 25 rows and 80 columns.
const MessageCase ScrollMessageCases[] = {
    {WM_VSCROLL, SB_LINEUP, 0, 99, 10},
    {WM_VSCROLL, SB_LINEDOWN, 0, 101, 10},
    {WM_VSCROLL, SB_PAGEUP, 0, 75, 10},
    {WM_VSCROLL, SB_PAGEDOWN, 0, 125, 10},
    {WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(500, 0), 500, 10},
    {WM_VSCROLL, SB_THUMBTRACK, MAKELPARAM(500, 0), 100, 10},
    {WM_VSCROLL, SB_TOP, 0, 0, 10},
    {WM_VSCROLL, SB_BOTTOM, 0, 975, 10},
    {WM_VSCROLL, SB_ENDSCROLL, 0, 100, 10},
    {WM_VSCROLL, 9, 0, 100, 10},
    {WM_HSCROLL, SB_LINELEFT, 0, 100, 9},
    {WM_HSCROLL, SB_LINERIGHT, 0, 100, 11},
    {WM_HSCROLL, SB_PAGELEFT, 0, 100, 0},
    {WM_HSCROLL, SB_PAGERIGHT, 0, 100, 90},
    {WM_HSCROLL, SB_THUMBPOSITION, MAKELPARAM(42, 7), 100, 42},
    {WM_HSCROLL, SB_THUMBTRACK, MAKELPARAM(42, 0), 100, 10},
    {WM_HSCROLL, SB_LEFT, 0, 100, 0},
    {WM_HSCROLL, SB_RIGHT, 0, 100, 10},
    {WM_HSCROLL, SB_ENDSCROLL, 0, 100, 10},
};

TEST_F(ScrollTest, ScrollBarCodes) {
    LoadThousandLines();
    for (const MessageCase& c : ScrollMessageCases) {
        StartAt(100, 10);
        EXPECT_EQ(SendMessage(view, c.message, c.code, c.lParam), 0);
        EXPECT_EQ(ScrollState.TopLine, c.expectedTop) << c.message << " code " << c.code;
        EXPECT_EQ(ScrollState.LeftColumn, c.expectedLeft) << c.message << " code " << c.code;
    }
}

struct KeyCase {
    WPARAM key;
    uint16_t expectedTop;
    uint16_t expectedLeft;
};

// From line 100 and column 10; Home and End work on lines, and other keys do nothing.
const KeyCase KeyCases[] = {
    {VK_PRIOR, 75, 10}, {VK_NEXT, 125, 10}, {VK_END, 975, 10}, {VK_HOME, 0, 10},
    {VK_LEFT, 100, 9},  {VK_UP, 99, 10},    {VK_RIGHT, 100, 11}, {VK_DOWN, 101, 10},
    {'A', 100, 10},     {VK_F1, 100, 10},   {VK_TAB, 100, 10},  {VK_INSERT, 100, 10},
};

TEST_F(ScrollTest, NavigationKeys) {
    LoadThousandLines();
    for (const KeyCase& c : KeyCases) {
        StartAt(100, 10);
        MarkPanes();
        EXPECT_EQ(SendMessage(view, WM_KEYDOWN, c.key, 0), 0);
        EXPECT_EQ(ScrollState.TopLine, c.expectedTop) << "key " << c.key;
        EXPECT_EQ(ScrollState.LeftColumn, c.expectedLeft) << "key " << c.key;
        const bool moved = c.expectedTop != 100 || c.expectedLeft != 10;
        EXPECT_EQ(Pane(0) != "mark", moved) << "key " << c.key;
    }
}

// Keys typed on the keyboard reach the view through the platform; Control is not looked at.
TEST_F(ScrollTest, ControlKeysActAsThePlainKeys) {
    LoadThousandLines();
    StartAt(100, 10);
    SetFocus(view);
    ASSERT_TRUE(TestPressKey("Ctrl+Home"));
    TestPumpMessages();
    EXPECT_EQ(ScrollState.TopLine, 0);
    ASSERT_TRUE(TestPressKey("Ctrl+Left"));
    TestPumpMessages();
    EXPECT_EQ(ScrollState.LeftColumn, 9);
    ASSERT_TRUE(TestPressKey("PgDown"));
    TestPumpMessages();
    EXPECT_EQ(ScrollState.TopLine, 25);
    EXPECT_EQ(Pane(0), "26:10");
}

// Every auto-repeated key-down scrolls again.
TEST_F(ScrollTest, AHeldKeyScrollsOnEveryRepeat) {
    LoadThousandLines();
    SetFocus(view);
    ASSERT_TRUE(TestKeyDown("Down", false));
    ASSERT_TRUE(TestKeyDown("Down", true));
    ASSERT_TRUE(TestKeyDown("Down", true));
    TestPumpMessages();
    EXPECT_EQ(ScrollState.TopLine, 3);
}

// The view follows the thumb only when it is released.
TEST_F(ScrollTest, TheScrollBarsReachTheMoves) {
    LoadThousandLines();
    ASSERT_TRUE(TestScrollBarAction(view, SB_VERT, TestScrollAction::PageDown));
    TestPumpMessages();
    EXPECT_EQ(ScrollState.TopLine, 25);
    ASSERT_TRUE(TestScrollBarAction(view, SB_HORZ, TestScrollAction::LineDown));
    TestPumpMessages();
    EXPECT_EQ(ScrollState.LeftColumn, 1);
    const int positions[] = {100, 300, 500};
    ASSERT_TRUE(TestDragScrollThumb(view, SB_VERT, positions, 3));
    TestPumpMessages();
    EXPECT_EQ(ScrollState.TopLine, 500);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 500);
    EXPECT_EQ(Pane(0), "501:2");
}

} // namespace
