// Message boxes: the test handler, and the real box waiting in the layer's own loop while
// painting, posted messages and timers go on.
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
