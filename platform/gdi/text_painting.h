// Drawing runs of ANSI bytes in a context's font: shared by TextOut, TabbedTextOut and
// DrawText.
#pragma once

#include "gdi/device_context.h"
#include "gdi/gdi_objects.h"

// The width in pixels of count bytes in the font: count cells of a fixed-pitch face.
int AnsiRunWidth(const RealizedFont& font, const char* text, int count);
// Draws count bytes with the top of the cell at y, in the text colour; in OPAQUE mode the
// cells are first filled in the background colour. Returns the run's width.
int DrawAnsiRun(DeviceContext& context, SurfacePainter& painter, int x, int y,
                const char* text, int count);
// Places the glyphs of the characters one per cell of a fixed-pitch font from x, on the
// baseline, in the painter's pen.
void DrawFixedPitchGlyphs(QPainter& painter, const RealizedFont& font, int x, int baseline,
                          const QString& characters);
// Draws characters the face may lack (Qt's fallback fonts stand in), centred in the cells
// and clipped to them, on the baseline of the font, in the painter's pen.
void DrawClusterInCells(QPainter& painter, const RealizedFont& font, const QRect& cells, const QString& characters);
