// The view paints the same pixels whether the layer copies cached character cells, holds
// the erase back and moves scrolled pixels in place or every drawing goes through Qt's
// painter glyph by glyph, erased first: after a full repaint with a selection across
// lines, after single-line and single-column scrolls that paint only the freed strips,
// after a page down, and in custom colours.
#include <string>
#include <vector>

#include <win/testing.h>

#include "settings/settings.h"
#include "textview/scrolling.h"
#include "textview/selection.h"
#include "textview/text_view.h"
#include "view_fixture.h"

namespace {

class ViewPixelsTest : public ViewTest {
protected:
    void TearDown() override {
        TestDrawThroughPainter(false);
        ViewTest::TearDown();
    }

    // Every byte, tabs among them, on lines of varied lengths.
    static std::string Document() {
        std::string bytes;
        for (int line = 0; line < 120; ++line) {
            for (int k = 0; k < (line * 37) % 200; ++k) {
                const int code = (line * 31 + k * 7) % 256;
                bytes += code == '\n' || code == 0 || code == '\r' ? '\t' : char(code);
            }
            bytes += '\n';
        }
        return bytes;
    }

    // The pictures after each step: a full repaint with a selection, three lines down, two
    // columns right, one line up, a selection on one line, a page down.
    std::vector<std::vector<COLORREF>> PaintSteps() {
        std::vector<std::vector<COLORREF>> pictures;
        SetTopLine(0);
        SetLeftColumn(0);
        SetSelection(2, 5, 9, 30);
        RepaintView();
        pictures.push_back(Image());
        for (int k = 0; k < 3; ++k) {
            LineDown();
        }
        pictures.push_back(Image());
        ColumnRight();
        ColumnRight();
        pictures.push_back(Image());
        LineUp();
        SetSelection(4, 3, 4, 17);
        pictures.push_back(Image());
        PageDown();
        pictures.push_back(Image());
        return pictures;
    }

    void ExpectSamePictures() {
        TestDrawThroughPainter(true);
        const auto throughPainter = PaintSteps();
        TestDrawThroughPainter(false);
        const unsigned long before = TestTextCellsCopied();
        const auto fromCells = PaintSteps();
        EXPECT_GT(TestTextCellsCopied() - before, 1000u) << "the view's text came from cached cells";
        ASSERT_EQ(fromCells.size(), throughPainter.size());
        for (size_t step = 0; step < fromCells.size(); ++step) {
            ASSERT_EQ(fromCells[step].size(), throughPainter[step].size());
            for (size_t i = 0; i < fromCells[step].size(); ++i) {
                ASSERT_EQ(fromCells[step][i], throughPainter[step][i]) << "step " << step << ", pixel " << i;
            }
        }
    }
};

TEST_F(ViewPixelsTest, SystemColoursPaintTheSamePixels) {
    SizeForRowsAndColumns(20, 60);
    Load(Document());
    ExpectSamePictures();
}

TEST_F(ViewPixelsTest, CustomColoursPaintTheSamePixels) {
    Settings.CustomColors = 1;
    Settings.TextFg = RGB(20, 200, 40);
    Settings.TextBg = RGB(30, 0, 60);
    Settings.HighLightFg = RGB(250, 250, 0);
    Settings.HighLightBg = RGB(120, 0, 0);
    CreateViewFont();
    SizeForRowsAndColumns(20, 60);
    Load(Document());
    ExpectSamePictures();
}

} // namespace
