// Display columns under both code pages: byte indexes to columns and back for lines that
// mix tabs, multi-byte, wide and combining characters and bytes outside any sequence, and
// a sequence cut by the 255-byte line rule. Under 1252 every byte is one column.
#include <random>
#include <string>

#include <win/testing.h>

#include "line_store_fixture.h"
#include "linestore/display_columns.h"
#include "linestore/line_cache.h"

namespace {

// a, é (C3 A9), a tab, b.
constexpr char Accented[] = "a\xC3\xA9\tb";
// 中 (E4 B8 AD, two columns), a.
constexpr char Wide[] = "\xE4\xB8\xAD" "a";
// e, a combining acute accent (CC 81), x.
constexpr char Combining[] = "e\xCC\x81x";
// E9 before a letter and a lone continuation byte A9: each one byte, one column.
constexpr char Invalid[] = "\xE9t\xA9";
// An overlong slash (C0 AF) and a cut sequence (E4 B8) before a tab: one column per byte.
constexpr char Broken[] = "\xC0\xAF\xE4\xB8\tz";
// A wide character after 7 columns, so that it straddles a tab stop, then a tab.
constexpr char WideAtStop[] = "1234567\xE4\xB8\xAD\tq";

struct ColumnCase {
    const char* name;
    const char* text;
    uint16_t index;
    uint16_t column;
};

class CodePageTest : public ::testing::Test {
protected:
    void TearDown() override { TestSetAnsiCodePage(1252); }
};

class CharToColumnUtf8Test : public CodePageTest, public ::testing::WithParamInterface<ColumnCase> {};
class CharToColumn1252Test : public CodePageTest, public ::testing::WithParamInterface<ColumnCase> {};
class ColumnToCharUtf8Test : public CodePageTest, public ::testing::WithParamInterface<ColumnCase> {};
class ColumnToChar1252Test : public CodePageTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(CharToColumnUtf8Test, CountsCharacters) {
    TestSetAnsiCodePage(CP_UTF8);
    EXPECT_EQ(CharToColumn(GetParam().text, GetParam().index), GetParam().column);
}

TEST_P(CharToColumn1252Test, CountsBytes) {
    TestSetAnsiCodePage(1252);
    EXPECT_EQ(CharToColumn(GetParam().text, GetParam().index), GetParam().column);
}

TEST_P(ColumnToCharUtf8Test, GivesCharacterStarts) {
    TestSetAnsiCodePage(CP_UTF8);
    EXPECT_EQ(ColumnToChar(GetParam().text, GetParam().column), GetParam().index);
}

TEST_P(ColumnToChar1252Test, GivesByteCounts) {
    TestSetAnsiCodePage(1252);
    EXPECT_EQ(ColumnToChar(GetParam().text, GetParam().column), GetParam().index);
}

auto CaseName = [](const auto& info) { return std::string(info.param.name); };

// index -> column
const ColumnCase CharToColumnUtf8[] = {
    {"AccentedBefore", Accented, 1, 1},
    {"AccentedContinuationByteTakesNoColumn", Accented, 2, 2},
    {"AccentedAfter", Accented, 3, 2},
    {"TabAfterAccentedReachesEight", Accented, 4, 8},
    {"PastTheEndOneColumnEach", Accented, 7, 11},
    {"WideTakesTwo", Wide, 3, 2},
    {"InsideWideCountsItWhole", Wide, 1, 2},
    {"AfterWide", Wide, 4, 3},
    {"CombiningMarkTakesNone", Combining, 3, 1},
    {"AfterCombining", Combining, 4, 2},
    {"InvalidBytesOneEach", Invalid, 3, 3},
    {"OverlongAndCutOneColumnPerByte", Broken, 4, 4},
    {"TabAfterBrokenBytes", Broken, 5, 8},
    {"WideStraddlingAStop", WideAtStop, 10, 9},
    {"TabAfterWideAtStop", WideAtStop, 11, 16},
    {"IndexZero", Wide, 0, 0},
    {"AbsentText", nullptr, 3, 3},
};
INSTANTIATE_TEST_SUITE_P(Cases, CharToColumnUtf8Test, ::testing::ValuesIn(CharToColumnUtf8), CaseName);

const ColumnCase CharToColumn1252[] = {
    {"AccentedBytes", Accented, 2, 2},
    {"TabAfterAccentedBytes", Accented, 4, 8},
    {"WideBytes", Wide, 3, 3},
    {"AfterWideBytes", Wide, 4, 4},
    {"CombiningBytes", Combining, 3, 3},
    {"BrokenBytes", Broken, 5, 8},
    {"StopBytes", WideAtStop, 10, 10},
    {"TabAfterStopBytes", WideAtStop, 11, 16},
};
INSTANTIATE_TEST_SUITE_P(Cases, CharToColumn1252Test, ::testing::ValuesIn(CharToColumn1252), CaseName);

// column -> index
const ColumnCase ColumnToCharUtf8[] = {
    {"ColumnZero", Accented, 0, 0},
    {"BeforeAccented", Accented, 1, 1},
    {"AfterAccentedIsTheTab", Accented, 3, 2},
    {"InsideTheTabGap", Accented, 4, 5},
    {"AtTheTabStop", Accented, 4, 8},
    {"BeyondTheEnd", Accented, 5, 20},
    {"WideFirstColumnGivesIt", Wide, 0, 0},
    {"InsideWideGivesTheIndexAfterIt", Wide, 3, 1},
    {"AfterWide", Wide, 3, 2},
    {"AfterTheA", Wide, 4, 3},
    {"MarkStaysWithItsBase", Combining, 3, 1},
    {"AfterCombiningX", Combining, 4, 2},
    {"InvalidByteColumns", Invalid, 2, 2},
    {"BrokenBytesColumns", Broken, 3, 3},
    {"InsideWideAtStop", WideAtStop, 10, 8},
    {"TabGapAfterWideAtStop", WideAtStop, 10, 9},
    {"AbsentText", nullptr, 0, 4},
};
INSTANTIATE_TEST_SUITE_P(Cases, ColumnToCharUtf8Test, ::testing::ValuesIn(ColumnToCharUtf8), CaseName);

const ColumnCase ColumnToChar1252[] = {
    {"AccentedBytes", Accented, 2, 2},
    {"TabGapBytes", Accented, 4, 5},
    {"WideBytes", Wide, 1, 1},
    {"CombiningBytes", Combining, 2, 2},
    {"BrokenBytes", Broken, 5, 7},
};
INSTANTIATE_TEST_SUITE_P(Cases, ColumnToChar1252Test, ::testing::ValuesIn(ColumnToChar1252), CaseName);

// The character that holds a byte, from a byte inside each kind of sequence.
TEST_F(CodePageTest, CharacterStartAtFindsTheSequenceStart) {
    TestSetAnsiCodePage(CP_UTF8);
    const std::string text = std::string("a") + "\xF0\x9F\x98\x80" + "\xE4\xB8\xAD" + "\xA9" + "b";
    const uint16_t expected[] = {0, 1, 1, 1, 1, 5, 5, 5, 8, 9, 10};
    for (uint16_t i = 0; i < sizeof expected / sizeof expected[0]; ++i) {
        EXPECT_EQ(CharacterStartAt(text.c_str(), i), expected[i]) << "byte " << i;
    }
    TestSetAnsiCodePage(1252);
    for (uint16_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(CharacterStartAt(text.c_str(), i), i) << "byte " << i;
    }
}

// Over random mixes of ASCII, tabs, multi-byte, wide and combining characters and stray
// bytes: ColumnToChar gives character starts only, never decreasing with the column, and
// the column of every character start that takes a column maps back to that start.
TEST_F(CodePageTest, ColumnsAndIndexesAgreeOnRandomTexts) {
    TestSetAnsiCodePage(CP_UTF8);
    const char* const pieces[] = {"a", "\t", "\xC3\xA9", "\xE4\xB8\xAD", "\xCC\x81", "\xF0\x9F\x98\x80",
                                  "\xA9", "\xC3", "\xE4\xB8", "\xC0\xAF", "\xFF", " "};
    std::mt19937 random(1606);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int k = std::uniform_int_distribution<int>(0, 60)(random); k > 0; --k) {
            text += pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)];
        }
        const uint16_t end = CharToColumn(text.c_str(), uint16_t(text.size()));
        uint16_t previous = 0;
        for (uint16_t column = 0; column <= end + 2; ++column) {
            const uint16_t index = ColumnToChar(text.c_str(), column);
            ASSERT_EQ(CharacterStartAt(text.c_str(), index), index) << "round " << round << ", column " << column;
            ASSERT_GE(index, previous) << "round " << round << ", column " << column;
            previous = index;
        }
        for (uint16_t i = 0; i < text.size(); i = uint16_t(i + NextAnsiCharacter(text.c_str() + i, text.size() - i).length)) {
            const uint16_t column = CharToColumn(text.c_str(), i);
            const bool followsZeroWidth = i > 0 && CharToColumn(text.c_str(), uint16_t(CharacterStartAt(text.c_str(), uint16_t(i - 1)))) == column;
            if (!followsZeroWidth && NextAnsiCharacter(text.c_str() + i, text.size() - i).columns > 0) {
                ASSERT_EQ(ColumnToChar(text.c_str(), column), i) << "round " << round << ", index " << i;
            }
        }
    }
}

// A wide character whose first byte is the 255th of a line: the line rule cuts it, the
// line ends with a lone E4 and the next begins with B8 AD, each byte one column.
TEST_F(LineStoreTest, ASequenceCutAtTheLineLimitReadsByteByByte) {
    TestSetAnsiCodePage(CP_UTF8);
    ASSERT_TRUE(Load(dir.Write("cut", std::string(254, 'a') + "\xE4\xB8\xAD" + "z\n")));
    ASSERT_EQ(LineStore.LineCount, 3);
    const std::string first = GetLine(0);
    ASSERT_EQ(first.size(), 255u);
    EXPECT_EQ(CharToColumn(first.c_str(), 255), 255);
    EXPECT_EQ(ColumnToChar(first.c_str(), 255), 255);
    EXPECT_EQ(ColumnToChar(first.c_str(), 254), 254);
    const std::string second = GetLine(1);
    EXPECT_EQ(second, "\xB8\xAD" "z");
    EXPECT_EQ(CharToColumn(second.c_str(), 2), 2);
    EXPECT_EQ(ColumnToChar(second.c_str(), 1), 1);
    TestSetAnsiCodePage(1252);
}

} // namespace
