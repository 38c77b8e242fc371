// Display columns of a line text: where each character starts and how many columns it
// takes, tabs stopping every 8 columns. The one width rule of the viewer lives here, and
// painting, the mouse, copying and search all take their columns from it.
#pragma once

#include <cstddef>
#include <cstdint>

// Tab stops fall every 8 display columns.
constexpr int32_t TabColumns = 8;

// One character of a line text as the view lays it out: its bytes and the column just
// after it, for a character that starts at a given column.
struct ColumnStep {
    uint16_t length;     // bytes of the character: 1 under 1252, 1 to 4 under UTF-8
    int32_t columnAfter; // where the next character starts
};

// The character at text[0] (of at most `available` bytes) starting at `column`: a tab
// reaches the next multiple of 8; every other character takes the columns the code page
// gives it (under UTF-8: 0 for a combining mark, 2 for a wide character, 1 otherwise;
// under 1252 always 1). A byte that does not form a valid sequence is one character.
ColumnStep NextColumnStep(const char* text, size_t available, int32_t column);

// The display column at which the character with that byte index starts: the columns of
// every character that starts before the index, so an index inside a sequence gives the
// column after that character; positions beyond the end of the text count one column each.
uint16_t CharToColumn(const char* text, uint16_t index);
// The byte index of the first character whose start column is not below `column`: a
// column inside a tab's gap or inside a wide character gives the index after it (its
// first column gives the character itself), a column beyond the end gives the text's
// length. Combining marks stay with the character before them: an index after a character
// also passes the zero-width characters that follow it, so a position from the mouse never
// separates a base from its marks. Column 0 always gives 0.
uint16_t ColumnToChar(const char* text, uint16_t column);

// The byte index of the start of the character that holds byte `index` (index itself when
// a character starts there); an index at or past the end of the text is returned as it is.
uint16_t CharacterStartAt(const char* text, uint16_t index);
