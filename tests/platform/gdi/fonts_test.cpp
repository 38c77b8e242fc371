// Fonts through the desktop's font matching: heights, widths, pitch, weight, metrics.
#include "drawing_fixture.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using FontsTest = DrawingTest;

// A negative height leaves out the internal leading, so the cell height minus that leading must
// equal the request exactly. The loop tries 8, 11 and so on up to 38.
TEST_F(FontsTest, NegativeHeightIsTheCharacterHeight) {
    for (int height = 8; height <= 40; height += 3) {
        const HFONT font = FixedFont(-height);
        const HGDIOBJ previous = SelectObject(dc, font);
        TEXTMETRIC metrics{};
        ASSERT_TRUE(GetTextMetrics(dc, &metrics));
        EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, height) << height;
        EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, metrics.tmHeight);
        // The earlier font goes back in first, because an object still selected into a context is
        // not deleted.
        SelectObject(dc, previous);
        DeleteObject(font);
    }
}

// A positive height is an upper bound on the whole cell, leading included. The match may fall up
// to two pixels short, so a request for 24 accepts 22 to 24.
TEST_F(FontsTest, PositiveHeightIsTheCellHeightAtMost) {
    for (int height : {10, 14, 17, 24, 33}) {
        const HFONT font = FixedFont(height);
        SelectObject(dc, font);
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        EXPECT_LE(metrics.tmHeight, height);
        EXPECT_GE(metrics.tmHeight, height - 2) << "the largest cell that fits";
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
}

TEST_F(FontsTest, WidthAsksForTheAverageCharacterWidth) {
    struct Case {
        int height, width;
    };
    // The sign of the width carries no meaning: -9 and 9 both ask for an average of nine pixels,
    // hence the abs below. The height must come out as asked even when the width stretches or
    // squeezes the face.
    for (const Case c : {Case{-12, -9}, Case{-12, -5}, Case{-16, -12}, Case{-13, 7}, Case{-20, -20}}) {
        const HFONT font = FixedFont(c.height, c.width);
        SelectObject(dc, font);
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        EXPECT_EQ(metrics.tmAveCharWidth, std::abs(c.width)) << c.height << "/" << c.width;
        EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, -c.height) << "the height stays";
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
}

TEST_F(FontsTest, CourierNewIsAFixedPitchFaceOrItsTwin) {
    const HFONT font = FixedFont(-12);
    SelectObject(dc, font);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    EXPECT_EQ(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "the bit is clear for fixed pitch";
    EXPECT_EQ(metrics.tmMaxCharWidth, metrics.tmAveCharWidth);
    char face[LF_FACESIZE] = {};
    // GetTextFace names the face that was matched, not the one requested, so a desktop without the
    // first face may report the second.
    ASSERT_GT(GetTextFace(dc, sizeof face, face), 0);
    const std::string chosen = face;
    EXPECT_TRUE(chosen == "Courier New" || chosen == "Liberation Mono") << chosen;
}

TEST_F(FontsTest, FixedPitchWithoutAFaceStillGivesAFixedFace) {
    for (const char* face : {"", "No Such Face At All"}) {
        const HFONT font = FixedFont(-14, 0, face);
        SelectObject(dc, font);
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        EXPECT_EQ(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "face '" << face << "'";
        // Equal extents for the narrowest and widest letters confirm on measured text what the
        // pitch bit reports.
        EXPECT_EQ(LOWORD(GetTextExtent(dc, "iiii", 4)), LOWORD(GetTextExtent(dc, "WWWW", 4)));
    }
}

TEST_F(FontsTest, WeightAndItalicAreKept) {
    LOGFONT description{};
    description.lfHeight = -14;
    description.lfWeight = FW_BOLD;
    description.lfItalic = 1;
    description.lfPitchAndFamily = FIXED_PITCH;
    // At most LF_FACESIZE - 1 bytes are copied, so the last byte keeps its zero from the
    // initialiser and the name stays terminated.
    std::strncpy(description.lfFaceName, "Courier New", LF_FACESIZE - 1);
    const HFONT font = CreateFontIndirect(&description);
    SelectObject(dc, font);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    // The bound lies below FW_BOLD, which is 700, so a semi-bold match passes too.
    EXPECT_GE(metrics.tmWeight, 600);
    EXPECT_TRUE(metrics.tmItalic);
}

TEST_F(FontsTest, VariablePitchSystemFontIsNotFixed) {
    SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    EXPECT_GT(metrics.tmHeight, 0);
    EXPECT_GT(metrics.tmAveCharWidth, 0);
    // Despite its name, this bit is set for variable pitch.
    EXPECT_NE(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    EXPECT_LT(LOWORD(GetTextExtent(dc, "iiii", 4)), LOWORD(GetTextExtent(dc, "WWWW", 4)));
}

TEST_F(FontsTest, LogicalPixelsPerInchComeFromTheScreen) {
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96) << "the offscreen desktop";
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_GE(GetDeviceCaps(dc, BITSPIXEL), 24);
}

TEST_F(FontsTest, GarbageAfterTheFaceNameMakesNoOtherFont) {
    LOGFONT a{};
    a.lfHeight = -12;
    a.lfPitchAndFamily = FIXED_PITCH;
    std::strncpy(a.lfFaceName, "Courier New", LF_FACESIZE - 1);
    LOGFONT b = a;
    // The name takes 11 characters and its terminator sits at index 11, so index 20 is past the
    // end of the string. The two descriptions differ as bytes yet name the same face, and matching
    // must not tell them apart.
    b.lfFaceName[20] = 'x';
    const HFONT fa = CreateFontIndirect(&a);
    const HFONT fb = CreateFontIndirect(&b);
    SelectObject(dc, fa);
    TEXTMETRIC ma{};
    GetTextMetrics(dc, &ma);
    SelectObject(dc, fb);
    TEXTMETRIC mb{};
    GetTextMetrics(dc, &mb);
    EXPECT_EQ(ma.tmHeight, mb.tmHeight);
    EXPECT_EQ(ma.tmAveCharWidth, mb.tmAveCharWidth);
}

} // namespace
