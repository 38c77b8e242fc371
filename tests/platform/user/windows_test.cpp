// Window classes and windows: creation and destruction sequences, geometry, attributes.
#include "window_fixture.h"

#include <cstring>
#include <string>

namespace {

using WindowsTest = WindowTest;

// All four messages must arrive inside CreateWindow itself, as nothing is pumped before the log is
// read. The size comes packed with the width in the low word and the height in the high word, here
// 120 and 80.
TEST_F(WindowsTest, CreationSendsCreateThenSizeThenMove) {
    const HWND parent = MakeTopLevel(300, 200);
    ClearLog();
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 20, 120, 80, parent, 7);
    ASSERT_NE(child, 0);
    const std::vector<UINT> expected = {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE};
    EXPECT_EQ(MessagesOf(child, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}), expected);
    for (const RecordedMessage& message : Log(child)) {
        if (message.message == WM_SIZE) {
            EXPECT_EQ(message.wParam, SIZE_RESTORED);
            EXPECT_EQ(LOWORD(message.lParam), 120);
            EXPECT_EQ(HIWORD(message.lParam), 80);
        }
        if (message.message == WM_MOVE) {
            // Positions are signed while LOWORD is not: without the cast an x of -5 would read as
            // 65531.
            EXPECT_EQ(static_cast<int16_t>(LOWORD(message.lParam)), 10);
            EXPECT_EQ(static_cast<int16_t>(HIWORD(message.lParam)), 20);
        }
    }
    EXPECT_EQ(GetDlgCtrlID(child), 7);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_TRUE(IsChild(parent, child));
}

// The hook looks at the window in the middle of its creation and returns nullopt, so creation goes
// on as usual and the title can be read back afterwards.
TEST_F(WindowsTest, CreateStructCarriesTheArgumentsAndTheWindowExistsDuringCreate) {
    int creationData = 42;
    bool existedDuringCreate = false;
    const CREATESTRUCT* seen = nullptr;
    CREATESTRUCT copy{};
    answer = [&](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_CREATE) {
            existedDuringCreate = IsWindow(window) != FALSE;
            seen = reinterpret_cast<const CREATESTRUCT*>(lParam);
            // The structure is copied here because its address is good only while WM_CREATE is
            // handled; afterwards the pointer is merely tested for null.
            copy = *seen;
        }
        return std::nullopt;
    };
    const HWND window = CreateWindow(ClassName, "Title", WS_POPUP, 5, 6, 70, 80, 0, 0, 0, &creationData);
    ASSERT_NE(window, 0);
    EXPECT_TRUE(existedDuringCreate);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(copy.lpCreateParams, &creationData);
    EXPECT_EQ(copy.x, 5);
    EXPECT_EQ(copy.y, 6);
    EXPECT_EQ(copy.cx, 70);
    EXPECT_EQ(copy.cy, 80);
    EXPECT_STREQ(copy.lpszName, "Title");
    char title[16] = {};
    EXPECT_EQ(GetWindowText(window, title, sizeof title), 5);
    EXPECT_STREQ(title, "Title");
}

// CreateWindow returns 0 in this case, so the handle has to be caught by the hook. The log can
// still be searched by that handle after the window is gone, which shows that a failed creation
// goes through the normal destruction messages.
TEST_F(WindowsTest, CreateAnsweringMinusOneFailsAndDestroysTheWindow) {
    HWND made = 0;
    answer = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_CREATE) {
            made = window;
            return -1;
        }
        return std::nullopt;
    };
    EXPECT_EQ(CreateWindow(ClassName, "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
    ASSERT_NE(made, 0);
    EXPECT_FALSE(IsWindow(made));
    EXPECT_EQ(MessagesOf(made, {WM_DESTROY, WM_NCDESTROY}), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
}

// Three separate refusals: a class nobody registered, a child with no parent at all, and a child
// whose parent handle names no window.
TEST_F(WindowsTest, CreationFailsForUnknownClassOrMissingParent) {
    EXPECT_EQ(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(CreateWindow(ClassName, "", WS_CHILD, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(CreateWindow(ClassName, "", WS_CHILD, 0, 0, 10, 10, 0x7777, 0, 0, nullptr), 0);
}

// SetUp has already registered the class for instance 0, and the zeroed structure asks for the
// same instance, so the lower-case name is a duplicate. The name read back keeps the spelling of
// the first registration; 10 is its length without the terminating null.
TEST_F(WindowsTest, ClassNamesIgnoreCaseAndRegisterOnlyOncePerInstance) {
    WNDCLASS again{};
    again.lpfnWndProc = RecordingProcedure;
    again.lpszClassName = "testwindow";
    EXPECT_EQ(RegisterClass(&again), 0);
    EXPECT_NE(CreateWindow("TESTWINDOW", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0);
    char name[32];
    EXPECT_EQ(GetClassName(MakeWindow(WS_POPUP, 0, 0, 1, 1), name, sizeof name), 10);
    EXPECT_STREQ(name, ClassName);
}

// The same call is refused and then accepted, with only the destruction of the window in between.
// The last creation fails because the class no longer exists.
TEST_F(WindowsTest, ClassCannotBeUnregisteredWhileItHasWindows) {
    const HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    EXPECT_FALSE(UnregisterClass(ClassName, 0));
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClass(ClassName, 0));
    EXPECT_EQ(MakeWindow(WS_POPUP, 0, 0, 10, 10), 0);
}

// WM_DESTROY travels from the top down, so a parent can still use its children while handling it.
// Log is called without a window to keep the order across all three.
TEST_F(WindowsTest, DestroyTellsTheParentFirstThenTheChildren) {
    const HWND parent = MakeTopLevel(200, 200);
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent);
    const HWND grandchild = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, child);
    bool childAliveDuringParentDestroy = false;
    answer = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DESTROY && window == parent) {
            childAliveDuringParentDestroy = IsWindow(child) != FALSE;
        }
        return std::nullopt;
    };
    ClearLog();
    EXPECT_TRUE(DestroyWindow(parent));
    std::vector<HWND> destroyed;
    for (const RecordedMessage& message : Log()) {
        if (message.message == WM_DESTROY) {
            destroyed.push_back(message.window);
        }
    }
    EXPECT_EQ(destroyed, (std::vector<HWND>{parent, child, grandchild}));
    EXPECT_TRUE(childAliveDuringParentDestroy);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(grandchild));
    // A handle that is already dead is refused with FALSE.
    EXPECT_FALSE(DestroyWindow(parent));
}

// The hook destroys the window again from inside its own WM_DESTROY. The inner call must return
// FALSE without sending another message, or the two would call each other without end.
TEST_F(WindowsTest, DestroyingWithinDestroyDoesNotRecurse) {
    const HWND window = MakeTopLevel(50, 50);
    int destroys = 0;
    answer = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DESTROY) {
            ++destroys;
            EXPECT_FALSE(DestroyWindow(hwnd));
        }
        return std::nullopt;
    };
    DestroyWindow(window);
    EXPECT_EQ(destroys, 1);
}

// The client rectangle starts at 0,0, so its right and bottom are its width and height. The bars
// are taken from the inside: the outer size stays 200 by 150 as requested.
TEST_F(WindowsTest, ScrollBarsLieOutsideTheClientArea) {
    const HWND parent = MakeTopLevel(300, 300);
    const HWND view = MakeWindow(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 200, 150, parent);
    const RECT client = ClientRectOf(view);
    EXPECT_EQ(client.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(client.bottom, 150 - GetSystemMetrics(SM_CYHSCROLL));
    RECT window{};
    GetWindowRect(view, &window);
    EXPECT_EQ(window.right - window.left, 200);
    EXPECT_EQ(window.bottom - window.top, 150);
}

// The border is taken off on both sides, so a border metric of 1 leaves a client area of 98 by 58.
TEST_F(WindowsTest, BorderedChildHasAOnePixelFrame) {
    const HWND parent = MakeTopLevel(300, 300);
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 100, 60, parent);
    const RECT client = ClientRectOf(child);
    EXPECT_EQ(client.right, 100 - 2 * GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(client.bottom, 60 - 2 * GetSystemMetrics(SM_CYBORDER));
}

TEST_F(WindowsTest, MoveWindowReportsOnlyWhatChanged) {
    const HWND parent = MakeTopLevel(300, 300);
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, parent);
    ClearLog();
    MoveWindow(child, 0, 0, 100, 100, TRUE);
    // Moving to the same place and size sends neither message, which is why the next check needs
    // no ClearLog before it.
    EXPECT_TRUE(MessagesOf(child, {WM_SIZE, WM_MOVE}).empty());
    MoveWindow(child, 30, 40, 100, 100, TRUE);
    EXPECT_EQ(MessagesOf(child, {WM_SIZE, WM_MOVE}), (std::vector<UINT>{WM_MOVE}));
    ClearLog();
    MoveWindow(child, 30, 40, 120, 90, TRUE);
    EXPECT_EQ(MessagesOf(child, {WM_SIZE, WM_MOVE}), (std::vector<UINT>{WM_SIZE, WM_MOVE}));
    // Reads the unfiltered log, so WM_SIZE has to be the very first message after the last
    // ClearLog; a message sent ahead of it would break the two checks below.
    const RecordedMessage size = Log(child).front();
    EXPECT_EQ(LOWORD(size.lParam), 120);
    EXPECT_EQ(HIWORD(size.lParam), 90);
}

// Each dimension is raised to 0 by itself, so -5 by -20 gives an empty client area and not a
// negative or wrapped one.
TEST_F(WindowsTest, NegativeSizesCountAsZero) {
    const HWND parent = MakeTopLevel(100, 100);
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent);
    MoveWindow(child, 0, 0, -5, -20, TRUE);
    const RECT client = ClientRectOf(child);
    EXPECT_EQ(client.right, 0);
    EXPECT_EQ(client.bottom, 0);
}

// The return value is the visibility before the call, not success, so FALSE is right for the first
// show. The two messages belong to the show and the hide; creating the window hidden adds none.
TEST_F(WindowsTest, ShowWindowReportsThePreviousVisibility) {
    const HWND window = MakeWindow(WS_POPUP, 0, 0, 50, 50);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(ShowWindow(window, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(MessagesOf(window, {WM_SHOWWINDOW}), (std::vector<UINT>{WM_SHOWWINDOW, WM_SHOWWINDOW}));
}

// The child has WS_VISIBLE from the start, but visibility also depends on the parent. Showing the
// parent is enough; the child needs no call of its own.
TEST_F(WindowsTest, ChildIsVisibleOnlyWhileItsParentIs) {
    const HWND parent = MakeWindow(WS_POPUP, 0, 0, 100, 100);
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent);
    EXPECT_FALSE(IsWindowVisible(child));
    ShowWindow(parent, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(child));
}

TEST_F(WindowsTest, MinimizeAndMaximizeAreReported) {
    const HWND window = MakeWindow(WS_OVERLAPPEDWINDOW, 10, 10, 300, 200);
    ShowWindow(window, SW_SHOWMAXIMIZED);
    TestPumpMessages();
    EXPECT_TRUE(IsZoomed(window));
    EXPECT_FALSE(IsIconic(window));
    EXPECT_TRUE(GetWindowLong(window, GWL_STYLE) & WS_MAXIMIZE);
    bool maximizedSize = false;
    for (const RecordedMessage& message : Log(window)) {
        // Other WM_SIZE messages may be in the log, such as one from creation, so a single one
        // marked as maximized is enough.
        maximizedSize |= message.message == WM_SIZE && message.wParam == SIZE_MAXIMIZED;
    }
    EXPECT_TRUE(maximizedSize);
    ShowWindow(window, SW_SHOWMINIMIZED);
    TestPumpMessages();
    EXPECT_TRUE(IsIconic(window));
}

// The system picks place and size here, so the test sets a lower bound instead of exact numbers.
TEST_F(WindowsTest, DefaultPlacementGivesARealSize) {
    const HWND window = CreateWindow(ClassName, "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, 0, nullptr);
    const RECT client = ClientRectOf(window);
    EXPECT_GT(client.right, 100);
    EXPECT_GT(client.bottom, 100);
}

// The length is that of the full text, 24, while the copy leaves room for the terminating null: a
// buffer of 5 takes 4 characters, and 4 is also what the call returns.
TEST_F(WindowsTest, WindowTextIsCutToTheBuffer) {
    const HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    SetWindowText(window, "File Viewer - /tmp/a.txt");
    EXPECT_EQ(GetWindowTextLength(window), 24);
    char shortBuffer[5];
    EXPECT_EQ(GetWindowText(window, shortBuffer, sizeof shortBuffer), 4);
    EXPECT_STREQ(shortBuffer, "File");
    // The empty title given at creation does not count as a WM_SETTEXT.
    EXPECT_EQ(MessagesOf(window, {WM_SETTEXT}).size(), 1u);
}

TEST_F(WindowsTest, ClassWordReplacementReturnsThePreviousValue) {
    const HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    const HBRUSH replacement = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(SetClassWord(window, GCW_HBRBACKGROUND, replacement), classBrush);
    EXPECT_EQ(GetClassWord(window, GCW_HBRBACKGROUND), replacement);
    // The fixture's brush goes back before the replacement is deleted, so that the class is not
    // left with a dead brush.
    EXPECT_EQ(SetClassWord(window, GCW_HBRBACKGROUND, classBrush), replacement);
    DeleteObject(replacement);
}

// The 8 extra bytes start as zero and are addressed by byte offset: the test puts a word at 2 and
// a long at 4, which fills bytes 4 to 7.
TEST_F(WindowsTest, ExtraBytesHoldWordsAndLongs) {
    WNDCLASS withExtra{};
    withExtra.lpfnWndProc = RecordingProcedure;
    withExtra.cbWndExtra = 8;
    withExtra.lpszClassName = "WithExtra";
    ASSERT_NE(RegisterClass(&withExtra), 0);
    const HWND window = CreateWindow("WithExtra", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    EXPECT_EQ(GetWindowWord(window, 0), 0);
    EXPECT_EQ(SetWindowWord(window, 2, 0xBEEF), 0);
    EXPECT_EQ(GetWindowWord(window, 2), 0xBEEF);
    SetWindowLong(window, 4, 0x12345678);
    EXPECT_EQ(GetWindowLong(window, 4), 0x12345678);
    // A word at 7 would need bytes 7 and 8, and the last one is 7, so the read gives 0 instead of
    // part of the long.
    EXPECT_EQ(GetWindowWord(window, 7), 0) << "a word past the extra bytes";
}

// The return value tells whether the window was disabled before the call: FALSE at first because
// it was enabled, then TRUE. Each of the two changes sends one WM_ENABLE.
TEST_F(WindowsTest, EnableWindowReportsThePreviousState) {
    const HWND window = MakeWindow(WS_POPUP, 0, 0, 10, 10);
    EXPECT_FALSE(EnableWindow(window, FALSE));
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_TRUE(EnableWindow(window, TRUE));
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_EQ(MessagesOf(window, {WM_ENABLE}).size(), 2u);
}

// Subtracting the parent's point cancels its place on the screen and leaves the child's offset.
// With the parent's client corner at 40,40 the points are 68,79 and 43,44, which differ by 25 and
// 35.
TEST_F(WindowsTest, ClientAndScreenCoordinatesAreInverse) {
    const HWND parent = MakeTopLevel(200, 200);
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 25, 35, 50, 50, parent);
    POINT point{3, 4};
    ClientToScreen(child, &point);
    POINT parentPoint{3, 4};
    ClientToScreen(parent, &parentPoint);
    EXPECT_EQ(point.x - parentPoint.x, 25);
    EXPECT_EQ(point.y - parentPoint.y, 35);
    ScreenToClient(child, &point);
    EXPECT_EQ(point.x, 3);
    EXPECT_EQ(point.y, 4);
}

} // namespace
