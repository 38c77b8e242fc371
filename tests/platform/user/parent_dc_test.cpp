// GetDC of a child whose class has CS_PARENTDC (the static and button controls): it
// draws on the parent from the child's origin, beyond the child too, and what it draws
// shows over the parent's children unless the parent clips them.
#include "window_fixture.h"

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);

class ParentDcTest : public WindowTest {
protected:
    // A parent with two static rectangles side by side: the drawing one at (10, 10) and
    // a neighbour at (40, 10), both 20 by 20.
    void MakeChildren(DWORD parentStyle) {
        parent = MakeTopLevel(100, 60, parentStyle);
        drawing = CreateWindow("static", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 20, 20, parent, 1, 0, nullptr);
        neighbour = CreateWindow("static", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 40, 10, 20, 20, parent, 2, 0, nullptr);
        ASSERT_NE(drawing, 0);
        ASSERT_NE(neighbour, 0);
        TestPumpMessages();
    }

    // Fills a band from the drawing child's (-5, 5) to (55, 10), in its own coordinates.
    void FillBandThroughChild() {
        const HDC dc = GetDC(drawing);
        ASSERT_NE(dc, 0);
        const HBRUSH brush = CreateSolidBrush(Red);
        RECT band{-5, 5, 55, 10};
        FillRect(dc, &band, brush);
        EXPECT_EQ(GetPixel(dc, 22, 6), Red) << "read back in the child's coordinates, between the children";
        EXPECT_EQ(ReleaseDC(drawing, dc), 1);
        DeleteObject(brush);
    }

    HWND parent = 0;
    HWND drawing = 0;
    HWND neighbour = 0;
};

TEST_F(ParentDcTest, AStaticDrawsOnItsParentBeyondItselfAndOverItsNeighbour) {
    MakeChildren(0);
    FillBandThroughChild();
    EXPECT_EQ(TestGetPixel(parent, 5, 15), Red) << "left of the child, on the parent";
    EXPECT_EQ(TestGetPixel(parent, 35, 15), Red) << "between the children";
    EXPECT_EQ(TestGetPixel(drawing, 0, 5), Red) << "over the child itself";
    EXPECT_EQ(TestGetPixel(neighbour, 5, 5), Red) << "over the neighbour";
    EXPECT_NE(TestGetPixel(neighbour, 5, 0), Red) << "nothing drawn above the band";
    EXPECT_NE(TestGetPixel(parent, 5, 14), Red);
}

TEST_F(ParentDcTest, AParentThatClipsItsChildrenKeepsTheNeighbourClear) {
    MakeChildren(WS_CLIPCHILDREN);
    FillBandThroughChild();
    EXPECT_EQ(TestGetPixel(parent, 35, 15), Red);
    EXPECT_EQ(TestGetPixel(drawing, 0, 5), Red);
    EXPECT_NE(TestGetPixel(neighbour, 5, 5), Red);
    EXPECT_NE(TestGetPixel(parent, 45, 15), Red) << "the parent's pixels under the neighbour are left alone";
}

TEST_F(ParentDcTest, AChildOfAnotherClassDrawsOnlyOnItself) {
    parent = MakeTopLevel(100, 60);
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent, 1);
    TestPumpMessages();
    const HDC dc = GetDC(child);
    const HBRUSH brush = CreateSolidBrush(Red);
    RECT band{-5, 5, 55, 10};
    FillRect(dc, &band, brush);
    ReleaseDC(child, dc);
    DeleteObject(brush);
    EXPECT_EQ(TestGetPixel(child, 0, 5), Red);
    EXPECT_NE(TestGetPixel(parent, 5, 15), Red);
    EXPECT_NE(TestGetPixel(parent, 35, 15), Red);
}

TEST_F(ParentDcTest, AContextHeldPastItsParentDrawsNothing) {
    MakeChildren(0);
    const HDC dc = GetDC(drawing);
    DestroyWindow(parent);
    const HBRUSH brush = CreateSolidBrush(Red);
    RECT band{0, 0, 10, 10};
    FillRect(dc, &band, brush);
    EXPECT_EQ(GetPixel(dc, 1, 1), static_cast<COLORREF>(-1));
    DeleteObject(brush);
}

} // namespace
