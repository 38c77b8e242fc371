// Laying fixed-pitch ANSI text out in character cells.
#include "gdi/character_cells.h"

#include "win/codepage.h"

// Splits text into clusters in one pass over its bytes, keeping a running column so that each
// character's cells can be placed. AnsiColumns makes the same walk but only adds up the widths,
// and does not decode when the code page is not UTF-8 or HasNonAsciiByte finds only ASCII. Both
// loops advance by the length NextAnsiCharacter returns, so they end only if it is above zero.
std::vector<CellCluster> CellClusters(const char* text, int count, int* totalColumns) {
    std::vector<CellCluster> clusters;
    clusters.reserve(count > 0 ? size_t(count) : 0);
    int column = 0;
    for (int i = 0; i < count;) {
        // ASCII, most of most lines, needs no decoding: one byte, one column.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            clusters.push_back({i, i + 1, column, 1, byte, true});
            ++column;
            ++i;
            continue;
        }
        const AnsiCharacter character = NextAnsiCharacter(text + i, static_cast<size_t>(count - i));
        const int end = i + character.length;
        // The letter e and a two-byte combining mark become one cluster: bytes 0 to 3, one column,
        // single false.
        if (character.columns == 0 && !clusters.empty()) {
            clusters.back().byteEnd = end;
            clusters.back().single = false;
        } else if (character.columns == 0) {
            clusters.push_back({i, end, 0, 0, character.code, false});
        } else {
            clusters.push_back({i, end, column, character.columns, character.code, true});
            column += character.columns;
        }
        i = end;
    }
    if (totalColumns != nullptr) {
        *totalColumns = column;
    }
    return clusters;
}

int AnsiColumns(const char* text, int count) {
    // A negative count also ends here, as the scan finds no byte, and gives 0.
    if (GetACP() != CP_UTF8 || !HasNonAsciiByte(text, count)) {
        return count > 0 ? count : 0;
    }
    int columns = 0;
    for (int i = 0; i < count;) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++columns;
            ++i;
            continue;
        }
        const AnsiCharacter character = NextAnsiCharacter(text + i, static_cast<size_t>(count - i));
        columns += character.columns;
        i += character.length;
    }
    return columns;
}

bool HasNonAsciiByte(const char* text, int count) {
    for (int i = 0; i < count; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            return true;
        }
    }
    return false;
}
