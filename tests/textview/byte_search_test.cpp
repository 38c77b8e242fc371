// The byte search against trying every position: the skips never step over a hit, in
// either direction, for texts that repeat themselves, one byte long or forty, with case
// folded or not and with whole words.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "textview/byte_search.h"

namespace {

// The first (or last) position from `from` where CompareCounted, or CompareCountedFolded,
// gives 0 over the text's length and, for whole words, whitespace or the ends surround it.
int32_t EveryPosition(const std::string& line, const std::string& what, bool matchCase, bool wholeWord, bool down,
                      int32_t from) {
    const auto compare = matchCase ? CompareCounted : CompareCountedFolded;
    const int32_t n = int32_t(line.size());
    const int32_t m = int32_t(what.size());
    auto hitAt = [&](int32_t p) {
        if (compare(line.c_str() + p, what.c_str(), uint16_t(m)) != 0) {
            return false;
        }
        const bool before = p == 0 || IsWhitespace(line[size_t(p - 1)]);
        const bool after = p + m == n || IsWhitespace(line[size_t(p + m)]);
        return !wholeWord || (before && after);
    };
    if (down) {
        for (int32_t p = from; p <= n - m; ++p) {
            if (hitAt(p)) {
                return p;
            }
        }
    } else {
        for (int32_t p = std::min(from, n - m); p >= 0; --p) {
            if (hitAt(p)) {
                return p;
            }
        }
    }
    return -1;
}

struct Case {
    const char* line;
    const char* what;
    bool matchCase;
    bool down;
    int32_t from;
    int32_t expected;
};

// Texts whose bytes recur, where a skip too long would miss the hit.
constexpr Case Cases[] = {
    {"aababab", "abab", true, true, 0, 1},
    {"aababab", "abab", true, false, 6, 3},
    {"xxxxaaab", "aab", true, true, 0, 5},
    {"baaaxxxx", "baa", true, false, 7, 0},
    {"abcABC", "Abc", false, true, 1, 3},
    {"abcABC", "Abc", true, true, 0, -1},
    {"[{", "{", false, true, 0, 1}, // 32 apart but not letters: no folding
    {"n", "n", true, true, 0, 0},
    {"n", "n", true, true, 1, -1},
    {"ab", "abc", true, true, 0, -1},
};

TEST(ByteSearchTest, FindsWhatTryingEveryPositionFinds) {
    for (const Case& c : Cases) {
        const ByteMatcher matcher = ByteMatcher::ForAnsiText(c.what, c.matchCase, false);
        const int32_t n = int32_t(std::string(c.line).size());
        const int32_t found = c.down ? matcher.FindForward(c.line, n, c.from) : matcher.FindBackward(c.line, n, c.from);
        EXPECT_EQ(found, c.expected) << c.line << " / " << c.what;
        EXPECT_EQ(found, EveryPosition(c.line, c.what, c.matchCase, false, c.down, c.from)) << c.line << " / " << c.what;
    }
}

TEST(ByteSearchTest, AnEmptyTextHasNoHit) {
    const ByteMatcher matcher = ByteMatcher::ForAnsiText("", true, false);
    EXPECT_EQ(matcher.FindForward("abc", 3, 0), -1);
    EXPECT_EQ(matcher.FindBackward("abc", 3, 2), -1);
}

TEST(ByteSearchTest, RandomLinesAndTextsGiveTheHitsOfEveryPosition) {
    std::mt19937 random{4711};
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const std::string alphabet = "abAB n\t[{\xE9\xC9";
    int hits = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        for (int k = between(0, 255); k > 0; --k) {
            line += alphabet[size_t(between(0, int(alphabet.size()) - 1))];
        }
        std::string what;
        const int m = between(0, 30) == 0 ? between(20, 40) : between(1, 5);
        if (!line.empty() && between(0, 2) > 0) {
            const int at = between(0, int(line.size()) - 1);
            what = line.substr(size_t(at), size_t(m));
        } else {
            for (int k = m; k > 0; --k) {
                what += alphabet[size_t(between(0, int(alphabet.size()) - 1))];
            }
        }
        const bool matchCase = between(0, 1) != 0;
        const bool wholeWord = between(0, 3) == 0;
        const bool down = between(0, 1) != 0;
        const int32_t from = between(0, int32_t(line.size()));
        const ByteMatcher matcher = ByteMatcher::ForAnsiText(what.c_str(), matchCase, wholeWord);
        const int32_t n = int32_t(line.size());
        const int32_t found = down ? matcher.FindForward(line.c_str(), n, from) : matcher.FindBackward(line.c_str(), n, from);
        const int32_t expected = EveryPosition(line, what, matchCase, wholeWord, down, from);
        ASSERT_EQ(found, expected) << "round " << round << ": '" << what << "' in '" << line << "'";
        hits += expected >= 0;
    }
    EXPECT_GT(hits, 5000);
}

} // namespace
