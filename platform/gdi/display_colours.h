// The colours the display shows without dithering, by its depth.
#pragma once

#include "win/types.h"

// Bits per pixel of the display the layer draws for: the primary screen's, or the depth a
// test pretends (TestSetDisplayDepth).
int DisplayDepth();
// The colour the display shows for `colour` (high byte clear): itself at 24 bits and
// more, the nearest of the 15- or 16-bit grid, or of the fixed colours of a palette
// display (16 at 4 bits and less, 20 at 8 bits).
COLORREF NearestDisplayColour(COLORREF colour, int depth);
// How many fixed colours a palette display has (16 or 20); -1 for a direct-colour one.
int DisplayColourCount(int depth);
