// FindNext under the UTF-8 code page against a walk over every character start: over
// random documents of multi-byte letters in both cases, wide characters, combining marks,
// bytes outside any sequence and whitespace, with random texts, flags and starting places,
// every search (and the searches again after it) ends at the hit, or with the
// "'%s' not found" box, that comparing the characters at each start in turn gives.
#include <random>
#include <string>
#include <vector>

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
    uint16_t end = 0;
};

struct Character {
    int start;
    char32_t code;
};

// The characters of a text as the code page reads them.
std::vector<Character> Decode(const std::string& text) {
    std::vector<Character> characters;
    for (size_t i = 0; i < text.size();) {
        const AnsiCharacter c = NextAnsiCharacter(text.c_str() + i, text.size() - i);
        characters.push_back({int(i), c.code});
        i += c.length;
    }
    return characters;
}

char32_t Compared(char32_t code) {
    return FindState.MatchCase ? code : FoldAnsiCharacter(code);
}

// The search as a walk over every character start: from the top line, or from the
// Selection when it lies there, the characters at each start are compared with those of
// the text to find, and whole words are tested after the comparison.
Hit SearchEveryCharacter() {
    const std::vector<Character> what = Decode(FindState.FindWhat);
    const bool down = FindState.SearchDown != 0;
    const uint16_t top = ScrollState.TopLine;
    int first;
    int from; // down: the lowest start tried on the first line; up: the highest, or -1
    if (down) {
        first = top == Selection.End.line ? top : top + 1;
        from = top == Selection.End.line ? Selection.End.column : 0;
    } else if (top == Selection.Start.line && Selection.Start.column >= 1) {
        first = top;
        from = Selection.Start.column - 1;
    } else {
        first = top - 1;
        from = -1;
    }
    for (int line = first; line >= 0 && line < LineStore.LineCount; line += down ? 1 : -1) {
        const std::string text = GetLine(uint16_t(line)) ? GetLine(uint16_t(line)) : "";
        const std::vector<Character> characters = Decode(text);
        auto hitAt = [&](size_t k) -> int { // the end of the hit at character k, or -1
            if (k + what.size() > characters.size()) {
                return -1;
            }
            for (size_t j = 0; j < what.size(); ++j) {
                if (Compared(characters[k + j].code) != Compared(what[j].code)) {
                    return -1;
                }
            }
            const int p = characters[k].start;
            const int end = k + what.size() < characters.size() ? characters[k + what.size()].start : int(text.size());
            const bool before = p == 0 || IsWhitespace(text[size_t(p - 1)]);
            const bool after = end == int(text.size()) || IsWhitespace(text[size_t(end)]);
            return !FindState.WholeWord || (before && after) ? end : -1;
        };
        const bool limited = line == first;
        if (down) {
            for (size_t k = 0; k < characters.size(); ++k) {
                if (limited && characters[k].start < from) {
                    continue;
                }
                if (const int end = hitAt(k); end >= 0) {
                    return {true, uint16_t(line), uint16_t(characters[k].start), uint16_t(end)};
                }
            }
        } else {
            for (size_t k = characters.size(); k-- > 0;) {
                if (limited && from >= 0 && characters[k].start > from) {
                    continue;
                }
                if (const int end = hitAt(k); end >= 0) {
                    return {true, uint16_t(line), uint16_t(characters[k].start), uint16_t(end)};
                }
            }
        }
    }
    return {};
}

// Pieces of text: ASCII letters of both cases; é, É and the lone byte E9 that reads as é;
// ß; the three Greek sigmas; Cyrillic д and Д; a wide character; a combining accent; lone
// lead and continuation bytes (which join their neighbours into sequences or stay alone);
// whitespace and a comma.
const char* const Pieces[] = {"a", "A", "s", "S", "\xC3\xA9", "\xC3\x89", "\xE9", "\xC9", "\xC3\x9F",
                              "\xCF\x83", "\xCE\xA3", "\xCF\x82", "\xD0\xB4", "\xD0\x94", "\xE4\xB8\xAD",
                              "\xCC\x81", "\xC3", "\xA9", "\xE4\xB8", " ", "\t", ","};

class SearchUtf8RandomTest : public ViewTest {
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

    std::string AnyPiece() {
        return Pieces[std::uniform_int_distribution<size_t>(0, std::size(Pieces) - 1)(random)];
    }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    std::string RandomDocument() {
        std::string bytes;
        const int lines = Between(1, 600); // up to three cache windows
        for (int i = 0; i < lines; ++i) {
            const int pieces = Between(0, 10) == 0 ? Between(60, 200) : Between(0, 20);
            for (int k = 0; k < pieces; ++k) {
                bytes += AnyPiece();
            }
            bytes += '\n';
        }
        return bytes;
    }

    // Mostly a run of characters of a line, from one of its character starts, so that
    // searches hit (case folding makes the other cases of its letters hit too); else random
    // pieces, which mostly miss.
    std::string RandomFindWhat() {
        const char* line = GetLine(uint16_t(Between(0, LineStore.LineCount - 1)));
        const std::string text = line ? line : "";
        const std::vector<Character> characters = Decode(text);
        std::string what;
        if (!characters.empty() && Between(0, 3) > 0) {
            const size_t at = size_t(Between(0, int(characters.size()) - 1));
            const size_t count = std::min(size_t(Between(1, 5)), characters.size() - at);
            const int end = at + count < characters.size() ? characters[at + count].start : int(text.size());
            what = text.substr(size_t(characters[at].start), size_t(end - characters[at].start));
        } else {
            for (int k = Between(1, 3); k > 0; --k) {
                what += AnyPiece();
            }
        }
        return what; // at most 5 characters of at most 3 bytes: within the dialog's 40 bytes
    }

    std::mt19937 random{1606};
};

TEST_F(SearchUtf8RandomTest, EverySearchEndsWhereComparingEveryCharacterEnds) {
    int hits = 0;
    int misses = 0;
    for (int round = 0; round < 60; ++round) {
        Load(RandomDocument());
        for (int search = 0; search < 8; ++search) {
            if (search % 4 == 0) {
                lstrcpyn(FindState.FindWhat, RandomFindWhat().c_str(), sizeof FindState.FindWhat);
                FindState.SearchDown = uint16_t(Between(0, 1));
                FindState.MatchCase = uint16_t(Between(0, 1) * 4);
                FindState.WholeWord = uint16_t(Between(0, 3) == 0 ? 2 : 0);
                ScrollState.TopLine = uint16_t(Between(0, LineStore.LineCount - 1));
                const uint16_t line = Between(0, 1) ? ScrollState.TopLine : uint16_t(Between(0, LineStore.LineCount - 1));
                // A Selection at a character start, as the mouse and search make them.
                const char* text = GetLine(line);
                const std::vector<Character> characters = Decode(text ? text : "");
                const uint16_t start = characters.empty() ? 0 : uint16_t(characters[size_t(Between(0, int(characters.size()) - 1))].start);
                SetSelection(line, start, line, start);
            }
            const TextPos before[2] = {Selection.Start, Selection.End};
            const uint16_t topBefore = ScrollState.TopLine;
            const Hit expected = SearchEveryCharacter();
            boxes.Clear();
            FindNext();

            const std::string where = "round " + std::to_string(round) + ", search " + std::to_string(search);
            if (expected.found) {
                ++hits;
                ASSERT_EQ(Selection.Start.line, expected.line) << where;
                ASSERT_EQ(Selection.Start.column, expected.position) << where;
                ASSERT_EQ(Selection.End.line, expected.line) << where;
                ASSERT_EQ(Selection.End.column, expected.end) << where;
                ASSERT_EQ(ScrollState.TopLine, expected.line) << where;
                ASSERT_TRUE(boxes.Calls().empty()) << where;
            } else {
                ++misses;
                ASSERT_EQ(boxes.Calls().size(), 1u) << where;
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
