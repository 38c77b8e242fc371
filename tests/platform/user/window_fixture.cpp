/*
 * Logs the messages sent to windows of a test class, lets the running test answer any of them, and
 * hands the rest to DefWindowProc. The log and the answer hook are static because a window
 * procedure is called without a fixture object, so SetUp and TearDown both empty them to keep
 * tests apart. A test makes its windows, acts on them, then reads the log whole or through the
 * filters built on Log.
 */
#include "window_fixture.h"

#include <algorithm>

MessageAnswer WindowTest::answer;
std::vector<RecordedMessage> WindowTest::recorded;

LRESULT CALLBACK WindowTest::RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before it is answered, so an outer message precedes those sent while it is handled.
    recorded.push_back(RecordedMessage{window, message, wParam, lParam});
    if (answer) {
        // A result holding 0 still counts as an answer; nullopt alone falls through.
        if (const std::optional<LRESULT> result = answer(window, message, wParam, lParam)) {
            return *result;
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void WindowTest::SetUp() {
    TestResetWindows();
    TestUseManualClock();
    answer = nullptr;
    recorded.clear();
    RegisterTestClass(0);
}

void WindowTest::TearDown() {
    TestResetWindows();
    answer = nullptr;
    recorded.clear();
    // Deleted after the reset, which has dropped the class that painted with it.
    if (classBrush != 0) {
        DeleteObject(classBrush);
    }
}

void WindowTest::RegisterTestClass(UINT classStyle, COLORREF background) {
    // Lets a second call replace the class. Call it before making windows, since a class with
    // windows cannot be unregistered and registering it again then fails.
    UnregisterClass(ClassName, 0);
    if (classBrush != 0) {
        DeleteObject(classBrush);
    }
    classBrush = CreateSolidBrush(background);
    WNDCLASS windowClass{};
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = RecordingProcedure;
    windowClass.hCursor = LoadCursor(0, IDC_ARROW);
    windowClass.hbrBackground = classBrush;
    windowClass.lpszClassName = ClassName;
    ASSERT_NE(RegisterClass(&windowClass), 0);
}

HWND WindowTest::MakeWindow(DWORD style, int x, int y, int width, int height, HWND parent, HMENU id) {
    return CreateWindow(ClassName, "", style, x, y, width, height, parent, id, 0, nullptr);
}

HWND WindowTest::MakeTopLevel(int width, int height, DWORD extraStyle) {
    const HWND window = MakeWindow(WS_POPUP | WS_VISIBLE | extraStyle, 40, 40, width, height);
    // Handles pending messages now, so that a ClearLog right after this call drops them too.
    TestPumpMessages();
    return window;
}

std::vector<RecordedMessage> WindowTest::Log(HWND window) const {
    std::vector<RecordedMessage> result;
    for (const RecordedMessage& message : recorded) {
        if (window == 0 || message.window == window) {
            result.push_back(message);
        }
    }
    return result;
}

std::vector<std::pair<UINT, WPARAM>> WindowTest::KeyMessagesOf(HWND window) const {
    std::vector<std::pair<UINT, WPARAM>> keys;
    for (const RecordedMessage& message : Log(window)) {
        if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
            keys.emplace_back(message.message, message.wParam);
        }
    }
    return keys;
}

std::vector<UINT> WindowTest::MessagesOf(HWND window, std::initializer_list<UINT> kinds) const {
    std::vector<UINT> result;
    for (const RecordedMessage& message : Log(window)) {
        // An empty list leaves out incidental messages, but a listed kind is kept even if
        // incidental, such as WM_SHOWWINDOW.
        if (kinds.size() == 0 ? !IsIncidental(message.message)
                              : std::find(kinds.begin(), kinds.end(), message.message) != kinds.end()) {
            result.push_back(message.message);
        }
    }
    return result;
}

void WindowTest::ClearLog() {
    recorded.clear();
}

RECT ClientRectOf(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

bool IsIncidental(UINT message) {
    switch (message) {
    case WM_SETCURSOR:
    case WM_ACTIVATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SHOWWINDOW:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return true;
    default: return false;
    }
}
