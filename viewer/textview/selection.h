// The Selection: a range of the document between two text positions, plus the anchor where
// the mouse button went down. Painting reads it; the selection, search and document
// lifecycle components change it.
#pragma once

#include <cstdint>

// A position in the document: a line counted from 0 and a character index into its text
// (0 to 255), not a display column. (LineCount, 0), just past the last line, is a valid end.
struct TextPos {
    uint16_t line = 0;
    uint16_t column = 0;
};

struct SelectionRecord {
    TextPos Start;  // never after End in (line, column) order
    TextPos End;    // exclusive: the selection is empty when End equals Start
    TextPos Anchor; // where the mouse button went down
};

// One instance for the program. Defined here because the record has no operations of its
// own yet.
inline SelectionRecord Selection;

// Puts all three positions back to (0, 0).
inline void ResetSelection() {
    Selection = SelectionRecord{};
}
