// The background erase of a paint, held back: a window that paints usually covers most of
// what it erased with opaque text straight away, so filling those pixels first is wasted.
// While BeginPaint erases, a solid fill of the window's 32-bit image is recorded instead of
// done; an opaque text run copied from cached cells then takes the pixels it writes out of
// the record (it writes every one of them without reading them); whatever else touches the
// image, to draw, copy, move, read or show it, has the rest filled first, and EndPaint fills
// the rest in any case. The fill is opaque and solid, so the pixels end the same as when
// it is done at once.
#pragma once

#include <QImage>
#include <QRegion>

#include "gdi/device_context.h"

// From now on, solid fills of this image wait (until StopDeferringFills).
void DeferFillsOn(QImage* surface);
// Fills are done at once again; what waits still waits.
void StopDeferringFills();
// Records the fill of the context's drawable part of area (context coordinates) in the
// colour instead of doing it; false, with nothing recorded, when fills of the context's
// surface are not held back now.
bool DeferFill(const DeviceContext& context, const QRect& area, QRgb colour);
// The pixels were all written by a copy that did not read them: they no longer wait.
void CoverDeferredFill(const QImage* surface, const QRegion& written);
// Does the fill that waits on this image, if any.
void FlushDeferredFill(const QImage* surface);
// The image goes away: what waits on it is dropped.
void ForgetDeferredFill(const QImage* surface);
