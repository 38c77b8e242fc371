// The line index owns the document file's handle with its nesting count, the two tables
// of the LineStore, and the scan that records where every line starts. The line cache
// reads lines through these offsets; the document lifecycle drives both. The file is
// only ever read, and only while a scan, a cache load or a whole load runs.
#include "linestore/line_index.h"

#include <cstring>

#include "linestore/document.h"
#include "shell/messages.h"

namespace {

constexpr DWORD LineOffsetTableBytes = MaxLines * sizeof(uint32_t); // 65200
constexpr DWORD LineCacheTableBytes = CacheSlots * sizeof(char*);
constexpr UINT ScanChunk = 8192;

// Only a disk file can be read twice, by the scan and again by every cache load, and
// stays where the offsets point: a FIFO would be drained by the scan, a device gives
// other bytes at each read.
bool IsDiskFile(HFILE file) {
    struct _stat status {};
    return _fstat(file, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}

bool IdentityOf(HFILE file, FileIdentity* identity) {
    struct _stat status {};
    if (_fstat(file, &status) != 0) {
        return false;
    }
    *identity = FileIdentity{status.st_dev, status.st_ino};
    return true;
}

} // namespace

bool AllocLineTables() {
    FreeLineTables();
    LineStore.LineCacheTable = static_cast<char**>(GlobalAllocPtr(GMEM_MOVEABLE | GMEM_ZEROINIT, LineCacheTableBytes));
    if (LineStore.LineCacheTable != nullptr) {
        LineStore.LineOffsetTable = static_cast<uint32_t*>(GlobalAllocPtr(GMEM_MOVEABLE, LineOffsetTableBytes));
    }
    if (LineStore.LineCacheTable == nullptr || LineStore.LineOffsetTable == nullptr) {
        FreeLineTables();
        Error("Not enough memory");
        return false;
    }
    // An entry that was never set has all 32 bits set.
    std::memset(LineStore.LineOffsetTable, 0xFF, LineOffsetTableBytes);
    LineStore.LineOffsetTable[0] = 0;
    return true;
}

void FreeLineTables() {
    FlushLineCache();
    if (LineStore.LineCacheTable != nullptr) {
        GlobalFreePtr(LineStore.LineCacheTable);
        LineStore.LineCacheTable = nullptr;
    }
    if (LineStore.LineOffsetTable != nullptr) {
        GlobalFreePtr(LineStore.LineOffsetTable);
        LineStore.LineOffsetTable = nullptr;
    }
}

void FlushLineCache() {
    if (LineStore.LineCacheTable == nullptr) {
        return;
    }
    // From the last slot down to the first.
    while (LineStore.CacheCount > 0) {
        --LineStore.CacheCount;
        char*& slot = LineStore.LineCacheTable[LineStore.CacheCount];
        if (slot != nullptr) {
            GlobalFreePtr(slot);
        }
        slot = nullptr;
    }
}

bool OpenDocFile() {
    ++LineStore.OpenCount;
    if (LineStore.DocFile != HFILE_ERROR) {
        return true; // the open handle is shared
    }
    HFILE file = _lopen(Document.CurrentPath, OF_READ);
    LPCSTR reason = file == HFILE_ERROR ? LastOpenErrorText() : "";
    if (file != HFILE_ERROR && !IsDiskFile(file)) {
        reason = "Not a regular file"; // a device or a FIFO: no system call failed
        _lclose(file); // nothing has been read from it
        file = HFILE_ERROR;
    }
    if (file != HFILE_ERROR) {
        LineStore.DocFile = file;
        return true;
    }
    SetMessageBoxEchoReason(reason); // on standard error only; the box reads as always
    Error("Unable to open %s", Document.CurrentPath);
    LineStore.OpenCount = 0;
    LineStore.DocFile = HFILE_ERROR;
    ResetDocument();
    // The stamp of a file that could not be opened is all zero: the next change check loads
    // the dropped document again once the file opens, also when a reload made during the
    // message box has just been reset here, or the file comes back with its old stamp.
    Document.FileStamp = FILESTAMP{};
    return false;
}

void CloseDocFile() {
    if (LineStore.OpenCount > 0) {
        --LineStore.OpenCount;
    }
    if (LineStore.DocFile != HFILE_ERROR && LineStore.OpenCount == 0) {
        _lclose(LineStore.DocFile);
        LineStore.DocFile = HFILE_ERROR;
    }
}

bool BuildLineIndex() {
    if (!OpenDocFile()) {
        return false;
    }
    auto* buffer = static_cast<char*>(GlobalAllocPtr(GMEM_MOVEABLE, ScanChunk));
    if (buffer == nullptr) {
        Error("Not enough memory");
        CloseDocFile();
        return false;
    }

    // The lines are later read only from this same file (see CompareWithIndexedFile); a
    // file that cannot tell which it is fails as a read does.
    bool result = IdentityOf(LineStore.DocFile, &LineStore.IndexedFile);
    if (!result) {
        LineStore.IndexedFile = FileIdentity{};
    }
    const bool alreadyCut = LineStore.CutAtLimit;
    LineStore.CutAtLimit = false;

    uint32_t* const table = LineStore.LineOffsetTable;
    table[0] = 0;
    LineStore.LineCount = 1;
    uint32_t runningOffset = 0; // file offset of the current chunk
    uint16_t characters = 0;    // characters of the current line so far, line feeds excluded
    // A shared handle may stand anywhere; a position that cannot be set fails as a read.
    result = result && _llseek(LineStore.DocFile, 0, FILE_BEGIN) != HFILE_ERROR;
    if (!result) {
        Error("File read error");
    }
    while (result) {
        const UINT n = _lread(LineStore.DocFile, buffer, ScanChunk);
        if (n == static_cast<UINT>(HFILE_ERROR)) {
            Error("File read error");
            result = false;
            break;
        }
        // A line ends after a line feed, or after its 255th character when none of its
        // first 255 bytes is a line feed. Looking for the line feed only within what the
        // line may still hold gives both ends at once, one byte touched once.
        UINT i = 0;
        bool limitReached = false;
        while (i < n) {
            const UINT room = MaxLineLength - characters;
            const UINT span = room < n - i ? room : n - i;
            const auto* lineFeed = static_cast<const char*>(std::memchr(buffer + i, '\n', span));
            UINT end; // position after the byte that ends the line
            if (lineFeed != nullptr) {
                end = static_cast<UINT>(lineFeed - buffer) + 1;
            } else if (span == room) {
                end = i + span; // the 255th character
            } else {
                characters = static_cast<uint16_t>(characters + span); // the line goes on in the next chunk
                break;
            }
            if (LineStore.LineCount == MaxLines) {
                // Set before the box, whose message loop may run a reload of its own.
                LineStore.CutAtLimit = true;
                if (!alreadyCut) {
                    Information("Can't handle more than %d lines.\nHope it's ok to skip what remains.", MaxLines);
                }
                limitReached = true;
                break;
            }
            table[LineStore.LineCount] = runningOffset + end;
            ++LineStore.LineCount;
            characters = 0;
            i = end;
        }
        if (limitReached) {
            break;
        }
        runningOffset += n;
        if (n != ScanChunk) {
            break; // a short read: the end of the file
        }
    }

    CloseDocFile();
    GlobalFreePtr(buffer);
    return result;
}

IndexedFile CompareWithIndexedFile(HFILE file) {
    FileIdentity identity;
    if (!IdentityOf(file, &identity)) {
        return IndexedFile::Unknown;
    }
    return identity.device == LineStore.IndexedFile.device && identity.inode == LineStore.IndexedFile.inode
               ? IndexedFile::Same
               : IndexedFile::Other;
}
