// The ANSI code page: its choice at start-up, decoding with the Windows-1252 fallback,
// display columns and case folding, under both code pages.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "win/testing.h"

namespace {

// Runs a test under one code page and gives 1252 back afterwards, as every other test
// expects.
class CodePage : public ::testing::Test {
protected:
    // Also runs when a fatal assertion ends a test early, so the code page never leaks into the
    // next test.
    void TearDown() override { TestSetAnsiCodePage(1252); }
};

struct Decoded {
    const char* name;
    // A std::string rather than a pointer, because some rows contain NUL bytes; they are written
    // with the s suffix, which keeps the bytes after a NUL.
    std::string bytes;
    // Passed on instead of the string's size, so a row can hold a whole sequence and offer only
    // part of it.
    size_t available;
    char32_t code;
    uint8_t length;
    uint8_t columns;
};

// Only the first character is decoded. The bytes after it matter just for whether they complete
// its sequence.
void ExpectDecoded(const Decoded& c) {
    const AnsiCharacter character = NextAnsiCharacter(c.bytes.data(), c.available);
    EXPECT_EQ(character.code, c.code) << c.name;
    EXPECT_EQ(character.length, c.length) << c.name;
    EXPECT_EQ(character.columns, c.columns) << c.name;
}

TEST_F(CodePage, Utf8DecodesValidSequencesAndReadsEveryOtherByteAs1252) {
    TestSetAnsiCodePage(CP_UTF8);
    using namespace std::string_literals;
    // C3 A9 gives (3 << 6) | 0x29 = 0xE9 with length 2. A sequence that is cut short, overlong, a
    // surrogate or too large uses up one byte only, read as 1252: E0 9F BF would give 0x7FF, which
    // fits two bytes, ED A0 80 the surrogate 0xD800, and F4 90 80 80 the value 0x110000. That is
    // also why a lone 80 becomes the euro sign, 0x20AC.
    const Decoded cases[] = {
        {"ASCII", "A", 1, U'A', 1, 1},
        {"tab", "\t", 1, U'\t', 1, 1},
        {"NUL alone", "\0"s, 1, 0, 1, 1},
        {"two bytes", "\xC3\xA9", 2, 0xE9, 2, 1},
        {"smallest two-byte", "\xC2\x80", 2, 0x80, 2, 1},
        {"largest two-byte", "\xDF\xBF", 2, 0x7FF, 2, 1},
        {"three bytes", "\xE2\x82\xAC", 3, 0x20AC, 3, 1},
        {"smallest three-byte", "\xE0\xA0\x80", 3, 0x800, 3, 1},
        {"before the surrogates", "\xED\x9F\xBF", 3, 0xD7FF, 3, 1},
        {"after the surrogates", "\xEE\x80\x80", 3, 0xE000, 3, 1},
        {"four bytes", "\xF0\x9F\x98\x80", 4, 0x1F600, 4, 2},
        {"largest four-byte", "\xF4\x8F\xBF\xBF", 4, 0x10FFFF, 4, 1},
        {"more bytes at hand than the sequence", "\xC3\xA9xyz", 5, 0xE9, 2, 1},
        {"lone continuation byte", "\x80", 1, 0x20AC, 1, 1},
        {"lone continuation byte 0xA9", "\xA9", 1, 0xA9, 1, 1},
        {"Latin-1 e acute before ASCII", "\xE9t\xE9", 3, 0xE9, 1, 1},
        {"lead without continuation", "\xC3(", 2, 0xC3, 1, 1},
        {"overlong two-byte C0", "\xC0\x80", 2, 0xC0, 1, 1},
        {"overlong two-byte C1", "\xC1\xBF", 2, 0xC1, 1, 1},
        {"overlong three-byte", "\xE0\x9F\xBF", 3, 0xE0, 1, 1},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", 4, 0xF0, 1, 1},
        {"high surrogate", "\xED\xA0\x80", 3, 0xED, 1, 1},
        {"low surrogate", "\xED\xBF\xBF", 3, 0xED, 1, 1},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 4, 0xF4, 1, 1},
        {"lead F5", "\xF5\x80\x80\x80", 4, 0xF5, 1, 1},
        {"lead FF", "\xFF", 1, 0xFF, 1, 1},
        {"cut by available, two-byte", "\xC3\xA9", 1, 0xC3, 1, 1},
        {"cut by available, three-byte", "\xE2\x82\xAC", 2, 0xE2, 1, 1},
        {"cut by available, four-byte", "\xF0\x9F\x98\x80", 3, 0xF0, 1, 1},
        {"cut by NUL, three-byte", "\xE2\x82\0\xAC"s, 4, 0xE2, 1, 1},
        {"cut by NUL, second byte", "\xC3\0"s, 2, 0xC3, 1, 1},
        {"third byte not a continuation", "\xE2\x82(", 3, 0xE2, 1, 1},
        {"fourth byte not a continuation", "\xF0\x9F\x98(", 4, 0xF0, 1, 1},
        {"undefined 1252 byte", "\x81", 1, 0x81, 1, 1},
        {"1252 quote", "\x93", 1, 0x201C, 1, 1},
    };
    for (const Decoded& c : cases) {
        ExpectDecoded(c);
    }
}

TEST_F(CodePage, Windows1252IsOneByteOneCharacterOneColumn) {
    TestSetAnsiCodePage(1252);
    // Bytes that form a sequence in UTF-8 are not joined here: C3 A9 gives 0xC3 with length 1 and
    // leaves A9 for the next call. A byte without a meaning in 1252, such as 8D, keeps its own
    // value.
    const Decoded cases[] = {
        {"ASCII", "A", 1, U'A', 1, 1},
        {"e acute", "\xE9", 1, 0xE9, 1, 1},
        {"UTF-8 e acute is two characters", "\xC3\xA9", 2, 0xC3, 1, 1},
        {"euro", "\x80", 1, 0x20AC, 1, 1},
        {"undefined", "\x8D", 1, 0x8D, 1, 1},
        {"y diaeresis", "\x9F", 1, 0x178, 1, 1},
        {"UTF-8 CJK is three characters", "\xE4\xB8\xAD", 3, 0xE4, 1, 1},
    };
    for (const Decoded& c : cases) {
        ExpectDecoded(c);
    }
}

TEST_F(CodePage, NothingIsReadWhenNoByteIsAvailable) {
    // The element type is deduced from the list, so both entries must have the same type; hence
    // UINT{1252}.
    for (const UINT codePage : {UINT{1252}, CP_UTF8}) {
        TestSetAnsiCodePage(codePage);
        // The count has to be tested before the pointer is followed, as the pointer is null.
        // Length 0 also means that a loop advancing by the length must stop by itself at the end
        // of its text.
        const AnsiCharacter character = NextAnsiCharacter(nullptr, 0);
        EXPECT_EQ(character.length, 0) << codePage;
        EXPECT_EQ(character.columns, 0) << codePage;
    }
}

TEST_F(CodePage, ColumnsOfCharactersUnderUtf8) {
    TestSetAnsiCodePage(CP_UTF8);
    struct Case {
        const char* name;
        const char* utf8;
        uint8_t columns;
    };
    // Marks and joiners that attach to their neighbour take no column, wide East Asian characters
    // and emoji take two, the others one. A Hangul leading consonant counts 2 and the vowel after
    // it 0, so a syllable spelled out in parts is as wide as the ready-made one.
    const Case cases[] = {
        {"ASCII", "a", 1},
        {"Latin e acute", "\xC3\xA9", 1},
        {"Latin Extended-A", "\xC5\x93", 1},             // œ
        {"Greek", "\xCE\xB1", 1},                        // α
        {"Cyrillic", "\xD1\x84", 1},                     // ф
        {"soft hyphen", "\xC2\xAD", 1},
        {"combining acute", "\xCC\x81", 0},              // U+0301
        {"combining enclosing circle", "\xE2\x83\x9D", 0}, // U+20DD
        {"zero-width space", "\xE2\x80\x8B", 0},         // U+200B
        {"zero-width joiner", "\xE2\x80\x8D", 0},        // U+200D
        {"byte order mark", "\xEF\xBB\xBF", 0},          // U+FEFF
        {"Hangul medial vowel", "\xE1\x85\xA1", 0},      // U+1161
        {"Hangul leading consonant", "\xE1\x84\x80", 2}, // U+1100
        {"CJK ideograph", "\xE4\xB8\xAD", 2},            // 中
        {"CJK extension B", "\xF0\xA0\x80\x80", 2},      // U+20000
        {"Hiragana", "\xE3\x81\x82", 2},                 // あ
        {"ideographic space", "\xE3\x80\x80", 2},        // U+3000
        {"fullwidth A", "\xEF\xBC\xA1", 2},              // U+FF21
        {"halfwidth katakana", "\xEF\xBD\xB1", 1},       // U+FF71
        {"Hangul syllable", "\xED\x95\x9C", 2},          // 한
        {"last Hangul syllable", "\xED\x9E\xA3", 2},     // U+D7A3
        {"emoji", "\xF0\x9F\x98\x80", 2},                // U+1F600
        {"emoji rocket", "\xF0\x9F\x9A\x80", 2},         // U+1F680
        {"watch", "\xE2\x8C\x9A", 2},                    // U+231A
        {"box drawing", "\xE2\x94\x80", 1},              // U+2500
        {"euro sign", "\xE2\x82\xAC", 1},
    };
    for (const Case& c : cases) {
        const AnsiCharacter character = NextAnsiCharacter(c.utf8, std::char_traits<char>::length(c.utf8));
        // A rejected sequence would be read as a 1252 byte of one column, so the one-column rows
        // cannot show that decoding worked; the table of sequences above does that.
        EXPECT_EQ(character.columns, c.columns) << c.name;
    }
}

TEST_F(CodePage, FoldingUnderBothCodePages) {
    struct Case {
        char32_t code;
        char32_t under1252;
        char32_t underUtf8;
    };
    // Under 1252 only the ASCII capital in this table changes. Under UTF-8 the accented, Greek and
    // Cyrillic capitals fold too, and not by one fixed distance: 0xC9 goes up by 0x20 to 0xE9,
    // 0x160 up by 1, 0x178 down to 0xFF.
    const Case cases[] = {
        {U'A', U'a', U'a'},
        {U'z', U'z', U'z'},
        {U'[', U'[', U'['},
        {0xC9, 0xC9, 0xE9},     // É
        {0xE9, 0xE9, 0xE9},     // é
        {0xDF, 0xDF, 0xDF},     // ß stays
        {0x1E9E, 0x1E9E, 0xDF}, // capital sharp s
        {0x178, 0x178, 0xFF},   // Ÿ
        {0x160, 0x160, 0x161},  // Š
        {0x152, 0x152, 0x153},  // Œ
        {0x391, 0x391, 0x3B1},  // Α
        {0x3C2, 0x3C2, 0x3C3},  // final sigma
        {0x424, 0x424, 0x444},  // Ф
        {0x401, 0x401, 0x451},  // Ё
        {0x4E2D, 0x4E2D, 0x4E2D}, // 中 has no case
        {0x24B6, 0x24B6, 0x24B6}, // circled A: not a letter of those blocks
        {0x212A, 0x212A, 0x212A}, // Kelvin sign: not a letter of those blocks
    };
    for (const Case& c : cases) {
        // Switching twice in each row also shows that folding follows the page in force at the
        // call and keeps nothing from the page before.
        TestSetAnsiCodePage(1252);
        // The cast makes the stream print the code as a number, in hexadecimal like the table.
        EXPECT_EQ(FoldAnsiCharacter(c.code), c.under1252) << std::hex << uint32_t(c.code);
        TestSetAnsiCodePage(CP_UTF8);
        EXPECT_EQ(FoldAnsiCharacter(c.code), c.underUtf8) << std::hex << uint32_t(c.code);
    }
}

TEST_F(CodePage, TheTestHookSwitchesGetAcpAtOnce) {
    TestSetAnsiCodePage(CP_UTF8);
    EXPECT_EQ(GetACP(), CP_UTF8);
    // The decoder must follow the switch together with GetACP: the same two bytes are one
    // character here and two under 1252.
    EXPECT_EQ(NextAnsiCharacter("\xC3\xA9", 2).length, 2);
    TestSetAnsiCodePage(1252);
    EXPECT_EQ(GetACP(), 1252);
    EXPECT_EQ(NextAnsiCharacter("\xC3\xA9", 2).length, 1);
    // A page that is neither of the two supported ones leaves GetACP at 1252.
    TestSetAnsiCodePage(437);
    EXPECT_EQ(GetACP(), 1252);
}

// Sets or clears the variables the choice reads, and gives them back afterwards.
class CodePageChoice : public CodePage {
protected:
    // The position in this list is also the index into saved_, so saving and restoring must walk
    // it in the same way.
    static constexpr const char* Names[] = {"LISKET_CODEPAGE", "LC_ALL", "LC_CTYPE", "LANG"};
    void SetUp() override {
        for (size_t i = 0; i < std::size(Names); ++i) {
            const char* value = std::getenv(Names[i]);
            // Copied into a string, because the pointer from getenv may become invalid once the
            // tests change the variable.
            saved_[i] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    // Restoring the variables does not make the choice again; the base class then sets 1252
    // outright, whatever the environment says.
    void TearDown() override {
        for (size_t i = 0; i < std::size(Names); ++i) {
            Set(Names[i], saved_[i] ? saved_[i]->c_str() : nullptr);
        }
        CodePage::TearDown();
    }
    // A null value removes the variable, while an empty string sets it to nothing; the table needs
    // both.
    static void Set(const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

private:
    // No value means the variable was not set, which is kept apart from one set to an empty
    // string.
    std::optional<std::string> saved_[std::size(Names)];
};

TEST_F(CodePageChoice, FromTheOverrideOrTheLocale) {
    struct Case {
        // The word override is special only after a member function's declaration, so it can name
        // a field.
        const char* override;
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        UINT expected;
    };
    // The first variable that is set and not empty decides, in the order override, LC_ALL,
    // LC_CTYPE, LANG, even when a later one names UTF-8: LC_CTYPE "C" with LANG "C.UTF-8" gives
    // 1252. In a locale name the part after the dot counts, in either spelling and with or without
    // a modifier such as "@euro".
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, 1252},
        {nullptr, nullptr, nullptr, "C.UTF-8", CP_UTF8},
        {nullptr, nullptr, nullptr, "en_US.utf8", CP_UTF8},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8@euro", CP_UTF8},
        {nullptr, nullptr, nullptr, "de_DE.ISO-8859-1", 1252},
        {nullptr, nullptr, nullptr, "C", 1252},
        {nullptr, nullptr, nullptr, "POSIX", 1252},
        {nullptr, nullptr, "C.UTF-8", "C", CP_UTF8},
        {nullptr, nullptr, "C", "C.UTF-8", 1252},
        {nullptr, "C", "C.UTF-8", "C.UTF-8", 1252},
        {nullptr, "C.UTF-8", "C", "C", CP_UTF8},
        {nullptr, "", "", "C.UTF-8", CP_UTF8}, // an empty variable counts as not set
        {"1252", nullptr, nullptr, "C.UTF-8", 1252},
        {"utf-8", nullptr, nullptr, "C", CP_UTF8},
        {"UTF-8", nullptr, nullptr, nullptr, CP_UTF8},
        {"utf8", "C", nullptr, nullptr, CP_UTF8},
        {"65001", nullptr, nullptr, nullptr, CP_UTF8},
        {"437", nullptr, nullptr, "C.UTF-8", CP_UTF8}, // an unknown override is ignored
        {"", nullptr, nullptr, "C.UTF-8", CP_UTF8},
    };
    for (const Case& c : cases) {
        // All four are set or cleared for each row, so nothing remains from the row before or from
        // the tester's own environment.
        Set("LISKET_CODEPAGE", c.override);
        Set("LC_ALL", c.lcAll);
        Set("LC_CTYPE", c.lcCtype);
        Set("LANG", c.lang);
        // A std::string cannot be made from a null pointer, so a variable that is not set appears
        // as a dash.
        const std::string name = std::string(c.override ? c.override : "-") + " " +
                                 (c.lcAll ? c.lcAll : "-") + " " + (c.lcCtype ? c.lcCtype : "-") +
                                 " " + (c.lang ? c.lang : "-");
        // The choice is normally made at start-up; without repeating it the changed variables
        // would have no effect.
        EXPECT_EQ(TestChooseAnsiCodePageAgain(), c.expected) << name;
        EXPECT_EQ(GetACP(), c.expected) << name;
    }
}

} // namespace
