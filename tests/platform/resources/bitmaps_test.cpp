// LoadBitmap: bitmap resources as packed DIBs, uncompressed and run-length encoded, and
// the DIBs a module's file could hold wrongly.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

constexpr HINSTANCE TestModule = 7;
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF White = RGB(255, 255, 255);

void PutDword(std::vector<BYTE>& out, DWORD value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<BYTE>(value >> shift));
    }
}

// A packed DIB: header, the colour table, then the bits as given.
std::vector<BYTE> Dib(LONG width, LONG height, WORD bitCount, DWORD compression,
                      const std::vector<COLORREF>& colours, const std::vector<BYTE>& bits) {
    std::vector<BYTE> out;
    PutDword(out, 40);
    PutDword(out, static_cast<DWORD>(width));
    PutDword(out, static_cast<DWORD>(height));
    out.push_back(1), out.push_back(0); // planes
    out.push_back(static_cast<BYTE>(bitCount)), out.push_back(0);
    PutDword(out, compression);
    PutDword(out, static_cast<DWORD>(bits.size()));
    PutDword(out, 0);
    PutDword(out, 0);
    PutDword(out, static_cast<DWORD>(colours.size()));
    PutDword(out, 0);
    for (COLORREF colour : colours) {
        out.push_back(GetBValue(colour)), out.push_back(GetGValue(colour)), out.push_back(GetRValue(colour));
        out.push_back(0);
    }
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

const std::vector<COLORREF> Four = {White, Red, Green, Blue};

struct DecodeCase {
    const char* name;
    std::vector<BYTE> dib;
    // The rows as they show, top row first, one digit (a table index) per pixel.
    std::vector<std::string> rows;
};

// Each picture is decoded and read back pixel by pixel.
const std::vector<DecodeCase>& DecodeCases() {
    static const std::vector<DecodeCase> cases = {
        // Runs alternate the two nibbles; rows are stored bottom first.
        {"Rle4Runs", Dib(4, 2, 4, BI_RLE4, Four, {4, 0x12, 0, 0, 3, 0x33, 1, 0x20, 0, 1}), {"3332", "1212"}},
        // An absolute run of five pixels (three bytes, padded to four), then a run.
        {"Rle4Absolute", Dib(6, 1, 4, BI_RLE4, Four, {0, 5, 0x12, 0x31, 0x20, 0, 1, 0x33, 0, 1}), {"123123"}},
        // A delta moves right one and up one; skipped pixels keep colour 0 (white here).
        {"Rle4Delta", Dib(3, 2, 4, BI_RLE4, Four, {1, 0x11, 0, 2, 1, 1, 1, 0x22, 0, 1}), {"002", "100"}},
        // Pixels beyond the right edge are dropped; the next row starts afresh.
        {"Rle4ClipsAtTheEdge", Dib(2, 2, 4, BI_RLE4, Four, {5, 0x33, 0, 0, 2, 0x11, 0, 1}), {"11", "33"}},
        {"Rle8", Dib(3, 1, 8, BI_RLE8, Four, {2, 3, 0, 3, 1, 2, 3, 0, 0, 1}), {"331"}},
        // Uncompressed 4-bit rows, each padded to 32 bits, bottom first.
        {"Rgb4", Dib(3, 2, 4, BI_RGB, Four, {0x12, 0x30, 0, 0, 0x32, 0x10, 0, 0}), {"321", "123"}},
        // A negative height stores the top row first.
        {"Rgb1TopDown", Dib(2, -2, 1, BI_RGB, {White, Red}, {0x40, 0, 0, 0, 0x80, 0, 0, 0}), {"01", "10"}},
    };
    return cases;
}

class BitmapsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resources.clear();
        for (const DecodeCase& item : DecodeCases()) {
            resources.push_back(BitmapResource{item.name, item.dib});
        }
        for (const auto& [name, dib] : Malformed()) {
            resources.push_back(BitmapResource{name, dib});
        }
        module = ModuleResources{{}, {}, {}, {}, resources, {}};
        ASSERT_TRUE(RegisterModuleResources(TestModule, &module));
    }
    void TearDown() override { RegisterModuleResources(TestModule, nullptr); }

    static const std::vector<std::pair<const char*, std::vector<BYTE>>>& Malformed() {
        static const std::vector<std::pair<const char*, std::vector<BYTE>>> cases = {
            {"ShortHeader", std::vector<BYTE>(39, 0)},
            {"NoEndOfBitmap", Dib(2, 1, 4, BI_RLE4, Four, {2, 0x11, 0, 0})},
            {"AbsoluteRunPastTheEnd", Dib(4, 1, 4, BI_RLE4, Four, {0, 8, 0x12, 0, 1})},
            {"DeltaCutShort", Dib(4, 1, 4, BI_RLE4, Four, {0, 2, 1})},
            {"Rle4AtEightBits", Dib(2, 1, 8, BI_RLE4, Four, {0, 1})},
            {"RleTopDown", Dib(2, -1, 4, BI_RLE4, Four, {0, 1})},
            {"BitsCutShort", Dib(8, 2, 4, BI_RGB, Four, {0x11, 0x11, 0x11, 0x11})},
            {"ZeroWidth", Dib(0, 1, 4, BI_RGB, Four, {0, 0, 0, 0})},
            {"Huge", Dib(32767, 32767, 4, BI_RLE4, Four, {0, 1})},
            {"TableTooLarge", Dib(1, 1, 1, BI_RGB, Four, {0, 0, 0, 0})},
            {"UnknownCompression", Dib(1, 1, 4, 3, Four, {0, 0, 0, 0})},
        };
        return cases;
    }

    std::vector<BitmapResource> resources;
    ModuleResources module{};
};

TEST_F(BitmapsTest, EachFormDecodesToItsPixels) {
    const HDC memory = CreateCompatibleDC(0);
    ASSERT_NE(memory, 0);
    for (const DecodeCase& item : DecodeCases()) {
        SCOPED_TRACE(item.name);
        const HBITMAP bitmap = LoadBitmap(TestModule, item.name);
        ASSERT_NE(bitmap, 0);
        BITMAP description{};
        ASSERT_EQ(GetObject(bitmap, sizeof description, &description), static_cast<int>(sizeof description));
        EXPECT_EQ(description.bmHeight, static_cast<int16_t>(item.rows.size()));
        const HGDIOBJ previous = SelectObject(memory, bitmap);
        ASSERT_NE(previous, 0);
        for (size_t y = 0; y < item.rows.size(); ++y) {
            EXPECT_EQ(description.bmWidth, static_cast<int16_t>(item.rows[y].size()));
            for (size_t x = 0; x < item.rows[y].size(); ++x) {
                const COLORREF expected = Four[static_cast<size_t>(item.rows[y][x] - '0')];
                EXPECT_EQ(GetPixel(memory, static_cast<int>(x), static_cast<int>(y)), expected)
                    << "pixel " << x << ", " << y;
            }
        }
        SelectObject(memory, previous);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
    DeleteDC(memory);
}

TEST_F(BitmapsTest, MalformedDibsAndMissingNamesLoadNothing) {
    for (const auto& [name, dib] : Malformed()) {
        EXPECT_EQ(LoadBitmap(TestModule, name), 0) << name;
    }
    EXPECT_EQ(LoadBitmap(TestModule, "NoSuchBitmap"), 0);
    EXPECT_EQ(LoadBitmap(0, MAKEINTRESOURCE(32754)), 0) << "system bitmaps are not offered";
}

TEST_F(BitmapsTest, EveryLoadIsANewBitmapAndNamesIgnoreCase) {
    const HBITMAP first = LoadBitmap(TestModule, "Rle4Runs");
    const HBITMAP second = LoadBitmap(TestModule, "RLE4RUNS");
    ASSERT_NE(first, 0);
    ASSERT_NE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_TRUE(DeleteObject(second));
    BITMAP gone{};
    EXPECT_EQ(GetObject(first, sizeof gone, &gone), 0) << "a deleted bitmap is no object";
}

} // namespace
