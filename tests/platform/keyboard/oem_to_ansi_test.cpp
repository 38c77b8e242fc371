// OEM (code page 437) to ANSI (Windows-1252), one byte for one byte.
#include <gtest/gtest.h>
#include <windows.h>

namespace {

// Checks the conversions with a table of byte pairs, with all 255 non-zero bytes at once and with
// a round trip through both directions. One byte gives one byte here, so a buffer can be its own
// target without growing. Results are cast to unsigned char before they are compared, because a
// plain char holding 0xE9 may be negative and would then not equal 233.
TEST(OemToAnsi, MapsAccentsToThemselvesAndBoxDrawingToLookAlikes) {
    struct Case {
        unsigned char oem;
        unsigned char ansi;
    };
    const Case cases[] = {
        {'A', 'A'},   {0x7F, 0x7F}, {0x80, 0xC7}, {0x81, 0xFC}, {0x82, 0xE9}, {0x9C, 0xA3},
        {0x9F, 0x83}, {0xA4, 0xF1}, {0xAB, 0xBD}, {0xB3, '|'},  {0xBA, '|'},  {0xC4, '-'},
        {0xCD, '='},  {0xC5, '+'},  {0xDA, '+'},  {0xDB, '#'},  {0xE1, 0xDF}, {0xE6, 0xB5},
        {0xF1, 0xB1}, {0xF8, 0xB0}, {0xFD, 0xB2}, {0xFF, 0xA0}, {0x09, 0x09},
    };
    for (const Case& c : cases) {
        char text[2] = {static_cast<char>(c.oem), 0};
        OemToAnsi(text, text);
        EXPECT_EQ(static_cast<unsigned char>(text[0]), c.ansi) << std::hex << int(c.oem);
    }
}

TEST(OemToAnsi, KeepsTheLengthAndConvertsInPlaceOrIntoAnotherBuffer) {
    char all[256];
    for (int i = 1; i < 256; ++i) {
        // Zero is left out because it would end the string: bytes 1 to 255 fill slots 0 to 254,
        // and the terminator takes slot 255.
        all[i - 1] = static_cast<char>(i);
    }
    all[255] = 0;
    char copy[256];
    EXPECT_TRUE(OemToAnsi(all, copy));
    EXPECT_EQ(lstrlen(copy), 255) << "no byte becomes a NUL";
    OemToAnsi(all, all);
    EXPECT_STREQ(all, copy);
}

TEST(OemToAnsi, BufferFormConvertsExactlyTheGivenBytes) {
    char bytes[4] = {'\x82', '\0', '\xC4', '\x82'};
    // The count, not the NUL in the middle, decides where the conversion ends. The fourth byte
    // stays 0x82, so nothing, not even a terminator, is written after the third.
    OemToAnsiBuff(bytes, bytes, 3);
    EXPECT_EQ(bytes[0], '\xE9');
    EXPECT_EQ(bytes[1], '\0');
    EXPECT_EQ(bytes[2], '-');
    EXPECT_EQ(bytes[3], '\x82');
}

TEST(AnsiToOem, EveryByteOemToAnsiCanGiveComesBackUnchanged) {
    // Every ANSI byte that some OEM byte converts to must survive the round trip; the
    // others become '?'.
    bool reachable[256] = {};
    // Several OEM bytes can share one ANSI byte, as 0xB3 and 0xBA both give '|', so the round trip
    // below has to start from the ANSI side.
    for (int oem = 1; oem < 256; ++oem) {
        char text[2] = {static_cast<char>(oem), 0};
        OemToAnsi(text, text);
        reachable[static_cast<unsigned char>(text[0])] = true;
    }
    for (int ansi = 1; ansi < 256; ++ansi) {
        char text[2] = {static_cast<char>(ansi), 0};
        char oem[2];
        EXPECT_TRUE(AnsiToOem(text, oem));
        if (reachable[ansi]) {
            char back[2];
            OemToAnsi(oem, back);
            EXPECT_EQ(static_cast<unsigned char>(back[0]), ansi) << std::hex << ansi;
        } else {
            EXPECT_EQ(oem[0], '?') << std::hex << ansi;
        }
    }
}

TEST(AnsiToOem, ConvertsNamesInPlace) {
    const struct {
        const char* ansi;
        const char* oem;
    } cases[] = {
        {"/home/caf\xE9.txt", "/home/caf\x82.txt"},  // e acute
        {"\xC4rger \xFC\xDF", "\x8Erger \x81\xE1"}, // A umlaut, u umlaut, sharp s
        {"\xC3\xA9", "??"},                           // UTF-8 bytes 437 has no letters for
        {"plain", "plain"},
    };
    for (const auto& test : cases) {
        char text[32];
        lstrcpy(text, test.ansi);
        AnsiToOem(text, text);
        EXPECT_STREQ(text, test.oem) << test.ansi;
    }
}

} // namespace
