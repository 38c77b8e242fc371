// Bitmap objects: device bitmaps made from packed device-independent bitmaps, and the
// monochrome bitmap every new memory context holds.
#pragma once

#include <QImage>
#include <span>

#include "win/gdi.h"

// Decodes a packed DIB (BITMAPINFOHEADER or a larger header, colour table, pixels;
// BI_RGB at 1, 4, 8 or 24 bits, BI_RLE4, BI_RLE8) into 32-bit pixels, top row first.
// False, with the image untouched, for data that is cut short or names what no DIB is.
bool DecodeDib(std::span<const BYTE> dib, QImage* image);
// A new bitmap object holding the DIB's pixels; 0 for a malformed DIB or no free handle.
HBITMAP CreateBitmapFromDib(std::span<const BYTE> dib);
// The stock 1 by 1 monochrome bitmap of a new memory context.
HBITMAP DefaultMemoryBitmap();
