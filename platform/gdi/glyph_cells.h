// Painted character cells of fixed-pitch fonts, kept per font and colour pair, so that an
// opaque run of text is drawn as copies of cells instead of glyph by glyph.
#pragma once

#include "gdi/device_context.h"
#include "gdi/gdi_objects.h"

// Draws the cells first to last - 1 of an opaque fixed-pitch run of text whose cell 0 has
// its top-left corner at (x, y), in the context's text and background colours, within the
// drawable part of the surface. True when drawn; false, with nothing drawn, when the run
// cannot be drawn from cells (a glyph whose ink leaves its cell, an underlined or
// struck-out font, a surface that is not 32-bit), so the caller draws it glyph by glyph.
bool DrawCachedCells(SurfacePainter& painter, const RealizedFont& font, int x, int y, const char* text, int first,
                     int last);
// The same for a run of count bytes under UTF-8, laid out in cells by character (see
// character_cells.h) in one pass: the cells of the characters that meet columns
// [first, last) are drawn, where last may lie past the run's end, from cells kept by
// character, and *columns gets the columns of the whole run. False, with nothing drawn,
// also when a character drawn has combining marks or a glyph's ink leaves its cells.
bool DrawCachedCharacters(SurfacePainter& painter, const RealizedFont& font, int x, int y, const char* text,
                          int count, int first, int last, int* columns);
