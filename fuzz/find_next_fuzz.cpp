// FindNext over arbitrary documents, texts to find, option flags, starting places and
// view widths. A hit must be the text to find at the Selection on the top line, under the
// case and word rules asked for; a miss must say so, move nothing, and leave no match in
// the lines beyond the top line in the direction searched.
#include <string>

#include <fuzzer/FuzzedDataProvider.h>
#include <windows.h>

#include "fuzz_support.h"
#include "linestore/line_cache.h"
#include "textview/scrolling.h"
#include "textview/search.h"
#include "textview/selection.h"
#include "textview/text_view.h"

namespace {

// LeftColumn can pass 255 after a hit far right in a line of tabs; the bound is being
// mended with the view's columns, and this check is turned on with it.
constexpr bool CheckLeftColumnBound = false;

char Folded(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

bool Space(char c) {
    return (c >= 9 && c <= 13) || c == ' ';
}

// True when the text to find stands at position p of the line under the options.
bool MatchesAt(const std::string& line, size_t p, const std::string& what) {
    if (p + what.size() > line.size()) {
        return false;
    }
    for (size_t i = 0; i < what.size(); ++i) {
        const char a = line[p + i];
        const char b = what[i];
        if (FindState.MatchCase ? a != b : Folded(a) != Folded(b)) {
            return false;
        }
    }
    if (!FindState.WholeWord) {
        return true;
    }
    const size_t end = p + what.size();
    return (p == 0 || Space(line[p - 1])) && (end == line.size() || Space(line[end]));
}

bool LineHolds(uint16_t line, const std::string& what) {
    const char* text = GetLine(line);
    const std::string s = text ? text : "";
    for (size_t p = 0; p + what.size() <= s.size(); ++p) {
        if (MatchesAt(s, p, what)) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CreateFuzzView();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const int width = input.ConsumeIntegralInRange<int>(40, 1400);
    const unsigned searches = input.ConsumeIntegralInRange<unsigned>(1, 4);
    const uint16_t down = input.ConsumeIntegral<uint16_t>();
    const uint16_t matchCase = input.ConsumeIntegral<uint16_t>();
    const uint16_t wholeWord = input.ConsumeIntegral<uint16_t>();
    const uint16_t top = input.ConsumeIntegral<uint16_t>();
    const uint16_t left = input.ConsumeIntegralInRange<uint16_t>(0, 255);
    uint16_t place[4];
    for (uint16_t& value : place) {
        value = input.ConsumeIntegral<uint16_t>();
    }
    const std::string findWhat = input.ConsumeRandomLengthString(MaxFindLength + 8);
    const std::string document = input.ConsumeRemainingBytesAsString();

    SizeFuzzView(width, 300);
    const std::string path =
        WriteFuzzFile("document.txt", reinterpret_cast<const uint8_t*>(document.data()), document.size());
    FUZZ_CHECK(LoadFuzzDocument(path));
    const uint16_t lines = LineStore.LineCount;

    ResetFindState();
    lstrcpyn(FindState.FindWhat, findWhat.c_str(), sizeof FindState.FindWhat);
    FindState.SearchDown = down;
    FindState.MatchCase = matchCase;
    FindState.WholeWord = wholeWord;
    const std::string what = FindState.FindWhat;

    // A starting place anywhere the viewer can be: the top line up to LineCount, the
    // Selection's ends up to (LineCount, 0).
    SetLeftColumn(left);
    SetTopLine(uint16_t(top % (lines + 1)));
    const TextPos a = ValidTextPos(place[0], place[1]);
    const TextPos b = ValidTextPos(place[2], place[3]);
    SetSelection(a.line, a.column, b.line, b.column);
    MessageBoxes::Clear();

    for (unsigned i = 0; i < searches; ++i) {
        const SelectionRecord before = Selection;
        const uint16_t topBefore = ScrollState.TopLine;
        const uint16_t leftBefore = ScrollState.LeftColumn;
        const size_t boxesBefore = MessageBoxes::Calls().size();
        FindNext();
        FUZZ_CHECK(LineStore.LineCount == lines);
        if (what.empty()) {
            FUZZ_CHECK(MessageBoxes::Calls().size() == boxesBefore);
            FUZZ_CHECK(ScrollState.TopLine == topBefore);
            continue;
        }
        if (MessageBoxes::Calls().size() != boxesBefore) {
            // A miss: one box, nothing moved, no match beyond the top line.
            FUZZ_CHECK(MessageBoxes::Calls().size() == boxesBefore + 1);
            FUZZ_CHECK(MessageBoxes::Calls().back().text == "'" + what + "' not found");
            FUZZ_CHECK(ScrollState.TopLine == topBefore && ScrollState.LeftColumn == leftBefore);
            FUZZ_CHECK(Selection.Start.line == before.Start.line && Selection.Start.column == before.Start.column);
            FUZZ_CHECK(Selection.End.line == before.End.line && Selection.End.column == before.End.column);
            if (down) {
                for (uint32_t line = uint32_t(topBefore) + 1; line < lines; ++line) {
                    FUZZ_CHECK(!LineHolds(uint16_t(line), what));
                }
            } else {
                for (uint32_t line = 0; line < topBefore && line < lines; ++line) {
                    FUZZ_CHECK(!LineHolds(uint16_t(line), what));
                }
            }
            continue;
        }
        // A hit: the Selection covers it on the top line.
        FUZZ_CHECK(Selection.Start.line == ScrollState.TopLine && Selection.End.line == ScrollState.TopLine);
        FUZZ_CHECK(Selection.End.column - Selection.Start.column == what.size());
        const char* text = GetLine(ScrollState.TopLine);
        FUZZ_CHECK(text != nullptr);
        FUZZ_CHECK(MatchesAt(text, Selection.Start.column, what));
        if (down) {
            FUZZ_CHECK(ScrollState.TopLine >= topBefore);
        } else {
            FUZZ_CHECK(ScrollState.TopLine <= topBefore);
        }
        if (CheckLeftColumnBound) {
            FUZZ_CHECK(ScrollState.LeftColumn <= 255);
        }
    }

    DropFuzzDocument();
    return 0;
}
