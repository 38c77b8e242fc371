// The line cache keeps a window of at most 256 consecutive lines in memory and hands out
// the text of one line by its number (GetLine). Painting, the mouse, copying and search
// all read the document through it.
//
// Caching strategy: the window moves only when a line outside it is asked for, and it is
// then placed so that the wanted line is its 129th (or nearer the start for the first 128
// lines of the document). That leaves 128 lines of room for scrolling up and 127 for
// scrolling down before the next move. A move flushes every line, opens the file once and
// reads each line with one seek and one read of at most 255 bytes into a block of its
// own. Memory is therefore bounded by 256 blocks of at most 256 bytes, whatever the size
// of the file.
#include "linestore/line_cache.h"

#include <cstring>

#include "linestore/line_index.h"
#include "settings/settings.h"
#include "shell/messages.h"

namespace {

// The wanted line becomes the 129th of the window.
constexpr uint16_t LinesBeforeWanted = 128;
constexpr uint16_t TabStop = 8;

uint16_t CharacterWidth(char c, uint16_t column) {
    return c == '\t' ? static_cast<uint16_t>(TabStop - column % TabStop) : 1;
}

bool InWindow(uint16_t line) {
    return line >= LineStore.CacheFirst &&
           static_cast<uint32_t>(line) < static_cast<uint32_t>(LineStore.CacheFirst) + LineStore.CacheCount;
}

} // namespace

bool LoadLineCache(uint16_t line) {
    FlushLineCache();
    if (!OpenDocFile()) {
        return false; // reported there, and the document is reset
    }
    LineStore.CacheFirst = line >= LinesBeforeWanted ? static_cast<uint16_t>(line - LinesBeforeWanted) : 0;
    LineStore.CacheCount = 0;
    // The path may name another file than the one indexed: replaced by a rename, the way
    // editors save, or indexed through the handle of an outer load that was still open.
    // The old offsets mean nothing in it, so nothing is read and nothing is said: the
    // window stays empty, and the lines show no text, until the change check (which
    // reloads a path that names another file) or the Reopen command loads the document
    // anew. Until then each line asked for costs an open and a close. A handle that cannot
    // tell its file fails as a read does.
    const IndexedFile indexed = CompareWithIndexedFile(LineStore.DocFile);
    if (indexed != IndexedFile::Same) {
        if (indexed == IndexedFile::Unknown) {
            Error("File read error");
        }
        CloseDocFile();
        return false;
    }

    bool result = true;
    while (LineStore.CacheCount < CacheSlots) {
        const uint16_t c = static_cast<uint16_t>(LineStore.CacheFirst + LineStore.CacheCount);
        if (c >= LineStore.LineCount) {
            break; // the window ends with the document
        }
        const uint32_t offset = LineStore.LineOffsetTable[c];
        const UINT length = c == LineStore.LineCount - 1
                                ? MaxLineLength
                                : static_cast<UINT>(LineStore.LineOffsetTable[c + 1] - offset);
        auto* block = static_cast<char*>(GlobalAllocPtr(GMEM_MOVEABLE, length + 1));
        if (block == nullptr) {
            Error("Out of memory");
            result = false;
            break;
        }
        // A read position that cannot be set fails as a read does: what lies at the old
        // position belongs to another line.
        const bool positioned = _llseek(LineStore.DocFile, static_cast<LONG>(offset), FILE_BEGIN) != HFILE_ERROR;
        const UINT n = positioned ? _lread(LineStore.DocFile, block, length) : static_cast<UINT>(HFILE_ERROR);
        if (n == static_cast<UINT>(HFILE_ERROR)) {
            Error("File read error");
            GlobalFreePtr(block);
            result = false;
            break;
        }
        const auto* lineFeed = static_cast<const char*>(std::memchr(block, '\n', n));
        UINT textLength = lineFeed != nullptr ? static_cast<UINT>(lineFeed - block) : n;
        block[textLength] = '\0';
        // Every trailing carriage return goes; carriage returns elsewhere stay.
        while (textLength > 0 && block[textLength - 1] == '\r') {
            block[--textLength] = '\0';
        }
        if (Settings.ConvertOemToAnsi) {
            OemToAnsi(block, block);
        }
        LineStore.LineCacheTable[LineStore.CacheCount] = block;
        ++LineStore.CacheCount;
    }
    CloseDocFile();
    return result;
}

const char* GetLine(uint16_t line) {
    if (line >= LineStore.LineCount) {
        return nullptr;
    }
    if (!InWindow(line)) {
        LoadLineCache(line); // a failure is reported there; the line is then not in the window
    }
    // A load that failed to open the file has reset the document and left CacheFirst
    // where it was, so the window is tested on both sides before a slot is read.
    if (!InWindow(line)) {
        return nullptr;
    }
    return LineStore.LineCacheTable[line - LineStore.CacheFirst];
}

uint16_t CharToColumn(const char* text, uint16_t index) {
    uint16_t column = 0;
    uint16_t i = 0;
    if (text != nullptr) {
        for (; i < index && text[i] != '\0'; ++i) {
            column = static_cast<uint16_t>(column + CharacterWidth(text[i], column));
        }
    }
    // Positions beyond the end of the text count one column each.
    return static_cast<uint16_t>(column + (index - i));
}

uint16_t ColumnToChar(const char* text, uint16_t column) {
    uint16_t reached = 0;
    uint16_t count = 0;
    if (text == nullptr) {
        return 0;
    }
    while (reached < column && text[count] != '\0') {
        reached = static_cast<uint16_t>(reached + CharacterWidth(text[count], reached));
        ++count;
    }
    return count;
}
