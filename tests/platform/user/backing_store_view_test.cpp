// A window's image held once, in the backing store through which its top-level is shown,
// gives the same messages and pixels as one held in rows of its own and copied there by
// every paint (TestAllowImagesInBackingStore off): the image and the presented picture
// after a resize that keeps the old pixels, a child's move, hiding and showing, scrolls by
// lines and the return after them, a child window appearing over its parent, the parent's
// repaint around a child, and drawing outside WM_PAINT. Where nothing covers a shown
// window, its image lies inside the backing store.
#include "window_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int Width = 64;
constexpr int Height = 120;

using Picture = std::vector<COLORREF>;

// A colour that differs from row to row and from paint to paint.
COLORREF Stripe(int row, int paint) {
    return RGB((row * 37 + paint * 11) & 0xFF, (row * 5 + paint * 90) & 0xFF, (paint * 53 + row / 3) & 0xFF);
}

struct Observed {
    std::vector<Picture> pictures;
    std::vector<bool> heldOnce;
    std::vector<RecordedMessage> messages;
};

class BackingStoreViewTest : public WindowTest {
protected:
    void TearDown() override {
        TestAllowImagesInBackingStore(true);
        WindowTest::TearDown();
    }

    // Every WM_PAINT fills its update box with stripes of that paint's colours.
    void PaintStripes() {
        paints = 0;
        answer = [this](HWND target, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_PAINT) {
                return std::nullopt;
            }
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(target, &paint);
            const int number = ++paints;
            for (int row = paint.rcPaint.top; row < paint.rcPaint.bottom; ++row) {
                const RECT strip{paint.rcPaint.left, static_cast<int16_t>(row), paint.rcPaint.right,
                                 static_cast<int16_t>(row + 1)};
                const HBRUSH brush = CreateSolidBrush(Stripe(row, number));
                FillRect(dc, &strip, brush);
                DeleteObject(brush);
            }
            EndPaint(target, &paint);
            return 0;
        };
    }

    // What the window's image holds and what the desktop is shown of it, after everything
    // pending has been done, and whether the image is held once.
    void Look(HWND window) {
        TestPumpMessages();
        Picture picture;
        const RECT client = ClientRectOf(window);
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                picture.push_back(TestGetPixel(window, x, y));
            }
        }
        std::vector<COLORREF> presented;
        int width = 0;
        int height = 0;
        EXPECT_TRUE(TestPresentedPixels(window, &presented, &width, &height));
        picture.insert(picture.end(), presented.begin(), presented.end());
        observed.pictures.push_back(std::move(picture));
        observed.heldOnce.push_back(TestImageHeldOnce(window));
    }

    // The scenario with the image held once where it can be, then held in rows of its own:
    // the same pictures and messages; the first run's held-once flags are returned.
    std::vector<bool> ExpectSameBothWays(const std::function<void()>& scenario) {
        const Observed once = Run(scenario, true);
        const Observed twice = Run(scenario, false);
        EXPECT_EQ(once.messages.size(), twice.messages.size());
        for (size_t i = 0; i < std::min(once.messages.size(), twice.messages.size()); ++i) {
            EXPECT_EQ(once.messages[i].message, twice.messages[i].message) << "message " << i;
        }
        EXPECT_EQ(once.pictures.size(), twice.pictures.size());
        for (size_t look = 0; look < std::min(once.pictures.size(), twice.pictures.size()); ++look) {
            EXPECT_EQ(once.pictures[look], twice.pictures[look]) << "look " << look;
        }
        for (bool held : twice.heldOnce) {
            EXPECT_FALSE(held);
        }
        return once.heldOnce;
    }

    HWND MakeChild(HWND parent, int x, int y, int width, int height) {
        return MakeWindow(WS_CHILD | WS_VISIBLE, x, y, width, height, parent, HMENU(7));
    }

    Observed observed;
    int paints = 0;

private:
    Observed Run(const std::function<void()>& scenario, bool allowed) {
        TestResetWindows();
        TestUseManualClock();
        RegisterTestClass(0);
        TestAllowImagesInBackingStore(allowed);
        observed = Observed{};
        ClearLog();
        PaintStripes();
        scenario();
        answer = nullptr;
        observed.messages = Log();
        std::erase_if(observed.messages, [](const RecordedMessage& m) { return IsIncidental(m.message); });
        return std::move(observed);
    }
};

TEST_F(BackingStoreViewTest, ResizesKeepTheOldPixelsWhereNotInvalidated) {
    const std::vector<bool> held = ExpectSameBothWays([this] {
        const HWND window = MakeTopLevel(Width, Height);
        Look(window);
        MoveWindow(window, 40, 40, Width + 20, Height + 30, TRUE);
        Look(window);
        MoveWindow(window, 40, 40, Width - 10, Height - 40, TRUE);
        Look(window);
    });
    EXPECT_EQ(held, (std::vector<bool>{true, true, true}));
}

TEST_F(BackingStoreViewTest, AChildMovedHiddenAndShown) {
    const std::vector<bool> held = ExpectSameBothWays([this] {
        const HWND parent = MakeTopLevel(200, 200);
        const HWND child = MakeChild(parent, 10, 10, Width, Height / 2);
        Look(child);
        Look(parent);
        MoveWindow(child, 50, 70, Width, Height / 2, TRUE);
        Look(child);
        Look(parent);
        ShowWindow(child, SW_HIDE);
        Look(parent);
        ShowWindow(child, SW_SHOW);
        Look(child);
        ShowWindow(parent, SW_HIDE);
        ShowWindow(parent, SW_SHOW);
        Look(child);
        Look(parent);
    });
    // The parent's client area has the child's widget over it: it is never held once.
    EXPECT_EQ(held, (std::vector<bool>{true, false, true, false, true, true, true, false}));
}

TEST_F(BackingStoreViewTest, ScrollsByLinesThenTheReturnToTheBackingStore) {
    const std::vector<bool> held = ExpectSameBothWays([this] {
        const HWND window = MakeTopLevel(Width, Height);
        for (const int dy : {-15, -15, 15, -7}) {
            ScrollWindow(window, 0, dy, nullptr, nullptr);
            Look(window);
        }
        const HDC dc = GetDC(window);
        TextOut(dc, 3, 40, "after", 5);
        ReleaseDC(window, dc);
        Look(window);
        TestSettleScrolledImages();
        Look(window);
        ScrollWindow(window, 0, -15, nullptr, nullptr);
        UpdateWindow(window);
        TestSettleScrolledImages();
        Look(window);
    });
    EXPECT_EQ(held, (std::vector<bool>{false, false, false, false, false, true, true}));
}

// Qt paints a new child's widget over the parent's client area: the parent's image must
// keep its own pixels there. Its own repaint must not reach the child's either.
TEST_F(BackingStoreViewTest, AChildAppearingOverItsParentAndTheParentsRepaint) {
    const std::vector<bool> held = ExpectSameBothWays([this] {
        const HWND parent = MakeTopLevel(160, 160, WS_CLIPCHILDREN);
        Look(parent);
        const HWND child = MakeChild(parent, 20, 30, Width, Height / 2);
        Look(parent);
        Look(child);
        InvalidateRect(parent, nullptr, TRUE);
        Look(child);
        Look(parent);
        DestroyWindow(child);
        Look(parent);
    });
    EXPECT_EQ(held, (std::vector<bool>{true, false, true, true, false, true}));
}

TEST_F(BackingStoreViewTest, DrawingOutsidePaintsAndCopiesWithinTheWindow) {
    const std::vector<bool> held = ExpectSameBothWays([this] {
        const HWND window = MakeTopLevel(Width, Height);
        const HDC dc = GetDC(window);
        TextOut(dc, 2, 10, "held", 4);
        BitBlt(dc, 0, 60, Width, 20, dc, 0, 5, SRCCOPY);
        const RECT part{0, 0, Width, Height / 2};
        ScrollWindow(window, 0, 9, &part, nullptr);
        SetPixel(dc, 1, 1, RGB(1, 2, 3));
        ReleaseDC(window, dc);
        Look(window);
    });
    EXPECT_EQ(held, (std::vector<bool>{true}));
}

} // namespace
