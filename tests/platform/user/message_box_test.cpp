// Message boxes: the test handler, the real box waiting in the layer's own loop while
// painting, posted messages and timers go on, and where the real box opens.
#include "window_fixture.h"

namespace {

using MessageBoxTest = WindowTest;

TEST_F(MessageBoxTest, HandlerSeesOwnerTextCaptionAndStyle) {
    const HWND owner = MakeTopLevel(100, 100);
    MessageBoxCall seen{};
    TestSetMessageBoxHandler([&seen](const MessageBoxCall& call) {
        seen = call;
        return IDNO;
    });
    EXPECT_EQ(MessageBox(owner, "Reload?", "Lisket", MB_YESNO | MB_ICONQUESTION), IDNO);
    TestSetMessageBoxHandler(nullptr);
    EXPECT_EQ(seen.owner, owner);
    EXPECT_EQ(seen.text, "Reload?");
    EXPECT_EQ(seen.caption, "Lisket");
    EXPECT_EQ(seen.style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
}

TEST_F(MessageBoxTest, RealBoxKeepsPaintingAndTimersGoingWhileItWaits) {
    // The box's loop sleeps in Qt's event processing; a 1 ms timer on the real clock wakes
    // it, so this test gives the clock back to real time.
    TestResetWindows();
    RegisterTestClass(0);
    int ticks = 0;
    int paintsDuringBox = 0;
    std::string textSeen;
    answer = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER) {
            // Posted before the box: it is dispatched by the box's loop.
            InvalidateRect(window, nullptr, TRUE);
            SetTimer(window, 1, 1, nullptr);
            return 0;
        }
        if (message == WM_PAINT) {
            ++paintsDuringBox;
            return std::nullopt;
        }
        if (message == WM_TIMER && ++ticks == 2) {
            KillTimer(window, 1);
            textSeen = TestOpenMessageBoxText();
            EXPECT_TRUE(TestAnswerMessageBox(IDRETRY));
        }
        return std::nullopt;
    };
    const HWND realOwner = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    PostMessage(realOwner, WM_USER, 0, 0);
    const int result = MessageBox(realOwner, "File in use", "Lisket", MB_RETRYCANCEL | MB_ICONEXCLAMATION);
    EXPECT_EQ(result, IDRETRY);
    EXPECT_EQ(ticks, 2);
    EXPECT_GE(paintsDuringBox, 1);
    EXPECT_EQ(textSeen, "File in use");
    EXPECT_TRUE(IsWindowEnabled(realOwner)) << "the owner takes input again";
    EXPECT_FALSE(TestAnswerMessageBox(IDOK)) << "no box is open any more";
}

TEST_F(MessageBoxTest, QuitDuringTheBoxEndsItAndReachesTheOuterLoop) {
    TestResetWindows();
    RegisterTestClass(0);
    const HWND owner = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    answer = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER) {
            PostQuitMessage(4);
            return 0;
        }
        return std::nullopt;
    };
    PostMessage(owner, WM_USER, 0, 0);
    EXPECT_EQ(MessageBox(owner, "Out of memory", "Fatal error", MB_OK | MB_ICONSTOP), 0);
    MSG msg{};
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.wParam, 4);
}

} // namespace

namespace {

// What one MessageBox call writes to standard error.
std::string EchoOf(LPCSTR text) {
    TestSetMessageBoxHandler([](const MessageBoxCall&) { return IDOK; });
    testing::internal::CaptureStderr();
    MessageBox(0, text, "Error", MB_OK);
    std::string echoed = testing::internal::GetCapturedStderr();
    TestSetMessageBoxHandler(nullptr);
    return echoed;
}

TEST(MessageBoxEcho, EveryTextGoesToStandardErrorWithTheProgramsName) {
    const std::string name = std::string(program_invocation_short_name) + ": ";
    EXPECT_EQ(EchoOf("Not enough memory"), name + "Not enough memory\n");
    EXPECT_EQ(EchoOf("Can't handle\nHope"), name + "Can't handle\nHope\n");
    EXPECT_EQ(EchoOf("caf\xE9"), name + "caf\xC3\xA9\n") << "Windows-1252 in, UTF-8 out";
    SetMessageBoxEchoReason("Is a directory");
    EXPECT_EQ(EchoOf("Unable to open /tmp"), name + "Unable to open /tmp: Is a directory\n");
    EXPECT_EQ(EchoOf("Unable to open /tmp"), name + "Unable to open /tmp\n") << "a reason serves one box";
}

TEST(MessageBoxEcho, TheReasonNeverReachesTheBox) {
    std::string seen;
    TestSetMessageBoxHandler([&seen](const MessageBoxCall& call) {
        seen = call.text;
        return IDOK;
    });
    SetMessageBoxEchoReason("No such file or directory");
    testing::internal::CaptureStderr();
    MessageBox(0, "Unable to open x", "Error", MB_OK);
    testing::internal::GetCapturedStderr();
    TestSetMessageBoxHandler(nullptr);
    EXPECT_EQ(seen, "Unable to open x");
}

} // namespace

namespace {

// Where a real box opens: centred on its owner, inside the screen, and wide enough for
// its caption on the desktop's title bar.
class MessageBoxPlacementTest : public WindowTest {
protected:
    // Shows a real box owned by `owner` (0: none) and reads where it is once it is open;
    // a timer on `timerWindow` answers it.
    TestMessageBoxPlacement ShowAndMeasure(HWND owner, HWND timerWindow, const char* caption, const char* text) {
        TestMessageBoxPlacement seen{};
        bool measured = false;
        answer = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_TIMER && window == timerWindow) {
                KillTimer(window, 1);
                seen = TestOpenMessageBoxPlacement();
                measured = true;
                EXPECT_TRUE(TestAnswerMessageBox(IDOK));
            }
            return std::nullopt;
        };
        SetTimer(timerWindow, 1, 1, nullptr);
        MessageBox(owner, text, caption, MB_OK | MB_ICONINFORMATION);
        answer = nullptr;
        EXPECT_TRUE(measured);
        return seen;
    }

    void SetUp() override {
        WindowTest::SetUp();
        // The box's loop sleeps in Qt's event processing; a 1 ms timer on the real clock
        // wakes it.
        TestResetWindows();
        RegisterTestClass(0);
    }

    static RECT RectOf(HWND window) {
        RECT rect{};
        GetWindowRect(window, &rect);
        return rect;
    }

    static void ExpectOnScreen(const RECT& frame) {
        EXPECT_GE(frame.left, 0);
        EXPECT_GE(frame.top, 0);
        EXPECT_LE(frame.right, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_LE(frame.bottom, GetSystemMetrics(SM_CYSCREEN));
    }
};

TEST_F(MessageBoxPlacementTest, ABoxOpensCentredOnItsOwner) {
    const HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 20, 420, 320);
    TestPumpMessages();
    const RECT ownerRect = RectOf(owner);
    const TestMessageBoxPlacement box = ShowAndMeasure(owner, owner, "Information", "'nothere' not found");
    EXPECT_GT(box.frame.right - box.frame.left, 0);
    EXPECT_NEAR((box.frame.left + box.frame.right) / 2, (ownerRect.left + ownerRect.right) / 2, 1);
    EXPECT_NEAR((box.frame.top + box.frame.bottom) / 2, (ownerRect.top + ownerRect.bottom) / 2, 1);
}

TEST_F(MessageBoxPlacementTest, ABoxStaysOnTheScreenBesideAnOwnerPartlyOffIt) {
    const HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 20, 300, 200);
    TestPumpMessages();
    MoveWindow(owner, GetSystemMetrics(SM_CXSCREEN) - 60, GetSystemMetrics(SM_CYSCREEN) - 40, 300, 200, TRUE);
    TestPumpMessages();
    ExpectOnScreen(ShowAndMeasure(owner, owner, "Information", "'nothere' not found").frame);
}

TEST_F(MessageBoxPlacementTest, ABoxWithoutOwnerOpensCentredOnTheScreen) {
    const HWND timer = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    const TestMessageBoxPlacement box = ShowAndMeasure(0, timer, "Error", "Unable to open /tmp/x");
    ExpectOnScreen(box.frame);
    EXPECT_NEAR((box.frame.left + box.frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((box.frame.top + box.frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
}

// A short text makes a narrow box; the caption decides the width then.
TEST_F(MessageBoxPlacementTest, TheCaptionIsNeverCut) {
    const HWND owner = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 20, 420, 320);
    TestPumpMessages();
    const TestMessageBoxPlacement shortCaption = ShowAndMeasure(owner, owner, "I", "x");
    const TestMessageBoxPlacement information = ShowAndMeasure(owner, owner, "Information", "x");
    const TestMessageBoxPlacement longCaption =
        ShowAndMeasure(owner, owner, "Information about a caption longer than its text", "x");
    for (const TestMessageBoxPlacement& box : {shortCaption, information, longCaption}) {
        EXPECT_GE(box.frame.right - box.frame.left, box.captionWidthNeeded);
    }
    EXPECT_GT(information.captionWidthNeeded, shortCaption.captionWidthNeeded);
    EXPECT_GT(longCaption.frame.right - longCaption.frame.left, information.frame.right - information.frame.left)
        << "a longer caption widens the box";
}

} // namespace
