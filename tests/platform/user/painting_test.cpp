// Painting: update regions and their union, erasing, the paint rectangle, children,
// ScrollWindow, private DCs, UpdateWindow, and the window image.
#include "window_fixture.h"

#include <fstream>

#include "support/temp_dir.h"

namespace {

// In the pixel checks each colour names its source: Red comes from the class brush when the
// background is erased, Blue from FillClient before the step under test, Green from the WM_PAINT
// handler. A single pixel thus tells who drew there last.
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Green = RGB(0, 160, 0);

// Tests steer the window procedure through the inherited hook answer, which handles a message by
// returning a value and passes on it with nullopt. PaintInColour installs a hook that logs into
// paints, so a test can check both the pixels and the paint rectangles.
class PaintingTest : public WindowTest {
protected:
    // Holds copies of the PAINTSTRUCT fields, since the structure itself is a local of the handler
    // and is gone when the test looks.
    struct Paint {
        HWND window;
        RECT rect;
        // Nonzero when the background was still unerased at BeginPaint, so the erasing is left to
        // the painter.
        BOOL erase;
    };

    // Windows paint their update region in paintColour; every paint is recorded.
    void PaintInColour() {
        // The hook captures this and reads paintColour at each paint, so a change of colour counts
        // from the next WM_PAINT on, and the hook must not be called after the fixture is gone.
        answer = [this](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_PAINT) {
                return std::nullopt;
            }
            PAINTSTRUCT paint;
            // BeginPaint has to come before the record is made: it fills in rcPaint and fErase. It
            // also validates the update region, without which WM_PAINT would keep coming.
            const HDC dc = BeginPaint(window, &paint);
            paints.push_back(Paint{window, paint.rcPaint, paint.fErase});
            const HBRUSH brush = CreateSolidBrush(paintColour);
            // The fill covers the whole client area on purpose. The paint DC is clipped to the
            // update region, so whatever stays another colour was not invalid.
            RECT all = ClientRectOf(window);
            FillRect(dc, &all, brush);
            DeleteObject(brush);
            EndPaint(window, &paint);
            return 0;
        };
    }

    // Draws through GetDC instead of WM_PAINT, so it adds nothing to paints and leaves the update
    // region alone. Tests use it to lay down a known colour before they invalidate.
    void FillClient(HWND window, COLORREF colour) {
        const HDC dc = GetDC(window);
        const HBRUSH brush = CreateSolidBrush(colour);
        RECT all = ClientRectOf(window);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        ReleaseDC(window, dc);
    }

    // In the order the windows were painted. Tests clear it after their setup, so that the paints
    // of newly made windows are not counted.
    std::vector<Paint> paints;
    COLORREF paintColour = Green;
};

// As on Windows, a window coming into view is erased at once and painted later, so what
// a procedure draws in its WM_PAINT is not erased after it (the About box relies on it).
TEST_F(PaintingTest, ShownWindowIsErasedAtOnceThenPaintedWhole) {
    RegisterTestClass(0, Red);
    // With no hook the default handling validates the window without drawing, so the red from the
    // erase is still there after WM_PAINT.
    answer = nullptr;
    // Made without WS_VISIBLE, so that showing it is a step of its own and ClearLog can drop the
    // messages of its creation first.
    const HWND window = MakeWindow(WS_POPUP, 0, 0, 60, 40);
    ClearLog();
    ShowWindow(window, SW_SHOWNORMAL);
    // Checked before any message is pumped: the erase must have been sent from within ShowWindow,
    // while the paint is still pending.
    EXPECT_EQ(MessagesOf(window, {WM_ERASEBKGND, WM_PAINT}), (std::vector<UINT>{WM_ERASEBKGND}));
    TestPumpMessages();
    EXPECT_EQ(MessagesOf(window, {WM_ERASEBKGND, WM_PAINT}), (std::vector<UINT>{WM_ERASEBKGND, WM_PAINT}));
    EXPECT_EQ(TestGetPixel(window, 0, 0), Red);
    EXPECT_EQ(TestGetPixel(window, 59, 39), Red);
    // Columns run from 0 to 59, so x = 60 is the first one outside, and a pixel outside reads as
    // -1.
    EXPECT_EQ(TestGetPixel(window, 60, 0), static_cast<COLORREF>(-1));
}

TEST_F(PaintingTest, SingleInvalidRectangleIsThePaintRectangle) {
    PaintInColour();
    const HWND window = MakeTopLevel(200, 30);
    paints.clear();
    RECT pane{11, 4, 65, 16};
    InvalidateRect(window, &pane, TRUE);
    TestPumpMessages();
    // An assertion that ends the test, because the next line indexes the vector and must not do so
    // when it is empty.
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].rect, pane);
}

TEST_F(PaintingTest, TwoInvalidRectanglesGiveOnePaintOfTheirUnionClippedToBoth) {
    PaintInColour();
    const HWND window = MakeTopLevel(200, 30);
    FillClient(window, Blue);
    paints.clear();
    RECT pane0{11, 4, 65, 16};
    RECT pane1{71, 4, 105, 16};
    InvalidateRect(window, &pane0, TRUE);
    InvalidateRect(window, &pane1, TRUE);
    TestPumpMessages();
    ASSERT_EQ(paints.size(), 1u);
    // The paint rectangle is the bounding box of both panes: left is the smaller of 11 and 71,
    // right the larger of 65 and 105.
    EXPECT_EQ(paints[0].rect, (RECT{11, 4, 105, 16}));
    EXPECT_EQ(TestGetPixel(window, 20, 10), Green);
    EXPECT_EQ(TestGetPixel(window, 80, 10), Green);
    // x = 68 lies between 65 and 71, inside rcPaint but in neither pane. It stays Blue only if the
    // DC is clipped to the region and not just to its bounding box.
    EXPECT_EQ(TestGetPixel(window, 68, 10), Blue) << "between the panes nothing is drawn";
    EXPECT_EQ(TestGetPixel(window, 20, 2), Blue);
}

TEST_F(PaintingTest, EraseFillsTheClassBrushOnlyWhenAsked) {
    RegisterTestClass(0, Red);
    // Begins and ends the paint without drawing, so a change of colour can come from the erase
    // alone.
    answer = [](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_PAINT) {
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        return std::nullopt;
    };
    const HWND window = MakeTopLevel(100, 50);
    FillClient(window, Blue);
    ClearLog();
    RECT noErase{0, 0, 10, 10};
    InvalidateRect(window, &noErase, FALSE);
    TestPumpMessages();
    EXPECT_TRUE(MessagesOf(window, {WM_ERASEBKGND}).empty());
    EXPECT_EQ(TestGetPixel(window, 5, 5), Blue);
    RECT erase{20, 20, 30, 30};
    InvalidateRect(window, &erase, TRUE);
    TestPumpMessages();
    EXPECT_EQ(MessagesOf(window, {WM_ERASEBKGND}).size(), 1u);
    EXPECT_EQ(TestGetPixel(window, 25, 25), Red);
    // The rectangle covers columns 20 to 29, so its neighbours 19 and 30 must both keep their
    // colour.
    EXPECT_EQ(TestGetPixel(window, 19, 25), Blue);
    EXPECT_EQ(TestGetPixel(window, 30, 25), Blue) << "right edge excluded";
}

TEST_F(PaintingTest, OneEraseRequestErasesTheWholeUpdateRegion) {
    RegisterTestClass(0, Red);
    const HWND window = MakeTopLevel(100, 50);
    FillClient(window, Blue);
    RECT a{0, 0, 10, 10};
    RECT b{50, 0, 60, 10};
    InvalidateRect(window, &a, FALSE);
    // The erase flag belongs to the whole update region, not to one rectangle: this TRUE also gets
    // the first rectangle erased, although that was added with FALSE.
    InvalidateRect(window, &b, TRUE);
    TestPumpMessages();
    EXPECT_EQ(TestGetPixel(window, 5, 5), Red);
    EXPECT_EQ(TestGetPixel(window, 55, 5), Red);
    EXPECT_EQ(TestGetPixel(window, 30, 5), Blue);
}

TEST_F(PaintingTest, UnansweredEraseLeavesItToThePaint) {
    PaintInColour();
    // The first hook is copied out because the assignment below replaces it. The new one captures
    // the copy by value and hands on everything except the erase.
    auto paintAnswer = answer;
    answer = [paintAnswer](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_ERASEBKGND) {
            // Zero means the background was not erased, so the request stays open and BeginPaint
            // reports it in fErase.
            return 0;
        }
        return paintAnswer(window, message, wParam, lParam);
    };
    const HWND window = MakeTopLevel(40, 40);
    paints.clear();
    InvalidateRect(window, nullptr, TRUE);
    TestPumpMessages();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_TRUE(paints[0].erase);
    // The second round asks for no erase. It would fail if the unanswered request of the first one
    // lingered after its paint.
    InvalidateRect(window, nullptr, FALSE);
    TestPumpMessages();
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_FALSE(paints[1].erase);
}

TEST_F(PaintingTest, ValidateRectAndGetUpdateRect) {
    const HWND window = MakeTopLevel(100, 100);
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(update, (RECT{0, 0, 0, 0}));
    RECT a{10, 10, 20, 20};
    RECT b{40, 40, 50, 50};
    InvalidateRect(window, &a, FALSE);
    InvalidateRect(window, &b, FALSE);
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(update, (RECT{10, 10, 50, 50}));
    // Takes the second rectangle out of the region again, so the bounding box shrinks from {10,
    // 10, 50, 50} back to the first rectangle.
    ValidateRect(window, &b);
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(update, a);
    ValidateRect(window, nullptr);
    // With a null rectangle the call just tells whether anything is invalid.
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
}

TEST_F(PaintingTest, InvalidationIsClippedToTheClientArea) {
    const HWND window = MakeTopLevel(50, 50);
    RECT outside{60, 60, 80, 80};
    InvalidateRect(window, &outside, TRUE);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    // Reaches from 40 to 80 in a window of 50 by 50, so 40 to 50 is left each way.
    RECT across{40, 40, 80, 80};
    InvalidateRect(window, &across, TRUE);
    RECT update{};
    GetUpdateRect(window, &update, FALSE);
    EXPECT_EQ(update, (RECT{40, 40, 50, 50}));
}

// One invalidation of the parent. The invalid rectangle is in the parent's client coordinates,
// childRect in the child's own; the test puts the child at (20, 20), 50 by 50.
struct ChildCase {
    const char* name;
    DWORD parentStyle;
    RECT invalid;
    bool childPainted;
    RECT childRect; // the child's paint rectangle when it is painted
};

class ChildInvalidationTest : public PaintingTest, public ::testing::WithParamInterface<ChildCase> {};

TEST_P(ChildInvalidationTest, ParentPassesOverlappedPartsToChildrenUnlessItClipsThem) {
    const ChildCase& c = GetParam();
    PaintInColour();
    const HWND parent = MakeTopLevel(200, 200, c.parentStyle);
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 20, 20, 50, 50, parent);
    TestPumpMessages();
    paints.clear();
    InvalidateRect(parent, &c.invalid, TRUE);
    TestPumpMessages();
    std::vector<RECT> childPaints;
    // The parent paints through the same hook and is recorded too, so the child's entries are
    // picked out by window.
    for (const Paint& paint : paints) {
        if (paint.window == child) {
            childPaints.push_back(paint.rect);
        }
    }
    if (c.childPainted) {
        ASSERT_EQ(childPaints.size(), 1u);
        EXPECT_EQ(childPaints[0], c.childRect);
    } else {
        EXPECT_TRUE(childPaints.empty());
    }
}

// Expected rectangles are the invalid one shifted by the child's origin and cut to the child. {30,
// 30, 40, 40} less (20, 20) gives {10, 10, 20, 20}; {0, 0, 30, 25} becomes {-20, -20, 10, 5} and
// is cut to {0, 0, 10, 5}. The last case repeats the first with WS_CLIPCHILDREN, which keeps the
// child out.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChildInvalidationTest,
    ::testing::Values(ChildCase{"Overlapped", 0, {30, 30, 40, 40}, true, {10, 10, 20, 20}},
                      ChildCase{"PartlyOverlapped", 0, {0, 0, 30, 25}, true, {0, 0, 10, 5}},
                      ChildCase{"Apart", 0, {100, 100, 150, 150}, false, {}},
                      ChildCase{"ClipChildren", WS_CLIPCHILDREN, {30, 30, 40, 40}, false, {}}),
    [](const ::testing::TestParamInfo<ChildCase>& info) { return std::string(info.param.name); });

TEST_F(PaintingTest, HiddenWindowsAreNotPaintedAndShowingInvalidatesAll) {
    PaintInColour();
    const HWND window = MakeWindow(WS_POPUP, 0, 0, 30, 30);
    InvalidateRect(window, nullptr, TRUE);
    TestPumpMessages();
    EXPECT_TRUE(paints.empty());
    ShowWindow(window, SW_SHOW);
    TestPumpMessages();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].rect, (RECT{0, 0, 30, 30}));
}

TEST_F(PaintingTest, UpdateWindowPaintsBeforeItReturnsAndChildrenToo) {
    PaintInColour();
    const HWND parent = MakeTopLevel(100, 100, WS_CLIPCHILDREN);
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent);
    TestPumpMessages();
    paints.clear();
    UpdateWindow(parent);
    EXPECT_TRUE(paints.empty()) << "nothing to paint";
    InvalidateRect(parent, nullptr, FALSE);
    // The parent clips its children, so invalidating it does not reach the child, which needs a
    // call of its own.
    InvalidateRect(child, nullptr, FALSE);
    UpdateWindow(parent);
    // No messages were pumped since the invalidation, so both paints must have happened inside
    // UpdateWindow, the parent's before the child's.
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_EQ(paints[0].window, parent);
    EXPECT_EQ(paints[1].window, child);
}

TEST_F(PaintingTest, WindowWithoutPaintHandlerIsValidatedByDefault) {
    const HWND window = MakeTopLevel(30, 30);
    InvalidateRect(window, nullptr, FALSE);
    // One message and no more: if the default handling left the region invalid, WM_PAINT would be
    // retrieved again.
    EXPECT_EQ(TestPumpMessages(), 1u);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
}

TEST_F(PaintingTest, RedrawClassStylesDecideWhatAResizeInvalidates) {
    struct Case {
        UINT classStyle;
        RECT expected;
    };
    // The child grows from 100 to 130 in width and keeps its height of 50. CS_HREDRAW therefore
    // invalidates all of it, while CS_VREDRAW has no change of height to react to and leaves just
    // the new strip from 100 to 130.
    for (const Case& c : {Case{0, RECT{100, 0, 130, 50}}, Case{CS_HREDRAW, RECT{0, 0, 130, 50}},
                          Case{CS_VREDRAW, RECT{100, 0, 130, 50}}}) {
        // Each round registers the class with another style, so it starts again without the
        // windows of the round before.
        TestResetWindows();
        TestUseManualClock();
        RegisterTestClass(c.classStyle);
        const HWND parent = MakeTopLevel(300, 300);
        const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, parent);
        TestPumpMessages();
        MoveWindow(child, 0, 0, 130, 50, FALSE);
        RECT update{};
        GetUpdateRect(child, &update, FALSE);
        EXPECT_EQ(update, c.expected) << "class style " << c.classStyle;
    }
}

TEST_F(PaintingTest, ResizeKeepsThePixelsThatStay) {
    const HWND parent = MakeTopLevel(300, 300, WS_CLIPCHILDREN);
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent);
    TestPumpMessages();
    FillClient(child, Blue);
    MoveWindow(child, 0, 0, 80, 80, TRUE);
    // (49, 49) is the last pixel of the old 50 by 50 area. It is read before pumping and again
    // after, so neither the resize nor the paint that follows may touch it.
    EXPECT_EQ(TestGetPixel(child, 49, 49), Blue);
    TestPumpMessages();
    EXPECT_EQ(TestGetPixel(child, 79, 79), Background) << "the new part is erased";
    EXPECT_EQ(TestGetPixel(child, 49, 49), Blue);
}

// --- ScrollWindow -----------------------------------------------------------------------

class ScrollWindowTest : public PaintingTest {
protected:
    void SetUp() override {
        PaintingTest::SetUp();
        PaintInColour();
        window = MakeTopLevel(40, 60);
        // The gradient goes on after the window is made, since a green fill from its first paint
        // would cover it. Clearing the log comes last, so tests start with no paints recorded.
        PaintGradient();
        paints.clear();
    }
    // Row y gets a colour of its own, column x another in the second picture.
    void PaintGradient() {
        const HDC dc = GetDC(window);
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 40; ++x) {
                // The largest values are 39 * 4 = 156 and 59 * 4 = 236, so no component overflows
                // a byte and every pixel has a colour of its own. The blue part of 7 keeps each of
                // them different from Green, whose blue is 0.
                SetPixel(dc, x, y, RGB(x * 4, y * 4, 7));
            }
        }
        ReleaseDC(window, dc);
    }
    HWND window = 0;
};

TEST_F(ScrollWindowTest, ScrollingUpMovesPixelsAndInvalidatesTheFreedStrip) {
    ScrollWindow(window, 0, -10, nullptr, nullptr);
    // Row 0 now shows the old row 10, hence 10 * 4 = 40 for green, and column 5 gives 20 for red.
    // Row 49 likewise shows the old row 59, the last one, with 236.
    EXPECT_EQ(TestGetPixel(window, 5, 0), RGB(20, 40, 7));
    EXPECT_EQ(TestGetPixel(window, 5, 49), RGB(20, 236, 7));
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(update, (RECT{0, 50, 40, 60}));
    TestPumpMessages();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0].rect, (RECT{0, 50, 40, 60}));
    EXPECT_EQ(TestGetPixel(window, 5, 55), Green);
    EXPECT_EQ(TestGetPixel(window, 5, 49), RGB(20, 236, 7)) << "the moved part is not repainted";
}

TEST_F(ScrollWindowTest, ScrollingRightFreesTheLeftColumns) {
    ScrollWindow(window, 8, 0, nullptr, nullptr);
    // Column 8 shows the old column 0, and column 39 the old column 31, 31 * 4 = 124.
    EXPECT_EQ(TestGetPixel(window, 8, 3), RGB(0, 12, 7));
    EXPECT_EQ(TestGetPixel(window, 39, 3), RGB(124, 12, 7));
    RECT update{};
    GetUpdateRect(window, &update, FALSE);
    EXPECT_EQ(update, (RECT{0, 0, 8, 60}));
}

TEST_F(ScrollWindowTest, PendingUpdateRegionMovesWithThePixels) {
    RECT pending{0, 30, 40, 35};
    InvalidateRect(window, &pending, FALSE);
    ScrollWindow(window, 0, -10, nullptr, nullptr);
    TestPumpMessages();
    ASSERT_EQ(paints.size(), 1u);
    // The pending rows 30 to 35 move to 20 to 25 and join the freed strip 50 to 60. The bounding
    // box is 20 to 60, though the rows between the two parts are valid, as the pixel at row 30
    // shows.
    EXPECT_EQ(paints[0].rect, (RECT{0, 20, 40, 60}));
    EXPECT_EQ(TestGetPixel(window, 5, 22), Green);
    EXPECT_EQ(TestGetPixel(window, 5, 30), RGB(20, 160, 7)) << "row 40 moved here and was not invalid";
}

TEST_F(ScrollWindowTest, ScrollRectangleLimitsWhatMoves) {
    RECT part{0, 0, 20, 60};
    ScrollWindow(window, 0, -10, &part, nullptr);
    EXPECT_EQ(TestGetPixel(window, 5, 0), RGB(20, 40, 7));
    EXPECT_EQ(TestGetPixel(window, 30, 0), RGB(120, 0, 7)) << "outside the rectangle nothing moves";
    RECT update{};
    GetUpdateRect(window, &update, FALSE);
    // The freed strip is as wide as the scrolled rectangle, 20 columns, not the whole window.
    EXPECT_EQ(update, (RECT{0, 50, 20, 60}));
}

TEST_F(ScrollWindowTest, ScrollingMoreThanTheWindowInvalidatesEverything) {
    ScrollWindow(window, 0, 100, nullptr, nullptr);
    RECT update{};
    GetUpdateRect(window, &update, FALSE);
    // A shift of 100 exceeds the height of 60, so no old pixel stays in view, and the freed area
    // is cut to the client area.
    EXPECT_EQ(update, (RECT{0, 0, 40, 60}));
}

// The pixels moved in place are those the painter's copy moves, in every direction, with
// and without a scroll and a clip rectangle.
TEST_F(ScrollWindowTest, PixelsMovedInPlaceAreThoseThePainterMoves) {
    struct Move {
        int dx, dy;
        bool part, clip;
    };
    // The last move leaves a single row to copy, 60 - 59 = 1.
    const Move moves[] = {{0, -10, false, false}, {0, 13, false, false}, {-8, 0, false, false}, {7, 0, false, false},
                          {5, -3, true, false},   {-6, 9, false, true},  {3, 4, true, true},    {0, -59, false, false}};
    auto picture = [this] {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 40; ++x) {
                pixels.push_back(TestGetPixel(window, x, y));
            }
        }
        return pixels;
    };
    // The two rectangles overlap without either containing the other, so the case that uses both
    // is limited by each of them on some side.
    const RECT part{4, 6, 33, 50};
    const RECT clip{0, 10, 30, 60};
    for (const Move& move : moves) {
        std::vector<COLORREF> pictures[2];
        for (int throughPainter = 0; throughPainter < 2; ++throughPainter) {
            PaintGradient();
            // The scroll of the run before left its freed strip invalid, and a pending region
            // moves along with a scroll. Both runs must start from the same picture and an empty
            // region to be comparable.
            ValidateRect(window, nullptr);
            TestDrawThroughPainter(throughPainter == 1);
            ScrollWindow(window, move.dx, move.dy, move.part ? &part : nullptr, move.clip ? &clip : nullptr);
            pictures[throughPainter] = picture();
            // Switched back at the end of each run, so the setting does not carry over into what
            // follows.
            TestDrawThroughPainter(false);
        }
        EXPECT_EQ(pictures[0], pictures[1]) << "by " << move.dx << ", " << move.dy;
    }
}

TEST_F(PaintingTest, ScrollWindowMovesChildrenWithTheWholeArea) {
    const HWND parent = MakeTopLevel(100, 100);
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent);
    // With no scroll rectangle the children move along: from (10, 10) by (5, 7) to (15, 17),
    // measured against the parent's corner because GetWindowRect gives screen coordinates.
    ScrollWindow(parent, 5, 7, nullptr, nullptr);
    RECT parentRect{}, childRect{};
    GetWindowRect(parent, &parentRect);
    GetWindowRect(child, &childRect);
    EXPECT_EQ(childRect.left - parentRect.left, 15);
    EXPECT_EQ(childRect.top - parentRect.top, 17);
}

// --- Device contexts --------------------------------------------------------------------

TEST_F(PaintingTest, PrivateDCKeepsItsStateBetweenGetDCAndBeginPaint) {
    RegisterTestClass(CS_OWNDC);
    const HWND window = MakeTopLevel(50, 50);
    LOGFONT description{};
    description.lfHeight = -13;
    description.lfPitchAndFamily = FIXED_PITCH;
    const HFONT font = CreateFontIndirect(&description);
    HDC first = GetDC(window);
    SelectObject(first, font);
    SetTextColor(first, Blue);
    SetBkColor(first, Red);
    SetBkMode(first, TRANSPARENT);
    // For a class with CS_OWNDC the release does not reset the DC, so the font, colours and mode
    // set above must still be there in BeginPaint.
    ReleaseDC(window, first);

    HDC during = 0;
    COLORREF text = 0, background = 0;
    int mode = 0;
    HGDIOBJ selected = 0;
    answer = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_PAINT) {
            PAINTSTRUCT paint;
            during = BeginPaint(hwnd, &paint);
            text = GetTextColor(during);
            background = GetBkColor(during);
            mode = GetBkMode(during);
            // SelectObject returns the object it replaces, which is how the current font is read
            // here. The next line puts it back, as the DeleteObject check at the end needs the
            // font still selected.
            selected = SelectObject(during, GetStockObject(SYSTEM_FONT));
            SelectObject(during, selected);
            EndPaint(hwnd, &paint);
            return 0;
        }
        return std::nullopt;
    };
    InvalidateRect(window, nullptr, TRUE);
    TestPumpMessages();
    EXPECT_EQ(during, first);
    EXPECT_EQ(text, Blue);
    EXPECT_EQ(background, Red);
    EXPECT_EQ(mode, TRANSPARENT);
    EXPECT_EQ(selected, font);
    EXPECT_EQ(GetDC(window), first);
    EXPECT_FALSE(DeleteObject(font)) << "still selected into the private DC";
}

// The class has no CS_OWNDC here, so each GetDC has to hand out black text on opaque white
// whatever the last user set.
TEST_F(PaintingTest, CommonDCStartsFromTheDefaultsEachTime) {
    const HWND window = MakeTopLevel(50, 50);
    HDC dc = GetDC(window);
    SetTextColor(dc, Blue);
    SetBkMode(dc, TRANSPARENT);
    ReleaseDC(window, dc);
    dc = GetDC(window);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(ReleaseDC(window, dc), 0) << "released already";
}

TEST_F(PaintingTest, DrawingOutsidePaintShowsInTheImage) {
    const HWND window = MakeTopLevel(50, 50);
    FillClient(window, Blue);
    EXPECT_EQ(TestGetPixel(window, 25, 25), Blue);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << "drawing does not invalidate";
}

TEST_F(PaintingTest, DCOfADestroyedWindowDrawsNothing) {
    const HWND window = MakeTopLevel(50, 50);
    // The DC is taken while the window lives and used after it is destroyed: the fill must pass
    // without effect, and the window has no pixels left to read.
    const HDC dc = GetDC(window);
    DestroyWindow(window);
    TestPumpMessages();
    RECT all{0, 0, 50, 50};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(TestGetPixel(window, 1, 1), static_cast<COLORREF>(-1));
}

TEST_F(PaintingTest, ImageSavesAsPng) {
    const HWND window = MakeTopLevel(20, 10);
    TempDir folder;
    const std::string path = folder.Path() + "/window.png";
    ASSERT_TRUE(TestSaveWindowImage(window, path));
    // Opened as binary so that no byte of the signature is translated on reading.
    std::ifstream file(path, std::ios::binary);
    char signature[4] = {};
    file.read(signature, 4);
    // A PNG file starts with one non-text byte before the letters, so the comparison skips it. The
    // zeroed buffer makes a file that is too short fail here.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_FALSE(TestSaveWindowImage(0x7777, path));
}

} // namespace
