// The line index: the document file's handle, the two tables of the LineStore and the
// scan that records where every line starts.
#pragma once

#include "linestore/line_store.h"

// Allocates the LineCache table, then the LineOffsetTable (all 0xFF, entry 0 set to 0).
// True when both exist; false after reporting "Not enough memory", with both absent.
bool AllocLineTables();
// Flushes the cache and releases both tables; LineCount is not touched.
void FreeLineTables();
// Releases the cached lines from the last slot down; CacheFirst is not touched.
void FlushLineCache();
// Opens CurrentPath, or shares the handle already open. True when DocFile is open; false
// after reporting "Unable to open %s": OpenCount 0, DocFile none, the document reset and
// FileStamp all zero. A path that names no disk file (a FIFO, a socket, a device) counts
// as one that cannot be opened: it is closed again before a byte is read.
bool OpenDocFile();
// Undoes one OpenDocFile; the last one closes the file.
void CloseDocFile();
// Scans the whole file into the LineOffsetTable and LineCount, and records in IndexedFile
// which file that was. True when the file was read to its end or to the 16300-line limit;
// false after reporting the failure, with LineCount holding the lines found so far.
// Expects AllocLineTables to have succeeded. The limit is reported unless the document
// scanned before was already cut at it (CutAtLimit): a reload does not say it again.
bool BuildLineIndex();
// Whether the open handle reads the file the LineOffsetTable was built from: Same; Other
// when the path has come to name another file since; Unknown when the handle's file could
// not be asked (a failed status call, which counts as a failed read).
enum class IndexedFile { Same, Other, Unknown };
IndexedFile CompareWithIndexedFile(HFILE file);
