// Lines, rectangles, fills, pixels and the life of GDI objects.
#include "drawing_fixture.h"

#include <vector>

namespace {

using ShapesTest = DrawingTest;

// A line is half open: from x = 10 to x = 20 it paints columns 10 to 19, ten pixels.
TEST_F(ShapesTest, LineIncludesItsStartAndExcludesItsEnd) {
    const HPEN pen = CreatePen(PS_SOLID, 1, Red);
    const HGDIOBJ previous = SelectObject(dc, pen);
    MoveTo(dc, 10, 5);
    LineTo(dc, 20, 5);
    EXPECT_EQ(Pixel(10, 5), Red);
    EXPECT_EQ(Pixel(19, 5), Red);
    EXPECT_EQ(Pixel(20, 5), White);
    EXPECT_EQ(CountColour(0, 0, Width, Height, Red), 10);
    // The end becomes the current position; the next line starts there.
    LineTo(dc, 20, 15);
    // This pixel was white after the first line, which left out its end; it is painted now as the
    // start of the second.
    EXPECT_EQ(Pixel(20, 5), Red);
    EXPECT_EQ(Pixel(20, 14), Red);
    EXPECT_EQ(Pixel(20, 15), White);
    // Getting the pen back proves that it was still selected, and taking it out is what lets the
    // deletion below succeed.
    EXPECT_EQ(SelectObject(dc, previous), pen);
    EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(ShapesTest, MoveToReturnsThePreviousPosition) {
    MoveTo(dc, 7, 9);
    // The old position comes back packed in one value, x in the low word and y in the high word.
    const DWORD previous = MoveTo(dc, 1, 2);
    EXPECT_EQ(LOWORD(previous), 7);
    EXPECT_EQ(HIWORD(previous), 9);
}

TEST_F(ShapesTest, DiagonalLineHasOnePixelPerStep) {
    SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveTo(dc, 0, 0);
    LineTo(dc, 10, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Pixel(i, i), Black) << i;
    }
    EXPECT_EQ(Pixel(10, 10), White);
    // Ten steps give exactly ten pixels, so no step paints an extra pixel at its corner.
    EXPECT_EQ(CountColour(0, 0, 20, 20, Black), 10);
}

TEST_F(ShapesTest, DefaultPenIsOneBlackPixel) {
    MoveTo(dc, 0, 0);
    LineTo(dc, 50, 0);
    EXPECT_EQ(CountColour(0, 0, Width, Height, Black), 50);
}

TEST_F(ShapesTest, NullPenDrawsNothingButStillMoves) {
    SelectObject(dc, GetStockObject(NULL_PEN));
    MoveTo(dc, 0, 0);
    LineTo(dc, 30, 0);
    EXPECT_EQ(CountOther(0, 0, Width, Height, White), 0);
    // The position has no other reader here, so a further MoveTo is used to learn where the
    // invisible line ended.
    EXPECT_EQ(LOWORD(MoveTo(dc, 0, 0)), 30);
}

TEST_F(ShapesTest, DottedPenFillsItsGapsOnlyInOpaqueMode) {
    const HPEN pen = CreatePen(PS_DOT, 1, Black);
    SelectObject(dc, pen);
    SetBkColor(dc, Red);
    SetBkMode(dc, TRANSPARENT);
    MoveTo(dc, 0, 0);
    LineTo(dc, 60, 0);
    // A count strictly between 0 and 60 shows that the line has both dots and gaps. It is kept to
    // compare with the opaque line.
    const int onTransparent = CountColour(0, 0, 60, 1, Black);
    EXPECT_GT(onTransparent, 0);
    EXPECT_LT(onTransparent, 60);
    EXPECT_EQ(CountColour(0, 0, 60, 1, Red), 0);
    SetBkMode(dc, OPAQUE);
    MoveTo(dc, 0, 2);
    LineTo(dc, 60, 2);
    // In opaque mode the gaps take the background colour, so black and red together fill all 60
    // columns, while the number of black pixels stays as it was.
    EXPECT_EQ(CountColour(0, 2, 60, 3, Black) + CountColour(0, 2, 60, 3, Red), 60);
    EXPECT_EQ(CountColour(0, 2, 60, 3, Black), onTransparent);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST_F(ShapesTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    const HPEN pen = CreatePen(PS_SOLID, 1, Red);
    const HBRUSH brush = CreateSolidBrush(Blue);
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    Rectangle(dc, 10, 10, 20, 16);
    EXPECT_EQ(Pixel(10, 10), Red);
    EXPECT_EQ(Pixel(19, 15), Red);
    EXPECT_EQ(Pixel(20, 15), White) << "right excluded";
    EXPECT_EQ(Pixel(19, 16), White) << "bottom excluded";
    EXPECT_EQ(Pixel(11, 11), Blue);
    EXPECT_EQ(Pixel(18, 14), Blue);
    // The rectangle covers 10 by 6 pixels. Its outline is two rows of 10 and two sides of 4, 28 in
    // all, which leaves 8 by 4 for the brush.
    EXPECT_EQ(CountColour(0, 0, Width, Height, Red), 2 * 10 + 2 * 4);
    EXPECT_EQ(CountColour(0, 0, Width, Height, Blue), 8 * 4);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 30, 30, 40, 40);
    // The area is 10 by 10, but without a pen the last column and row stay unpainted, so 81 pixels
    // are blue.
    EXPECT_EQ(CountColour(30, 30, 40, 40, Blue), 9 * 9) << "a null pen leaves one pixel less each way";
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 50, 50, 60, 60);
    EXPECT_EQ(CountColour(51, 51, 59, 59, White), 64) << "a null brush leaves the inside";
    // The pen was already replaced by the null pen and the brush by the null brush, so both can be
    // deleted below.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST_F(ShapesTest, FillRectCoversExactlyTheRectangle) {
    const HBRUSH brush = CreateSolidBrush(Blue);
    RECT area{5, 6, 15, 9};
    EXPECT_EQ(FillRect(dc, &area, brush), 1);
    // Right and bottom are excluded: columns 5 to 14 and rows 6 to 8 give 10 * 3 pixels.
    EXPECT_EQ(CountColour(0, 0, Width, Height, Blue), 30);
    EXPECT_EQ(Pixel(5, 6), Blue);
    EXPECT_EQ(Pixel(14, 8), Blue);
    EXPECT_EQ(FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 0);
    // FillRect also takes a system colour index plus one in place of a brush handle; the added one
    // keeps index 0 apart from a null handle.
    EXPECT_EQ(FillRect(dc, &area, static_cast<HBRUSH>(COLOR_HIGHLIGHT + 1)), 1);
    EXPECT_EQ(Pixel(5, 6), GetSysColor(COLOR_HIGHLIGHT));
    DeleteObject(brush);
}

TEST_F(ShapesTest, PixelsOutsideTheSurfaceAreRefused) {
    EXPECT_EQ(SetPixel(dc, 3, 4, Red), Red);
    EXPECT_EQ(GetPixel(dc, 3, 4), Red);
    // Columns run from 0 to Width - 1, so Width is the first one outside. Failure is reported as a
    // value with all bits set, which no plain RGB colour has.
    EXPECT_EQ(SetPixel(dc, Width, 0, Red), static_cast<COLORREF>(-1));
    EXPECT_EQ(GetPixel(dc, -1, 0), static_cast<COLORREF>(-1));
}

TEST_F(ShapesTest, SelectObjectReturnsWhatItReplaces) {
    const HFONT system = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    LOGFONT description{};
    description.lfHeight = -12;
    const HFONT font = CreateFontIndirect(&description);
    EXPECT_EQ(SelectObject(dc, font), system) << "a fresh DC holds the system font";
    const HBRUSH brush = CreateSolidBrush(Red);
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    const HPEN pen = CreatePen(PS_SOLID, 1, Red);
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, 0x7777), 0);
    EXPECT_EQ(SelectObject(0x7777, pen), 0);
    // The stock objects go back in first; until then the three deletions below would be refused.
    SelectObject(dc, system);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(ShapesTest, ObjectsInUseAndStockObjectsAreNotDeleted) {
    const HBRUSH brush = CreateSolidBrush(Red);
    SelectObject(dc, brush);
    EXPECT_FALSE(DeleteObject(brush));
    // Replacing the brush ends its use, and the same deletion that was refused above now succeeds.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush)) << "deleted already";
    EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_PEN)));
    EXPECT_NE(GetStockObject(BLACK_PEN), 0);
    EXPECT_EQ(GetStockObject(9), 0) << "no stock object of that number";
}

TEST_F(ShapesTest, NearestColourOfATrueColourDisplayIsTheColourItself) {
    for (COLORREF colour : {RGB(0, 0, 0), RGB(1, 2, 3), RGB(127, 128, 129), RGB(255, 255, 255)}) {
        EXPECT_EQ(GetNearestColor(dc, colour), colour);
    }
    // The high byte 0x02 is not part of the colour; the three channel bytes come back unchanged.
    EXPECT_EQ(GetNearestColor(dc, 0x02123456), 0x00123456u) << "palette flags dropped";
}

TEST_F(ShapesTest, ColoursAndModeReportWhatTheyReplace) {
    EXPECT_EQ(SetTextColor(dc, Red), Black);
    EXPECT_EQ(SetTextColor(dc, Blue), Red);
    EXPECT_EQ(SetBkColor(dc, Red), White);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, 7), 0) << "no such mode";
    // The refused mode must not have replaced the one set before it.
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
}

} // namespace
