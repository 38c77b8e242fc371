// OEM conversion under the UTF-8 code page: code page 437 bytes become their characters
// written as UTF-8, so a line's block grows to the converted length (a line of 255
// box-drawing bytes takes 765 bytes and its NUL); a block that cannot grow is reported as
// any block that cannot be had, and every block goes back when the document goes.
#include <string>

#include <win/testing.h>

#include "line_store_fixture.h"
#include "linestore/display_columns.h"
#include "linestore/line_cache.h"
#include "linestore/line_index.h"
#include "settings/settings.h"

namespace {

// ─ (U+2500) written as UTF-8.
const std::string Horizontal = "\xE2\x94\x80";

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

class OemUtf8Test : public LineStoreTest {
protected:
    void SetUp() override {
        TestSetAnsiCodePage(CP_UTF8);
        LineStoreTest::SetUp();
        Settings.ConvertOemToAnsi = 1;
    }
    void TearDown() override {
        LineStoreTest::TearDown();
        TestSetAnsiCodePage(1252);
    }
};

TEST_F(OemUtf8Test, ALineOf255BoxDrawingBytesGrowsTo765Bytes) {
    ASSERT_TRUE(Load(dir.Write("box", std::string(255, '\xC4') + "\n" + std::string(3, '\xC4'))));
    ASSERT_EQ(LineStore.LineCount, 3);
    const std::string first = GetLine(0);
    EXPECT_EQ(first, Repeated(Horizontal, 255));
    // Still 255 characters, one column each.
    EXPECT_EQ(CharToColumn(first.c_str(), uint16_t(first.size())), 255);
    EXPECT_EQ(ColumnToChar(first.c_str(), 254), 254 * 3);
    EXPECT_EQ(std::string(GetLine(1)), "");
    EXPECT_EQ(std::string(GetLine(2)), Repeated(Horizontal, 3));
}

TEST_F(OemUtf8Test, AccentsAndAsciiConvertAsCharacters) {
    // é, a box corner, A, ß, the degree sign.
    ASSERT_TRUE(Load(dir.Write("mixed", "\x82\xDA" "A\xE1\xF8\n")));
    EXPECT_EQ(std::string(GetLine(0)), "\xC3\xA9\xE2\x94\x8C" "A\xC3\x9F\xC2\xB0");
}

TEST_F(OemUtf8Test, SwitchedOffNoByteChanges) {
    Settings.ConvertOemToAnsi = 0;
    ASSERT_TRUE(Load(dir.Write("plain", std::string(255, '\xC4'))));
    EXPECT_EQ(std::string(GetLine(0)), std::string(255, '\xC4'));
}

// The line's block is had, then its grown block is not: "Out of memory", the lines before
// it kept, the failed one holding nothing, and the next load of it succeeds.
TEST_F(OemUtf8Test, AGrownBlockThatCannotBeHadIsOutOfMemory) {
    ASSERT_TRUE(Load(dir.Write("box", "ab\n" + std::string(10, '\xC4') + "\ncd\n")));
    boxes.Clear();
    // Line 0 ("ab") needs one block; line 1 its read block, then the grown one.
    TestFailAllocation(3);
    EXPECT_FALSE(LoadLineCache(0));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Out of memory");
    EXPECT_EQ(LineStore.CacheCount, 1);
    EXPECT_EQ(std::string(GetLine(0)), "ab");
    EXPECT_EQ(std::string(GetLine(1)), Repeated(Horizontal, 10));
}

TEST_F(LineStoreTest, Under1252ConversionStaysOneByteForOne) {
    TestSetAnsiCodePage(1252);
    Settings.ConvertOemToAnsi = 1;
    ASSERT_TRUE(Load(dir.Write("box", std::string(255, '\xC4'))));
    EXPECT_EQ(std::string(GetLine(0)), std::string(255, '-'));
}

} // namespace
