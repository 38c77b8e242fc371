// The LineStore: the document file's handle with its nesting count, the LineOffsetTable,
// LineCount and the LineCache. Only the line store changes it; every other component
// reads LineCount and calls GetLine.
#pragma once

#include <windows.h>

// 16300 line starts of 32 bits: one block of 65200 bytes.
constexpr uint16_t MaxLines = 16300;
// The LineCache holds a window of at most 256 consecutive lines.
constexpr uint16_t CacheSlots = 256;
// A line ends after a line feed or after its 255th character without one.
constexpr uint16_t MaxLineLength = 255;

// Which file a handle reads: its device and inode numbers. A file replaced by a rename
// is another file, however alike its name, length and time stamp; a file written in place
// stays the same file.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
};

struct LineStoreRecord {
    HFILE DocFile = HFILE_ERROR;      // the document file, open for reading; none while closed
    uint16_t OpenCount = 0;           // OpenDocFile calls not yet matched by CloseDocFile
    uint32_t* LineOffsetTable = nullptr; // entry k: file offset of line k; absent without a document
    uint16_t LineCount = 0;           // lines of the document; 0 when none is loaded
    char** LineCacheTable = nullptr;  // 256 slots, each a loaded line's text or null
    uint16_t CacheFirst = 0;          // the line held in slot 0
    uint16_t CacheCount = 0;          // slots 0 .. CacheCount - 1 hold lines from CacheFirst on
    FileIdentity IndexedFile;         // the file the LineOffsetTable was built from
    bool CutAtLimit = false;          // the last scan stopped at the MaxLines limit
};

extern LineStoreRecord LineStore;

// Puts the record back to "no document" without releasing anything (used by tests after
// they have released what they built).
void ResetLineStore();
