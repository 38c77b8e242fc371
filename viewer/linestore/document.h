// The document lifecycle: the open document's path, its time stamp, and the operations
// that open, close, reload and watch it.
#pragma once

#include <windows.h>

struct DocumentRecord {
    // The path of the open document; empty when there is none. Host paths are kept
    // whole, so the buffer holds PATH_MAX bytes.
    char CurrentPath[PATH_MAX] = {};
};

extern DocumentRecord Document;

// Drops the whole document: cached lines and tables freed, LineCount 0, the file closed.
void ResetDocument();
