// Display columns: the width rule of the view. The code page decides what a character is
// and how many columns it takes (NextAnsiCharacter); the tab stops are the viewer's own.
// Positions are byte indexes into the line text, and a position that matters to a user (a
// selection end, a search hit) always lies at the start of a character.
#include "linestore/display_columns.h"

#include <windows.h>

ColumnStep NextColumnStep(const char* text, size_t available, int32_t column) {
    if (text[0] == '\t') {
        return {1, (column / TabColumns + 1) * TabColumns};
    }
    // ASCII is one byte and one column in every code page: no call to the layer for it.
    if (static_cast<unsigned char>(text[0]) < 0x80) {
        return {1, column + 1};
    }
    const AnsiCharacter character = NextAnsiCharacter(text, available);
    return {character.length, column + character.columns};
}

uint16_t CharToColumn(const char* text, uint16_t index) {
    if (text == nullptr) {
        return index; // an absent text counts as an empty one
    }
    const size_t length = size_t(lstrlen(text));
    int32_t column = 0;
    size_t i = 0;
    while (i < index && i < length) {
        const ColumnStep step = NextColumnStep(text + i, length - i, column);
        column = step.columnAfter;
        i += step.length;
    }
    // Positions beyond the end of the text count one column each; an index inside the last
    // sequence has its character counted whole and nothing more.
    const int32_t beyond = int32_t(index) > int32_t(i) ? int32_t(index) - int32_t(i) : 0;
    return uint16_t(column + beyond);
}

uint16_t ColumnToChar(const char* text, uint16_t column) {
    if (text == nullptr || column == 0) {
        return 0;
    }
    const size_t length = size_t(lstrlen(text));
    int32_t reached = 0;
    size_t count = 0;
    while (reached < column && count < length) {
        const ColumnStep step = NextColumnStep(text + count, length - count, reached);
        reached = step.columnAfter;
        count += step.length;
    }
    // Combining marks (and the other zero-width characters) belong to the character before
    // them; a tab is never zero-width.
    while (count < length) {
        const ColumnStep step = NextColumnStep(text + count, length - count, reached);
        if (step.columnAfter != reached) {
            break;
        }
        count += step.length;
    }
    return uint16_t(count);
}

uint16_t CharacterStartAt(const char* text, uint16_t index) {
    if (text == nullptr) {
        return index;
    }
    const size_t length = size_t(lstrlen(text));
    if (index >= length) {
        return index;
    }
    // A sequence is at most 4 bytes long, so the character that holds the byte starts at
    // most 3 bytes before it; a walk from there meets the character boundaries, since a
    // byte that cannot begin a sequence is a character of its own.
    size_t i = index >= 3 ? index - 3u : 0u;
    while (true) {
        const size_t next = i + NextAnsiCharacter(text + i, length - i).length;
        if (next > index) {
            return uint16_t(i);
        }
        i = next;
    }
}
