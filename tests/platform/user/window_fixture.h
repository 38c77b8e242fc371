// A fixture for window tests: a recording window class, windows made with it, and a
// fresh desktop before and after every test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <optional>
#include <utility>
#include <vector>

#include <windows.h>
#include <win/testing.h>

struct RecordedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What a test answers for a message itself; nullopt lets DefWindowProc handle it.
using MessageAnswer = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

class WindowTest : public ::testing::Test {
protected:
    static constexpr const char* ClassName = "TestWindow";
    static constexpr COLORREF Background = RGB(255, 255, 255);

    void SetUp() override;
    void TearDown() override;

    // Registers ClassName (again) with this class style and a solid background brush.
    void RegisterTestClass(UINT classStyle, COLORREF background = Background);
    HWND MakeWindow(DWORD style, int x, int y, int width, int height, HWND parent = 0, HMENU id = 0);
    // A visible top-level window without a caption whose client area is exactly this size.
    HWND MakeTopLevel(int width, int height, DWORD extraStyle = 0);

    // Messages recorded since the last ClearLog, in order, optionally of one window and
    // only of the kinds listed.
    std::vector<RecordedMessage> Log(HWND window = 0) const;
    std::vector<UINT> MessagesOf(HWND window, std::initializer_list<UINT> kinds = {}) const;
    // (message, wParam) of the key and character messages the window received.
    std::vector<std::pair<UINT, WPARAM>> KeyMessagesOf(HWND window) const;
    void ClearLog();

    static MessageAnswer answer;
    static std::vector<RecordedMessage> recorded;
    static LRESULT CALLBACK RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HBRUSH classBrush = 0;
};

RECT ClientRectOf(HWND window);

// RECTs compare and print in assertions (they live in the global namespace).
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const RECT& rect) {
    return out << "(" << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom << ")";
}
// Messages a window receives that tests filter out when they compare sequences.
bool IsIncidental(UINT message);
