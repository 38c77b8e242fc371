// FindNext under the UTF-8 code page: characters compared rather than bytes, case ignored
// for the Latin, Greek and Cyrillic letters, a byte outside any sequence read as its 1252
// character, hits only at character starts, whole words beside non-ASCII letters, both
// directions; and the same texts under 1252, where bytes are compared as before.
#include <string>

#include <win/testing.h>

#include "linestore/line_store.h"
#include "shell/application.h"
#include "textview/scroll_state.h"
#include "textview/search.h"
#include "textview/selection.h"
#include "view_fixture.h"

namespace {

enum class Direction { Down, Up };
enum class Case { Folded, Matched };
enum class Words { Any, Whole };

struct FindCase {
    const char* name;
    const char* document;
    const char* what;
    Direction direction;
    Case matching;
    Words words;
    bool found;
    uint16_t line;
    uint16_t start; // byte indexes of the hit
    uint16_t end;
};

constexpr bool Hit = true;
constexpr bool Miss = false;

const FindCase Utf8Cases[] = {
    {"StrasseWithSharpS", "Die Stra\xC3\x9F" "e ist lang\n", "Stra\xC3\x9F" "e", Direction::Down, Case::Matched, Words::Any, Hit, 0, 4, 11},
    {"SharpSFoldsToItselfOnly", "Die Stra\xC3\x9F" "e\n", "STRASSE", Direction::Down, Case::Folded, Words::Any, Miss, 0, 0, 0},
    {"CapitalsWithSharpSFolded", "Die Stra\xC3\x9F" "e\n", "STRA\xC3\x9F" "E", Direction::Down, Case::Folded, Words::Any, Hit, 0, 4, 11},
    {"AccentFoldedToItsCapital", "x caf\xC3\xA9\n", "CAF\xC3\x89", Direction::Down, Case::Folded, Words::Any, Hit, 0, 2, 7},
    {"AccentNotFoldedWhenCaseMatters", "x caf\xC3\xA9\n", "CAF\xC3\x89", Direction::Down, Case::Matched, Words::Any, Miss, 0, 0, 0},
    {"GreekFolded", "\xCF\x83\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1\n", "\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x8A\xCE\x91", Direction::Down, Case::Folded, Words::Any, Hit, 0, 0, 10},
    {"CyrillicFolded", "\xD0\xB2 \xD0\xBC\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0\n", "\xD0\x9C\xD0\x9E\xD0\xA1\xD0\x9A\xD0\x92\xD0\x90", Direction::Down, Case::Folded, Words::Any, Hit, 0, 3, 15},
    // A lone E9 reads as é: the hit is that one byte.
    {"LoneByteReadsAsItsCharacter", "caf\xE9!\n", "caf\xC3\xA9", Direction::Down, Case::Matched, Words::Any, Hit, 0, 0, 4},
    {"LoneByteFoldedToo", "CAF\xC9!\n", "caf\xC3\xA9", Direction::Down, Case::Folded, Words::Any, Hit, 0, 0, 4},
    // © is C2 A9; the A9 at the end of é (C3 A9) is not a character of its own.
    {"NoHitInsideASequence", "\xC3\xA9 \xC2\xA9\n", "\xC2\xA9", Direction::Down, Case::Matched, Words::Any, Hit, 0, 3, 5},
    {"NoHitInsideASequenceUpward", "\xC2\xA9 \xC3\xA9\n", "\xC2\xA9", Direction::Up, Case::Matched, Words::Any, Hit, 0, 0, 2},
    {"LoneContinuationByteIsACharacter", "\xC3\xA9 \xA9\n", "\xC2\xA9", Direction::Down, Case::Matched, Words::Any, Hit, 0, 3, 4},
    {"WideCharacters", "a\xE4\xB8\xAD\xE6\x96\x87" "b\n", "\xE6\x96\x87", Direction::Down, Case::Folded, Words::Any, Hit, 0, 4, 7},
    // Whole words: a non-ASCII letter is no whitespace, and neither is U+00A0.
    {"WordAfterAnAccentIsNoWord", "\xC3\xA9" "cat\n", "cat", Direction::Down, Case::Folded, Words::Whole, Miss, 0, 0, 0},
    {"WordBeforeAnAccentIsNoWord", "cat\xC3\xA9\n", "cat", Direction::Down, Case::Folded, Words::Whole, Miss, 0, 0, 0},
    {"NoBreakSpaceIsNoWhitespace", "cat\xC2\xA0" "x\n", "cat", Direction::Down, Case::Folded, Words::Whole, Miss, 0, 0, 0},
    {"AccentedWordBetweenSpaces", "un caf\xC3\xA9 noir\n", "CAF\xC3\x89", Direction::Down, Case::Folded, Words::Whole, Hit, 0, 3, 8},
    {"AccentedWordAtTheLineEnd", "un caf\xC3\xA9\n", "caf\xC3\xA9", Direction::Down, Case::Matched, Words::Whole, Hit, 0, 3, 8},
    {"AccentedWordBeforeAComma", "un caf\xC3\xA9, noir\n", "caf\xC3\xA9", Direction::Down, Case::Matched, Words::Whole, Miss, 0, 0, 0},
    // Upward from the start of the document finds nothing; from line 1 it finds line 0.
    {"UpwardAtTheStartFindsNothing", "\xC3\xA9t\xC3\xA9\n", "\xC3\xA9", Direction::Up, Case::Matched, Words::Any, Miss, 0, 0, 0},
    {"DownwardFindsTheFirst", "\xC3\xA9t\xC3\xA9\n", "\xC3\xA9", Direction::Down, Case::Matched, Words::Any, Hit, 0, 0, 2},
};

class SearchUtf8Test : public ViewTest, public ::testing::WithParamInterface<FindCase> {
protected:
    void SetUp() override {
        TestSetAnsiCodePage(CP_UTF8);
        ViewTest::SetUp();
        ResetFindState();
        App.MainWindow = parent;
    }
    void TearDown() override {
        ResetFindState();
        ViewTest::TearDown();
        TestSetAnsiCodePage(1252);
    }

    static void Find(const FindCase& c) {
        lstrcpyn(FindState.FindWhat, c.what, sizeof FindState.FindWhat);
        FindState.SearchDown = c.direction == Direction::Down ? 1 : 0;
        FindState.MatchCase = c.matching == Case::Matched ? 4 : 0;
        FindState.WholeWord = c.words == Words::Whole ? 2 : 0;
        FindNext();
    }

    void Check(const FindCase& c) {
        if (c.found) {
            EXPECT_TRUE(boxes.Calls().empty());
            EXPECT_EQ(Selection.Start.line, c.line);
            EXPECT_EQ(Selection.Start.column, c.start);
            EXPECT_EQ(Selection.End.line, c.line);
            EXPECT_EQ(Selection.End.column, c.end);
        } else {
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].text, std::string("'") + c.what + "' not found");
        }
    }
};

TEST_P(SearchUtf8Test, FindsByCharacters) {
    const FindCase& c = GetParam();
    // An upward search starts from a line below the document's text.
    Load(std::string(c.document) + (c.direction == Direction::Up ? "\n" : ""));
    if (c.direction == Direction::Up && std::string(c.name) != "UpwardAtTheStartFindsNothing") {
        ScrollState.TopLine = 1;
    }
    Find(c);
    Check(c);
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchUtf8Test, ::testing::ValuesIn(Utf8Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Search Again after a hit continues behind it, by characters: the three é of the line in
// turn, then the box.
TEST_F(SearchUtf8Test, SearchAgainStepsFromHitToHit) {
    Load("\xC3\xA9t\xC3\x89 \xE9!\n");
    const FindCase what{"", "", "\xC3\xA9", Direction::Down, Case::Folded, Words::Any, Hit, 0, 0, 0};
    const uint16_t starts[][2] = {{0, 2}, {3, 5}, {6, 7}};
    for (const auto& hit : starts) {
        Find(what);
        ASSERT_TRUE(boxes.Calls().empty());
        EXPECT_EQ(Selection.Start.column, hit[0]);
        EXPECT_EQ(Selection.End.column, hit[1]);
    }
    Find(what);
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

// Under 1252 the same bytes are compared as bytes: a C3 A9 in the text to find is two
// characters, and the byte E9 is another one.
TEST_F(ViewTest, Under1252TheSameTextsCompareBytes) {
    TestSetAnsiCodePage(1252);
    ResetFindState();
    App.MainWindow = parent;
    Load("caf\xE9 caf\xC3\xA9\n");
    lstrcpy(FindState.FindWhat, "caf\xC3\xA9");
    FindNext();
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(Selection.Start.column, 5);
    EXPECT_EQ(Selection.End.column, 10);
    ResetFindState();
}

} // namespace
