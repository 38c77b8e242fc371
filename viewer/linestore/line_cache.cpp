// The line cache keeps a window of at most 256 consecutive lines in memory and hands out
// the text of one line by its number (GetLine). Painting, the mouse, copying and search
// all read the document through it.
//
// Caching strategy: the window moves only when a line outside it is asked for, and it is
// then placed so that the wanted line is its 129th (or nearer the start for the first 128
// lines of the document). That leaves 128 lines of room for scrolling up and 127 for
// scrolling down before the next move. A move flushes every line, opens the file once and
// reads the window's whole span with one seek and one read into a fixed buffer of the
// program (the lines of a window lie next to each other in the file), then cuts it into
// a block of its own per line. The cache's memory is therefore bounded by 256 blocks of at
// most 256 bytes, whatever the size of the file, beside that one buffer of 256 x 255 bytes.
// One case grows a block: converting from OEM under the UTF-8 code page writes each code
// page 437 character as UTF-8, up to 3 bytes for one, so a converted line's block takes
// its converted length and NUL, at most 3 x 255 + 1 = 766 bytes. With that conversion on
// the bound is 256 x 766 bytes (196,096), beside one scratch buffer of 766 bytes; the line
// keeps its 255 characters.
#include "linestore/line_cache.h"

#include <algorithm>
#include <cstring>

#include "linestore/line_index.h"
#include "settings/settings.h"
#include "shell/messages.h"

namespace {

// The wanted line becomes the 129th of the window.
constexpr uint16_t LinesBeforeWanted = 128;

// The bytes of one window as the file holds them: 256 lines of at most 255 bytes.
char WindowBytes[CacheSlots * MaxLineLength];

// The byte length a line is read with: 255 for the last line of the document, whose end
// the index does not know, else up to the next line's start (at most 255 by the line rule).
UINT ReadLength(uint16_t c) {
    return c == LineStore.LineCount - 1 ? MaxLineLength
                                        : static_cast<UINT>(LineStore.LineOffsetTable[c + 1] - LineStore.LineOffsetTable[c]);
}

// Reads the lines from CacheFirst to the window's end with one seek and one read into
// WindowBytes; the number of bytes read (fewer at the end of the file), or HFILE_ERROR when
// the read position cannot be set or the read fails. A read position that cannot be set
// fails as a read does: what lies at the old position belongs to other lines.
UINT ReadWindowSpan() {
    const uint16_t first = LineStore.CacheFirst;
    const uint16_t last = static_cast<uint16_t>(
        std::min<uint32_t>(static_cast<uint32_t>(first) + CacheSlots, LineStore.LineCount) - 1);
    const uint32_t from = LineStore.LineOffsetTable[first];
    const uint32_t span = LineStore.LineOffsetTable[last] - from + ReadLength(last);
    if (_llseek(LineStore.DocFile, static_cast<LONG>(from), FILE_BEGIN) == HFILE_ERROR) {
        return static_cast<UINT>(HFILE_ERROR);
    }
    return _lread(LineStore.DocFile, WindowBytes, static_cast<UINT>(std::min<uint32_t>(span, sizeof WindowBytes)));
}

// Under UTF-8 a code page 437 byte can become up to 3 bytes, so a converted line can need
// up to 3 x 255 bytes and its NUL.
constexpr size_t MaxConvertedSize = 3 * MaxLineLength + 1;

// Converts a loaded line text of textLength bytes from OEM to ANSI. Under 1252 one byte
// becomes one byte, in the block itself. Under UTF-8 the text is converted into a scratch
// buffer and, when it grew, moved into a new block of exactly its converted length and
// NUL, the old block being freed. The block holding the converted text; nullptr when the
// new block cannot be allocated (the old one is freed then too).
char* ConvertFromOem(char* block, UINT textLength) {
    if (GetACP() != CP_UTF8) {
        OemToAnsi(block, block);
        return block;
    }
    static char converted[MaxConvertedSize];
    OemToAnsi(block, converted);
    const UINT convertedLength = UINT(lstrlen(converted));
    if (convertedLength <= textLength) {
        std::memcpy(block, converted, convertedLength + 1);
        return block;
    }
    GlobalFreePtr(block);
    auto* grown = static_cast<char*>(GlobalAllocPtr(GMEM_MOVEABLE, convertedLength + 1));
    if (grown != nullptr) {
        std::memcpy(grown, converted, convertedLength + 1);
    }
    return grown;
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
    // The span is read once the first block is had, so that a window whose first block
    // cannot be allocated says "Out of memory" before anything is read, as a read per line
    // would.
    UINT spanRead = 0;
    while (LineStore.CacheCount < CacheSlots) {
        const uint16_t c = static_cast<uint16_t>(LineStore.CacheFirst + LineStore.CacheCount);
        if (c >= LineStore.LineCount) {
            break; // the window ends with the document
        }
        const UINT length = ReadLength(c);
        auto* block = static_cast<char*>(GlobalAllocPtr(GMEM_MOVEABLE, length + 1));
        if (block == nullptr) {
            Error("Out of memory");
            result = false;
            break;
        }
        if (LineStore.CacheCount == 0) {
            spanRead = ReadWindowSpan();
            if (spanRead == static_cast<UINT>(HFILE_ERROR)) {
                Error("File read error");
                GlobalFreePtr(block);
                result = false;
                break;
            }
        }
        // The line's bytes as a read of its own would have given them: fewer than length at
        // the end of the file, none when the line starts there.
        const uint32_t begin = LineStore.LineOffsetTable[c] - LineStore.LineOffsetTable[LineStore.CacheFirst];
        const UINT n = begin < spanRead ? static_cast<UINT>(std::min<uint32_t>(length, spanRead - begin)) : 0;
        std::memcpy(block, WindowBytes + begin, n);
        const auto* lineFeed = static_cast<const char*>(std::memchr(block, '\n', n));
        UINT textLength = lineFeed != nullptr ? static_cast<UINT>(lineFeed - block) : n;
        block[textLength] = '\0';
        // Every trailing carriage return goes; carriage returns elsewhere stay.
        while (textLength > 0 && block[textLength - 1] == '\r') {
            block[--textLength] = '\0';
        }
        if (Settings.ConvertOemToAnsi) {
            block = ConvertFromOem(block, textLength);
            if (block == nullptr) {
                Error("Out of memory");
                result = false;
                break;
            }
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
