// The cells of fixed-pitch ANSI text under the UTF-8 code page: each character takes the
// columns NextAnsiCharacter gives it, and a zero-width character joins the one before.
#pragma once

#include <vector>

// A character with the zero-width characters after it (combining marks), drawn together
// into `columns` cells from `column`. A run that starts with zero-width characters has a
// first cluster of 0 columns at column 0: it has no cell of its own in the run, and is not
// drawn.
struct CellCluster {
    int byteStart;
    int byteEnd;
    int column;
    int columns;
    char32_t code;    // the first character
    bool single;      // no zero-width character joins it
};

// The clusters of count bytes, in order, and the columns they take in all.
std::vector<CellCluster> CellClusters(const char* text, int count, int* totalColumns);
// The columns count bytes take (one per byte under 1252).
int AnsiColumns(const char* text, int count);
// Whether a byte of the text is above 0x7F (text of ASCII only lays out the same way under
// both code pages).
bool HasNonAsciiByte(const char* text, int count);
