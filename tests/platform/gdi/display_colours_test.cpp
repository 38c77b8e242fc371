// GetNearestColor and the colour capabilities by the display's depth.
#include <gtest/gtest.h>

#include <win/testing.h>
#include <windows.h>

namespace {

class DisplayColoursTest : public ::testing::Test {
  protected:
    void SetUp() override { dc = GetDC(0); }
    void TearDown() override {
        // The depth is set for the display and not through the context, so it would carry over
        // into the next test if it were not reset here.
        TestSetDisplayDepth(0);
        ReleaseDC(0, dc);
    }
    HDC dc = 0;
};

TEST_F(DisplayColoursTest, NearestColourByDepth) {
    struct Case {
        int depth;
        COLORREF asked;
        COLORREF shown;
    };
    // At 16 bits, 0x12 keeps its top five bits, 2, and is widened again by repeating the high bits
    // below: 16 + 0 = 0x10. In the same way 0x56 gives 80 + 2 = 0x52. At 15 bits green loses a bit
    // too, so 0x34 becomes 0x31.
    const Case cases[] = {
        {24, RGB(1, 2, 3), RGB(1, 2, 3)},
        {32, 0x02808000, RGB(0, 128, 128)},       // palette flags dropped
        {16, RGB(0x12, 0x34, 0x56), RGB(0x10, 0x34, 0x52)}, // 5, 6 and 5 bits
        {16, RGB(255, 255, 255), RGB(255, 255, 255)},
        {15, RGB(0x12, 0x34, 0x56), RGB(0x10, 0x31, 0x52)},
        {4, RGB(0, 128, 128), RGB(0, 128, 128)},   // a VGA colour is its own nearest
        {4, RGB(10, 140, 120), RGB(0, 128, 128)},
        {4, RGB(200, 200, 200), RGB(192, 192, 192)},
        {4, RGB(240, 250, 240), RGB(255, 255, 255)},
        {8, RGB(190, 218, 190), RGB(192, 220, 192)}, // one of the four colours beside the VGA's
        {1, RGB(250, 10, 10), RGB(255, 0, 0)},
    };
    for (const Case& c : cases) {
        // The context was obtained before this, so it must follow a change of depth.
        TestSetDisplayDepth(c.depth);
        EXPECT_EQ(GetNearestColor(dc, c.asked), c.shown) << c.depth << " bits, colour " << c.asked;
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), c.depth);
    }
}

TEST_F(DisplayColoursTest, ColourCountFollowsTheDepth) {
    struct Case {
        int depth;
        int colours;
    };
    // At 8 bits the count is the 20 fixed colours, not 256; above that it is -1.
    for (const Case& c : {Case{4, 16}, Case{8, 20}, Case{16, -1}, Case{24, -1}}) {
        TestSetDisplayDepth(c.depth);
        EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), c.colours) << c.depth;
    }
}

TEST_F(DisplayColoursTest, NoContextNoColour) {
    // The result has a bit set in the top byte, which is 0 in every RGB value, so it cannot be
    // confused with a colour.
    EXPECT_EQ(GetNearestColor(0x7777, RGB(1, 2, 3)), 0x80000000u);
}

} // namespace
