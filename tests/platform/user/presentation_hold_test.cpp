// A top-level window exposed while windows inside it wait to be painted is shown on the
// desktop once they are painted, in one picture, and never with the pixels they had
// before; exposed with nothing waiting, it is shown at once; a picture whose paint never
// comes is shown anyway at the end of the wait.
#include "window_fixture.h"

#include <map>
#include <vector>

namespace {

constexpr COLORREF Painted = RGB(20, 160, 90);

class PresentationHoldTest : public WindowTest {
protected:
    // Every WM_PAINT notes how many pictures Qt had painted of the window by then and
    // fills the window with Painted.
    void PaintAndNoteEarlierPictures() {
        answer = [this](HWND target, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_PAINT) {
                return std::nullopt;
            }
            picturesBeforePaint[target].push_back(TestPicturesPainted(target));
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(target, &paint);
            const HBRUSH brush = CreateSolidBrush(Painted);
            const RECT client = ClientRectOf(target);
            FillRect(dc, &client, brush);
            DeleteObject(brush);
            EndPaint(target, &paint);
            return 0;
        };
    }

    // Lets Qt take in what has arrived (the exposure of a new window) without retrieving
    // any message the tests' windows would be painted by.
    static void TakeInQtEventsOnly() {
        MSG msg;
        PeekMessage(&msg, 0, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE);
    }

    static std::vector<COLORREF> Presented(HWND window) {
        std::vector<COLORREF> pixels;
        int width = 0;
        int height = 0;
        EXPECT_TRUE(TestPresentedPixels(window, &pixels, &width, &height));
        return pixels;
    }

    std::map<HWND, std::vector<unsigned>> picturesBeforePaint;
};

// A new window is invalid until its first WM_PAINT, and its top-level is exposed by the
// first message retrieval after it is shown: the top-level's own paint and its child's
// both come before Qt's first picture of either.
TEST_F(PresentationHoldTest, ATopLevelExposedWhileItsWindowsWaitToBePaintedIsShownOnceAfterTheirPaints) {
    PaintAndNoteEarlierPictures();
    const HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 40, 40, 120, 90);
    const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 10, 10, 50, 40, top, HMENU(7));
    TestPumpMessages();
    EXPECT_EQ(picturesBeforePaint[top], std::vector<unsigned>{0});
    EXPECT_EQ(picturesBeforePaint[child], std::vector<unsigned>{0});
    EXPECT_EQ(TestPicturesPainted(top), 1u);
    EXPECT_EQ(TestPicturesPainted(child), 1u);
    const std::vector<COLORREF> childPicture = Presented(child);
    EXPECT_EQ(childPicture, std::vector<COLORREF>(childPicture.size(), Painted));
}

TEST_F(PresentationHoldTest, ATopLevelExposedWithNothingWaitingIsShownAtOnce) {
    PaintAndNoteEarlierPictures();
    const HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 40, 40, 120, 90);
    UpdateWindow(top);
    TakeInQtEventsOnly();
    EXPECT_EQ(TestPicturesPainted(top), 1u);
    const std::vector<COLORREF> picture = Presented(top);
    EXPECT_EQ(picture, std::vector<COLORREF>(picture.size(), Painted));
}

// Shown again, the top-level waits again for the paint pending inside it.
TEST_F(PresentationHoldTest, ATopLevelShownAgainWaitsAgainForThePaintPendingInside) {
    PaintAndNoteEarlierPictures();
    const HWND top = MakeTopLevel(120, 90);
    ASSERT_EQ(TestPicturesPainted(top), 1u);
    ShowWindow(top, SW_HIDE);
    TestPumpMessages();
    InvalidateRect(top, nullptr, TRUE);
    ShowWindow(top, SW_SHOWNA);
    TestPumpMessages();
    EXPECT_EQ(picturesBeforePaint[top], (std::vector<unsigned>{0, 1}));
    EXPECT_EQ(TestPicturesPainted(top), 2u);
}

// The program never paints (its loop takes only keys here): the picture waits, then is
// shown with the pixels the window has.
TEST_F(PresentationHoldTest, APictureWhosePaintNeverComesIsShownAtTheEndOfTheWait) {
    PaintAndNoteEarlierPictures();
    const HWND top = MakeWindow(WS_POPUP | WS_VISIBLE, 40, 40, 120, 90);
    TakeInQtEventsOnly();
    EXPECT_EQ(TestPicturesPainted(top), 0u);
    TestEndPictureHolds();
    TakeInQtEventsOnly();
    EXPECT_EQ(TestPicturesPainted(top), 1u);
    EXPECT_TRUE(picturesBeforePaint[top].empty());
    const std::vector<COLORREF> picture = Presented(top);
    EXPECT_EQ(picture, std::vector<COLORREF>(picture.size(), Background));
}

} // namespace
