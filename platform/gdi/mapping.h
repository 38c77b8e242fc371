// Mapping modes as the bitmap calls apply them: logical units to device pixels.
#pragma once

#include <QPoint>

#include "gdi/device_context.h"

// The device pixel (in the context's own coordinates) of a logical point.
QPoint LogicalToDevice(const DeviceContext& context, int x, int y);
