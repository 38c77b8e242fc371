// The "scrollbar" control class: SB_CTL range and position, and the user's mouse and key
// actions reaching the parent as WM_HSCROLL / WM_VSCROLL with the control in lParam.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <win/testing.h>
#include <windows.h>

namespace {

constexpr int RedBar = 100;   // horizontal, after the label "&Red"
constexpr int LevelBar = 101; // vertical

// One WM_HSCROLL or WM_VSCROLL as the dialog received it, already taken apart: wParam is the code,
// the low word of lParam the position, the high word the control.
struct ScrollSeen {
    UINT message;
    WORD code;
    WORD position;
    HWND control;
    bool operator==(const ScrollSeen&) const = default;
};

// Kept at namespace scope because the dialog procedure is a plain callback with no way to reach
// the fixture. SetUp empties it, and tests that act repeatedly clear it before each action so that
// the indices 0 and 1 mean that action.
std::vector<ScrollSeen> scrolls;

// Returning TRUE for WM_INITDIALOG leaves the choice of the first focus to the dialog manager.
// Scroll messages of both directions go into the same list, so their order of arrival is kept.
BOOL CALLBACK RecordingProcedure(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL:
        scrolls.push_back({message, wParam, LOWORD(lParam), static_cast<HWND>(HIWORD(lParam))});
        return TRUE;
    default: return FALSE;
    }
}

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
// The order matters: it is the Tab order, and the label must stand directly before the red bar,
// because the mnemonic of a static text passes the focus to the next control that can take it.
const DialogItemTemplate Items[] = {
    {"static", "&Red", -1, Child | SS_LEFT | WS_GROUP, 4, 6, 20, 8},
    {"scrollbar", "", RedBar, Child | SBS_HORZ | WS_TABSTOP, 30, 6, 100, 9},
    {"scrollbar", "", LevelBar, Child | SBS_VERT | WS_TABSTOP, 140, 4, 9, 60},
    {"button", "OK", IDOK, Child | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 4, 70, 40, 14},
};
const DialogResource Template{"ScrollDialog", WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE,
                              10, 10, 170, 90, "Scroll", nullptr, 0, Items};

class ScrollBarControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestResetWindows();
        TestUseManualClock();
        scrolls.clear();
        dialog = CreateDialogIndirectParam(0, &Template, 0, RecordingProcedure, 0);
        ASSERT_NE(dialog, 0);
        red = GetDlgItem(dialog, RedBar);
        level = GetDlgItem(dialog, LevelBar);
        // The range has to come before the position: a new control goes from 0 to 100, so setting
        // 128 first would leave the thumb at 100.
        SetScrollRange(red, SB_CTL, 0, 255, FALSE);
        SetScrollPos(red, SB_CTL, 128, TRUE);
        Pump();
    }
    void TearDown() override { TestResetWindows(); }

    void Pump() { TestPumpMessagesWithDialog(dialog); }
    void Press(const std::string& keys) {
        // A failed ASSERT leaves only this helper, not the test that called it; the key's name is
        // printed to tell which call it was.
        ASSERT_TRUE(TestPressKey(keys)) << keys;
        Pump();
    }

    HWND dialog = 0;
    HWND red = 0;
    HWND level = 0;
};

TEST_F(ScrollBarControlTest, RangeAndPositionBelongToTheProgram) {
    EXPECT_EQ(GetScrollPos(red, SB_CTL), 128);
    // The return value is the position before the call, hence 128, while the new position is cut
    // from 300 to 255.
    EXPECT_EQ(SetScrollPos(red, SB_CTL, 300, TRUE), 128); // kept inside the range
    EXPECT_EQ(GetScrollPos(red, SB_CTL), 255);
    SetScrollRange(red, SB_CTL, 0, 100, TRUE); // a smaller range takes the position along
    EXPECT_EQ(GetScrollPos(red, SB_CTL), 100);

    // The SBM_ messages are the same state.
    EXPECT_EQ(SendMessage(red, SBM_SETPOS, 40, TRUE), 100);
    EXPECT_EQ(SendMessage(red, SBM_GETPOS, 0, 0), 40);
    // Both limits travel as 16-bit words in one lParam, so -5 is sent as 0xFFFB and must come back
    // with its sign.
    SendMessage(red, SBM_SETRANGE, FALSE, MAKELPARAM(-5, 60));
    int range[2] = {0, 0};
    SendMessage(red, SBM_GETRANGE, 0, reinterpret_cast<LPARAM>(range));
    EXPECT_EQ(range[0], -5);
    EXPECT_EQ(range[1], 60);

    // A new control starts at 0 in 0 to 100.
    int minimum = -1;
    // The -1 start values differ from both expected limits, so a call that wrote nothing would
    // fail the checks below.
    int maximum = -1;
    GetScrollRange(level, SB_CTL, &minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 100);
    EXPECT_EQ(GetScrollPos(level, SB_CTL), 0);
}

// The second argument of each call would be 5 if a position were stored anywhere; a button and the
// dialog itself both have to keep answering 0.
TEST_F(ScrollBarControlTest, SbCtlOnAWindowThatIsNoScrollBarDoesNothing) {
    const HWND ok = GetDlgItem(dialog, IDOK);
    EXPECT_EQ(SetScrollPos(ok, SB_CTL, 5, TRUE), 0);
    EXPECT_EQ(GetScrollPos(ok, SB_CTL), 0);
    EXPECT_EQ(SetScrollPos(dialog, SB_CTL, 5, TRUE), 0);
    EXPECT_EQ(GetScrollPos(dialog, SB_CTL), 0);
}

TEST_F(ScrollBarControlTest, ClicksSendTheirCodeThenEndScrollAndLeaveTheThumb) {
    struct Case {
        TestScrollAction action;
        WORD code;
    };
    for (const Case& c : {Case{TestScrollAction::LineUp, SB_LINEUP}, Case{TestScrollAction::LineDown, SB_LINEDOWN},
                          Case{TestScrollAction::PageUp, SB_PAGEUP}, Case{TestScrollAction::PageDown, SB_PAGEDOWN},
                          Case{TestScrollAction::ToMinimum, SB_TOP}, Case{TestScrollAction::ToMaximum, SB_BOTTOM}}) {
        scrolls.clear();
        // The focus is moved away before every action; otherwise the bar would still hold it from
        // the previous pass and the focus check would prove nothing.
        SetFocus(GetDlgItem(dialog, IDOK));
        ASSERT_TRUE(TestScrollBarAction(red, SB_CTL, c.action));
        Pump();
        // Stops here on a wrong count, since the lines below index both entries.
        ASSERT_EQ(scrolls.size(), 2u) << c.code;
        EXPECT_EQ(scrolls[0].message, static_cast<UINT>(WM_HSCROLL));
        EXPECT_EQ(scrolls[0].code, c.code);
        EXPECT_EQ(scrolls[0].control, red);
        EXPECT_EQ(scrolls[1].code, SB_ENDSCROLL);
        EXPECT_EQ(GetScrollPos(red, SB_CTL), 128) << "the program moves the thumb, not the bar";
        // The line and page codes are the ones up to SB_PAGEDOWN; SB_TOP and SB_BOTTOM have higher
        // values and are left out of the focus check.
        if (c.code <= SB_PAGEDOWN) {
            EXPECT_EQ(GetFocus(), red) << "a click gives the bar the focus";
        }
    }
    // The control's id comes from the window in the high word, as a dialog procedure asks.
    EXPECT_EQ(GetWindowWord(scrolls[0].control, GWW_ID), RedBar);
}

TEST_F(ScrollBarControlTest, DraggingTracksEachPositionThenReportsTheLast) {
    const int positions[] = {10, 40, 200};
    ASSERT_TRUE(TestDragScrollThumb(red, SB_CTL, positions, 3));
    Pump();
    // Three positions give five messages: one track each, the final position, then the end. The
    // 128 in the last row is not compared, as the loop skips the position of SB_ENDSCROLL.
    const std::vector<ScrollSeen> expected = {
        {WM_HSCROLL, SB_THUMBTRACK, 10, red},     {WM_HSCROLL, SB_THUMBTRACK, 40, red},
        {WM_HSCROLL, SB_THUMBTRACK, 200, red},    {WM_HSCROLL, SB_THUMBPOSITION, 200, red},
        {WM_HSCROLL, SB_ENDSCROLL, 128, red},
    };
    ASSERT_EQ(scrolls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(scrolls[i].code, expected[i].code) << i;
        EXPECT_EQ(scrolls[i].control, red) << i;
        if (expected[i].code != SB_ENDSCROLL) {
            EXPECT_EQ(scrolls[i].position, expected[i].position) << i;
        }
    }
}

TEST_F(ScrollBarControlTest, KeysOfTheFocusedBarScrollAndEndAtTheirRelease) {
    struct Case {
        const char* key;
        WORD code;
    };
    // All eight keys are tried on both bars, so Left also means a line up on the vertical bar and
    // Up does on the horizontal one. Only the message tells the direction of the bar.
    for (HWND bar : {red, level}) {
        SetFocus(bar);
        for (const Case& c : {Case{"Left", SB_LINEUP}, Case{"Up", SB_LINEUP}, Case{"Right", SB_LINEDOWN},
                              Case{"Down", SB_LINEDOWN}, Case{"PgUp", SB_PAGEUP}, Case{"PgDown", SB_PAGEDOWN},
                              Case{"Home", SB_TOP}, Case{"End", SB_BOTTOM}}) {
            scrolls.clear();
            // One press covers the key going down and up, which is why exactly two messages are
            // expected: the code, then SB_ENDSCROLL.
            Press(c.key);
            ASSERT_EQ(scrolls.size(), 2u) << c.key;
            EXPECT_EQ(scrolls[0].message, static_cast<UINT>(bar == red ? WM_HSCROLL : WM_VSCROLL)) << c.key;
            EXPECT_EQ(scrolls[0].code, c.code) << c.key;
            EXPECT_EQ(scrolls[0].control, bar) << c.key;
            EXPECT_EQ(scrolls[1].code, SB_ENDSCROLL) << c.key;
            EXPECT_EQ(GetFocus(), bar) << c.key;
        }
    }
}

TEST_F(ScrollBarControlTest, LabelMnemonicAndTabReachTheBar) {
    SetFocus(GetDlgItem(dialog, IDOK));
    // The label cannot take the focus itself, so Alt+R lands on the bar after it. The Tabs then
    // follow the template order: red, level, OK.
    Press("Alt+R");
    EXPECT_EQ(GetFocus(), red);
    Press("Tab");
    EXPECT_EQ(GetFocus(), level);
    Press("Tab");
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
}

TEST_F(ScrollBarControlTest, DisabledBarTakesNoAction) {
    EnableWindow(red, FALSE);
    EXPECT_FALSE(TestScrollBarAction(red, SB_CTL, TestScrollAction::LineDown));
    // Pumping first gives a message that was only posted the chance to arrive, so the empty list
    // means none was sent.
    Pump();
    EXPECT_TRUE(scrolls.empty());
    // The same action succeeds once the bar is enabled, which shows that the disabled state alone
    // caused the refusal.
    EnableWindow(red, TRUE);
    EXPECT_TRUE(TestScrollBarAction(red, SB_CTL, TestScrollAction::LineDown));
}

} // namespace
