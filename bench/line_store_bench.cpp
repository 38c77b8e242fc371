// The line store on a document of the largest size it indexes: 16300 lines of 254
// characters and a line feed. Each figure is printed beside a baseline of the same run:
// counting the line feeds of the same file, read in 8192-byte chunks, with memchr.
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <windows.h>
#include <win/testing.h>

#include "bench_support.h"
#include "linestore/document.h"
#include "linestore/line_cache.h"
#include "linestore/line_index.h"

namespace {

// The 16300th line ends the scan with the limit message; it is answered at once.
void LoadDocument() {
    TestSetMessageBoxHandler([](const MessageBoxCall&) { return IDOK; });
    lstrcpy(Document.CurrentPath, MaxSizeDocumentPath().c_str());
    AllocLineTables();
    BuildLineIndex();
    LoadLineCache(0);
}

void DropDocument() {
    FreeLineTables();
    LineStore.LineCount = 0;
}

void BM_MemchrLineFeedCount(benchmark::State& state) {
    std::vector<char> buffer(8192);
    for (auto _ : state) {
        const int fd = open(MaxSizeDocumentPath().c_str(), O_RDONLY);
        long lineFeeds = 0;
        ssize_t n;
        while ((n = read(fd, buffer.data(), buffer.size())) > 0) {
            const char* p = buffer.data();
            const char* end = p + n;
            while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))) != nullptr) {
                ++lineFeeds;
                ++p;
            }
        }
        close(fd);
        benchmark::DoNotOptimize(lineFeeds);
    }
}
BENCHMARK(BM_MemchrLineFeedCount)->Unit(benchmark::kMillisecond);

void BM_BuildLineIndex(benchmark::State& state) {
    LoadDocument();
    for (auto _ : state) {
        BuildLineIndex();
    }
    if (LineStore.LineCount != 16300) {
        state.SkipWithError("the document did not index to 16300 lines");
    }
    DropDocument();
}
BENCHMARK(BM_BuildLineIndex)->Unit(benchmark::kMillisecond);

void BM_CacheWindowMove(benchmark::State& state) {
    LoadDocument();
    uint16_t line = 1000;
    for (auto _ : state) {
        LoadLineCache(line);
        line = line == 1000 ? 9000 : 1000;
    }
    DropDocument();
}
BENCHMARK(BM_CacheWindowMove)->Unit(benchmark::kMicrosecond);

void BM_GetLineInsideTheWindow(benchmark::State& state) {
    LoadDocument();
    LoadLineCache(1000);
    uint16_t line = 872;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetLine(line));
        line = line == 1127 ? 872 : static_cast<uint16_t>(line + 1);
    }
    DropDocument();
}
BENCHMARK(BM_GetLineInsideTheWindow);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv, {{"BM_BuildLineIndex", "BM_MemchrLineFeedCount"}});
}
