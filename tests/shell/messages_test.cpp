// Message reporting: caption, icon and text of each kind of box, its owner, and the quit
// request of a fatal error.
#include <gtest/gtest.h>
#include <windows.h>
#include <win/testing.h>

#include "shell/messages.h"
#include "support/message_box_recorder.h"

namespace {

// Calls the reporting functions directly and reads what reached the message box back from the
// recorder, which lists the calls in order, so index 0 is the first box shown. Windows are reset
// before and after each test. Two tests register a class named "Plain" and require success, so
// neither may find the other's registration in place. The tests about the waiting quit and the
// failing box set a handler of their own and check return values instead of the recorded calls.
class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override { TestResetWindows(); }
    void TearDown() override { TestResetWindows(); }
    MessageBoxRecorder boxes;
};

TEST_F(MessagesTest, EachKindHasItsCaptionAndIcon) {
    const std::string forty(40, 'w');
    Information("'%s' not found", forty.c_str());
    Error("Unable to open %s", "/home/user/notes.txt");
    FatalError("Out of memory");
    // An assertion, not an expectation: with fewer boxes the indexing below would run past the
    // end.
    ASSERT_EQ(boxes.Calls().size(), 3u);
    EXPECT_EQ(boxes.Calls()[0].text, "'" + forty + "' not found");
    EXPECT_EQ(boxes.Calls()[0].caption, "Information");
    EXPECT_EQ(boxes.Calls()[0].style, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(boxes.Calls()[1].text, "Unable to open /home/user/notes.txt");
    EXPECT_EQ(boxes.Calls()[1].caption, "Error");
    EXPECT_EQ(boxes.Calls()[1].style, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes.Calls()[2].text, "Out of memory");
    EXPECT_EQ(boxes.Calls()[2].caption, "Fatal error");
    EXPECT_EQ(boxes.Calls()[2].style, MB_OK | MB_ICONSTOP);
}

TEST_F(MessagesTest, NumbersAndLineBreaksAreFormatted) {
    Information("Can't handle more than %d lines.\nHope it's ok to skip what remains.", 16300);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Can't handle more than 16300 lines.\nHope it's ok to skip what remains.");
}

TEST_F(MessagesTest, ThePathIsShownWholeHoweverLong) {
    // The longest path that fits in PATH_MAX bytes with its terminating zero. With the 15
    // characters before it the message has PATH_MAX + 14, so MessageBufferSize must be at least
    // PATH_MAX + 15.
    std::string path(PATH_MAX - 1, 'p');
    path[0] = '/';
    Error("Unable to open %s", path.c_str());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Unable to open " + path);
}

TEST_F(MessagesTest, ATextBeyondTheBufferIsCutNotOverrun) {
    // Must stay longer than MessageBufferSize - 1; otherwise substr below gives the whole text and
    // nothing is shown to be cut.
    std::string huge(3 * PATH_MAX, 'h');
    Error("%s", huge.c_str());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, huge.substr(0, MessageBufferSize - 1));
}

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(MessagesTest, TheFocusWindowOwnsTheBox) {
    // Reported before the test creates a window, so nothing has the focus and the owner is 0.
    Error("no focus");
    WNDCLASS plain{};
    plain.lpfnWndProc = PlainProc;
    plain.hInstance = 1;
    plain.lpszClassName = "Plain";
    ASSERT_NE(RegisterClass(&plain), 0);
    const HWND window = CreateWindow("Plain", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 1, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    SetFocus(window);
    Information("with focus");
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].owner, 0);
    EXPECT_EQ(boxes.Calls()[1].owner, window);
}

// FatalError hands the box's answer back to its caller, which goes on with its work. The
// quit is posted only once the box is closed (a quit already waiting would end the box's
// own loop at once), and no window is destroyed: the program's loop ends by the quit alone.
TEST_F(MessagesTest, FatalErrorReturnsAndTheLoopThenTakesTheQuit) {
    WNDCLASS plain{};
    plain.lpfnWndProc = PlainProc;
    plain.hInstance = 1;
    plain.lpszClassName = "Plain";
    ASSERT_NE(RegisterClass(&plain), 0);
    const HWND window = CreateWindow("Plain", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 1, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    // Starts as true so that the test also fails if the handler is never called.
    bool quitWaitedWhileTheBoxWasOpen = true;
    TestSetMessageBoxHandler([&](const MessageBoxCall&) {
        MSG waiting{};
        // PM_NOREMOVE leaves a waiting quit in the queue, so looking for it here does not take it
        // from the peek after the call.
        quitWaitedWhileTheBoxWasOpen = PeekMessage(&waiting, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
        return IDOK;
    });
    EXPECT_EQ(FatalError("Out of memory"), IDOK);
    EXPECT_FALSE(quitWaitedWhileTheBoxWasOpen);
    EXPECT_TRUE(IsWindow(window));
    MSG message{};
    // On an empty queue PeekMessage returns false and the test ends, where GetMessage would wait.
    ASSERT_TRUE(PeekMessage(&message, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 0);
}

TEST_F(MessagesTest, ABoxThatCannotBeShownGivesZero) {
    TestSetMessageBoxHandler([](const MessageBoxCall&) { return 0; });
    EXPECT_EQ(Error("File read error"), 0);
    EXPECT_EQ(Information("Nothing to remove."), 0);
}

} // namespace
