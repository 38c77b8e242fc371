// FindNext: where a search begins (the top line, the Selection on it), both directions,
// case folding for a to z only, whole words between the six whitespace codes, no
// wrap-around, successive and overlapping hits, the scroll to a hit, lines that cannot be
// loaded, and the "'%s' not found" box shown under the wait cursor.
#include <string>

#include <win/testing.h>

#include "linestore/line_store.h"
#include "shell/application.h"
#include "textview/scrolling.h"
#include "textview/search.h"
#include "textview/selection.h"
#include "textview/text_view.h"
#include "view_fixture.h"

namespace {

enum class Direction { Down, Up };
enum class Case { Folded, Matched };
enum class Words { Any, Whole };

class FindNextTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        ResetFindState();
        App.MainWindow = parent;
    }
    void TearDown() override {
        ResetFindState();
        ViewTest::TearDown();
    }

    static void Find(const char* text, Direction direction = Direction::Down, Case matching = Case::Folded,
                     Words words = Words::Any) {
        lstrcpyn(FindState.FindWhat, text, sizeof FindState.FindWhat);
        FindState.SearchDown = direction == Direction::Down ? 1 : 0;
        FindState.MatchCase = matching == Case::Matched ? 4 : 0;
        FindState.WholeWord = words == Words::Whole ? 2 : 0;
        FindNext();
    }

    // The Selection and the top line together, for one comparison.
    struct Place {
        uint16_t line;
        uint16_t start;
        uint16_t end;
        uint16_t top;
    };
    static void ExpectHit(Place place) {
        EXPECT_EQ(Selection.Start.line, place.line);
        EXPECT_EQ(Selection.Start.column, place.start);
        EXPECT_EQ(Selection.End.line, place.line);
        EXPECT_EQ(Selection.End.column, place.end);
        EXPECT_EQ(ScrollState.TopLine, place.top);
    }

    bool NotFoundShown(const std::string& text) const {
        return boxes.Calls().size() == 1 && boxes.Calls()[0].text == "'" + text + "' not found";
    }
};

TEST_F(FindNextTest, DownFindsTheTextAtTheVeryStartOfLineZero) {
    Load("cat and dog\nmore cat\n");
    Find("cat");
    ExpectHit({0, 0, 3, 0});
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(FindNextTest, UpFromTheStartIsNotFoundAtOnce) {
    Load("cat and dog\nmore cat\n");
    Find("cat", Direction::Up);
    EXPECT_TRUE(NotFoundShown("cat"));
    ExpectHit({0, 0, 0, 0});
}

// The exact box: caption, icon, text with the find text, nothing moved.
TEST_F(FindNextTest, AMissShowsTheNotFoundBoxAndMovesNothing) {
    LoadLines(100, 30);
    SetTopLine(10);
    SetLeftColumn(4);
    SetSelection(10, 2, 10, 5);
    Find("needle");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "'needle' not found");
    EXPECT_EQ(boxes.Calls()[0].caption, "Information");
    EXPECT_EQ(boxes.Calls()[0].style & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    ExpectHit({10, 2, 5, 10});
    EXPECT_EQ(ScrollState.LeftColumn, 4);
}

TEST_F(FindNextTest, WithoutADocumentOrWithoutATextNothingHappens) {
    Find("cat");
    Find("cat", Direction::Up);
    EXPECT_TRUE(boxes.Calls().empty());
    Load("cat\n");
    Find("");
    Find("", Direction::Up);
    EXPECT_TRUE(boxes.Calls().empty());
    ExpectHit({0, 0, 0, 0});
}

// Down: the next search begins at the end of the previous hit; occurrences do not overlap.
// Up: one position before the previous hit, so an overlapping occurrence is found.
TEST_F(FindNextTest, SuccessiveHitsDownDoNotOverlapButUpwardOnesDo) {
    Load("aaaaa\nb\n");
    Find("aa");
    ExpectHit({0, 0, 2, 0});
    Find("aa");
    ExpectHit({0, 2, 4, 0});
    Find("aa");
    EXPECT_TRUE(NotFoundShown("aa"));
    ExpectHit({0, 2, 4, 0});
    boxes.Clear();
    Find("aa", Direction::Up);
    ExpectHit({0, 1, 3, 0});
    Find("aa", Direction::Up);
    ExpectHit({0, 0, 2, 0});
    Find("aa", Direction::Up);
    EXPECT_TRUE(NotFoundShown("aa"));
    ExpectHit({0, 0, 2, 0});
}

// The last line is searched by a downward search and line 0 by an upward one; then the
// search stops. It never goes on at the other end.
TEST_F(FindNextTest, TheWalkReachesTheEndsAndDoesNotWrapAround) {
    Load("x key\n1\n2\n3\n4\n5\nlast key");
    Find("key");
    ExpectHit({0, 2, 5, 0});
    Find("key");
    ExpectHit({6, 5, 8, 6});
    Find("key");
    EXPECT_TRUE(NotFoundShown("key"));
    ExpectHit({6, 5, 8, 6});
    boxes.Clear();
    Find("key", Direction::Up);
    ExpectHit({0, 2, 5, 0});
    Find("key", Direction::Up);
    EXPECT_TRUE(NotFoundShown("key"));
}

TEST_F(FindNextTest, ASelectionEndingAtTheEndOfTheTopLineContinuesOnTheNextLine) {
    Load("abc\nabc\n");
    SetSelection(0, 1, 0, 3);
    Find("abc");
    ExpectHit({1, 0, 3, 1});
}

// Only the first line searched is limited by the Selection, also when it is skipped for
// being shorter than the text.
TEST_F(FindNextTest, AShortFirstLineDoesNotLimitTheNextLine) {
    Load("ab\nabcxxx\nabc abc abc\nxy\n");
    SetSelection(0, 1, 0, 2);
    Find("abc");
    ExpectHit({1, 0, 3, 1});

    SetTopLine(3);
    SetSelection(3, 1, 3, 2);
    Find("abc", Direction::Up);
    ExpectHit({2, 8, 11, 2});
}

// Away from the Selection, a downward search begins on the line after the top line and an
// upward one at the end of the line above it.
TEST_F(FindNextTest, WithTheTopLineAwayFromTheSelectionTheTopLineIsNotSearched) {
    Load("0\n1\n2\n3 key\n4\n5 key key\n6\n7 key\n8\n");
    SetTopLine(5);
    Find("key");
    ExpectHit({7, 2, 5, 7});
    SetTopLine(5);
    Find("key", Direction::Up);
    ExpectHit({3, 2, 5, 3});
}

// With the Selection on the top line, an upward search tries positions before its start.
TEST_F(FindNextTest, UpOnTheTopLineStartsBeforeTheSelection) {
    Load("key key key\n");
    SetSelection(0, 8, 0, 11);
    Find("key", Direction::Up);
    ExpectHit({0, 4, 7, 0});
}

TEST_F(FindNextTest, TheHitLineBecomesTheTopLineEvenNearTheEnd) {
    Load(std::string(300, '\n') + "far away");
    SizeForRowsAndColumns(20, 60);
    Find("away");
    ExpectHit({300, 4, 8, 300});
}

TEST_F(FindNextTest, TheLongestTextOfFortyCharactersIsFound) {
    const std::string forty(40, 'q');
    Load("pq" + forty + "\n");
    Find(forty.c_str());
    ExpectHit({0, 1, 41, 0});
}

struct CaseFoldCase {
    const char* name;
    const char* line;
    const char* text;
    Case matching;
    bool found;
};

const CaseFoldCase CaseFoldCases[] = {
    {"LowerFindsUpper", "xx ABC", "abc", Case::Folded, true},
    {"LowerFindsMixed", "xx aBc", "abc", Case::Folded, true},
    {"UpperFindsLower", "xx abc", "ABC", Case::Folded, true},
    {"MatchCaseRefusesUpper", "xx ABC", "abc", Case::Matched, false},
    {"MatchCaseFindsSame", "xx aBc", "aBc", Case::Matched, true},
    // Only a to z fold: the codes 32 apart outside the letters stay different.
    {"BracesAreNotBrackets", "xx [x]", "{x}", Case::Folded, false},
    {"BackquoteIsNotAt", "xx @", "`", Case::Folded, false},
    {"LetterWithDiacriticMatchesOnlyItself", "xx \xC9t\xC9", "\xE9t\xE9", Case::Folded, false},
    {"LetterWithDiacriticFindsItself", "xx \xE9t\xE9", "\xE9T\xE9", Case::Folded, true},
};

class CaseFoldTest : public FindNextTest, public ::testing::WithParamInterface<CaseFoldCase> {};

TEST_P(CaseFoldTest, FoldsOnlyTheLettersAToZ) {
    const CaseFoldCase& c = GetParam();
    Load(std::string(c.line) + "\n");
    Find(c.text, Direction::Down, c.matching);
    if (c.found) {
        ExpectHit({0, 3, uint16_t(3 + lstrlen(c.text)), 0});
        EXPECT_TRUE(boxes.Calls().empty());
    } else {
        EXPECT_TRUE(NotFoundShown(c.text));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CaseFoldTest, ::testing::ValuesIn(CaseFoldCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WholeWordCase {
    const char* name;
    const char* line;
    int column; // where cat is found; -1: not found
};

const WholeWordCase WholeWordCases[] = {
    {"BetweenSpaces", "a cat sat", 2},
    {"BetweenTabs", "a\tcat\tsat", 2},
    {"AtTheStartOfTheLine", "cat sat", 0},
    {"AtTheEndOfTheLine", "a cat", 2},
    {"TheWholeLine", "cat", 0},
    {"BeforeAVerticalTab", "a cat\v", 2},
    {"AfterAFormFeed", "\fcat", 1},
    {"BeforeACarriageReturnInsideTheLine", "cat\rx", 0},
    {"NotBeforeAComma", "a cat, b", -1},
    {"NotBetweenParentheses", "(cat)", -1},
    {"NotAsTheStartOfAWord", "cats", -1},
    {"NotAsTheEndOfAWord", "bobcat", -1},
    {"NotBeforeANoBreakSpace", "a cat\xA0", -1},
    {"NotAfterAControlCode", "\x08" "cat", -1},
    {"SkipsTheBoundedOnesForALaterOne", "cats, cat", 6},
};

class WholeWordTest : public FindNextTest, public ::testing::WithParamInterface<WholeWordCase> {};

TEST_P(WholeWordTest, IsBoundedByWhitespaceOrTheLineEnds) {
    const WholeWordCase& c = GetParam();
    Load(std::string(c.line) + "\n");
    Find("cat", Direction::Down, Case::Folded, Words::Whole);
    if (c.column >= 0) {
        ExpectHit({0, uint16_t(c.column), uint16_t(c.column + 3), 0});
    } else {
        EXPECT_TRUE(NotFoundShown("cat"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeWordTest, ::testing::ValuesIn(WholeWordCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WhitespaceTest, OnlyTheSixCodesAreWhitespace) {
    for (int code = 0; code < 256; ++code) {
        const bool expected = (code >= 9 && code <= 13) || code == 32;
        EXPECT_EQ(IsWhitespace(char(code)), expected) << "code " << code;
    }
}

struct CompareCase {
    const char* name;
    const char* s1;
    const char* s2;
    uint16_t n;
    int counted; // the sign of CompareCounted
    int folded;  // the sign of CompareCountedFolded
};

const CompareCase CompareCases[] = {
    {"CountZeroIsEqual", "abc", "xyz", 0, 0, 0},
    {"EqualOverN", "abcdef", "abcxyz", 3, 0, 0},
    {"DifferenceInsideN", "abd", "abc", 3, 1, 1},
    {"CaseDiffers", "ABC", "abc", 3, -1, 0},
    {"S1EndsFirst", "ab", "abc", 3, -1, -1},
    {"BothEndInsideN", "ab", "ab", 5, 0, 0},
    {"S2EndsFirst", "abc", "ab", 5, 1, 1},
    {"BytesAreUnsigned", "\xE9", "e", 1, 1, 1},
    {"FoldedComparesCapitals", "a", "Z", 1, 1, -1},
};

int Sign(int value) {
    return (value > 0) - (value < 0);
}

class CompareTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareTest, GivesTheSignOfTheFirstDifference) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(Sign(CompareCounted(c.s1, c.s2, c.n)), c.counted);
    EXPECT_EQ(Sign(CompareCountedFolded(c.s1, c.s2, c.n)), c.folded);
}

INSTANTIATE_TEST_SUITE_P(Cases, CompareTest, ::testing::ValuesIn(CompareCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompareTest, TheResultIsTheDifferenceOfTheBytes) {
    EXPECT_EQ(CompareCounted("abz", "abc", 3), 'z' - 'c');
    EXPECT_EQ(CompareCounted("\xFF", "\x01", 1), 254);
    EXPECT_EQ(CompareCountedFolded("q", "A", 1), 'Q' - 'A');
    EXPECT_EQ(CompareCountedFolded("", "A", 1), -'A');
}

// The view scrolls sideways when the hit begins left of it, or its end (the start column
// plus the number of characters) reaches the right edge; the hit then begins in the
// leftmost visible column.
struct ScrollCase {
    const char* name;
    std::string line;
    uint16_t left;
    uint16_t expectedLeft;
};

const ScrollCase ScrollCases[] = {
    {"FarRightScrolls", std::string(100, '.') + "key", 0, 100},
    {"LeftOfTheViewScrolls", std::string(10, '.') + "key", 50, 10},
    {"EndingExactlyAtTheRightEdgeScrolls", std::string(37, '.') + "key", 0, 37},
    {"EndingBeforeTheRightEdgeStays", std::string(36, '.') + "key", 0, 0},
    {"InsideAScrolledViewStays", std::string(60, '.') + "key", 40, 40},
    // Tabs count as display columns for the scroll: six tabs put the hit at column 48.
    {"TabsCountAsDisplayColumns", "\t\t\t\t\t\tkey", 0, 48},
};

class HitScrollTest : public FindNextTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(HitScrollTest, ScrollsSidewaysOnlyWhenTheHitLiesOutside) {
    const ScrollCase& c = GetParam();
    Load(c.line + "\n");
    SizeForRowsAndColumns(10, 40);
    SetLeftColumn(c.left);
    Find("key");
    ASSERT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(ScrollState.LeftColumn, c.expectedLeft);
}

INSTANTIATE_TEST_SUITE_P(Cases, HitScrollTest, ::testing::ValuesIn(ScrollCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A line that cannot be loaded counts as empty. Here the cache window that should bring
// line 256 fails at its first block; the line cache reports it, line 256 (which holds the
// text) is passed over as empty, and the search goes on to the hit further down.
TEST_F(FindNextTest, ALineThatCannotBeLoadedCountsAsEmpty) {
    std::string text;
    for (int i = 0; i < 600; ++i) {
        text += i == 256 || i == 500 ? "the key\n" : "line\n";
    }
    Load(text);
    TestFailAllocation(1);
    Find("key");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Out of memory");
    ExpectHit({500, 4, 7, 500});
}

// FindNextWithHourglass: the miss is reported under the wait cursor, and the arrow follows.
TEST_F(FindNextTest, TheMissIsShownUnderTheWaitCursorAndTheArrowFollows) {
    Load("nothing here\n");
    HCURSOR duringBox = 0;
    TestSetMessageBoxHandler([&duringBox](const MessageBoxCall&) {
        duringBox = SetCursor(LoadCursor(0, IDC_ARROW));
        SetCursor(duringBox);
        return IDOK;
    });
    SetCursor(LoadCursor(0, IDC_CROSS));
    lstrcpy(FindState.FindWhat, "key");
    FindNextWithHourglass();
    EXPECT_EQ(duringBox, LoadCursor(0, IDC_WAIT));
    EXPECT_EQ(SetCursor(LoadCursor(0, IDC_ARROW)), LoadCursor(0, IDC_ARROW));
}

} // namespace
