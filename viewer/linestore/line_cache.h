// The line cache and line access: a window of at most 256 lines read through the
// LineOffsetTable; the conversion between character indexes and display columns comes
// with it (display_columns.h).
#pragma once

#include "linestore/display_columns.h"
#include "linestore/line_store.h"

// Replaces the window by one that holds line and starts up to 128 lines before it.
// True when the window was filled to 256 lines or to the end of the document; false when
// the file could not be opened or a line could not be loaded (reported), or, with an
// empty window and no message, when the path no longer names the file that was indexed.
bool LoadLineCache(uint16_t line);
// The NUL-terminated text of a line, owned by the cache and valid until the next call
// that may move the window; nullptr for a line at or beyond LineCount or one that failed
// to load.
const char* GetLine(uint16_t line);
