// A window's image after scrolls, paints, resizes and copies out of it holds the same
// pixels as when every pixel is moved in place by the painter (TestDrawThroughPainter):
// whole-width vertical scrolls that show the image from another row of its memory, past
// the spare rows in both directions, mixed with partial and clipped scrolls, sideways
// ones, paints, resizes, BitBlt out of the window, GetPixel and the presented picture.
// An image that nothing has drawn into yet keeps its background and what waits on it
// through resizes, and a parent wholly covered by a child shows its own once uncovered, as
// one filled at once does.
#include "window_fixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int Width = 48;
constexpr int Height = 180;

// One observation of everything a caller can read from the window.
using Picture = std::vector<COLORREF>;

// A colour that differs from row to row and from the left half to the right one.
COLORREF Stripe(int row, int half, int paint) {
    return RGB((row * 37 + paint * 11) & 0xFF, (row * 5 + half * 128) & 0xFF, (paint * 53 + row / 3) & 0xFF);
}

void FillStripes(HDC dc, const RECT& area, int paint) {
    for (int row = area.top; row < area.bottom; ++row) {
        for (int half = 0; half < 2; ++half) {
            const RECT strip{static_cast<int16_t>(half == 0 ? area.left : Width / 2), static_cast<int16_t>(row),
                             static_cast<int16_t>(half == 0 ? Width / 2 : area.right), static_cast<int16_t>(row + 1)};
            const HBRUSH brush = CreateSolidBrush(Stripe(row, half, paint));
            FillRect(dc, &strip, brush);
            DeleteObject(brush);
        }
    }
}

class ScrollRowsTest : public WindowTest {
protected:
    void TearDown() override {
        TestDrawThroughPainter(false);
        WindowTest::TearDown();
    }

    // The window, painted with stripes, then each step and a look at the whole image after
    // it; every paint asked for draws stripes of its own colours over the update region.
    std::vector<Picture> Run(const std::vector<std::function<void(HWND)>>& steps) {
        const HWND window = MakeTopLevel(Width, Height);
        int paints = 0;
        answer = [&](HWND target, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (target != window || message != WM_PAINT) {
                return std::nullopt;
            }
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(window, &paint);
            FillStripes(dc, paint.rcPaint, ++paints);
            EndPaint(window, &paint);
            return 0;
        };
        InvalidateRect(window, nullptr, TRUE);
        TestPumpMessages();
        std::vector<Picture> seen;
        for (const auto& step : steps) {
            step(window);
            seen.push_back(Look(window));
        }
        answer = nullptr;
        DestroyWindow(window);
        return seen;
    }

    static Picture Look(HWND window) {
        Picture picture;
        const RECT client = ClientRectOf(window);
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                picture.push_back(TestGetPixel(window, x, y));
            }
        }
        return picture;
    }

    void ExpectSameAsMovedInPlace(const std::vector<std::function<void(HWND)>>& steps) {
        TestDrawThroughPainter(true);
        const std::vector<Picture> inPlace = Run(steps);
        TestDrawThroughPainter(false);
        const std::vector<Picture> shifted = Run(steps);
        ASSERT_EQ(shifted.size(), inPlace.size());
        for (size_t step = 0; step < shifted.size(); ++step) {
            ASSERT_EQ(shifted[step].size(), inPlace[step].size()) << "after step " << step;
            for (size_t i = 0; i < shifted[step].size(); ++i) {
                ASSERT_EQ(shifted[step][i], inPlace[step][i]) << "after step " << step << ", pixel " << i;
            }
        }
    }
};

std::function<void(HWND)> Scroll(int dx, int dy) {
    return [dx, dy](HWND window) { ScrollWindow(window, dx, dy, nullptr, nullptr); };
}

std::function<void(HWND)> ScrollRepeated(int dy, int times) {
    return [dy, times](HWND window) {
        for (int k = 0; k < times; ++k) {
            ScrollWindow(window, 0, dy, nullptr, nullptr);
        }
    };
}

std::function<void(HWND)> Repaint() {
    return [](HWND window) { UpdateWindow(window); };
}

// Scrolls by lines and pages, down and up, each read before its strip is painted and
// again after, repeated well past the spare rows on either side.
TEST_F(ScrollRowsTest, WholeWidthScrollsInBothDirections) {
    std::vector<std::function<void(HWND)>> steps;
    for (const int dy : {-7, -16, 13, 1, -1, -(Height - 1), Height - 1, -Height, Height + 20, -90, 91}) {
        for (int k = 0; k < 12; ++k) {
            steps.push_back(Scroll(0, dy));
            if (k % 3 == 2) {
                steps.push_back(Repaint());
            }
        }
    }
    steps.push_back(ScrollRepeated(-5, 200));
    steps.push_back(ScrollRepeated(9, 150));
    steps.push_back(Repaint());
    ExpectSameAsMovedInPlace(steps);
}

// Scroll rectangles, clip rectangles and sideways scrolls between whole-width ones.
TEST_F(ScrollRowsTest, MixedWithPartialAndSidewaysScrolls) {
    const RECT upperPart{0, 0, Width, Height / 2};
    const RECT leftPart{0, 0, Width / 2, Height};
    const RECT whole{0, 0, Width, Height};
    std::vector<std::function<void(HWND)>> steps;
    for (int k = 0; k < 10; ++k) {
        steps.push_back(Scroll(0, -11));
        steps.push_back([&](HWND window) { ScrollWindow(window, 0, 6, &upperPart, nullptr); });
        steps.push_back(Scroll(0, 17));
        steps.push_back([&](HWND window) { ScrollWindow(window, 0, -9, nullptr, &leftPart); });
        steps.push_back(Scroll(3, -4));
        steps.push_back([&](HWND window) { ScrollWindow(window, 0, -21, &whole, &whole); });
        steps.push_back(Scroll(-5, 0));
        if (k % 4 == 3) {
            steps.push_back(Repaint());
        }
    }
    ExpectSameAsMovedInPlace(steps);
}

// Resizes and paints after the image has been shown from other rows; text drawn through a
// context held across the scrolls; copies out of the window and GetPixel between them.
TEST_F(ScrollRowsTest, ResizesPaintsCopiesAndReadsBetweenScrolls) {
    Picture reads;
    std::vector<std::function<void(HWND)>> steps;
    for (int k = 0; k < 6; ++k) {
        steps.push_back(ScrollRepeated(-13, 9));
        steps.push_back([k](HWND window) {
            MoveWindow(window, 0, 0, Width + 4 * k, Height - 10 * k, TRUE);
            UpdateWindow(window);
        });
        steps.push_back(ScrollRepeated(7, 11));
        steps.push_back([](HWND window) {
            const HDC dc = GetDC(window);
            TextOut(dc, 2, 30, "held", 4);
            ScrollWindow(window, 0, -25, nullptr, nullptr);
            TextOut(dc, 4, 60, "over", 4);
            ReleaseDC(window, dc);
        });
        steps.push_back([](HWND window) {
            // The window's image as the source of copies within it, before and after a scroll.
            const HDC dc = GetDC(window);
            BitBlt(dc, 0, 100, Width, 20, dc, 0, 20, SRCCOPY);
            ScrollWindow(window, 0, -3, nullptr, nullptr);
            BitBlt(dc, 5, 0, Width - 5, 40, dc, 0, 60, SRCCOPY);
            ReleaseDC(window, dc);
        });
        steps.push_back([](HWND window) {
            // GetPixel through a context just after a scroll, its strip not yet painted.
            const HDC dc = GetDC(window);
            ScrollWindow(window, 0, 19, nullptr, nullptr);
            const COLORREF top = GetPixel(dc, 1, 2);
            const COLORREF bottom = GetPixel(dc, Width - 1, ClientRectOf(window).bottom - 1);
            ReleaseDC(window, dc);
            // Written back where the picture shows them, so the comparison covers them.
            const HDC again = GetDC(window);
            SetPixel(again, 0, 0, top);
            SetPixel(again, 1, 0, bottom);
            ReleaseDC(window, again);
        });
        steps.push_back(Repaint());
    }
    ExpectSameAsMovedInPlace(steps);
}

// The picture the desktop is shown after scrolls is the image's.
TEST_F(ScrollRowsTest, PresentedPictureFollowsTheScrolls) {
    const HWND window = MakeTopLevel(Width, Height);
    TestPumpMessages();
    const HDC dc = GetDC(window);
    FillStripes(dc, RECT{0, 0, Width, Height}, 1);
    ReleaseDC(window, dc);
    for (const int dy : {-9, -9, -9, -70, 40, 3, -120}) {
        for (int k = 0; k < 8; ++k) {
            ScrollWindow(window, 0, dy, nullptr, nullptr);
        }
        std::vector<COLORREF> presented;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(TestPresentedPixels(window, &presented, &width, &height));
        const RECT client = ClientRectOf(window);
        ASSERT_EQ(width, client.right);
        ASSERT_EQ(height, client.bottom);
        const Picture image = Look(window);
        ASSERT_EQ(presented, image) << "after scrolls by " << dy;
    }
    DestroyWindow(window);
}

// A window that nothing draws into or reads, resized again and again (larger, smaller,
// empty) before and after a paint that only erases, shows its background and the erased
// part as a window whose pixels were written at once.
TEST_F(ScrollRowsTest, UntouchedImageThroughResizes) {
    RegisterTestClass(0, RGB(20, 140, 70));
    const HFONT font = CreateFont(-13, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, FIXED_PITCH, "Courier New");
    const std::vector<std::pair<int, int>> sizes{{Width + 30, Height + 5}, {Width - 20, Height / 2}, {0, 0},
                                                 {Width + 7, Height - 3}, {Width, Height}};
    auto run = [&](bool throughPainter) {
        TestDrawThroughPainter(throughPainter);
        std::vector<Picture> seen;
        const HWND parent = MakeTopLevel(Width, Height);
        for (const auto& [width, height] : sizes) {
            MoveWindow(parent, 0, 0, width, height, FALSE);
        }
        InvalidateRect(parent, nullptr, TRUE);
        UpdateWindow(parent); // DefWindowProc erases and paints nothing
        for (const auto& [width, height] : sizes) {
            // The erase of a part waits, then another size comes before any read.
            MoveWindow(parent, 0, 0, width + 3, height + 2, FALSE);
            const RECT part{2, 3, 17, 29};
            InvalidateRect(parent, &part, TRUE);
            UpdateWindow(parent);
            // Text copied from cached cells waits too, over the part and beyond it.
            const HDC dc = GetDC(parent);
            const HGDIOBJ old = SelectObject(dc, font);
            SetBkColor(dc, RGB(250, 240, 10));
            TextOut(dc, width / 3, height / 4, "cells wait", 10);
            SelectObject(dc, old);
            ReleaseDC(parent, dc);
        }
        MoveWindow(parent, 0, 0, Width + 10, Height + 10, FALSE);
        // The desktop's picture first, then the image read: both as if written at once.
        Picture presented;
        int width = 0;
        int height = 0;
        EXPECT_TRUE(TestPresentedPixels(parent, &presented, &width, &height));
        seen.push_back(presented);
        seen.push_back(Look(parent));
        DestroyWindow(parent);
        return seen;
    };
    const std::vector<Picture> atOnce = run(true);
    const std::vector<Picture> held = run(false);
    DeleteObject(font);
    ASSERT_EQ(held, atOnce);
    ASSERT_FALSE(held.front().empty());
    EXPECT_EQ(held.front(), held.back()) << "the picture presented is the image";
    EXPECT_EQ(held.front().back(), RGB(20, 140, 70)) << "the background, beyond every size before";
    EXPECT_NE(std::find(held.front().begin(), held.front().end(), RGB(250, 240, 10)), held.front().end())
        << "text that waited through the resizes";
}

// A parent wholly covered by a child, resized under it, then uncovered: what it shows and
// holds is what it would with its pixels written at once.
TEST_F(ScrollRowsTest, CoveredParentUncovered) {
    RegisterTestClass(0, RGB(200, 30, 90));
    auto run = [&](bool throughPainter) {
        TestDrawThroughPainter(throughPainter);
        const HWND parent = MakeTopLevel(Width, Height);
        const HWND child = MakeWindow(WS_CHILD | WS_VISIBLE, 0, 0, Width + 40, Height + 40, parent);
        TestPumpMessages();
        MoveWindow(parent, 0, 0, Width + 20, Height - 30, TRUE);
        TestPumpMessages();
        MoveWindow(parent, 0, 0, Width + 30, Height + 30, TRUE);
        TestPumpMessages();
        DestroyWindow(child);
        TestPumpMessages();
        std::vector<Picture> seen{Look(parent)};
        Picture presented;
        int width = 0;
        int height = 0;
        EXPECT_TRUE(TestPresentedPixels(parent, &presented, &width, &height));
        seen.push_back(presented);
        DestroyWindow(parent);
        return seen;
    };
    const std::vector<Picture> atOnce = run(true);
    const std::vector<Picture> held = run(false);
    ASSERT_EQ(held, atOnce);
    EXPECT_EQ(held.front(), held.back());
    ASSERT_FALSE(held.front().empty());
    EXPECT_EQ(held.front().back(), RGB(200, 30, 90));
}

} // namespace
