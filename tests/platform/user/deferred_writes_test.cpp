// Erases and text copied from cached cells, held back until something needs the pixels,
// leave the same pixels as writes done at once (every drawing through the painter):
// whatever the paints draw, in whatever order, reads or copies, in a private context or a
// fresh one, over several paints without a read between them, in more colours than a font
// keeps cells for, before a scroll or a resize, and when a paint never ends.
#include "window_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr COLORREF EraseColour = RGB(10, 120, 200);
constexpr int Width = 240;
constexpr int Height = 90;

class DeferredWritesTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        RegisterTestClass(0, EraseColour);
        font = CreateFont(-13, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, FIXED_PITCH, "Courier New");
    }

    void TearDown() override {
        DeleteObject(font);
        TestDrawThroughPainter(false);
        TestSetAnsiCodePage(1252);
        WindowTest::TearDown();
    }

    // A window first painted all red, then, paints times, invalidated with an erase over
    // the rectangles and painted by the step (paint tells which time), then changed by
    // after; the picture then and anything the step read.
    struct Result {
        std::vector<COLORREF> picture;
        std::vector<COLORREF> read;
    };

    Result PaintOnce(const std::vector<RECT>& invalid, const std::function<void(HDC, Result&)>& step,
                     bool endPaint = true, int paints = 1, const std::function<void(HWND)>& after = {}) {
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
        for (paint = 0; paint < paints; ++paint) {
            for (const RECT& rect : invalid) {
                InvalidateRect(window, &rect, TRUE);
            }
            UpdateWindow(window);
        }
        answer = nullptr;
        if (after) {
            after(window);
        }
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                result.picture.push_back(TestGetPixel(window, x, y));
            }
        }
        DestroyWindow(window);
        return result;
    }

    void ExpectSameAsThroughPainter(const std::vector<RECT>& invalid, const std::function<void(HDC, Result&)>& step,
                                    bool endPaint = true, int paints = 1, const std::function<void(HWND)>& after = {}) {
        TestDrawThroughPainter(true);
        const Result throughPainter = PaintOnce(invalid, step, endPaint, paints, after);
        TestDrawThroughPainter(false);
        const unsigned long copiedBefore = TestTextCellsCopied();
        const Result deferred = PaintOnce(invalid, step, endPaint, paints, after);
        EXPECT_GT(TestTextCellsCopied(), copiedBefore) << "some text came from cached cells";
        EXPECT_EQ(deferred.read, throughPainter.read);
        ASSERT_EQ(deferred.picture.size(), throughPainter.picture.size());
        for (size_t i = 0; i < deferred.picture.size(); ++i) {
            ASSERT_EQ(deferred.picture[i], throughPainter.picture[i])
                << "pixel (" << i % Width << ", " << i / Width << ")";
        }
    }

    HFONT font = 0;
    int paint = 0;
};

// Lines of text whose glyphs stay in their cells (so nothing is drawn through the painter
// between them), or with glyphs that leave them (the underscore and W of some sizes).
void Lines(HDC dc, int x, int rows, bool leaving = false) {
    const std::string text = leaving ? "The quick brown fox_jumps over W_W" : "The quick brown fox jumps over a dog";
    for (int row = 0; row < rows; ++row) {
        TextOut(dc, x + row * 3, row * 15, text.c_str(), int(text.size()) - row);
    }
}

const std::vector<RECT> Whole{{0, 0, Width, Height}};
// Two rectangles: the update region is their union, not its bounding box.
const std::vector<RECT> TwoParts{{5, 3, 130, 40}, {90, 30, 230, 85}};

TEST_F(DeferredWritesTest, TextOverPartOfTheErasedArea) {
    for (const bool leaving : {false, true}) {
        for (const auto& invalid : {Whole, TwoParts}) {
            ExpectSameAsThroughPainter(invalid, [leaving](HDC dc, Result&) { Lines(dc, 4, 6, leaving); });
        }
    }
}

TEST_F(DeferredWritesTest, TextInOtherColoursAndTransparentText) {
    ExpectSameAsThroughPainter(TwoParts, [](HDC dc, Result&) {
        SetTextColor(dc, RGB(250, 250, 0));
        SetBkColor(dc, RGB(60, 0, 0));
        Lines(dc, 0, 3);
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 20, 50, "over the erased background", 26);
    });
}

// Drawings that are not copies of cells come after the erase, as they would at once.
TEST_F(DeferredWritesTest, ShapesAndFillsDrawnBetweenTheText) {
    ExpectSameAsThroughPainter(Whole, [](HDC dc, Result&) {
        Lines(dc, 2, 2, true);
        MoveTo(dc, 0, 10);
        LineTo(dc, Width, 70);
        RECT box{100, 20, 160, 60};
        FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SetPixel(dc, 200, 80, RGB(0, 255, 0));
        Lines(dc, 30, 5);
    });
}

// Reads inside the paint see the erased background where nothing was drawn yet.
TEST_F(DeferredWritesTest, PixelsReadAndCopiedDuringThePaint) {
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
TEST_F(DeferredWritesTest, PrivateContext) {
    RegisterTestClass(CS_OWNDC, EraseColour);
    for (const auto& invalid : {Whole, TwoParts}) {
        ExpectSameAsThroughPainter(invalid, [](HDC dc, Result&) { Lines(dc, 1, 6); });
    }
}

// Without EndPaint the background still shows once the image is read.
TEST_F(DeferredWritesTest, PaintThatNeverEnds) {
    ExpectSameAsThroughPainter(TwoParts, [](HDC dc, Result&) { Lines(dc, 10, 2); }, false);
}

TEST_F(DeferredWritesTest, TheErasedAreaIsTheBackgroundWhereNothingIsDrawn) {
    const Result result = PaintOnce(TwoParts, [](HDC, Result&) {});
    EXPECT_EQ(result.picture[size_t(20 * Width + 50)], EraseColour);
    EXPECT_EQ(result.picture[size_t(60 * Width + 200)], EraseColour);
    EXPECT_EQ(result.picture[size_t(60 * Width + 20)], RGB(255, 0, 0)) << "outside the update region";
}

// Each paint draws over the last one's text, in other colours and places, before anything
// reads the image.
TEST_F(DeferredWritesTest, SeveralPaintsWithoutAReadBetween) {
    for (const auto& invalid : {Whole, TwoParts}) {
        ExpectSameAsThroughPainter(
            invalid,
            [this](HDC dc, Result&) {
                SetTextColor(dc, RGB(40 * paint, 0, 255 - 40 * paint));
                Lines(dc, 7 * paint - 10, 6 - paint);
            },
            true, 5);
    }
}

// A font keeps the cells of four colour pairs: a fifth makes room while copies of the
// first still wait.
TEST_F(DeferredWritesTest, MoreColourPairsThanAFontKeeps) {
    ExpectSameAsThroughPainter(Whole, [](HDC dc, Result&) {
        for (int k = 0; k < 8; ++k) {
            SetTextColor(dc, RGB(30 * k, 255 - 30 * k, 90));
            SetBkColor(dc, RGB(255 - 20 * k, 10 * k, 0));
            TextOut(dc, 11 * k, 9 * k, "colours mere", 12);
        }
    });
}

TEST_F(DeferredWritesTest, ScrolledAndResizedWhileWritesWait) {
    ExpectSameAsThroughPainter(Whole, [](HDC dc, Result&) { Lines(dc, 3, 6); }, true, 1, [](HWND window) {
        ScrollWindow(window, 5, -17, nullptr, nullptr);
        MoveWindow(window, 0, 0, Width - 40, Height - 20, FALSE);
        MoveWindow(window, 0, 0, Width, Height, FALSE);
    });
}

// Writes still waiting on a window that goes are dropped with it.
TEST_F(DeferredWritesTest, AWindowDestroyedWhileWritesWait) {
    const HWND window = MakeWindow(WS_POPUP | WS_VISIBLE, 0, 0, Width, Height);
    TestPumpMessages();
    answer = [&](HWND target, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (target != window || message != WM_PAINT) {
            return std::nullopt;
        }
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, &paint);
        SelectObject(dc, font);
        Lines(dc, 0, 6);
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        EndPaint(window, &paint);
        return 0;
    };
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    answer = nullptr;
    DestroyWindow(window);
    ExpectSameAsThroughPainter(TwoParts, [](HDC dc, Result&) { Lines(dc, 0, 6); });
}

// Under UTF-8, runs with characters beyond ASCII are copied from cells kept by character,
// straight into the image: the erase and the copies held back before them come first.
TEST_F(DeferredWritesTest, TextOfCharactersBeyondAsciiUnderUtf8) {
    TestSetAnsiCodePage(CP_UTF8);
    for (const auto& invalid : {Whole, TwoParts}) {
        ExpectSameAsThroughPainter(invalid, [](HDC dc, Result&) {
            Lines(dc, 4, 2);
            const std::string accented = "Caf\xC3\xA9 cr\xC3\xA8me Stra\xC3\x9F" "e \xD0\xB4\xD0\xB0";
            for (int row = 2; row < 6; ++row) {
                TextOut(dc, 2 + row, row * 15, accented.c_str(), int(accented.size()));
            }
        });
    }
}

// More characters in one paint than a colour pair keeps cells for: the pair forgets its
// characters while copies of them wait, which are done first. CJK characters are wide
// (two cells each) and drawn clipped to their cells, so every run of them is copied from
// cells and held back.
TEST_F(DeferredWritesTest, MoreCharactersThanAPairKeepsUnderUtf8) {
    TestSetAnsiCodePage(CP_UTF8);
    // Six lines of 14 different CJK characters each, all in sight: 168 cells in all.
    std::vector<std::string> lines;
    for (char32_t code = 0x4E00, row = 0; row < 6; ++row) {
        std::string line;
        for (int k = 0; k < 14; ++k, ++code) {
            line += char(0xE0 | (code >> 12));
            line += char(0x80 | ((code >> 6) & 0x3F));
            line += char(0x80 | (code & 0x3F));
        }
        lines.push_back(line);
    }
    ExpectSameAsThroughPainter(Whole, [&lines](HDC dc, Result&) {
        for (size_t row = 0; row < lines.size(); ++row) {
            TextOut(dc, 1, int(row) * 15, lines[row].c_str(), int(lines[row].size()));
        }
    });
}

} // namespace
