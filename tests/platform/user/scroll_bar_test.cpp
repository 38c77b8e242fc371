// Window scroll bars: the application owns range and position; the user's actions arrive
// as WM_VSCROLL / WM_HSCROLL codes.
#include "window_fixture.h"

namespace {

// Drives the two scroll bars of a child window through test hooks that play the user's part, then
// checks the messages the window received and the position the bar reports. SetUp gives the view
// both ranges and empties the log, and Scrolls reduces that log to records that compare and print.
// The view ignores scroll requests until FollowRequests installs an answer, so a test chooses
// whether the thumb moves.
struct ScrollMessage {
    UINT message;
    WPARAM code;
    int16_t position;
    bool operator==(const ScrollMessage&) const = default;
};

// Lets a failed comparison print readable records: a vertical SB_THUMBPOSITION (4) at 400 prints
// as V4@400. It has to stay in the struct's namespace, where googletest finds it by
// argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const ScrollMessage& m) {
    return out << (m.message == WM_VSCROLL ? "V" : "H") << m.code << "@" << m.position;
}

class ScrollBarTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        parent = MakeTopLevel(400, 300);
        view = MakeWindow(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 300, 200, parent);
        SetScrollRange(view, SB_VERT, 0, 1000, TRUE);
        // The odd maximum of 254 lets PositionIsKeptInsideTheRange use 255 as the first value past
        // the end.
        SetScrollRange(view, SB_HORZ, 0, 254, TRUE);
        // Pumping comes before clearing, so messages still queued from creating the windows and
        // setting ranges are not counted as a test's own.
        TestPumpMessages();
        ClearLog();
    }

    std::vector<ScrollMessage> Scrolls() const {
        std::vector<ScrollMessage> result;
        for (const RecordedMessage& message : Log(view)) {
            if (message.message == WM_VSCROLL || message.message == WM_HSCROLL) {
                // The position travels in the low word of lParam; the signed cast would turn
                // 0xFFFF into -1 rather than 65535.
                result.push_back({message.message, message.wParam, static_cast<int16_t>(LOWORD(message.lParam))});
            }
        }
        return result;
    }

    // The application follows every request the way the viewer does: by line or by page
    // of 10, and to the thumb's position on release.
    void FollowRequests() {
        answer = [](HWND window, UINT message, WPARAM code, LPARAM lParam) -> std::optional<LRESULT> {
            if (message != WM_VSCROLL) {
                return std::nullopt;
            }
            // Read anew for each message, so requests add up: from 300 a page down gives 310, and
            // a line up after it 309.
            const int now = GetScrollPos(window, SB_VERT);
            switch (code) {
            case SB_LINEDOWN: SetScrollPos(window, SB_VERT, now + 1, TRUE); break;
            case SB_LINEUP: SetScrollPos(window, SB_VERT, now - 1, TRUE); break;
            case SB_PAGEDOWN: SetScrollPos(window, SB_VERT, now + 10, TRUE); break;
            case SB_PAGEUP: SetScrollPos(window, SB_VERT, now - 10, TRUE); break;
            // SB_THUMBTRACK falls to the default, so a drag moves the thumb only on release.
            // SB_ENDSCROLL must fall there too: it arrives last with position 0 and would send the
            // thumb back to the start.
            case SB_THUMBPOSITION: SetScrollPos(window, SB_VERT, static_cast<int16_t>(LOWORD(lParam)), TRUE); break;
            default: break;
            }
            return 0;
        };
    }

    HWND parent = 0;
    HWND view = 0;
};

// One row of the table below: the action played on a bar and the code it must produce. The name
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct ActionCase {
    const char* name;
    int bar;
    TestScrollAction action;
    WPARAM code;
};

class ScrollActionTest : public ScrollBarTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ScrollActionTest, ClickSendsItsCodeThenEndScroll) {
    const ActionCase& c = GetParam();
    // 50 lies inside both ranges with room on either side, so a bar that moved its own thumb by a
    // line, a page or to an end would show it.
    SetScrollPos(view, c.bar, 50, TRUE);
    ClearLog();
    ASSERT_TRUE(TestScrollBarAction(view, c.bar, c.action));
    const UINT message = c.bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    const std::vector<ScrollMessage> expected = {{message, c.code, 0}, {message, SB_ENDSCROLL, 0}};
    EXPECT_EQ(Scrolls(), expected);
    EXPECT_EQ(GetScrollPos(view, c.bar), 50) << "the bar does not move the thumb itself";
}

// The horizontal rows reuse LineDown, LineUp and PageDown for right and left. SB_LINERIGHT has the
// same value as SB_LINEDOWN, so it is the message, not the code, that tells the two bars apart.
INSTANTIATE_TEST_SUITE_P(
    Actions, ScrollActionTest,
    ::testing::Values(ActionCase{"VerticalLineDown", SB_VERT, TestScrollAction::LineDown, SB_LINEDOWN},
                      ActionCase{"VerticalLineUp", SB_VERT, TestScrollAction::LineUp, SB_LINEUP},
                      ActionCase{"VerticalPageDown", SB_VERT, TestScrollAction::PageDown, SB_PAGEDOWN},
                      ActionCase{"VerticalPageUp", SB_VERT, TestScrollAction::PageUp, SB_PAGEUP},
                      ActionCase{"VerticalTop", SB_VERT, TestScrollAction::ToMinimum, SB_TOP},
                      ActionCase{"VerticalBottom", SB_VERT, TestScrollAction::ToMaximum, SB_BOTTOM},
                      ActionCase{"HorizontalRight", SB_HORZ, TestScrollAction::LineDown, SB_LINERIGHT},
                      ActionCase{"HorizontalLeft", SB_HORZ, TestScrollAction::LineUp, SB_LINELEFT},
                      ActionCase{"HorizontalPageRight", SB_HORZ, TestScrollAction::PageDown, SB_PAGERIGHT}),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

// Three points give three SB_THUMBTRACK messages; the last point, 400, is then repeated as
// SB_THUMBPOSITION before the closing SB_ENDSCROLL.
TEST_F(ScrollBarTest, DragSendsTrackingThenThePositionOnRelease) {
    const int positions[] = {100, 250, 400};
    ASSERT_TRUE(TestDragScrollThumb(view, SB_VERT, positions, 3));
    const std::vector<ScrollMessage> expected = {{WM_VSCROLL, SB_THUMBTRACK, 100},
                                                 {WM_VSCROLL, SB_THUMBTRACK, 250},
                                                 {WM_VSCROLL, SB_THUMBTRACK, 400},
                                                 {WM_VSCROLL, SB_THUMBPOSITION, 400},
                                                 {WM_VSCROLL, SB_ENDSCROLL, 0}};
    EXPECT_EQ(Scrolls(), expected);
}

TEST_F(ScrollBarTest, ThumbStaysWhereTheApplicationPutsIt) {
    const int positions[] = {300};
    TestDragScrollThumb(view, SB_VERT, positions, 1);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 0) << "nobody called SetScrollPos";
    // From here the view answers the requests, so the same drag that left the position at 0 now
    // takes it to 300.
    FollowRequests();
    TestDragScrollThumb(view, SB_VERT, positions, 1);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 300);
    TestScrollBarAction(view, SB_VERT, TestScrollAction::PageDown);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 310);
    TestScrollBarAction(view, SB_VERT, TestScrollAction::LineUp);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 309);
}

TEST_F(ScrollBarTest, PositionIsKeptInsideTheRange) {
    // SetScrollPos returns the position before the call, so each result also proves the previous
    // clamp: 255 was stored as 254, which the next call returns.
    EXPECT_EQ(SetScrollPos(view, SB_HORZ, 255, TRUE), 0);
    EXPECT_EQ(GetScrollPos(view, SB_HORZ), 254);
    EXPECT_EQ(SetScrollPos(view, SB_HORZ, -3, TRUE), 254);
    EXPECT_EQ(GetScrollPos(view, SB_HORZ), 0);
    SetScrollPos(view, SB_VERT, 900, TRUE);
    // Shrinking the range must pull in a position already set, here from 900 to 100.
    SetScrollRange(view, SB_VERT, 0, 100, TRUE);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 100);
    // Neither expected value is -1, so an output that is not written fails the test.
    int minimum = -1, maximum = -1;
    GetScrollRange(view, SB_VERT, &minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 100);
}

TEST_F(ScrollBarTest, EmptyRangeHidesTheBarAndTheClientAreaGrows) {
    const RECT before = ClientRectOf(view);
    SetScrollRange(view, SB_VERT, 0, 0, TRUE);
    const RECT after = ClientRectOf(view);
    EXPECT_EQ(after.right, before.right + GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_FALSE(TestScrollBarAction(view, SB_VERT, TestScrollAction::LineDown));
    bool sized = false;
    for (const RecordedMessage& message : Log(view)) {
        // The low word of WM_SIZE's lParam is the new client width; one such message anywhere in
        // the log is enough.
        sized |= message.message == WM_SIZE && LOWORD(message.lParam) == after.right;
    }
    EXPECT_TRUE(sized);
    SetScrollRange(view, SB_VERT, 0, 10, TRUE);
    EXPECT_EQ(ClientRectOf(view).right, before.right);
}

TEST_F(ScrollBarTest, ShowScrollBarOverridesTheRange) {
    // Both ranges are still non-empty here, so only this call can take the bars away; the client
    // area then fills the whole 300 by 200 window.
    ShowScrollBar(view, SB_BOTH, FALSE);
    const RECT hidden = ClientRectOf(view);
    EXPECT_EQ(hidden.right, 300);
    EXPECT_EQ(hidden.bottom, 200);
    ShowScrollBar(view, SB_HORZ, TRUE);
    EXPECT_EQ(ClientRectOf(view).bottom, 200 - GetSystemMetrics(SM_CYHSCROLL));
}

TEST_F(ScrollBarTest, WindowWithoutBarsHasNone) {
    const HWND plain = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent);
    EXPECT_FALSE(TestScrollBarAction(plain, SB_VERT, TestScrollAction::LineDown));
    // The number was not returned by any window creation in this test; reading its position must
    // give 0.
    EXPECT_EQ(GetScrollPos(0x7777, SB_VERT), 0);
}

TEST_F(ScrollBarTest, ControlStateIsKeptApartFromTheWindowBars) {
    const HWND control = CreateWindow("scrollbar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, 100, 16, parent, 0,
                                      0, nullptr);
    // SB_CTL addresses the control's own state. Its width must stay 100, as a range set this way
    // may not add a bar along the window's edge.
    SetScrollRange(control, SB_CTL, 0, 255, FALSE);
    EXPECT_EQ(SetScrollPos(control, SB_CTL, 300, TRUE), 0);
    EXPECT_EQ(GetScrollPos(control, SB_CTL), 255);
    EXPECT_EQ(ClientRectOf(control).right, 100) << "a control's range shows no window bar";
}

} // namespace
