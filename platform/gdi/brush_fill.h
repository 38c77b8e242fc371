// Filling rectangles with a brush or a colour: shared by FillRect, Rectangle and the
// erasing of window backgrounds.
#pragma once

#include "gdi/device_context.h"

// Fills the rectangle (right and bottom excluded) with the brush. False when the brush
// paints nothing (NULL_BRUSH, no brush).
bool FillWithBrush(DeviceContext& context, const QRect& area, HBRUSH brush);
// Fills the rectangle (right and bottom excluded) with one colour.
void FillWithColour(DeviceContext& context, const QRect& area, COLORREF colour);
