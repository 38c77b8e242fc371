// Pixel writes of a window's image held back until something needs the pixels.
//
// A paint usually covers most of what its erase filled with opaque text at once, and a
// scroll by pages repaints the whole view for every key, while the desktop shows at most
// one picture per frame: most of those pixels are written only to be written over. So
// two kinds of writes that set pixels without reading them are recorded instead of done:
// the solid fill of BeginPaint's erase, and opaque text runs copied from cached cells.
// They are done in the order asked for, and a write that a later one covers whole is
// dropped. Whatever else touches the image (a drawing through the painter, a copy, a
// scroll, a read, the desktop's picture, a resize) has the held-back writes done first, so
// nothing can see the difference: the pixels are those of writes done at once.
#pragma once

#include <QImage>
#include <QRegion>
#include <memory>
#include <vector>

#include "gdi/device_context.h"

// From now on, solid fills of this image wait (until StopDeferringFills).
void DeferFillsOn(QImage* surface);
// Fills are done at once again; what waits still waits.
void StopDeferringFills();
// Records the fill of the context's drawable part of area (context coordinates) in the
// colour; false, with nothing recorded, when fills on the context are not held back now.
bool DeferFill(const DeviceContext& context, const QRect& area, QRgb colour);
// Records the copy of cached cells into region (within run; see CopyCellRows), taking the
// cells' list; keep holds the cells. False, with nothing recorded or taken, when the
// context does not draw on a window's image (the copy is then the caller's).
bool DeferCellCopy(const DeviceContext& context, const QRegion& region, const QRect& run, int width,
                   std::vector<const QRgb*>& cells, std::shared_ptr<const void> keep);
// Does the writes held back for this image, if any.
void FlushDeferredWrites(const QImage* surface);
// Does the writes held back on every image that waits to copy cached cells (before the
// cells change); images with held fills only wait on.
void FlushAllDeferredWrites();
// Holds the fill of the whole image (RGB32, or null) in the colour before whatever already
// waits on it, which is cut to the image's bounds: for a new image, and for one given new
// memory of another size while untouched. The image is untouched until its held writes are
// first done: every pixel is what they make it, and nothing has been written into its
// memory. Not while every drawing goes through the painter: the caller then fills at once.
void HoldBackground(QImage* surface, QRgb colour);
// True while the image is untouched (see HoldBackground).
bool IsUntouched(const QImage* surface);
// The image goes away: what waits on it is dropped.
void ForgetDeferredWrites(const QImage* surface);
