// Text copied from cached character cells paints the same pixels as text drawn glyph by
// glyph through the painter: random runs of every byte, tabs included, in many colour pairs (more than a font
// keeps cells for), at positions partly off the surface, with and without a clip region,
// in fixed-pitch fonts of several sizes, weights, widths and styles.
#include "drawing_fixture.h"

#include <random>
#include <string>
#include <vector>

namespace {

// How much of the text comes from cached cells.
enum class Cells { Most, Some, None };

struct FontCase {
    const char* name;
    int height;
    int width;
    int weight;
    bool italic;
    bool underline;
    Cells cells;
};

class TextCellsTest : public DrawingTest, public ::testing::WithParamInterface<FontCase> {
protected:
    void TearDown() override {
        TestDrawThroughPainter(false);
        DrawingTest::TearDown();
    }

    std::vector<COLORREF> Picture() const {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                pixels.push_back(Pixel(x, y));
            }
        }
        return pixels;
    }

    // The same drawings, from the same seed, onto a cleared surface.
    std::vector<COLORREF> Paint(HFONT font, unsigned seed) {
        std::mt19937 random(seed);
        auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        const COLORREF colours[] = {Black, White, Red, Blue, RGB(0, 128, 0), RGB(200, 200, 0), RGB(1, 2, 3)};
        auto anyColour = [&] { return colours[between(0, 6)]; };
        Clear(RGB(90, 90, 90));
        for (int drawing = 0; drawing < 60; ++drawing) {
            std::string text;
            for (int k = between(0, 40); k > 0; --k) {
                text += between(0, 9) == 0 ? '\t' : char(between(0, 255));
            }
            const int x = between(-60, Width);
            const int y = between(-20, Height);
            const bool clipped = between(0, 2) == 0;
            HDC target = dc;
            PAINTSTRUCT paint{};
            if (clipped) {
                // Two rectangles: the paint's clip is their union, not its bounding box.
                const RECT first{int16_t(between(0, Width)), int16_t(between(0, Height)), int16_t(between(0, Width)),
                                 int16_t(between(0, Height))};
                const RECT second{int16_t(between(0, Width)), int16_t(between(0, Height)),
                                  int16_t(between(0, Width)), int16_t(between(0, Height))};
                InvalidateRect(window, &first, FALSE);
                InvalidateRect(window, &second, FALSE);
                target = BeginPaint(window, &paint);
            }
            SelectObject(target, font);
            SetTextColor(target, anyColour());
            SetBkColor(target, anyColour());
            SetBkMode(target, between(0, 4) == 0 ? TRANSPARENT : OPAQUE);
            if (between(0, 1) == 0) {
                TabbedTextOut(target, x, y, text.c_str(), int(text.size()), 0, nullptr, x - between(0, 30));
            } else {
                TextOut(target, x, y, text.c_str(), int(text.size()));
            }
            if (clipped) {
                EndPaint(window, &paint);
            }
        }
        return Picture();
    }
};

TEST_P(TextCellsTest, CopiedCellsPaintTheSamePixelsAsThePainter) {
    const FontCase& c = GetParam();
    LOGFONT description{};
    description.lfHeight = int16_t(c.height);
    description.lfWidth = int16_t(c.width);
    description.lfWeight = int16_t(c.weight);
    description.lfItalic = c.italic ? 1 : 0;
    description.lfUnderline = c.underline ? 1 : 0;
    description.lfPitchAndFamily = FIXED_PITCH;
    lstrcpy(description.lfFaceName, "Courier New");
    const HFONT font = CreateFontIndirect(&description);
    ASSERT_NE(font, 0);
    for (unsigned seed = 1; seed <= 4; ++seed) {
        TestDrawThroughPainter(true);
        const std::vector<COLORREF> throughPainter = Paint(font, seed);
        TestDrawThroughPainter(false);
        const unsigned long copiedBefore = TestTextCellsCopied();
        const std::vector<COLORREF> fromCells = Paint(font, seed);
        const unsigned long copied = TestTextCellsCopied() - copiedBefore;
        for (size_t i = 0; i < throughPainter.size(); ++i) {
            ASSERT_EQ(fromCells[i], throughPainter[i])
                << "seed " << seed << ", pixel (" << i % Width << ", " << i / Width << ")";
        }
        // Roman faces draw nearly every cell from the cache; an underlined font none, nor
        // one whose cells would take too much memory.
        if (c.cells == Cells::None) {
            EXPECT_EQ(copied, 0u);
        } else if (c.cells == Cells::Most) {
            EXPECT_GT(copied, 100u) << "seed " << seed;
        }
    }
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

INSTANTIATE_TEST_SUITE_P(Fonts, TextCellsTest,
                         ::testing::Values(FontCase{"Small", -10, 0, 400, false, false, Cells::Most},
                                           FontCase{"ViewDefault", -13, 0, 400, false, false, Cells::Most},
                                           FontCase{"Large", -24, 0, 400, false, false, Cells::Most},
                                           FontCase{"Bold", -13, 0, 700, false, false, Cells::Most},
                                           FontCase{"Narrow", -16, -9, 400, false, false, Cells::Most},
                                           FontCase{"Italic", -17, 0, 400, true, false, Cells::Some},
                                           FontCase{"Underlined", -13, 0, 400, false, true, Cells::None},
                                           FontCase{"Huge", -100, 0, 400, false, false, Cells::None}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
