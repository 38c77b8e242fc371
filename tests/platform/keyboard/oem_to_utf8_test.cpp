// OEM (code page 437) to ANSI and back under the UTF-8 code page: every 437 character is
// itself, written as UTF-8.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "win/testing.h"

namespace {

// Checks the same conversions while the ANSI code page is UTF-8, where one OEM byte can grow to
// three bytes and the way back shrinks again. The fixture switches the code page for each test and
// sets 1252 again afterwards, since the setting outlives a test. Output buffers are therefore
// sized at three bytes for each input byte plus one for a terminator.
class OemUtf8 : public ::testing::Test {
protected:
    void SetUp() override { TestSetAnsiCodePage(CP_UTF8); }
    void TearDown() override { TestSetAnsiCodePage(1252); }
};

TEST_F(OemUtf8, EachOemByteBecomesItsCharacterInUtf8) {
    struct Case {
        unsigned char oem;
        const char* utf8;
    };
    const Case cases[] = {
        {'A', "A"},          {0x09, "\t"},        {0x7F, "\x7F"},      {0x80, "Ç"}, {0x82, "é"},
        {0x9E, "₧"},         {0x9F, "ƒ"},         {0xA9, "⌐"},         {0xB0, "░"}, {0xB3, "│"},
        {0xC4, "─"},         {0xC9, "╔"},         {0xCD, "═"},         {0xDB, "█"}, {0xE0, "α"},
        {0xE1, "ß"},         {0xE3, "π"},         {0xE6, "µ"},         {0xEC, "∞"}, {0xF0, "≡"},
        {0xFB, "√"},         {0xFC, "ⁿ"},         {0xFE, "■"},         {0xFF, "\xC2\xA0"},
    };
    for (const Case& c : cases) {
        // The longest character here takes three bytes and a NUL. The '#' filling makes a missing
        // terminator show up as extra text.
        char text[8] = {static_cast<char>(c.oem), 0, '#', '#', '#', '#', '#', '#'};
        OemToAnsi(text, text);
        EXPECT_STREQ(text, c.utf8) << std::hex << int(c.oem);
    }
}

TEST_F(OemUtf8, ALineGrowsInPlaceAndBackIntoTheSameOemBytes) {
    const char oem[] = "\xC9\xCD\xCD\xBB Caf\x82 \xE1 \xB3x\xB3";
    // The line has 15 bytes and a NUL, so the buffer holds 3 * 16 + 1 = 49 bytes; its UTF-8 form
    // needs 29 and a NUL.
    char buffer[3 * sizeof oem + 1];
    std::memset(buffer, '#', sizeof buffer);
    std::memcpy(buffer, oem, sizeof oem);
    OemToAnsi(buffer, buffer);
    EXPECT_STREQ(buffer, "╔══╗ Café ß │x│");
    AnsiToOem(buffer, buffer);
    EXPECT_STREQ(buffer, oem);

    // Every OEM byte comes back from its UTF-8.
    char all[256];
    for (int i = 1; i < 256; ++i) {
        all[i - 1] = static_cast<char>(i);
    }
    all[255] = 0;
    char converted[3 * 256 + 1];
    OemToAnsi(all, converted);
    char back[256];
    AnsiToOem(converted, back);
    EXPECT_STREQ(back, all);
}

TEST_F(OemUtf8, TheBufferFormConvertsNulBytesTooAndEndsWithOne) {
    const char oem[] = {'a', '\0', static_cast<char>(0xB3), 'b'};
    char out[3 * sizeof oem + 1];
    std::memset(out, '#', sizeof out);
    OemToAnsiBuff(oem, out, sizeof oem);
    // One byte for 'a', one for the NUL, three for the line character, one for 'b' and the final
    // NUL make 7. The literal is split before "b" because b is a hex digit and would be read as
    // part of the \x82 escape.
    EXPECT_EQ(std::string(out, 7), std::string("a\0\xE2\x94\x82" "b\0", 7));
    EXPECT_EQ(out[7], '#') << "nothing written past the NUL";
}

TEST_F(OemUtf8, AnsiCharactersThe437SetLacksBecomeQuestionMarks) {
    // Two letters of two and three bytes give one '?' each, not one for each byte. The lone 0xE9
    // before a blank is not valid UTF-8.
    char text[] = "\xD1\x84 \xE4\xB8\xAD caf\xE9 \xC3\xA9";
    AnsiToOem(text, text);
    EXPECT_STREQ(text, "? ? caf\x82 \x82") << "a 1252 fallback byte counts as its character";
}

} // namespace
