// The erase of a paint, held back until the paint draws over it, leaves the same pixels as
// an erase done at once (every drawing through the painter): whatever the paint draws, in
// whatever order, reads or copies, in a private context or a fresh one, and when the paint
// never ends.
#include "window_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr COLORREF EraseColour = RGB(10, 120, 200);
constexpr int Width = 240;
constexpr int Height = 90;

class DeferredEraseTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RegisterTestClass(0, EraseColour);
        font = CreateFont(-13, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, FIXED_PITCH, "Courier New");
    }

    void TearDown() override {
        DeleteObject(font);
        TestDrawThroughPainter(false);
        WindowTest::TearDown();
    }

    // A window first painted all red, then invalidated with an erase over the rectangles
    // and painted by the step; the picture after the paint and anything the step read.
    struct Result {
        std::vector<COLORREF> picture;
        std::vector<COLORREF> read;
    };

    Result PaintOnce(const std::vector<RECT>& invalid, const std::function<void(HDC, Result&)>& step,
                     bool endPaint = true) {
        Result result;
        const HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, Width, Height);
        TestPumpMessages();
        const HDC screen = GetDC(window);
        const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        RECT all{0, 0, Width, Height};
        FillRect(screen, &all, red);
        DeleteObject(red);
        ReleaseDC(window, screen);
        answer = [&](HWND target, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (target != window || message != WM_PAINT) {
                return std::nullopt;
            }
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(window, &paint);
            SelectObject(dc, font);
            step(dc, result);
            SelectObject(dc, GetStockObject(SYSTEM_FONT));
            if (endPaint) {
                EndPaint(window, &paint);
            }
            return 0;
        };
        for (const RECT& rect : invalid) {
            InvalidateRect(window, &rect, TRUE);
        }
        UpdateWindow(window);
        answer = nullptr;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                result.picture.push_back(TestGetPixel(window, x, y));
            }
        }
        DestroyWindow(window);
        return result;
    }

    void ExpectSameAsThroughPainter(const std::vector<RECT>& invalid, const std::function<void(HDC, Result&)>& step,
                                    bool endPaint = true) {
        TestDrawThroughPainter(true);
        const Result throughPainter = PaintOnce(invalid, step, endPaint);
        TestDrawThroughPainter(false);
        const Result deferred = PaintOnce(invalid, step, endPaint);
        EXPECT_EQ(deferred.read, throughPainter.read);
        ASSERT_EQ(deferred.picture.size(), throughPainter.picture.size());
        for (size_t i = 0; i < deferred.picture.size(); ++i) {
            ASSERT_EQ(deferred.picture[i], throughPainter.picture[i])
                << "pixel (" << i % Width << ", " << i / Width << ")";
        }
    }

    HFONT font = 0;
};

void Lines(HDC dc, int x, int rows) {
    const std::string text = "The quick brown fox_jumps over W_W";
    for (int row = 0; row < rows; ++row) {
        TextOut(dc, x + row * 3, row * 15, text.c_str(), int(text.size()) - row);
    }
}

const std::vector<RECT> Whole{{0, 0, Width, Height}};
// Two rectangles: the update region is their union, not its bounding box.
const std::vector<RECT> TwoParts{{5, 3, 130, 40}, {90, 30, 230, 85}};

TEST_F(DeferredEraseTest, TextOverPartOfTheErasedArea) {
    for (const auto& invalid : {Whole, TwoParts}) {
        ExpectSameAsThroughPainter(invalid, [](HDC dc, Result&) { Lines(dc, 4, 6); });
    }
}

TEST_F(DeferredEraseTest, TextInOtherColoursAndTransparentText) {
    ExpectSameAsThroughPainter(TwoParts, [](HDC dc, Result&) {
        SetTextColor(dc, RGB(250, 250, 0));
        SetBkColor(dc, RGB(60, 0, 0));
        Lines(dc, 0, 3);
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 20, 50, "over the erased background", 26);
    });
}

// Drawings that are not copies of cells come after the erase, as they would at once.
TEST_F(DeferredEraseTest, ShapesAndFillsDrawnBetweenTheText) {
    ExpectSameAsThroughPainter(Whole, [](HDC dc, Result&) {
        Lines(dc, 2, 2);
        MoveTo(dc, 0, 10);
        LineTo(dc, Width, 70);
        RECT box{100, 20, 160, 60};
        FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SetPixel(dc, 200, 80, RGB(0, 255, 0));
        Lines(dc, 30, 5);
    });
}

// Reads inside the paint see the erased background where nothing was drawn yet.
TEST_F(DeferredEraseTest, PixelsReadAndCopiedDuringThePaint) {
    ExpectSameAsThroughPainter(Whole, [](HDC dc, Result& result) {
        TextOut(dc, 4, 0, "mere", 4); // no glyph leaves its cell: nothing else fills first
        TextOut(dc, 4, 15, "mere", 4);
        result.read.push_back(GetPixel(dc, 200, 60));
        result.read.push_back(GetPixel(dc, 6, 4));
        BitBlt(dc, 0, 50, 120, 30, dc, 0, 0, SRCCOPY);
        result.read.push_back(GetPixel(dc, 100, 70));
    });
}

// A private context keeps its font and colours from one paint to the next.
TEST_F(DeferredEraseTest, PrivateContext) {
    RegisterTestClass(CS_OWNDC, EraseColour);
    for (const auto& invalid : {Whole, TwoParts}) {
        ExpectSameAsThroughPainter(invalid, [](HDC dc, Result&) { Lines(dc, 1, 6); });
    }
}

// Without EndPaint the background still shows once the image is read.
TEST_F(DeferredEraseTest, PaintThatNeverEnds) {
    ExpectSameAsThroughPainter(TwoParts, [](HDC dc, Result&) { Lines(dc, 10, 2); }, false);
}

TEST_F(DeferredEraseTest, TheErasedAreaIsTheBackgroundWhereNothingIsDrawn) {
    const Result result = PaintOnce(TwoParts, [](HDC, Result&) {});
    EXPECT_EQ(result.picture[size_t(20 * Width + 50)], EraseColour);
    EXPECT_EQ(result.picture[size_t(60 * Width + 200)], EraseColour);
    EXPECT_EQ(result.picture[size_t(60 * Width + 20)], RGB(255, 0, 0)) << "outside the update region";
}

} // namespace
