// Memory contexts and bitmaps: selection rules, GetObject, mapping modes and BitBlt's
// raster operations, read back from the window they draw into.
#include "drawing_fixture.h"

#include <vector>

#include <win/resources.h>

namespace {

// SetUp registers the picture under this handle, LoadBitmap finds it there, and TearDown clears
// the same registration.
constexpr HINSTANCE TestModule = 9;
constexpr COLORREF Yellow = RGB(255, 255, 0);
constexpr COLORREF Cyan = RGB(0, 255, 255);
constexpr COLORREF Green = RGB(0, 255, 0);

// A 3 by 2 picture, 24 bits, rows bottom first: top row red, blue, yellow; bottom row
// white, black, cyan.
std::vector<BYTE> PictureDib() {
    std::vector<BYTE> dib = {40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0};
    // The bytes above set only the leading fields of the 40-byte header; the remaining fields are
    // zero.
    dib.resize(40, 0);
    // A pixel is stored as blue, green, red. Three pixels take 9 bytes, and each row is padded to
    // 12 because DIB rows end on a four-byte boundary.
    const BYTE bottom[12] = {255, 255, 255, 0, 0, 0, 255, 255, 0, 0, 0, 0};
    const BYTE top[12] = {0, 0, 255, 255, 0, 0, 0, 255, 255, 0, 0, 0};
    dib.insert(dib.end(), bottom, bottom + 12);
    dib.insert(dib.end(), top, top + 12);
    return dib;
}

// Offers the picture as a bitmap resource of a module and loads it through LoadBitmap for each
// test. The bytes, the resource entry and the module description are members, so they outlive the
// registration that refers to them. A test must leave the picture out of every living memory
// context, or TearDown cannot delete it.
class MemoryDcTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        dibBytes = PictureDib();
        bitmaps[0] = BitmapResource{"Picture", dibBytes};
        module = ModuleResources{{}, {}, {}, {}, bitmaps, {}};
        ASSERT_TRUE(RegisterModuleResources(TestModule, &module));
        picture = LoadBitmap(TestModule, "Picture");
        ASSERT_NE(picture, 0);
    }
    void TearDown() override {
        DeleteObject(picture);
        // The null registration comes while the members it replaces are still alive.
        RegisterModuleResources(TestModule, nullptr);
        DrawingTest::TearDown();
    }

    std::vector<BYTE> dibBytes;
    BitmapResource bitmaps[1];
    ModuleResources module{};
    HBITMAP picture = 0;
};

TEST_F(MemoryDcTest, ANewMemoryContextHoldsTheMonochromeBitmapUntilOneIsSelected) {
    const HDC memory = CreateCompatibleDC(dc);
    ASSERT_NE(memory, 0);
    // Selecting the picture is what hands back the bitmap the context started with, so that it can
    // be examined.
    const HGDIOBJ initial = SelectObject(memory, picture);
    ASSERT_NE(initial, 0);
    BITMAP description{};
    ASSERT_EQ(GetObject(initial, sizeof description, &description), static_cast<int>(sizeof description));
    EXPECT_EQ(description.bmWidth, 1);
    EXPECT_EQ(description.bmHeight, 1);
    EXPECT_EQ(description.bmBitsPixel, 1);
    EXPECT_FALSE(DeleteObject(initial)) << "the default bitmap is a stock object";
    ASSERT_EQ(GetObject(picture, sizeof description, &description), static_cast<int>(sizeof description));
    EXPECT_EQ(description.bmWidth, 3);
    EXPECT_EQ(description.bmHeight, 2);
    EXPECT_EQ(description.bmPlanes, 1);
    EXPECT_EQ(description.bmBitsPixel, 24);
    // Three pixels of three bytes make 9, rounded up to the even number 10. The resource rows are
    // padded to 12, so this is not the stride of the DIB.
    EXPECT_EQ(description.bmWidthBytes, 10) << "rows counted in 16-bit words";
    EXPECT_EQ(description.bmBits, nullptr);
    // The resource stores its bottom row first while y counts from the top, so these two pixels,
    // one from each row, would be wrong if the rows were not flipped on loading.
    EXPECT_EQ(GetPixel(memory, 1, 0), Blue);
    EXPECT_EQ(GetPixel(memory, 2, 1), Cyan);
    // The picture is still selected here; deleting the context frees it for TearDown.
    EXPECT_TRUE(DeleteDC(memory));
}

TEST_F(MemoryDcTest, ABitmapGoesIntoOneMemoryContextAndIsFreedOnlyOutOfIt) {
    const HDC first = CreateCompatibleDC(0);
    const HDC second = CreateCompatibleDC(0);
    ASSERT_NE(SelectObject(first, picture), 0);
    EXPECT_EQ(SelectObject(second, picture), 0) << "selected elsewhere";
    EXPECT_EQ(SelectObject(dc, picture), 0) << "a window context takes no bitmap";
    EXPECT_FALSE(DeleteObject(picture)) << "still selected";
    EXPECT_TRUE(DeleteDC(first));
    // The same call failed above while the first context held the picture, so only the deletion of
    // that context can have changed the result.
    EXPECT_NE(SelectObject(second, picture), 0) << "free again once its context is gone";
    EXPECT_TRUE(DeleteDC(second));
    EXPECT_FALSE(DeleteDC(dc)) << "a GetDC context is released, not deleted";
    EXPECT_EQ(CreateCompatibleDC(0x7777), 0) << "an unknown context";
    const HDC memory = CreateCompatibleDC(0);
    // The refused release must leave the context alive, which the successful DeleteDC after it
    // shows.
    EXPECT_EQ(ReleaseDC(0, memory), 0) << "a memory context is deleted, not released";
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_FALSE(DeleteDC(memory)) << "already gone";
}

TEST_F(MemoryDcTest, GetObjectDescribesPensBrushesAndFontsAndCopiesNoMoreThanAsked) {
    const HPEN pen = CreatePen(PS_DASH, 3, Red);
    LOGPEN logPen{};
    EXPECT_EQ(GetObject(pen, sizeof logPen, &logPen), static_cast<int>(sizeof logPen));
    EXPECT_EQ(logPen.lopnStyle, PS_DASH);
    EXPECT_EQ(logPen.lopnWidth.x, 3);
    EXPECT_EQ(logPen.lopnColor, Red);
    LOGBRUSH logBrush{};
    EXPECT_EQ(GetObject(GetStockObject(NULL_BRUSH), sizeof logBrush, &logBrush), static_cast<int>(sizeof logBrush));
    EXPECT_EQ(logBrush.lbStyle, BS_NULL);
    LOGFONT logFont{};
    EXPECT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof logFont, &logFont), static_cast<int>(sizeof logFont));
    BITMAP part{};
    // A marker value: if GetObject wrote past the requested size, the 99 would be gone. Four bytes
    // reach to the end of bmWidth and stop before bmHeight.
    part.bmHeight = 99;
    EXPECT_EQ(GetObject(picture, 4, &part), 4);
    EXPECT_EQ(part.bmWidth, 3);
    EXPECT_EQ(part.bmHeight, 99) << "beyond the size asked nothing is written";
    // Without a buffer the call reports how many bytes a full description needs.
    EXPECT_EQ(GetObject(picture, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(GetObject(0x7777, sizeof part, &part), 0);
    DeleteObject(pen);
}

TEST_F(MemoryDcTest, FixedMappingModesScaleByTheResolutionWithYUpwards) {
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    struct Mode {
        int mode;
        int unitsPerInch;
    };
    for (const Mode& item : {Mode{MM_LOMETRIC, 254}, Mode{MM_HIMETRIC, 2540}, Mode{MM_LOENGLISH, 100},
                             Mode{MM_HIENGLISH, 1000}, Mode{MM_TWIPS, 1440}}) {
        SCOPED_TRACE(item.mode);
        const int before = GetMapMode(dc);
        EXPECT_EQ(SetMapMode(dc, item.mode), before);
        EXPECT_EQ(GetMapMode(dc), item.mode);
        // A quarter of an inch in pixels. At 96 pixels per inch that is 24, which in MM_LOMETRIC
        // is 254 * 24 / 96 = 63.5 units, so the tolerance of 1.0 accepts 63 or 64.
        POINT inch{static_cast<int16_t>(dpiX / 4), static_cast<int16_t>(dpiY / 4)};
        ASSERT_TRUE(DPtoLP(dc, &inch, 1));
        EXPECT_NEAR(inch.x, item.unitsPerInch * (dpiX / 4) / static_cast<double>(dpiX), 1.0);
        // The fixed modes count y upwards from the origin, so a point below it has a negative
        // logical y.
        EXPECT_NEAR(inch.y, -item.unitsPerInch * (dpiY / 4) / static_cast<double>(dpiY), 1.0);
        ASSERT_TRUE(LPtoDP(dc, &inch, 1));
        EXPECT_NEAR(inch.x, dpiX / 4, 1.0);
        EXPECT_NEAR(inch.y, dpiY / 4, 1.0);
    }
    // The loop ended on MM_TWIPS, so that is the mode replaced here, and its 1440 units per inch
    // are the scale the next conversion must still show.
    EXPECT_EQ(SetMapMode(dc, MM_ISOTROPIC), MM_TWIPS);
    POINT kept{static_cast<int16_t>(dpiX), 0};
    DPtoLP(dc, &kept, 1);
    EXPECT_NEAR(kept.x, 1440, 2.0) << "the isotropic mode keeps the scale it was set from";
    // A refused mode returns 0 and changes nothing: the switch to MM_TEXT below still reports
    // MM_ISOTROPIC as the mode it replaces.
    EXPECT_EQ(SetMapMode(dc, 0), 0);
    EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC + 1), 0);
    EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_ISOTROPIC);
    POINT same{12, -7};
    DPtoLP(dc, &same, 1);
    EXPECT_EQ(same.x, 12);
    EXPECT_EQ(same.y, -7);
}

TEST_F(MemoryDcTest, BitBltCombinesSourceDestinationAndBrushByTheOperation) {
    // Each operation is applied to a destination of Red + Blue (magenta) with the source's
    // top-left pixel (red) and a yellow brush; the expected colour follows from the
    // operation's definition, channel by channel.
    const COLORREF destination = RGB(255, 0, 255);
    const COLORREF source = Red;
    const COLORREF pattern = Yellow;
    struct Operation {
        const char* name;
        DWORD rop;
        COLORREF expected;
    };
    // The complement of a COLORREF also sets its unused high byte, so the mask with 0xFFFFFF
    // brings it back to a plain colour. For example, SRCINVERT gives 0x0000FF ^ 0xFF00FF =
    // 0xFF0000, which is blue, and SRCERASE gives 0x0000FF & 0x00FF00, which is black.
    const Operation operations[] = {
        {"SRCCOPY", SRCCOPY, source},
        {"SRCAND", SRCAND, source & destination},
        {"SRCPAINT", SRCPAINT, source | destination},
        {"SRCINVERT", SRCINVERT, source ^ destination},
        {"SRCERASE", SRCERASE, source & (~destination & 0xFFFFFF)},
        {"NOTSRCCOPY", NOTSRCCOPY, ~source & 0xFFFFFF},
        {"NOTSRCERASE", NOTSRCERASE, ~(source | destination) & 0xFFFFFF},
        {"MERGECOPY", MERGECOPY, source & pattern},
        {"MERGEPAINT", MERGEPAINT, (~source & 0xFFFFFF) | destination},
        {"PATCOPY", PATCOPY, pattern},
        {"PATINVERT", PATINVERT, pattern ^ destination},
        {"DSTINVERT", DSTINVERT, ~destination & 0xFFFFFF},
        {"BLACKNESS", BLACKNESS, Black},
        {"WHITENESS", WHITENESS, White},
    };
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ initial = SelectObject(memory, picture);
    const HBRUSH brush = CreateSolidBrush(pattern);
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        // Both pixels are set again in each pass, since the operation before has overwritten the
        // destination and its result must not feed the next one.
        SetPixel(dc, 10, 10, destination);
        SetPixel(dc, 11, 10, Green);
        ASSERT_TRUE(BitBlt(dc, 10, 10, 1, 1, memory, 0, 0, operation.rop));
        EXPECT_EQ(Pixel(10, 10), operation.expected);
        EXPECT_EQ(Pixel(11, 10), Green) << "nothing outside the rectangle";
    }
    EXPECT_FALSE(BitBlt(dc, 10, 10, 1, 1, 0, 0, 0, SRCCOPY)) << "a source operation without a source";
    EXPECT_TRUE(BitBlt(dc, 10, 10, 1, 1, 0, 0, 0, BLACKNESS)) << "no source needed";
    // The brush leaves the window context and the picture leaves the memory context before
    // anything is deleted, because deletion is refused for an object in use.
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    SelectObject(memory, initial);
    DeleteDC(memory);
}

TEST_F(MemoryDcTest, BitBltCopiesTheWholePictureAndBlackForWhatLiesOutsideTheSource) {
    Clear(Green);
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ initial = SelectObject(memory, picture);
    // Four columns are asked of a picture three wide, so the last column has no source pixel and
    // must turn black rather than stay green.
    ASSERT_TRUE(BitBlt(dc, 20, 30, 4, 2, memory, 0, 0, SRCCOPY));
    const COLORREF expected[2][4] = {{Red, Blue, Yellow, Black}, {White, Black, Cyan, Black}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(Pixel(20 + x, 30 + y), expected[y][x]) << x << ", " << y;
        }
    }
    // The first pixels to the right of and below the copied area still show the clearing colour.
    EXPECT_EQ(Pixel(24, 30), Green);
    EXPECT_EQ(Pixel(20, 32), Green);
    // Within one surface the source is read before anything is written.
    ASSERT_TRUE(BitBlt(dc, 21, 30, 3, 1, dc, 20, 30, SRCCOPY));
    // The copy moves three pixels one column to the right over themselves. Done in place from the
    // left, it would carry red into all three.
    EXPECT_EQ(Pixel(21, 30), Red);
    EXPECT_EQ(Pixel(22, 30), Blue);
    EXPECT_EQ(Pixel(23, 30), Yellow);
    SelectObject(memory, initial);
    DeleteDC(memory);
}

TEST_F(MemoryDcTest, UnderAMetricModeTheDeviceSizeConvertedThereCopiesThePictureUpright) {
    // What a caller does to draw a bitmap whatever the destination's mapping mode: the
    // bitmap's size and the source origin converted to logical units, then one copy.
    Clear(Green);
    SetMapMode(dc, MM_LOENGLISH);
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ initial = SelectObject(memory, picture);
    // With both contexts in the same mode, one logical size describes the same number of pixels on
    // either side.
    SetMapMode(memory, GetMapMode(dc));
    POINT size{3, 2};
    // The height turns negative here because y counts upwards. At 96 pixels per inch, 2 pixels are
    // about -2.08 units and 3 pixels about 3.13.
    DPtoLP(dc, &size, 1);
    POINT at{40, 40};
    DPtoLP(dc, &at, 1);
    POINT origin{0, 0};
    DPtoLP(memory, &origin, 1);
    // The negative height makes the copy run downwards from its start, which keeps the red, blue
    // and yellow row on top.
    ASSERT_TRUE(BitBlt(dc, at.x, at.y, size.x, size.y, memory, origin.x, origin.y, SRCCOPY));
    SetMapMode(dc, MM_TEXT);
    EXPECT_EQ(Pixel(40, 40), Red);
    EXPECT_EQ(Pixel(42, 40), Yellow);
    EXPECT_EQ(Pixel(40, 41), White);
    EXPECT_EQ(Pixel(42, 41), Cyan);
    EXPECT_EQ(Pixel(43, 40), Green);
    EXPECT_EQ(Pixel(40, 42), Green);
    SelectObject(memory, initial);
    DeleteDC(memory);
}

} // namespace
