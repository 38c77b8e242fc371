// The line index and the line cache over arbitrary files: the input gives the bytes, how
// often they repeat (so files pass the 16300-line limit), OEM conversion on or off and a
// series of cache moves. The index is compared with a model of the scan, every line handed
// out with the file's bytes, and the window with where it must lie after each move.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>
#include <windows.h>

#include "fuzz_support.h"
#include "linestore/document.h"
#include "linestore/line_cache.h"
#include "linestore/line_index.h"
#include "settings/settings.h"

namespace {

constexpr size_t MaxFileSize = 2 << 20;
constexpr uint16_t LinesBeforeWanted = 128;
constexpr char LimitText[] = "Can't handle more than 16300 lines.\nHope it's ok to skip what remains.";

struct ModelIndex {
    std::vector<uint32_t> offsets;
    bool limitReached = false;
};

// A line ends after a line feed or after its 255th character; at most MaxLines lines.
ModelIndex ScanModel(const std::string& bytes) {
    ModelIndex model;
    model.offsets.push_back(0);
    uint32_t characters = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && ++characters < MaxLineLength) {
            continue;
        }
        if (model.offsets.size() == MaxLines) {
            model.limitReached = true;
            break;
        }
        model.offsets.push_back(static_cast<uint32_t>(i + 1));
        characters = 0;
    }
    return model;
}

// The text of line k: its bytes up to the line feed, trailing carriage returns dropped, as
// a zero-terminated text.
std::string ModelLine(const std::string& bytes, const ModelIndex& model, size_t k) {
    const size_t start = model.offsets[k];
    const size_t end = k + 1 < model.offsets.size() ? model.offsets[k + 1] : start + MaxLineLength;
    std::string text = bytes.substr(std::min(start, bytes.size()), end - start);
    text = text.substr(0, text.find('\n'));
    while (!text.empty() && text.back() == '\r') {
        text.pop_back();
    }
    return text.substr(0, text.find('\0'));
}

bool InWindow(uint16_t line) {
    return line >= LineStore.CacheFirst && line - LineStore.CacheFirst < LineStore.CacheCount;
}

void CheckWindow(const std::string& bytes, const ModelIndex& model, bool converted) {
    FUZZ_CHECK(LineStore.CacheCount <= CacheSlots);
    const uint32_t expectedCount =
        std::min<uint32_t>(CacheSlots, LineStore.CacheFirst < LineStore.LineCount
                                           ? LineStore.LineCount - LineStore.CacheFirst
                                           : 0);
    FUZZ_CHECK(LineStore.CacheCount == expectedCount);
    for (uint16_t slot = 0; slot < LineStore.CacheCount; ++slot) {
        const char* text = LineStore.LineCacheTable[slot];
        FUZZ_CHECK(text != nullptr);
        const std::string expected = ModelLine(bytes, model, LineStore.CacheFirst + slot);
        if (converted) {
            FUZZ_CHECK(std::strlen(text) <= expected.size());
        } else {
            FUZZ_CHECK(expected == text);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The model converts OEM text one byte for one, as the 1252 code page does; a UTF-8
    // locale must not change what it checks.
    setenv("LISKET_CODEPAGE", "1252", 1);
    MessageBoxes::AnswerAll();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const bool converted = input.ConsumeBool();
    const size_t repeats = input.ConsumeIntegralInRange<uint8_t>(0, 255) < 240
                               ? 1
                               : input.ConsumeIntegralInRange<size_t>(1, 20000);
    std::vector<uint16_t> moves(input.ConsumeIntegralInRange<uint8_t>(0, 12));
    for (uint16_t& line : moves) {
        line = input.ConsumeIntegral<uint16_t>();
    }
    const std::string body = input.ConsumeRemainingBytesAsString();
    std::string bytes;
    for (size_t i = 0; i < repeats && bytes.size() + body.size() <= MaxFileSize; ++i) {
        bytes += body;
    }

    const std::string path =
        WriteFuzzFile("document.txt", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ResetSettings();
    Settings.ConvertOemToAnsi = converted ? 1 : 0;
    MessageBoxes::Clear();
    const unsigned long liveBlocks = TestLiveAllocations();
    lstrcpyn(Document.CurrentPath, path.c_str(), sizeof Document.CurrentPath);

    // A whole load: the tables, one open for the scan and the first window, the close.
    FUZZ_CHECK(AllocLineTables());
    FUZZ_CHECK(OpenDocFile());
    FUZZ_CHECK(BuildLineIndex());
    FUZZ_CHECK(LoadLineCache(0));
    CloseDocFile();
    FUZZ_CHECK(LineStore.OpenCount == 0 && LineStore.DocFile == HFILE_ERROR);

    const ModelIndex model = ScanModel(bytes);
    FUZZ_CHECK(LineStore.LineCount >= 1 && LineStore.LineCount <= MaxLines);
    FUZZ_CHECK(LineStore.LineCount == model.offsets.size());
    FUZZ_CHECK(std::equal(model.offsets.begin(), model.offsets.end(), LineStore.LineOffsetTable));
    FUZZ_CHECK(LineStore.CacheFirst == 0);
    CheckWindow(bytes, model, converted);
    const size_t boxesAfterLoad = model.limitReached ? 1 : 0;
    FUZZ_CHECK(MessageBoxes::Calls().size() == boxesAfterLoad);
    if (model.limitReached) {
        FUZZ_CHECK(MessageBoxes::Calls()[0].text == LimitText);
        FUZZ_CHECK(MessageBoxes::Calls()[0].caption == "Information");
    }

    // Each move asks for one line, as painting does; an odd one loads the window at once.
    for (size_t i = 0; i < moves.size(); ++i) {
        const uint16_t line = moves[i] % (LineStore.LineCount + 300);
        if (i % 2 == 1) {
            FUZZ_CHECK(LoadLineCache(line));
            FUZZ_CHECK(LineStore.CacheFirst == (line >= LinesBeforeWanted ? line - LinesBeforeWanted : 0));
            CheckWindow(bytes, model, converted);
            continue;
        }
        const bool wasInWindow = InWindow(line);
        const uint16_t firstBefore = LineStore.CacheFirst;
        const char* text = GetLine(line);
        if (line >= LineStore.LineCount) {
            FUZZ_CHECK(text == nullptr);
            FUZZ_CHECK(LineStore.CacheFirst == firstBefore);
            continue;
        }
        FUZZ_CHECK(text != nullptr && std::strlen(text) <= MaxLineLength);
        FUZZ_CHECK(InWindow(line));
        FUZZ_CHECK(LineStore.CacheFirst ==
                   (wasInWindow ? firstBefore : line >= LinesBeforeWanted ? line - LinesBeforeWanted : 0));
        CheckWindow(bytes, model, converted);
    }
    FUZZ_CHECK(MessageBoxes::Calls().size() == boxesAfterLoad);
    FUZZ_CHECK(LineStore.OpenCount == 0 && LineStore.DocFile == HFILE_ERROR);

    ResetDocument();
    FUZZ_CHECK(TestLiveAllocations() == liveBlocks);
    return 0;
}
