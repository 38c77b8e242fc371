// The ScrollState: which line is in the view's top row and which display column is at its
// left edge. Moved by the scrolling operations (scrolling.h); set and clamped by the
// document lifecycle; read by painting, selection and search.
#pragma once

#include <cstdint>

struct ScrollStateRecord {
    // The line in the top row: 0 up to LineCount. It equals LineCount after a PageDown near
    // the end or a thumb released at the end of its range; the view then shows no text.
    uint16_t TopLine = 0;
    // The first display column shown: 0 up to 255 (ColumnRight stops at 254, PageRight can
    // reach 255).
    uint16_t LeftColumn = 0;
};

// The end of the horizontal scroll range (0..254): the last left column the thumb and
// ColumnRight reach.
constexpr uint16_t LastScrollColumn = 254;

extern ScrollStateRecord ScrollState;

// Puts both values back to 0 (used by tests).
void ResetScrollState();
