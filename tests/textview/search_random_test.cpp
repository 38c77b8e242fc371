// FindNext against the search walked position by position: over random documents, texts
// to find, flags and starting places, every search (and the searches again after it) ends
// at the hit, or with the "'%s' not found" box, that trying every position of every line
// with CompareCounted or CompareCountedFolded gives.
#include <random>
#include <string>

#include <win/testing.h>

#include "linestore/line_cache.h"
#include "linestore/line_store.h"
#include "shell/application.h"
#include "textview/scroll_state.h"
#include "textview/search.h"
#include "textview/selection.h"
#include "view_fixture.h"

namespace {

struct Hit {
    bool found = false;
    uint16_t line = 0;
    uint16_t position = 0;
};

// The search as a walk over every position: from the top line, or from the Selection when
// it lies there, each position of each line in the direction of the search is compared in
// turn, and whole words are tested after the comparison.
Hit SearchEveryPosition() {
    const char* what = FindState.FindWhat;
    const int m = lstrlen(what);
    const bool down = FindState.SearchDown != 0;
    auto compare = FindState.MatchCase ? CompareCounted : CompareCountedFolded;
    const uint16_t top = ScrollState.TopLine;
    int first;
    int from; // down: the first position tried on the first line; up: the highest, or -1
    if (down) {
        if (top == Selection.End.line) {
            first = top;
            from = Selection.End.column;
        } else {
            first = top + 1;
            from = 0;
        }
    } else if (top == Selection.Start.line && Selection.Start.column >= 1) {
        first = top;
        from = Selection.Start.column - 1;
    } else {
        first = top - 1;
        from = -1;
    }
    for (int line = first; line >= 0 && line < LineStore.LineCount; line += down ? 1 : -1) {
        const std::string text = GetLine(uint16_t(line)) ? GetLine(uint16_t(line)) : "";
        const int n = int(text.size());
        auto hitAt = [&](int p) {
            if (compare(text.c_str() + p, what, uint16_t(m)) != 0) {
                return false;
            }
            const bool before = p == 0 || IsWhitespace(text[size_t(p - 1)]);
            const bool after = p + m == n || IsWhitespace(text[size_t(p + m)]);
            return !FindState.WholeWord || (before && after);
        };
        if (down) {
            for (int p = line == first ? from : 0; p <= n - m; ++p) {
                if (hitAt(p)) {
                    return {true, uint16_t(line), uint16_t(p)};
                }
            }
        } else {
            const int highest = line == first && from >= 0 ? std::min(from, n - m) : n - m;
            for (int p = highest; p >= 0; --p) {
                if (hitAt(p)) {
                    return {true, uint16_t(line), uint16_t(p)};
                }
            }
        }
    }
    return {};
}

// Letters of both cases, pairs of bytes 32 apart that are not letters ('[' and '{', é and
// É), whitespace for whole words, and the bytes that end texts early.
constexpr char Alphabet[] = {'a', 'A', 'n', 'N', 'z', 'Z', '[', '{', ' ', '\t', ',', '\xE9', '\xC9', '@', '`'};

class SearchRandomTest : public ViewTest {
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

    char AnyByte() { return Alphabet[std::uniform_int_distribution<size_t>(0, sizeof Alphabet - 1)(random)]; }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    std::string RandomDocument() {
        std::string bytes;
        const int lines = Between(1, 700); // up to three cache windows
        for (int i = 0; i < lines; ++i) {
            const int length = Between(0, 10) == 0 ? Between(100, 300) : Between(0, 30);
            for (int k = 0; k < length; ++k) {
                bytes += AnyByte();
            }
            bytes += '\n';
        }
        return bytes;
    }

    // Mostly a piece of a line with some letters in the other case, so that searches hit;
    // else random bytes, which mostly miss.
    std::string RandomFindWhat() {
        const char* text = GetLine(uint16_t(Between(0, LineStore.LineCount - 1)));
        std::string what;
        if (text != nullptr && lstrlen(text) > 0 && Between(0, 3) > 0) {
            const int n = lstrlen(text);
            const int at = Between(0, n - 1);
            what.assign(text + at, size_t(std::min(Between(1, 6), n - at)));
            for (char& c : what) {
                if (Between(0, 3) == 0 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
                    c = char(c ^ 0x20);
                }
            }
        } else {
            for (int k = Between(1, Between(0, 20) == 0 ? 40 : 3); k > 0; --k) {
                what += AnyByte();
            }
        }
        return what;
    }

    std::mt19937 random{1222};
};

TEST_F(SearchRandomTest, EverySearchEndsWhereTryingEveryPositionEnds) {
    int hits = 0;
    int misses = 0;
    for (int round = 0; round < 60; ++round) {
        Load(RandomDocument());
        for (int search = 0; search < 8; ++search) {
            // A fresh text, flags and place, then Search Again from wherever that ended.
            if (search % 4 == 0) {
                lstrcpyn(FindState.FindWhat, RandomFindWhat().c_str(), sizeof FindState.FindWhat);
                FindState.SearchDown = uint16_t(Between(0, 1));
                FindState.MatchCase = uint16_t(Between(0, 1) * 4);
                FindState.WholeWord = uint16_t(Between(0, 1) * 2);
                ScrollState.TopLine = uint16_t(Between(0, LineStore.LineCount - 1));
                const uint16_t line = Between(0, 1) ? ScrollState.TopLine : uint16_t(Between(0, LineStore.LineCount - 1));
                const uint16_t start = uint16_t(Between(0, 40));
                SetSelection(line, start, line, uint16_t(start + Between(0, 5)));
            }
            const TextPos before[2] = {Selection.Start, Selection.End};
            const uint16_t topBefore = ScrollState.TopLine;
            const Hit expected = SearchEveryPosition();
            boxes.Clear();
            FindNext();

            const std::string where = "round " + std::to_string(round) + ", search " + std::to_string(search) +
                                      " for '" + FindState.FindWhat + "'";
            if (expected.found) {
                ++hits;
                const uint16_t end = uint16_t(expected.position + lstrlen(FindState.FindWhat));
                ASSERT_EQ(Selection.Start.line, expected.line) << where;
                ASSERT_EQ(Selection.Start.column, expected.position) << where;
                ASSERT_EQ(Selection.End.line, expected.line) << where;
                ASSERT_EQ(Selection.End.column, end) << where;
                ASSERT_EQ(ScrollState.TopLine, expected.line) << where;
                ASSERT_TRUE(boxes.Calls().empty()) << where;
            } else {
                ++misses;
                ASSERT_EQ(boxes.Calls().size(), 1u) << where;
                ASSERT_EQ(boxes.Calls()[0].text, "'" + std::string(FindState.FindWhat) + "' not found") << where;
                ASSERT_EQ(Selection.Start.line, before[0].line) << where;
                ASSERT_EQ(Selection.Start.column, before[0].column) << where;
                ASSERT_EQ(Selection.End.line, before[1].line) << where;
                ASSERT_EQ(Selection.End.column, before[1].column) << where;
                ASSERT_EQ(ScrollState.TopLine, topBefore) << where;
            }
        }
        Drop();
    }
    // Both outcomes were compared many times, not one of them only.
    EXPECT_GT(hits, 100);
    EXPECT_GT(misses, 30);
}

} // namespace
