// Focus and activation across two top-level windows, as Qt reports activation late.
#include "window_fixture.h"

namespace {

class FocusTest : public WindowTest {};

TEST_F(FocusTest, TwoFocusChangesBeforeTheDesktopAnswersSettle) {
    const HWND first = MakeTopLevel(200, 100);
    const HWND firstChild = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, first, 1);
    const HWND second = MakeTopLevel(200, 100);
    const HWND secondChild = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, second, 1);
    TestPumpMessages();
    // Both requests reach the desktop before it has answered the first one; its late
    // answers must not make the two windows ask for activation in turn for ever (this
    // pump used not to return). Which of the two ends active is the desktop's answer.
    SetFocus(firstChild);
    SetFocus(secondChild);
    TestPumpMessages();
    const HWND active = GetActiveWindow();
    ASSERT_TRUE(active == first || active == second);
    const HWND focus = GetFocus();
    EXPECT_TRUE(focus == active || GetParent(focus) == active) << "the focus lies in the active window";
    // A later focus change is followed again.
    SetFocus(secondChild);
    TestPumpMessages();
    EXPECT_EQ(GetFocus(), secondChild);
    EXPECT_EQ(GetActiveWindow(), second);
}

} // namespace
