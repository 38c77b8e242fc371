// The line cache against the line rule itself: random files of awkward bytes (line feeds,
// carriage returns, tabs, NULs, OEM bytes, lines beyond 255 characters, with and without a
// final line feed) read back line by line, forwards and backwards across many window
// moves, each text equal to the one a separate read of that line gives. And a window costs
// the same few file calls whatever number of lines it holds.
#include <random>
#include <string>
#include <vector>

#include "line_store_fixture.h"
#include "linestore/document.h"
#include "linestore/line_cache.h"
#include "linestore/line_index.h"

namespace {

// The texts of the lines of bytes: a line ends after a line feed or after its 255th
// character without one, and every end starts another line (so a final line feed leaves
// an empty last line). A text loses its line feed and its trailing carriage returns and
// ends at a NUL.
std::vector<std::string> ExpectedTexts(const std::string& bytes) {
    std::vector<size_t> starts{0};
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t lineFeed = bytes.find('\n', at);
        size_t end;
        if (lineFeed != std::string::npos && lineFeed < at + 255) {
            end = lineFeed + 1;
        } else if (at + 255 <= bytes.size()) {
            end = at + 255;
        } else {
            break;
        }
        starts.push_back(end);
        at = end;
    }
    std::vector<std::string> texts;
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t limit = k + 1 < starts.size() ? starts[k + 1] : std::min(bytes.size(), starts[k] + 255);
        std::string text = bytes.substr(starts[k], limit - starts[k]);
        if (const size_t lineFeed = text.find('\n'); lineFeed != std::string::npos) {
            text.resize(lineFeed);
        }
        while (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        texts.push_back(text.substr(0, text.find('\0')));
    }
    return texts;
}

std::string RandomDocument(std::mt19937& random) {
    static const char alphabet[] = {'a', 'b', ' ', '\t', '\r', '\r', '\0', '\xB3', '\x82'};
    std::uniform_int_distribution<int> lineCount(1, 900);
    std::uniform_int_distribution<int> shortLength(0, 40);
    std::uniform_int_distribution<int> longLength(200, 600);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<size_t> letter(0, sizeof alphabet - 1);
    std::string bytes;
    const int lines = lineCount(random);
    for (int i = 0; i < lines; ++i) {
        const int length = percent(random) < 5 ? longLength(random) : shortLength(random);
        for (int k = 0; k < length; ++k) {
            bytes += alphabet[letter(random)];
        }
        if (i + 1 < lines || percent(random) < 50) {
            bytes += '\n';
        }
    }
    return bytes;
}

TEST_F(LineStoreTest, RandomFilesReadBackLineByLineAsTheLineRuleCutsThem) {
    std::mt19937 random(20261222);
    for (int round = 0; round < 40; ++round) {
        const std::string bytes = RandomDocument(random);
        const std::vector<std::string> expected = ExpectedTexts(bytes);
        ASSERT_TRUE(Load(dir.Write("doc" + std::to_string(round), bytes))) << "round " << round;
        ASSERT_EQ(LineStore.LineCount, expected.size()) << "round " << round;
        // Forwards, backwards, and by random jumps: the window lands at every kind of place.
        std::vector<uint16_t> order;
        for (uint16_t line = 0; line < LineStore.LineCount; ++line) {
            order.push_back(line);
        }
        for (int line = LineStore.LineCount - 1; line >= 0; --line) {
            order.push_back(uint16_t(line));
        }
        std::uniform_int_distribution<int> anyLine(0, LineStore.LineCount - 1);
        for (int k = 0; k < 50; ++k) {
            order.push_back(uint16_t(anyLine(random)));
        }
        for (uint16_t line : order) {
            const char* text = GetLine(line);
            ASSERT_NE(text, nullptr) << "round " << round << ", line " << line;
            ASSERT_EQ(std::string(text), expected[line]) << "round " << round << ", line " << line;
        }
        ASSERT_TRUE(boxes.Calls().empty()) << boxes.Calls()[0].text;
        FreeLineTables();
    }
}

TEST_F(LineStoreTest, AWindowOfManyLinesCostsTheFileCallsOfAWindowOfOne) {
    const std::string one = dir.Write("one", "single line");
    const std::string many = dir.Write("many", Lines(2000, 200));
    auto callsOfAWindow = [this](const std::string& path, uint16_t line) {
        EXPECT_TRUE(Load(path));
        const unsigned long before = TestFileCallCount();
        EXPECT_TRUE(LoadLineCache(line));
        const unsigned long calls = TestFileCallCount() - before;
        FreeLineTables();
        return calls;
    };
    const unsigned long ofOne = callsOfAWindow(one, 0);
    EXPECT_EQ(callsOfAWindow(many, 1000), ofOne) << "256 lines of 199 letters";
    EXPECT_EQ(callsOfAWindow(many, 1999), ofOne) << "the window that ends with the document";
}

} // namespace
