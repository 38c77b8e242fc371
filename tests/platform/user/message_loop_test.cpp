// The queue and the loop: retrieval order, posting and sending, quitting, timers.
#include "window_fixture.h"

namespace {

using MessageLoopTest = WindowTest;

// Both timers come due at the same 50 ms, so the log shows how the waiting kinds rank: timer 1 is
// delivered, its handler queues a post and a paint, and both overtake timer 2, which was due
// before either existed.
TEST_F(MessageLoopTest, PostedMessagesComeBeforePaintsAndPaintsBeforeTimers) {
    const HWND window = MakeTopLevel(100, 100);
    // Two timers fall due together; the first one's handler posts a message and
    // invalidates, so a posted message, a paint and a timer are all waiting at once.
    SetTimer(window, 1, 50, nullptr);
    SetTimer(window, 2, 50, nullptr);
    answer = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_TIMER && wParam == 1) {
            // Killed on its first tick, so timer 1 can add only one entry to the log.
            KillTimer(hwnd, 1);
            // The paint is asked for before the post, the reverse of the expected order; what the
            // test sees is therefore the ranking of the kinds and not the order of these two
            // calls.
            InvalidateRect(hwnd, nullptr, FALSE);
            PostMessage(hwnd, WM_USER, 0, 0);
        }
        return std::nullopt;
    };
    ClearLog();
    TestAdvanceTime(50);
    std::vector<std::pair<UINT, WPARAM>> seen;
    for (const RecordedMessage& message : Log(window)) {
        if (message.message == WM_TIMER || message.message == WM_USER || message.message == WM_PAINT) {
            // Only a timer's wParam (its id) matters here; the others are stored as 0 so the pairs
            // compare simply.
            seen.emplace_back(message.message, message.message == WM_TIMER ? message.wParam : 0);
        }
    }
    const std::vector<std::pair<UINT, WPARAM>> expected = {{WM_TIMER, 1}, {WM_USER, 0}, {WM_PAINT, 0}, {WM_TIMER, 2}};
    EXPECT_EQ(seen, expected);
}

TEST_F(MessageLoopTest, PaintStaysUntilTheWindowIsValidated) {
    const HWND window = MakeTopLevel(100, 100);
    InvalidateRect(window, nullptr, FALSE);
    MSG msg{};
    // Nothing is dispatched in this test, so no window procedure validates the window. PM_REMOVE
    // does not use up a WM_PAINT: it comes back for as long as there is an update region.
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    ValidateRect(window, nullptr);
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
}

TEST_F(MessageLoopTest, QuitComesAfterPostedMessagesAndCarriesItsCode) {
    // The quit is asked for before the post, yet WM_USER must come out first: a quit request waits
    // until no posted message is left.
    PostQuitMessage(3);
    PostAppMessage(GetCurrentTask(), WM_USER, 7, 0);
    MSG msg{};
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    // A message posted to the task belongs to no window, so its handle is 0.
    EXPECT_EQ(msg.hwnd, 0);
    // GetMessage returns FALSE for WM_QUIT but still fills in the message, which is how the exit
    // code 3 gets to the caller.
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3);
}

TEST_F(MessageLoopTest, PostedWmQuitEndsTheLoopToo) {
    // Here WM_QUIT is an ordinary posted message and not a PostQuitMessage request; GetMessage
    // must return FALSE for it as well.
    EXPECT_TRUE(PostAppMessage(GetCurrentTask(), WM_QUIT, 0, 0));
    MSG msg{};
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    // One more than the current task's handle stands for a task that is not running, and posting
    // to it is refused.
    EXPECT_FALSE(PostAppMessage(static_cast<HTASK>(GetCurrentTask() + 1), WM_USER, 0, 0));
}

TEST_F(MessageLoopTest, PumpStopsAtQuitAndReportsIt) {
    const HWND window = MakeTopLevel(10, 10);
    PostMessage(window, WM_USER, 0, 0);
    PostQuitMessage(0);
    TestPumpMessages();
    // Starts at -1 so that the 0 checked below must have been written by TestTakeQuit.
    int code = -1;
    EXPECT_TRUE(TestTakeQuit(&code));
    EXPECT_EQ(code, 0);
    // Taking the quit also clears it, so a second call finds none. The code pointer may be null.
    EXPECT_FALSE(TestTakeQuit(nullptr));
    EXPECT_EQ(MessagesOf(window, {WM_USER}).size(), 1u);
}

TEST_F(MessageLoopTest, PostAndSendToMissingWindowsFail) {
    EXPECT_FALSE(PostMessage(0x7777, WM_USER, 0, 0));
    EXPECT_EQ(SendMessage(0x7777, WM_USER, 0, 0), 0);
    // A handle that was valid once must fail like one that never was.
    const HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    DestroyWindow(window);
    EXPECT_FALSE(PostMessage(window, WM_USER, 0, 0));
}

TEST_F(MessageLoopTest, SendCallsTheProcedureAtOnceAndReturnsItsResult) {
    const HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    answer = [](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_USER) {
            return static_cast<LRESULT>(wParam) + lParam;
        }
        return std::nullopt;
    };
    // No message is pumped between the call and its result, so the 42 (40 + 2) can only come from
    // a direct call of the window procedure.
    EXPECT_EQ(SendMessage(window, WM_USER, 40, 2), 42);
}

TEST_F(MessageLoopTest, MessagesForADestroyedWindowAreDroppedQuietly) {
    const HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    PostMessage(window, WM_USER, 0, 0);
    DestroyWindow(window);
    // Clears what creating and destroying the window logged, so the log stays empty unless the
    // stale message is delivered.
    ClearLog();
    // The pump counts the message it took from the queue even though no window is left to receive
    // it: 1 counted, 0 logged.
    EXPECT_EQ(TestPumpMessages(), 1u);
    EXPECT_TRUE(Log().empty());
}

TEST_F(MessageLoopTest, WindowFilterTakesThatWindowAndItsChildrenOnly) {
    const HWND a = MakeTopLevel(50, 50);
    const HWND b = MakeTopLevel(50, 50);
    const HWND child = MakeWindow(WS_CHILD, 0, 0, 5, 5, a);
    // Posted first, so without the window filter b's message would be the one retrieved.
    PostMessage(b, WM_USER, 0, 0);
    PostMessage(child, WM_USER + 1, 0, 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, a, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, child);
    // The message for b is still queued, but the filter on a hides it.
    EXPECT_FALSE(PeekMessage(&msg, a, 0, 0, PM_REMOVE));
    // No window filter now, but a message range of exactly WM_USER. PM_NOREMOVE only looks, so the
    // same message can be taken afterwards.
    ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER, WM_USER, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, b);
    EXPECT_TRUE(PeekMessage(&msg, 0, WM_USER, WM_USER, PM_REMOVE)) << "NOREMOVE left it there";
}

TEST_F(MessageLoopTest, BroadcastReachesEveryTopLevelWindow) {
    const HWND a = MakeTopLevel(10, 10);
    const HWND b = MakeTopLevel(10, 10);
    const HWND child = MakeWindow(WS_CHILD, 0, 0, 5, 5, a);
    ClearLog();
    SendMessage(HWND_BROADCAST, WM_USER, 0, 0);
    EXPECT_EQ(MessagesOf(a, {WM_USER}).size(), 1u);
    EXPECT_EQ(MessagesOf(b, {WM_USER}).size(), 1u);
    // A broadcast goes to top-level windows only; the child hears of it only if its parent passes
    // it on.
    EXPECT_TRUE(MessagesOf(child, {WM_USER}).empty());
}

// --- Timers -----------------------------------------------------------------------------

TEST_F(MessageLoopTest, TimerTicksOncePerPeriodOfTheTestClock) {
    const HWND window = MakeTopLevel(10, 10);
    ClearLog();
    EXPECT_EQ(SetTimer(window, 99, 50, nullptr), 99);
    // The clock reaches 49, 50 and then 250 ms: no tick, the first tick, then four more at 100,
    // 150, 200 and 250, which makes five.
    TestAdvanceTime(49);
    EXPECT_TRUE(MessagesOf(window, {WM_TIMER}).empty());
    TestAdvanceTime(1);
    EXPECT_EQ(MessagesOf(window, {WM_TIMER}).size(), 1u);
    TestAdvanceTime(200);
    EXPECT_EQ(MessagesOf(window, {WM_TIMER}).size(), 5u);
    EXPECT_TRUE(KillTimer(window, 99));
    TestAdvanceTime(500);
    EXPECT_EQ(MessagesOf(window, {WM_TIMER}).size(), 5u);
    // The timer is already gone, so killing it again reports failure.
    EXPECT_FALSE(KillTimer(window, 99));
}

TEST_F(MessageLoopTest, SettingATimerAgainRestartsItWithTheNewPeriod) {
    const HWND window = MakeTopLevel(10, 10);
    SetTimer(window, 1, 1000, nullptr);
    TestAdvanceTime(900);
    // The old timer was due at 1000 ms. Setting the same id at 900 replaces it, so the next tick
    // is at 900 + 300 = 1200. The 299 ms step below ends at 1199, past the old due time, and must
    // stay silent.
    SetTimer(window, 1, 300, nullptr);
    ClearLog();
    TestAdvanceTime(299);
    EXPECT_TRUE(MessagesOf(window, {WM_TIMER}).empty());
    TestAdvanceTime(1);
    EXPECT_EQ(MessagesOf(window, {WM_TIMER}).size(), 1u);
}

TEST_F(MessageLoopTest, LongPeriodsBeyondSixteenBitsWork) {
    const HWND window = MakeTopLevel(10, 10);
    ClearLog();
    // 3,600,000 ms does not fit in 16 bits. Cut to 16 bits it would be 61,056, and the timer would
    // tick long before the hour is up.
    const DWORD hour = 3600u * 1000u;
    ASSERT_EQ(SetTimer(window, 1, hour, nullptr), 1);
    TestAdvanceTime(hour - 1);
    EXPECT_TRUE(MessagesOf(window, {WM_TIMER}).empty());
    TestAdvanceTime(1);
    EXPECT_EQ(MessagesOf(window, {WM_TIMER}).size(), 1u);
}

// Globals, because a timer procedure is a plain function pointer and cannot capture a test's
// locals. The tests that use the counter set it to 0 first.
int procedureTicks = 0;
UINT procedureId = 0;
void CALLBACK CountTicks(HWND, UINT message, UINT id, DWORD) {
    if (message == WM_TIMER) {
        ++procedureTicks;
        procedureId = id;
    }
}

TEST_F(MessageLoopTest, TimerProcedureReceivesTheTicksOfAWindowlessTimer) {
    procedureTicks = 0;
    // Without a window the id argument is not used as the id; SetTimer chooses one and returns it.
    // Two such timers need different ids, or killing one would hit the other.
    const UINT first = SetTimer(0, 0, 20, CountTicks);
    const UINT second = SetTimer(0, 0, 20, CountTicks);
    ASSERT_NE(first, 0);
    EXPECT_NE(first, second);
    KillTimer(0, second);
    // Only the first timer is left, and it ticks at 20, 40 and 60 ms.
    TestAdvanceTime(60);
    EXPECT_EQ(procedureTicks, 3);
    EXPECT_EQ(procedureId, first);
}

TEST_F(MessageLoopTest, ForgedTimerMessageCallsNoProcedure) {
    procedureTicks = 0;
    const HWND window = MakeTopLevel(10, 10);
    // WM_TIMER carries the timer procedure's address in lParam. No timer was set with this
    // procedure, so dispatching the message must not call it.
    MSG forged{window, WM_TIMER, 1, reinterpret_cast<LPARAM>(&CountTicks), 0, {0, 0}};
    DispatchMessage(&forged);
    EXPECT_EQ(procedureTicks, 0);
}

TEST_F(MessageLoopTest, TimersFailForMissingWindowsAndWhenMadeToFail) {
    EXPECT_EQ(SetTimer(0x7777, 1, 10, nullptr), 0);
    const HWND window = MakeTopLevel(10, 10);
    // Makes just the next SetTimer fail; the same call then works the second time.
    TestFailTimers(1);
    EXPECT_EQ(SetTimer(window, 1, 10, nullptr), 0);
    EXPECT_EQ(SetTimer(window, 1, 10, nullptr), 1);
}

TEST_F(MessageLoopTest, DestroyingAWindowKillsItsTimers) {
    const HWND window = MakeTopLevel(10, 10);
    SetTimer(window, 1, 10, nullptr);
    DestroyWindow(window);
    // KillTimer returns FALSE because the timer went with its window.
    EXPECT_FALSE(KillTimer(window, 1));
}

TEST_F(MessageLoopTest, TickCountFollowsTheTestClock) {
    const DWORD before = GetTickCount();
    TestAdvanceTime(1234);
    // The difference is unsigned, so it stays right even if the tick count wraps in between.
    EXPECT_EQ(GetTickCount() - before, 1234u);
}

} // namespace
