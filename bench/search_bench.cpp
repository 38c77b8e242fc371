// Search and copy on a document of the largest size the line store indexes: 16300 lines of
// 254 letters and a line feed.
//
// A whole-document search that finds nothing is printed beside a baseline of the same run:
// memmem over the same file's bytes, read in 64 KiB pieces into one buffer. Walking the
// lines through GetLine alone (the cache windows the search loads, without comparing) shows
// how much of the search is line loading, and the search counts the lines it reads from the
// file (a forward walk reads each line twice: every new window starts 128 lines before the
// line asked for). A sketch of one read per cache window measures the change proposed for
// that loading. A copy of a 60000-byte selection is measured too. The same search under
// the UTF-8 code page runs over a document of the same size whose lines mix accented
// Latin, German and Cyrillic letters with the ASCII ones, printed beside the 1252 search,
// once for an ASCII text and once for a text with a Cyrillic letter.
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <win/testing.h>
#include <windows.h>

#include "bench_support.h"
#include "linestore/document.h"
#include "linestore/line_cache.h"
#include "linestore/line_index.h"
#include "textview/copy.h"
#include "textview/scroll_state.h"
#include "textview/search.h"
#include "textview/selection.h"

namespace {

// Not in the document: its letters run a to z over and over, so "n" is never followed by
// "e".
constexpr char Missing[] = "needle";

// The UTF-8 document of the largest size: 16300 lines of 254 bytes, each a run of
// letters, a quarter of them two-byte ones (é, ö, ß, д), and a line feed. "n" is never
// followed by "e" there either.
const std::string& MaxSizeUtf8DocumentPath() {
    static const MaxSizeDocument document("lisket-bench-utf8", [] {
        const char* const pieces[] = {"a", "b", "\xC3\xA9", "c", "d", "e", "f", "\xC3\xB6", "g", "h", "i", "j",
                                      "\xC3\x9F", "k", "l", "m", "n", "\xD0\xB4", "o", "p", "q", "r", "s", "t"};
        std::string line;
        for (size_t k = 0; line.size() < 254; ++k) {
            const std::string piece = pieces[k % std::size(pieces)];
            line += line.size() + piece.size() <= 254 ? piece : std::string(254 - line.size(), 'x');
        }
        return line;
    }());
    return document.Path();
}

// Loads the document at path unless it is loaded already, under the code page given; the
// limit message and every "not found" are answered at once.
bool LoadDocument(const std::string& path, UINT codePage) {
    TestSetAnsiCodePage(codePage);
    if (LineStore.LineCount == 16300 && path == Document.CurrentPath) {
        return true;
    }
    TestSetMessageBoxHandler([](const MessageBoxCall&) { return IDOK; });
    FreeLineTables();
    lstrcpy(Document.CurrentPath, path.c_str());
    const bool loaded = AllocLineTables() && OpenDocFile() && BuildLineIndex() && LoadLineCache(0);
    CloseDocFile();
    return loaded && LineStore.LineCount == 16300;
}

bool LoadDocumentOnce() {
    return LoadDocument(MaxSizeDocumentPath(), 1252);
}

// Not in the UTF-8 document either ("n" is followed by "д", and "д" by "o"), and with a
// letter beyond ASCII in it, so that the search compares characters rather than bytes.
constexpr char MissingWithALetterBeyondAscii[] = "n\xD0\xB4" "e";

// From the start of the document, as after opening it.
void SearchFromTheStart(uint16_t matchCase, const char* missing = Missing) {
    ScrollState.TopLine = 0;
    Selection = SelectionRecord{};
    lstrcpy(FindState.FindWhat, missing);
    FindState.SearchDown = 1;
    FindState.MatchCase = matchCase;
    FindState.WholeWord = 0;
    FindNext();
}

void BM_MemmemBaseline(benchmark::State& state) {
    std::vector<char> bytes(std::filesystem::file_size(MaxSizeDocumentPath()));
    for (auto _ : state) {
        const int fd = open(MaxSizeDocumentPath().c_str(), O_RDONLY);
        size_t total = 0;
        ssize_t n;
        while (total < bytes.size() &&
               (n = read(fd, bytes.data() + total, std::min<size_t>(65536, bytes.size() - total))) > 0) {
            total += static_cast<size_t>(n);
        }
        close(fd);
        benchmark::DoNotOptimize(memmem(bytes.data(), total, Missing, sizeof Missing - 1));
    }
}
BENCHMARK(BM_MemmemBaseline)->Unit(benchmark::kMillisecond);

void BM_FindNothing(benchmark::State& state) {
    if (!LoadDocumentOnce()) {
        state.SkipWithError("the document did not load as 16300 lines");
        return;
    }
    const unsigned long before = TestAllocationCount();
    for (auto _ : state) {
        SearchFromTheStart(0);
    }
    // Every line loaded into the cache has a block of its own.
    state.counters["lines read per search"] =
        double(TestAllocationCount() - before) / double(state.iterations());
}
BENCHMARK(BM_FindNothing)->Unit(benchmark::kMillisecond);

void BM_FindNothingMatchCase(benchmark::State& state) {
    if (!LoadDocumentOnce()) {
        state.SkipWithError("the document did not load as 16300 lines");
        return;
    }
    for (auto _ : state) {
        SearchFromTheStart(4);
    }
}
BENCHMARK(BM_FindNothingMatchCase)->Unit(benchmark::kMillisecond);

void BM_FindNothingUtf8(benchmark::State& state) {
    if (!LoadDocument(MaxSizeUtf8DocumentPath(), CP_UTF8)) {
        state.SkipWithError("the UTF-8 document did not load as 16300 lines");
        return;
    }
    for (auto _ : state) {
        SearchFromTheStart(0);
    }
    TestSetAnsiCodePage(1252);
}
BENCHMARK(BM_FindNothingUtf8)->Unit(benchmark::kMillisecond);

void BM_FindNothingUtf8MatchCase(benchmark::State& state) {
    if (!LoadDocument(MaxSizeUtf8DocumentPath(), CP_UTF8)) {
        state.SkipWithError("the UTF-8 document did not load as 16300 lines");
        return;
    }
    for (auto _ : state) {
        SearchFromTheStart(4);
    }
    TestSetAnsiCodePage(1252);
}
BENCHMARK(BM_FindNothingUtf8MatchCase)->Unit(benchmark::kMillisecond);

// A text of ASCII letters takes the byte search under UTF-8 too; this one holds д, so its
// lines are compared character by character.
void BM_FindNothingUtf8Characters(benchmark::State& state) {
    if (!LoadDocument(MaxSizeUtf8DocumentPath(), CP_UTF8)) {
        state.SkipWithError("the UTF-8 document did not load as 16300 lines");
        return;
    }
    for (auto _ : state) {
        SearchFromTheStart(0, MissingWithALetterBeyondAscii);
    }
    TestSetAnsiCodePage(1252);
}
BENCHMARK(BM_FindNothingUtf8Characters)->Unit(benchmark::kMillisecond);

// The line loading of one whole-document search: every line once, in order.
void BM_GetLineWalk(benchmark::State& state) {
    if (!LoadDocumentOnce()) {
        state.SkipWithError("the document did not load as 16300 lines");
        return;
    }
    for (auto _ : state) {
        for (uint16_t line = 0; line < LineStore.LineCount; ++line) {
            benchmark::DoNotOptimize(GetLine(line));
        }
    }
}
BENCHMARK(BM_GetLineWalk)->Unit(benchmark::kMillisecond);

// What the walk's line loading would cost if a cache window were read with one seek and
// one read (at most 256 x 255 bytes) and each line were read once: consecutive windows of
// 256 lines, each split into one block per line as the cache keeps them. Not the viewer's
// loading; a measure of the change proposed for it.
void BM_OneReadPerWindowSketch(benchmark::State& state) {
    if (!LoadDocumentOnce()) {
        state.SkipWithError("the document did not load as 16300 lines");
        return;
    }
    std::vector<char> window(CacheSlots * MaxLineLength);
    std::vector<char*> blocks(CacheSlots, nullptr);
    const uint16_t lineCount = LineStore.LineCount;
    for (auto _ : state) {
        const HFILE file = _lopen(Document.CurrentPath, OF_READ);
        for (uint32_t first = 0; first < lineCount; first += CacheSlots) {
            const uint32_t last = std::min<uint32_t>(first + CacheSlots, lineCount) - 1;
            const uint32_t from = LineStore.LineOffsetTable[first];
            const uint32_t to = last + 1 < lineCount ? LineStore.LineOffsetTable[last + 1] : from + (last - first + 1) * 255;
            _llseek(file, LONG(from), FILE_BEGIN);
            const UINT n = _lread(file, window.data(), UINT(std::min<size_t>(to - from, window.size())));
            for (uint32_t line = first; line <= last; ++line) {
                const uint32_t begin = LineStore.LineOffsetTable[line] - from;
                const uint32_t length = std::min<uint32_t>(255, n > begin ? n - begin : 0);
                char* block = static_cast<char*>(GlobalAllocPtr(GMEM_MOVEABLE, length + 1));
                const char* text = window.data() + begin;
                const auto* lineFeed = static_cast<const char*>(std::memchr(text, '\n', length));
                const uint32_t textLength = lineFeed ? uint32_t(lineFeed - text) : length;
                std::memcpy(block, text, textLength);
                block[textLength] = '\0';
                blocks[line - first] = block;
            }
            for (uint32_t line = first; line <= last; ++line) {
                GlobalFreePtr(blocks[line - first]);
            }
        }
        _lclose(file);
    }
}
BENCHMARK(BM_OneReadPerWindowSketch)->Unit(benchmark::kMillisecond);

// Lines 0 to 233 whole with their CR LF (234 x 256 bytes) and 96 letters of line 234:
// 60000 bytes of text, all inside the first cache window.
void BM_Copy60000Bytes(benchmark::State& state) {
    if (!LoadDocumentOnce()) {
        state.SkipWithError("the document did not load as 16300 lines");
        return;
    }
    LoadLineCache(0);
    Selection.Start = {0, 0};
    Selection.End = {234, 96};
    for (auto _ : state) {
        CopySelection();
    }
    OpenClipboard(0);
    const HANDLE block = GetClipboardData(CF_TEXT);
    const char* text = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
    const bool copied = text != nullptr && lstrlen(text) == 60000;
    if (block) {
        GlobalUnlock(block);
    }
    CloseClipboard();
    if (!copied) {
        state.SkipWithError("the clipboard does not hold the 60000 bytes");
    }
}
BENCHMARK(BM_Copy60000Bytes)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv,
                                   {{"BM_FindNothing", "BM_MemmemBaseline"},
                                    {"BM_FindNothingMatchCase", "BM_MemmemBaseline"},
                                    {"BM_FindNothingUtf8", "BM_FindNothing"},
                                    {"BM_FindNothingUtf8MatchCase", "BM_FindNothingMatchCase"},
                                    {"BM_FindNothingUtf8Characters", "BM_FindNothing"},
                                    {"BM_GetLineWalk", "BM_MemmemBaseline"},
                                    {"BM_OneReadPerWindowSketch", "BM_MemmemBaseline"}});
}
