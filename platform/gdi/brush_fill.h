// Filling rectangles with a brush: shared by FillRect, Rectangle and the erasing of
// window backgrounds.
#pragma once

#include "gdi/device_context.h"

// Fills the rectangle (right and bottom excluded) with the brush, which may also be a
// system colour index + 1. False when the brush paints nothing (NULL_BRUSH, no brush).
bool FillWithBrush(DeviceContext& context, const QRect& area, HBRUSH brush);
