// Input from Qt: keys to virtual-key messages and characters, the mouse in client
// coordinates with capture, focus, and closing from the desktop.
#include "window_fixture.h"

namespace {

// Checks how keys, pointer events, focus changes and desktop close requests turn into window
// messages. Each test feeds in an event with a helper such as TestPressKey or TestMouse, usually
// pumps the queue, then compares the messages the fixture recorded with an expected list. SetUp
// leaves one focused top-level window and an empty log, so what a test reads back comes from its
// own actions. Tests that need the window procedure to react install a hook in answer: a value is
// the reply to the message, and nullopt lets normal handling go on.
class InputTest : public WindowTest {
protected:
    // The pump comes before ClearLog so that messages from creating, activating and focusing the
    // window are handled and dropped here; otherwise they would show up in the lists the tests
    // compare.
    void SetUp() override {
        WindowTest::SetUp();
        window = MakeTopLevel(200, 100);
        SetFocus(window);
        TestPumpMessages();
        ClearLog();
    }

    std::vector<std::pair<UINT, WPARAM>> Keys() const { return KeyMessagesOf(window); }

    // Gives the first recorded match for whichever window received it, or nullptr if there is
    // none. The pointer leads into recorded itself, so read it before the log is cleared or more
    // messages arrive.
    const RecordedMessage* Find(UINT message) const {
        for (const RecordedMessage& recordedMessage : recorded) {
            if (recordedMessage.message == message) {
                return &recordedMessage;
            }
        }
        return nullptr;
    }

    // The top-level window that holds the focus when a test begins. A test may destroy it or put
    // another in its place.
    HWND window = 0;
};

using KeyList = std::vector<std::pair<UINT, WPARAM>>;

struct KeyCase {
    // Serves both as the key text for TestPressKey and as the source of the test's name, so it
    // must be unique in the table and hold just letters, digits and '+'.
    const char* keys;
    KeyList expected;
};

class KeyTranslationTest : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

// Compares the whole sequence, so a stray or missing character message fails as surely as a wrong
// key code.
TEST_P(KeyTranslationTest, QtKeyBecomesVirtualKeyMessagesAndCharacters) {
    ASSERT_TRUE(TestPressKey(GetParam().keys));
    TestPumpMessages();
    EXPECT_EQ(Keys(), GetParam().expected) << GetParam().keys;
}

// Navigation and function keys yield no character message. Ctrl+C yields character 3, which is 'C'
// (0x43) less 0x40. F10 comes as a system key even without Alt, and after Alt+X the release of Alt
// is a plain WM_KEYUP while that of X is WM_SYSKEYUP.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTranslationTest,
    ::testing::Values(
        KeyCase{"PgDown", {{WM_KEYDOWN, VK_NEXT}, {WM_KEYUP, VK_NEXT}}},
        KeyCase{"PgUp", {{WM_KEYDOWN, VK_PRIOR}, {WM_KEYUP, VK_PRIOR}}},
        KeyCase{"Home", {{WM_KEYDOWN, VK_HOME}, {WM_KEYUP, VK_HOME}}},
        KeyCase{"End", {{WM_KEYDOWN, VK_END}, {WM_KEYUP, VK_END}}},
        KeyCase{"Left", {{WM_KEYDOWN, VK_LEFT}, {WM_KEYUP, VK_LEFT}}},
        KeyCase{"Down", {{WM_KEYDOWN, VK_DOWN}, {WM_KEYUP, VK_DOWN}}},
        KeyCase{"F3", {{WM_KEYDOWN, VK_F3}, {WM_KEYUP, VK_F3}}},
        KeyCase{"F10", {{WM_SYSKEYDOWN, VK_F10}, {WM_SYSKEYUP, VK_F10}}},
        KeyCase{"A", {{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}}},
        KeyCase{"Shift+A",
                {{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 'A'}, {WM_KEYUP, 'A'}, {WM_KEYUP, VK_SHIFT}}},
        KeyCase{"Ctrl+Ins",
                {{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, VK_INSERT}, {WM_KEYUP, VK_INSERT}, {WM_KEYUP, VK_CONTROL}}},
        KeyCase{"Ctrl+C",
                {{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'C'}, {WM_CHAR, 3}, {WM_KEYUP, 'C'}, {WM_KEYUP, VK_CONTROL}}},
        KeyCase{"Alt+X",
                {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'X'}, {WM_SYSCHAR, 'x'}, {WM_SYSKEYUP, 'X'}, {WM_KEYUP, VK_MENU}}},
        KeyCase{"Return", {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, '\r'}, {WM_KEYUP, VK_RETURN}}},
        KeyCase{"Tab", {{WM_KEYDOWN, VK_TAB}, {WM_CHAR, '\t'}, {WM_KEYUP, VK_TAB}}},
        KeyCase{"Del", {{WM_KEYDOWN, VK_DELETE}, {WM_KEYUP, VK_DELETE}}},
        KeyCase{"Space", {{WM_KEYDOWN, VK_SPACE}, {WM_CHAR, ' '}, {WM_KEYUP, VK_SPACE}}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
        // GoogleTest accepts letters, digits and underscores in a parameter name, so "Ctrl+Ins"
        // becomes "Ctrl_Ins".
        std::string name = info.param.keys;
        for (char& c : name) {
            if (c == '+') {
                c = '_';
            }
        }
        return name;
    });

// Two presses with no release between them, the second marked as auto-repeat. In lParam the low
// word is the repeat count, bits 16 to 23 the scan code, bit 24 the extended-key flag and bit 30
// the key's previous state; a first press of 0x01510001 meets the checks below.
TEST_F(InputTest, KeyMessageFlagsCarryScanCodeRepeatAndTransition) {
    ASSERT_TRUE(TestKeyDown("PgDown", false));
    ASSERT_TRUE(TestKeyDown("PgDown", true));
    TestPumpMessages();
    std::vector<LPARAM> downs;
    for (const RecordedMessage& message : Log(window)) {
        if (message.message == WM_KEYDOWN) {
            downs.push_back(message.lParam);
        }
    }
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(LOWORD(downs[0]), 1) << "repeat count";
    EXPECT_EQ((downs[0] >> 16) & 0xFF, 0x51) << "scan code of Page Down";
    EXPECT_TRUE(downs[0] & (1 << 24)) << "an extended key";
    EXPECT_FALSE(downs[0] & (1 << 30)) << "first press: the key was up";
    EXPECT_TRUE(downs[1] & (1 << 30)) << "auto-repeat: the key was down";
}

TEST_F(InputTest, AltF4ClosesTheTopLevelWindowFromAChild) {
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, window);
    SetFocus(child);
    ClearLog();
    ASSERT_TRUE(TestPressKey("Alt+F4"));
    TestPumpMessages();
    // Held as a copy, so it can still be examined once the loop over the log has ended.
    std::optional<RecordedMessage> down;
    for (const RecordedMessage& message : Log(child)) {
        if (message.message == WM_SYSKEYDOWN && message.wParam == VK_F4) {
            down = message;
        }
    }
    ASSERT_TRUE(down.has_value());
    EXPECT_TRUE(down->lParam & (1 << 29)) << "Alt is down";
    // The key press went to the child, but the closing sequence must appear at the top-level
    // window, in this order. The log is still readable after the window is gone.
    EXPECT_EQ(MessagesOf(window, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
              (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(InputTest, CloseFromTheDesktopReachesTheProcedureWhichMayRefuse) {
    answer = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Replying 0 to WM_CLOSE keeps the default handling, which would destroy the window, from
        // running. Clearing the hook further down brings that handling back.
        if (message == WM_CLOSE) {
            return 0;
        }
        return std::nullopt;
    };
    TestCloseFromDesktop(window);
    TestPumpMessages();
    EXPECT_EQ(MessagesOf(window, {WM_CLOSE}).size(), 1u);
    EXPECT_TRUE(IsWindow(window)) << "Qt never closes the window by itself";
    answer = nullptr;
    TestCloseFromDesktop(window);
    TestPumpMessages();
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(InputTest, KeyStateFollowsTheMessageBeingHandled) {
    // Both starting values would fail the checks at the end, so a hook that never ran cannot pass:
    // 0 is not below zero, and -1 is not at least zero. GetKeyState sets the top bit for a key
    // that is down, which makes the int16_t negative.
    int16_t controlDuringInsert = 0;
    int16_t controlAfter = -1;
    answer = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_KEYDOWN && wParam == VK_INSERT) {
            controlDuringInsert = GetKeyState(VK_CONTROL);
        }
        if (message == WM_KEYUP && wParam == VK_CONTROL) {
            controlAfter = GetKeyState(VK_CONTROL);
        }
        return std::nullopt;
    };
    TestPressKey("Ctrl+Ins");
    TestPumpMessages();
    EXPECT_LT(controlDuringInsert, 0) << "Ctrl down while Insert is handled";
    EXPECT_GE(controlAfter, 0);
}

TEST_F(InputTest, TranslateMessageMakesCharactersForPostedKeys) {
    PostMessage(window, WM_KEYDOWN, 'Q', 1);
    TestPumpMessages();
    // Without Shift the letter comes out in lower case. There is no WM_KEYUP because just the key
    // press was posted.
    EXPECT_EQ(Keys(), (KeyList{{WM_KEYDOWN, 'Q'}, {WM_CHAR, 'q'}}));
}

TEST_F(InputTest, KeysGoToTheFocusWindow) {
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, window);
    // SetFocus returns the window that held the focus before.
    EXPECT_EQ(SetFocus(child), window);
    EXPECT_EQ(GetFocus(), child);
    ClearLog();
    TestPressKey("Up");
    TestPumpMessages();
    EXPECT_EQ(MessagesOf(child, {WM_KEYDOWN}).size(), 1u);
    EXPECT_TRUE(MessagesOf(window, {WM_KEYDOWN}).empty());
}

TEST_F(InputTest, WithoutFocusKeysReachTheActiveWindowAsSystemKeys) {
    // With no focus window, a plain arrow key goes to the active window as WM_SYSKEYDOWN and
    // WM_SYSKEYUP, although Alt is not down.
    SetFocus(0);
    ClearLog();
    TestPressKey("Up");
    TestPumpMessages();
    EXPECT_EQ(Keys(), (KeyList{{WM_SYSKEYDOWN, VK_UP}, {WM_SYSKEYUP, VK_UP}}));
}

TEST_F(InputTest, FocusChangeTellsBothWindows) {
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, window);
    ClearLog();
    SetFocus(child);
    const std::vector<RecordedMessage> log = Log();
    // Guards the indexing below and leaves room for further messages after the first two. The
    // loser is told first, and each wParam names the other window.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0].window, window);
    EXPECT_EQ(log[0].message, WM_KILLFOCUS);
    EXPECT_EQ(log[0].wParam, child);
    EXPECT_EQ(log[1].window, child);
    EXPECT_EQ(log[1].message, WM_SETFOCUS);
    EXPECT_EQ(log[1].wParam, window);
    ClearLog();
    EXPECT_EQ(SetFocus(child), child);
    EXPECT_TRUE(Log().empty()) << "no change, no messages";
}

TEST_F(InputTest, DestroyingTheFocusChildGivesTheFocusToItsParent) {
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, window);
    SetFocus(child);
    DestroyWindow(child);
    EXPECT_EQ(GetFocus(), window);
    // The top-level window has no parent to take over, so the focus ends at 0.
    DestroyWindow(window);
    EXPECT_EQ(GetFocus(), 0);
}

TEST_F(InputTest, MainWindowPassesTheFocusOnAsTheShellDoes) {
    const HWND view = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, window);
    answer = [view](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The test on hwnd keeps the view's own WM_SETFOCUS from setting the focus again. The
        // nested SetFocus runs inside the outer one, which must not put the focus back on the main
        // window when it resumes.
        if (message == WM_SETFOCUS && hwnd != view) {
            SetFocus(view);
            return 0;
        }
        return std::nullopt;
    };
    // The window already has the focus from SetUp; without giving it up first, the next call would
    // change nothing and send no WM_SETFOCUS.
    SetFocus(0);
    SetFocus(window);
    EXPECT_EQ(GetFocus(), view);
}

// --- Mouse ------------------------------------------------------------------------------

struct MouseMessage {
    UINT message;
    // Signed, because under capture the pointer can lie left of or above the client area.
    int16_t x, y;
    WPARAM keys;
    bool operator==(const MouseMessage&) const = default;
};

// Lets a failed comparison print readable entries. The message is in hex, and std::dec must follow
// it or the coordinates would be printed in hex too.
std::ostream& operator<<(std::ostream& out, const MouseMessage& m) {
    return out << std::hex << m.message << std::dec << "@(" << m.x << "," << m.y << ") keys " << m.keys;
}

class MouseTest : public InputTest {
protected:
    // Keeps the messages in the mouse range, which leaves out WM_SETCURSOR. LOWORD and HIWORD are
    // unsigned, so the casts restore the sign: -12 is carried as 65524.
    std::vector<MouseMessage> Mouse(HWND target) const {
        std::vector<MouseMessage> result;
        for (const RecordedMessage& message : Log(target)) {
            if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST) {
                result.push_back(MouseMessage{message.message, static_cast<int16_t>(LOWORD(message.lParam)),
                                              static_cast<int16_t>(HIWORD(message.lParam)), message.wParam});
            }
        }
        return result;
    }
};

TEST_F(MouseTest, ClickAndDragArriveInClientCoordinates) {
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 30, 20, 100, 60, window);
    TestPumpMessages();
    ClearLog();
    TestMouse(child, TestMouseAction::Press, 5, 6);
    TestMouse(child, TestMouseAction::Move, 15, 16);
    TestMouse(child, TestMouseAction::Release, 15, 16);
    TestPumpMessages();
    // The key flags describe the buttons after the event, so the press already carries MK_LBUTTON
    // and the release has 0.
    const std::vector<MouseMessage> expected = {{WM_LBUTTONDOWN, 5, 6, MK_LBUTTON},
                                                {WM_MOUSEMOVE, 15, 16, MK_LBUTTON},
                                                {WM_LBUTTONUP, 15, 16, 0}};
    EXPECT_EQ(Mouse(child), expected);
    EXPECT_TRUE(Mouse(window).empty());
}

TEST_F(MouseTest, CaptureGivesSignedCoordinatesOutsideTheClientArea) {
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 30, 20, 100, 60, window);
    TestPumpMessages();
    EXPECT_EQ(SetCapture(child), 0);
    EXPECT_EQ(GetCapture(), child);
    ClearLog();
    TestMouse(child, TestMouseAction::Move, -12, -7);
    // Pumping between the moves keeps them apart; two moves waiting together would be merged into
    // the later one.
    TestPumpMessages();
    TestMouse(child, TestMouseAction::Move, 130, 90);
    TestPumpMessages();
    const std::vector<MouseMessage> expected = {{WM_MOUSEMOVE, -12, -7, 0}, {WM_MOUSEMOVE, 130, 90, 0}};
    EXPECT_EQ(Mouse(child), expected);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(MouseTest, WithoutCaptureThePointerDecidesTheWindow) {
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 30, 20, 100, 60, window);
    TestPumpMessages();
    ClearLog();
    // (-10, -10) in the child is (20, 10) in its parent.
    TestMouse(child, TestMouseAction::Move, -10, -10);
    TestPumpMessages();
    EXPECT_TRUE(Mouse(child).empty());
    EXPECT_EQ(Mouse(window), (std::vector<MouseMessage>{{WM_MOUSEMOVE, 20, 10, 0}}));
}

TEST_F(MouseTest, DoubleClickNeedsTheClassStyle) {
    struct Case {
        UINT classStyle;
        // The message expected for the second press; the other five are the same in both cases.
        UINT second;
    };
    for (const Case& c : {Case{0, WM_LBUTTONDOWN}, Case{CS_DBLCLKS, WM_LBUTTONDBLCLK}}) {
        TestResetWindows();
        // With the clock advanced by hand, the time between presses does not depend on how fast
        // the test runs.
        TestUseManualClock();
        RegisterTestClass(c.classStyle);
        window = MakeTopLevel(100, 100);
        ClearLog();
        TestMouse(window, TestMouseAction::Press, 10, 10);
        TestMouse(window, TestMouseAction::Release, 10, 10);
        TestMouse(window, TestMouseAction::DoubleClick, 10, 10);
        TestMouse(window, TestMouseAction::Release, 10, 10);
        // Later, a press is a single click again.
        TestAdvanceTime(2000);
        TestMouse(window, TestMouseAction::Press, 10, 10);
        TestMouse(window, TestMouseAction::Release, 10, 10);
        TestPumpMessages();
        std::vector<UINT> kinds;
        for (const MouseMessage& m : Mouse(window)) {
            kinds.push_back(m.message);
        }
        EXPECT_EQ(kinds, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, c.second, WM_LBUTTONUP, WM_LBUTTONDOWN,
                                            WM_LBUTTONUP}));
    }
}

TEST_F(MouseTest, MovesWaitingInTheQueueAreMerged) {
    TestMouse(window, TestMouseAction::Move, 1, 1);
    TestMouse(window, TestMouseAction::Move, 2, 2);
    TestMouse(window, TestMouseAction::Move, 3, 3);
    TestPumpMessages();
    EXPECT_EQ(Mouse(window), (std::vector<MouseMessage>{{WM_MOUSEMOVE, 3, 3, 0}}));
}

TEST_F(MouseTest, PointerOverAWindowAsksForItsCursor) {
    TestMouse(window, TestMouseAction::Move, 4, 4);
    // Looked up without pumping: the cursor request must arrive during the move itself, not wait
    // in the queue. The low word of lParam is the hit-test result and the high word the mouse
    // message behind the request.
    const RecordedMessage* cursor = Find(WM_SETCURSOR);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->wParam, window);
    EXPECT_EQ(LOWORD(cursor->lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(cursor->lParam), WM_MOUSEMOVE);
}

TEST_F(MouseTest, DisabledWindowGetsNoMouseInput) {
    EnableWindow(window, FALSE);
    ClearLog();
    TestMouse(window, TestMouseAction::Press, 4, 4);
    TestPumpMessages();
    EXPECT_TRUE(Mouse(window).empty());
}

} // namespace
