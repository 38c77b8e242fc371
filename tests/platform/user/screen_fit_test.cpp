// Top-level windows kept on the screen: a window shown normally lies wholly inside the
// screen's available area (the offscreen screen has no panels, so that is the whole
// screen), moved and if need be shrunk; a window that fits is left where it asked to be,
// and one moved after it is shown stays where it was moved.
#include <cctype>
#include <string>

#include "window_fixture.h"

namespace {

using ScreenFitTest = WindowTest;

RECT WindowRectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

SIZE Screen() {
    return SIZE{static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN)), static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN))};
}

// A placement asked for, relative to the screen's width w and height h, and where the
// window must then lie.
struct PlacementCase {
    const char* name;
    RECT (*asked)(SIZE screen);    // left, top, right, bottom
    RECT (*expected)(SIZE screen);
};

void PrintTo(const PlacementCase& placement, std::ostream* out) {
    *out << placement.name;
}

class ScreenFitPlacementTest : public ScreenFitTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(ScreenFitPlacementTest, AShownWindowLiesInsideTheScreen) {
    const SIZE screen = Screen();
    const RECT asked = GetParam().asked(screen);
    const HWND window = MakeWindow(WS_OVERLAPPEDWINDOW, asked.left, asked.top, asked.right - asked.left,
                                   asked.bottom - asked.top);
    ASSERT_NE(window, 0);
    ShowWindow(window, SW_SHOWNORMAL);
    TestPumpMessages();
    EXPECT_EQ(WindowRectOf(window), GetParam().expected(screen)) << "screen " << screen.cx << "x" << screen.cy;
    const RECT client = ClientRectOf(window);
    EXPECT_LE(client.right, screen.cx);
    EXPECT_LE(client.bottom, screen.cy);
}

RECT Rect(int left, int top, int right, int bottom) {
    return RECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                static_cast<int16_t>(bottom)};
}

INSTANTIATE_TEST_SUITE_P(
    Placements, ScreenFitPlacementTest,
    ::testing::Values(
        PlacementCase{"fits and stays", [](SIZE) { return Rect(20, 10, 220, 160); },
                      [](SIZE) { return Rect(20, 10, 220, 160); }},
        PlacementCase{"past the right and bottom edges, moved back",
                      [](SIZE s) { return Rect(s.cx - 100, s.cy - 50, s.cx + 100, s.cy + 100); },
                      [](SIZE s) { return Rect(s.cx - 200, s.cy - 150, s.cx, s.cy); }},
        PlacementCase{"past the left and top edges, moved in", [](SIZE) { return Rect(-60, -30, 140, 120); },
                      [](SIZE) { return Rect(0, 0, 200, 150); }},
        PlacementCase{"larger than the screen, shrunk to it",
                      [](SIZE s) { return Rect(30, 40, 30 + s.cx + 400, 40 + s.cy + 300); },
                      [](SIZE s) { return Rect(0, 0, s.cx, s.cy); }},
        PlacementCase{"only wider, shrunk in width and kept in height",
                      [](SIZE s) { return Rect(50, 20, 50 + s.cx + 10, 120); },
                      [](SIZE s) { return Rect(0, 20, s.cx, 120); }}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

TEST_F(ScreenFitTest, TheProgramHearsTheFittedSize) {
    const SIZE screen = Screen();
    const HWND window = MakeWindow(WS_OVERLAPPEDWINDOW, 10, 10, screen.cx + 300, screen.cy + 200);
    ShowWindow(window, SW_SHOWNORMAL);
    TestPumpMessages();
    const RECT client = ClientRectOf(window);
    LPARAM lastSize = -1;
    for (const RecordedMessage& message : Log(window)) {
        if (message.message == WM_SIZE) {
            lastSize = message.lParam;
        }
    }
    ASSERT_NE(lastSize, -1);
    EXPECT_EQ(LOWORD(lastSize), client.right) << "WM_SIZE tells the size the window has on the screen";
    EXPECT_EQ(HIWORD(lastSize), client.bottom);
    EXPECT_LE(client.right, screen.cx);
}

TEST_F(ScreenFitTest, AWindowMovedAfterItIsShownStaysWhereItWasMoved) {
    const HWND window = MakeWindow(WS_OVERLAPPEDWINDOW, 20, 20, 200, 150);
    ShowWindow(window, SW_SHOWNORMAL);
    TestPumpMessages();
    MoveWindow(window, -80, -40, 200, 150, TRUE);
    TestPumpMessages();
    const RECT rect = WindowRectOf(window);
    EXPECT_LT(rect.left, 0) << "a program or user may move a window partly off the screen";
    EXPECT_LT(rect.top, 0);
}

TEST_F(ScreenFitTest, AWindowShownAgainIsFittedAgain) {
    const SIZE screen = Screen();
    const HWND window = MakeWindow(WS_OVERLAPPEDWINDOW, 20, 20, 200, 150);
    ShowWindow(window, SW_SHOWNORMAL);
    ShowWindow(window, SW_HIDE);
    MoveWindow(window, screen.cx - 50, 20, 200, 150, FALSE);
    ShowWindow(window, SW_SHOW);
    TestPumpMessages();
    EXPECT_EQ(WindowRectOf(window), Rect(screen.cx - 200, 20, screen.cx, 170));
}

// A window manager draws the next framed window's frame like the last one, but leaves a
// window without a caption bare: such a window keeps the size it asked for, even after a
// framed one has been shown.
TEST_F(ScreenFitTest, AWindowWithoutACaptionKeepsItsSizeAfterAFramedOne) {
    const HWND framed = MakeWindow(WS_OVERLAPPEDWINDOW, 300, 300, 200, 150);
    ShowWindow(framed, SW_SHOWNORMAL);
    TestPumpMessages();
    const RECT framedRect = WindowRectOf(framed);
    const RECT framedClient = ClientRectOf(framed);
    ASSERT_GT(framedRect.right - framedRect.left, framedClient.right) << "the desktop drew a frame";
    const HWND bare = MakeWindow(WS_POPUP, 0, 0, 60, 40);
    ShowWindow(bare, SW_SHOWNORMAL);
    TestPumpMessages();
    EXPECT_EQ(WindowRectOf(bare), Rect(0, 0, 60, 40));
    EXPECT_EQ(ClientRectOf(bare), Rect(0, 0, 60, 40));
}

} // namespace
